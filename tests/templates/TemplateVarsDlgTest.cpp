// The variables dialog: declarations into rows, driven by keys, stored values and the
// "always use" flag, and the grid's sizes at two display scales.
#include "TemplatesTestSupport.h"

#include "core/DpiScaler.h"
#include "core/RegKeyEx.h"
#include "templates/Template.h"
#include "templates/TemplateFormater.h"
#include "templates/TemplateVarsDlg.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
const wchar_t kVarsCaption[] = L"Code Template Variables";
// The expansion that the dialog timers belong to; a timer of an earlier one does nothing.
int g_run = 0;

// Each test expands a template text while a timer looks for the dialog from inside its modal loop.
// The members end in reverse order, so the host is uninstalled before the scratch folder and the
// settings key are gone.
class TemplateVarsDlgTest : public testing::Test
{
protected:
    // The file's Name becomes the level "File" in the registry path that TemplateKey builds.
    TemplateVarsDlgTest() { file.SetInfo(L"Name", L"File"); }

    // Expands text; when the dialog shows, act runs on it (once; without act the dialog is
    // cancelled).
    CString ExpandWith(LPCWSTR text, std::function<void(HWND)> act)
    {
        // Reset on every call, because some tests expand twice and check both times whether the
        // dialog came up.
        shown = FALSE;
        // The timer is armed before the expansion, since ExpandTemplate does not return while the
        // dialog is open.
        WaitForDialog(act, ++g_run, static_cast<int>(qvtest::Patient(100)));
        const CString result = ExpandTemplate(&file, L"Loops\\for", text);
        // Counting on makes a timer that is still pending stale, for instance when no dialog was
        // needed; Pump then clears what is left in the queue.
        ++g_run;
        Pump();
        return result;
    }
    // Looks for the dialog every 30 ms until it shows or the tries run out.
    void WaitForDialog(std::function<void(HWND)> act, int run, int tries)
    {
        After(30, [this, act, run, tries] {
            // Compared before any member is used: g_run is a global and run is a copy, so a timer
            // that fires after the fixture has ended returns without touching it.
            if (run != g_run)
                return;
            HWND dialog = FindDialog(kVarsCaption);
            if (!dialog)
            {
                // The look just made is not counted, so tries of 2 gives three looks in all.
                if (tries > 0)
                    WaitForDialog(act, run, tries - 1);
                return;
            }
            shown = TRUE;
            if (act)
                act(dialog);
            else
                ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
    }
    // The backslash in the template name makes a further key level: for Loops\for the values lie
    // in the key "for" below "Loops".
    CString TemplateKey() const { return app.SettingsKey() + L"\\CodeTemplates\\Variables\\File\\Loops\\for"; }

    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
    CTemplateFile file;
    BOOL shown = FALSE;
};
}

TEST(TemplateVariableDeclaration, RowsFromDeclarations)
{
    struct SCase
    {
        LPCWSTR declaration;
        BOOL enumerated;
        LPCWSTR caption;
        std::vector<CString> choices;
        LPCWSTR defaultChoice;
    };
    // Commas and semicolons both separate choices and empty ones drop out. Brackets mark the
    // default and are taken off; of two marked choices the last wins, so x{[a];;[b]} gives a and b
    // with the default b. An empty pair of brackets stays as a choice of its own and sets no
    // default. Without a name, a closing brace or a choice the declaration is a plain variable
    // whose caption is the whole text.
    const SCase cases[] = {
        {L"x{a,[b],c}", TRUE, L"x", {L"a", L"b", L"c"}, L"b"},
        {L"x{[a];;[b]}", TRUE, L"x", {L"a", L"b"}, L"b"},
        {L"x{a,[]}", TRUE, L"x", {L"a", L"[]"}, L""},
        {L"x{}", FALSE, L"x{}", {}, L""},
        {L"{a}", FALSE, L"{a}", {}, L""},
        {L"x{a", FALSE, L"x{a", {}, L""},
        {L"plain", FALSE, L"plain", {}, L""},
    };
    for (const SCase& test : cases)
    {
        // Fresh for each case, so that values filled in by the case before cannot pass for this
        // one's result.
        CString caption, defaultChoice;
        std::vector<CString> choices;
        EXPECT_EQ(test.enumerated, ParseTemplateVariable(test.declaration, caption, choices, defaultChoice))
            << test.declaration;
        EXPECT_EQ(CString(test.caption), caption);
        EXPECT_EQ(test.choices, choices);
        EXPECT_EQ(CString(test.defaultChoice), defaultChoice);
    }
}

TEST_F(TemplateVarsDlgTest, KeysFillTheRowsAndEnterConfirmsOnTheLast)
{
    std::vector<CString> captions;
    BOOL ticked = TRUE;
    // The name occurs twice in the text but gets one row: abc is typed once and appears in both
    // places of b-abc-abc.
    const CString result = ExpandWith(L"#@kind{a,[b],c}@#-#@name@#-#@name@#", [&](HWND dialog) {
        // Read here because the control no longer exists once the dialog has closed.
        ticked = ::IsDlgButtonChecked(dialog, 1423);
        PressKey(VK_RETURN); // the first row keeps its default and the second is selected
        TypeText(L"abc");
        PressKey(VK_RETURN); // the last row: OK
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ticked);
    EXPECT_EQ(CString(L"b-abc-abc"), result);
    // Confirming without the tick stores no wish to skip the dialog, so the next expansion would
    // ask again.
    EXPECT_TRUE(ShouldPromptTemplateVariables(&file, L"Loops\\for"));

    // Cancel yields an empty result for the whole text: the literal "x " in front is dropped too,
    // not just the typed value.
    EXPECT_EQ(CString(L""), ExpandWith(L"x #@name@#", [](HWND dialog) {
        TypeText(L"typed");
        ::SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }));
    EXPECT_TRUE(shown);
}

TEST_F(TemplateVarsDlgTest, AlwaysUseStoresTheValuesAndAsksNoMore)
{
    const CString result = ExpandWith(L"#@kind{a,[b],c}@#/#@name@#", [&](HWND dialog) {
        ::SendMessageW(::GetDlgItem(dialog, 1423), BM_CLICK, 0, 0);
        ::SetFocus(::GetDlgItem(dialog, 1422));
        // Keys go to the window with the focus, and a clicked button takes it, so the grid was
        // given the focus after the click. One Down from b reaches c.
        PressKey(VK_F4); // the drop-down opens at the default b
        PressKey(VK_DOWN);
        PressKey(VK_RETURN); // c chosen
        PressKey(VK_RETURN); // on to the name
        TypeText(L"v");
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(CString(L"c/v"), result);
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, TemplateKey(), KEY_READ));
    DWORD flag = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.QueryDWORDValue(L"NoPromptValues", flag));
    EXPECT_EQ(1u, flag);
    EXPECT_FALSE(ShouldPromptTemplateVariables(&file, L"Loops\\for"));

    // With no act a dialog would be cancelled and the result empty, so c/v can only come from the
    // stored values.
    EXPECT_EQ(CString(L"c/v"), ExpandWith(L"#@kind{a,[b],c}@#/#@name@#", nullptr));
    EXPECT_FALSE(shown);
}

TEST_F(TemplateVarsDlgTest, SharedValuesAreNeverAskedAndLongValuesReadBack)
{
    // The last argument stores the value as shared. No "always use" flag is set here, and still
    // the variable is not asked for.
    ASSERT_TRUE(SaveTemplateVariableDefault(&file, L"Loops\\for", L"author", L"Ann", TRUE));
    EXPECT_EQ(CString(L"by Ann"), ExpandWith(L"by #@author@#", nullptr));
    EXPECT_FALSE(shown);

    std::vector<HWND> rows;
    // Starts at a count that no grid has, so the check below fails if the dialog never showed.
    int rowCount = -1;
    EXPECT_EQ(CString(L"Ann x"), ExpandWith(L"#@author@# #@other@#", [&](HWND dialog) {
        auto* grid = static_cast<CXTPPropertyGrid*>(CWnd::FromHandle(::GetDlgItem(dialog, 1422)));
        // Of the two variables only "other" has a row; author is filled from the shared value, so
        // the typed x needs no step to another row.
        rowCount = grid ? static_cast<int>(grid->GetVisibleRows().size()) : -1;
        TypeText(L"x");
        PressKey(VK_RETURN);
    }));
    EXPECT_EQ(1, rowCount);

    // A stored value of any length reads back; a template's own one loses to a shared one.
    const CString longValue(L'q', 300);
    ASSERT_TRUE(SaveTemplateVariableDefault(&file, L"Loops\\for", L"long", longValue, FALSE));
    // Set to the opposite of the expected answer, so a call that leaves it untouched is noticed.
    BOOL sharedValue = TRUE;
    EXPECT_EQ(longValue, GetTemplateVariableDefault(&file, L"Loops\\for", L"long", &sharedValue));
    EXPECT_FALSE(sharedValue);
    // Both values now exist under the same name, the long one for this template and this one
    // shared.
    ASSERT_TRUE(SaveTemplateVariableDefault(&file, L"Loops\\for", L"long", L"shared", TRUE));
    EXPECT_EQ(CString(L"shared"), GetTemplateVariableDefault(&file, L"Loops\\for", L"long", &sharedValue));
    EXPECT_TRUE(sharedValue);
}

TEST_F(TemplateVarsDlgTest, TheGridFollowsTheDisplayScale)
{
    for (UINT percent : {100u, 150u})
    {
        // Set before the dialog is built, so that its window is created at this scale.
        CDpiScaler::OverridePercent(percent);
        const std::vector<CString> declarations = {L"one", L"two{x,[y]}"};
        CTemplateVarsDlg dialog(&file, L"Loops\\for", declarations);
        int rowHeight = 0;
        CRect first, button;
        // Runs inside DoModal, when the grid has its window; the sizes are copied out because the
        // window is gone when they are checked.
        After(30, [&] {
            CXTPPropertyGrid& grid = dialog.GetGrid();
            rowHeight = grid.GetRowHeight();
            const std::vector<CXTPPropertyGridItem*> rows = grid.GetVisibleRows();
            first = grid.GetRowRect(rows.front());
            // The last row is the variable with choices, "two", the one to ask for a drop button.
            rows.back()->Select();
            button = grid.GetDropButtonRect(rows.back());
            ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(IDCANCEL, dialog.DoModal());
        // At 100 percent a row is 18 pixels high and the button 16 wide; at 150 percent they are
        // 27 and 24.
        EXPECT_EQ(MulDiv(18, percent, 100), rowHeight) << percent;
        EXPECT_EQ(0, first.top);
        EXPECT_EQ(MulDiv(16, percent, 100), button.Width());
    }
    // The override is static and outlasts the dialog; left at 150 it would reach the tests that
    // follow. The checks in the loop are EXPECT ones, which go on after a failure, so the reset is
    // still reached.
    CDpiScaler::OverridePercent(0);
}

TEST_F(TemplateVarsDlgTest, RowsBeyondTheGridScrollIntoView)
{
    std::vector<CString> declarations;
    for (int i = 0; i < 30; ++i)
        declarations.push_back(CString(L"v") + std::to_wstring(i).c_str());
    CTemplateVarsDlg dialog(&file, L"Loops\\for", declarations);
    BOOL barShown = FALSE;
    int topAtEnd = -1, topAfterWheel = -1, topAtHome = -1, topAfterTrack = -1;
    CRect client, lastRow;
    CXTPPropertyGridItem* hit = nullptr;
    CXTPPropertyGridItem* last = nullptr;
    // All steps act on one scroll position in turn: End, one wheel notch up, Home, then a page
    // down from the top. Each result is kept for the checks after the dialog has closed.
    After(30, [&] {
        CXTPPropertyGrid& grid = dialog.GetGrid();
        grid.GetClientRect(&client);
        barShown = (grid.GetStyle() & WS_VSCROLL) != 0;
        grid.SetFocus();
        PressKey(VK_END);
        topAtEnd = grid.GetTopRow();
        last = grid.GetVisibleRows().back();
        lastRow = grid.GetRowRect(last);
        hit = grid.HitTest(lastRow.CenterPoint());
        grid.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        topAfterWheel = grid.GetTopRow();
        PressKey(VK_HOME);
        topAtHome = grid.GetTopRow();
        grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        topAfterTrack = grid.GetTopRow();
        ::PostMessageW(dialog.m_hWnd, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    // Whole rows that fit. With a client height of 200 and rows of 18 that is 11, so the last top
    // row is 30 - 11 = 19, and a page down from row 0 stops at 11.
    const int page = client.Height() / dialog.GetGrid().GetRowHeight();
    ASSERT_GT(page, 0);
    // The scroll checks only mean something when the grid cannot hold all 30 rows.
    ASSERT_LT(page, 30);
    EXPECT_TRUE(barShown);
    EXPECT_EQ(30 - page, topAtEnd);
    EXPECT_LE(lastRow.bottom, client.bottom);
    EXPECT_GE(lastRow.top, 0);
    // Only the two pointers are compared; nothing is read through them after the dialog has
    // closed.
    EXPECT_EQ(last, hit);
    // Keeps 3 if the system call fails. With 3 lines, a notch up from row 19 leads to row 16.
    UINT linesPerNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &linesPerNotch, 0);
    EXPECT_EQ(std::max(0, topAtEnd - static_cast<int>(linesPerNotch)), topAfterWheel);
    EXPECT_EQ(0, topAtHome);
    // A page down cannot go beyond the last top row, 30 - page, which matters when more than half
    // of the rows fit.
    EXPECT_EQ(std::min(page, 30 - page), topAfterTrack);
}
