// The page setup sheet run in process on a test engine: its pages, the length fields and
// their check, the printer file on OK, the header and footer lines, the formats, Cancel and
// the page picture.
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "controls/XButton.h"
#include "core/ProgramHelp.h"
#include "core/ScratchRegKey.h"
#include "print/CrystalPageSetup.h"
#include "res/PageSetupRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>

using printtest::TestEngine;

namespace
{
// An engine whose page setup sheet is driven by the test: `act` runs inside the sheet's
// modal loop (the sheet shown). The sheet's buttons act later (their presses are posted);
// a sheet still open after ten seconds is cancelled.
class SheetEngine : public TestEngine
{
public:
    SheetEngine(LPCWSTR root, LPCWSTR printerPath) : TestEngine(root, printerPath) {}
    // Has to be set before the sheet opens: RunPageSetup queues it unconditionally, and calling an
    // empty std::function throws.
    std::function<void(CCrystalPageSetup&)> act;
    // The message texts in the order they were shown; a printer file that could not be written is
    // looked up here.
    std::vector<CString> texts;
    // What DoModal returned. It stays 0, neither IDOK nor IDCANCEL, until a sheet has closed.
    INT_PTR result = 0;

protected:
    // Both callbacks are queued before DoModal, because DoModal blocks until the sheet closes and
    // its message loop is what runs them.
    INT_PTR RunPageSetup(CCrystalPageSetup& sheet) override
    {
        qvtest::After(0, [&] { act(sheet); });
        const UINT_PTR fallback = qvtest::After(qvtest::Patient(10000), [&] {
            // By the time the fallback fires the sheet may have no window, and pressing a button
            // needs a live one.
            if (sheet.m_hWnd && ::IsWindow(sheet.m_hWnd))
                PropSheet_PressButton(sheet.m_hWnd, PSBTN_CANCEL);
        });
        result = sheet.DoModal();
        // The fallback holds sheet by reference, so it has to go before this function returns;
        // left pending, it would fire on a sheet that no longer exists.
        qvtest::Cancel(fallback);
        return result;
    }
    // Takes the place of the message box: it keeps the text and answers OK at once, so no test
    // waits for a user.
    int ShowMessageText(const CString& text) override
    {
        texts.push_back(text);
        return IDOK;
    }
};

// Sends the parent the notification a pressed button would send. The call is synchronous, so the
// page's handler has finished when Click returns, but the button itself gets no message and does
// not change its own check state.
void Click(CWnd& page, int id)
{
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id)));
}

CString Text(CWnd& page, int id)
{
    CString text;
    page.GetDlgItemText(id, text);
    return text;
}

// The press is posted, not sent: the sheet is still open when this returns. Whatever depends on
// the outcome has to run later, through qvtest::After or once Run is back.
void Ok(CCrystalPageSetup& sheet)
{
    PropSheet_PressButton(sheet.m_hWnd, PSBTN_OK);
}

class PageSetupTest : public testing::Test
{
protected:
    // Covers one whole session, from opening the sheet to its closing, so the expectations after
    // it see the final state. A second Run in the same test starts from what the first one left in
    // the engine.
    void Run(std::function<void(CCrystalPageSetup&)> act)
    {
        engine.act = std::move(act);
        engine.PageSetup();
    }

    // The order of these members matters: the engine's initialiser uses key and dir, and as
    // members are destroyed in reverse, both outlive the engine.
    qvtest::ScratchRegKey key;
    qvtest::ScratchDir dir;
    SheetEngine engine{key.Path(), dir / L"printset.dat"};
};

TEST_F(PageSetupTest, FourPagesInOrderWithoutApplyAndCancelChangesNothing)
{
    // The state to hold the engine against after Cancel; the memcmp below covers the whole
    // structure at once instead of naming fields.
    const SPrintSettings before = engine.m_settings;
    std::vector<CString> tabs;
    // Starts as true so that a script that did not run fails the test instead of passing it.
    bool applyShown = true;
    Run([&](CCrystalPageSetup& sheet) {
        HWND tab = PropSheet_GetTabControl(sheet.m_hWnd);
        for (int i = 0; i < TabCtrl_GetItemCount(tab); ++i)
        {
            wchar_t text[64] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            // The tab control copies the text into a buffer of the caller's, so the pointer and
            // its room in characters both have to be set before the call.
            item.pszText = text;
            item.cchTextMax = 64;
            TabCtrl_GetItem(tab, i, &item);
            tabs.push_back(text);
        }
        HWND apply = ::GetDlgItem(sheet.m_hWnd, 0x3021);
        // A button that is missing and one that is merely hidden both count as not shown.
        applyShown = apply && ::IsWindowVisible(apply);
        // A new top margin gives Cancel something to throw away.
        sheet.m_layout.SetDlgItemText(IDC_LAYOUT_TOP, L"3cm");
        CheckDlgButton(sheet.m_layout.m_hWnd, IDC_LAYOUT_DEFAULT_PRINTER, BST_CHECKED);
        PropSheet_PressButton(sheet.m_hWnd, PSBTN_CANCEL);
    });
    EXPECT_EQ(IDCANCEL, engine.result);
    EXPECT_EQ((std::vector<CString>{L"Layout", L"Content", L"Header Text", L"Footer Text"}), tabs);
    EXPECT_FALSE(applyShown);
    EXPECT_EQ(0, memcmp(&before, &engine.m_settings, sizeof(before)));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(dir / L"printset.dat"));
    HKEY section = nullptr;
    // The section must not even exist, so the open has to fail. Should it succeed, the handle
    // still needs closing, hence the branch below.
    EXPECT_NE(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, key.Path() + L"\\PrintSettings", 0, KEY_READ, &section))
        << "nothing written";
    if (section)
        ::RegCloseKey(section);
}

// Two barriers are tested one after the other: the filter on typed characters, and the check of
// the finished text when OK is pressed. They use different fields, so that focus on the left
// margin can be told from focus on the top one.
TEST_F(PageSetupTest, LengthFieldsTakeOnlyLengthCharactersAndABadLengthKeepsTheSheetOnItsField)
{
    bool stayedOpen = false;
    bool focusOnField = false;
    CString afterTypingA;
    Run([&](CCrystalPageSetup& sheet) {
        CWnd& page = sheet.m_layout;
        HWND top = ::GetDlgItem(page.m_hWnd, IDC_LAYOUT_TOP);
        ::SetWindowTextW(top, L"");
        // WM_CHAR passes through the field's filter as typing does. Of "a2.5 CMx" the a and the x
        // are dropped, and "2.5 CM" remains.
        for (wchar_t c : std::wstring(L"a2.5 CMx"))
            ::SendMessageW(top, WM_CHAR, c, 0);
        afterTypingA = Text(page, IDC_LAYOUT_TOP);
        // "1..2" consists only of characters a length may have, yet it is no length, so it takes
        // the check on OK to catch it.
        page.SetDlgItemText(IDC_LAYOUT_LEFT, L"1..2");
        Ok(sheet);
        // The OK above is only posted, so its effect is read 50 ms later, still inside the modal
        // loop. The same callback then mends the field and presses OK again; without that the
        // sheet would stay open until the fallback cancels it.
        qvtest::After(50, [&] {
            stayedOpen = ::IsWindow(sheet.m_hWnd) && ::IsWindowVisible(sheet.m_hWnd);
            focusOnField = qvtest::FocusWithin(sheet.m_hWnd) == ::GetDlgItem(page.m_hWnd, IDC_LAYOUT_LEFT);
            page.SetDlgItemText(IDC_LAYOUT_LEFT, L"12pt");
            Ok(sheet);
        });
    });
    EXPECT_EQ(L"2.5 CM", afterTypingA);
    // One message for the bad length, and none from the second OK.
    EXPECT_EQ((std::vector<UINT>{IDS_PAGE_BAD_MEASUREMENT}), engine.messages);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focusOnField);
    EXPECT_EQ(IDOK, engine.result);
    // The length keeps the unit it was typed in, while its spelling is made uniform: "2.5 CM"
    // comes back as "2.5cm".
    EXPECT_EQ(L"2.5cm", FormatMeasurement(engine.m_settings.MarginTop));
    EXPECT_EQ(L"12pt", FormatMeasurement(engine.m_settings.MarginLeft));
    // Stored in the profile at once.
    SPrintSettings stored;
    // Loaded into a fresh object, so the comparison is with the registry and not with the engine's
    // memory.
    stored.Load(key.Path());
    EXPECT_EQ(engine.m_settings.MarginTop, stored.MarginTop);
}

TEST_F(PageSetupTest, OkStoresThePrinterOrWithTheDefaultPrinterTickedDeletesItsFile)
{
    // Without a printer file the engine starts on the default printer, the box ticked.
    ASSERT_TRUE(engine.m_bDefaultPrinter);
    // The first session has to create the file, or its absence after the second would prove
    // nothing.
    Run([&](CCrystalPageSetup& sheet) {
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(sheet.m_layout.m_hWnd, IDC_LAYOUT_DEFAULT_PRINTER));
        CheckDlgButton(sheet.m_layout.m_hWnd, IDC_LAYOUT_DEFAULT_PRINTER, BST_UNCHECKED);
        Ok(sheet);
    });
    EXPECT_FALSE(engine.m_bDefaultPrinter);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(dir / L"printset.dat"));

    Run([&](CCrystalPageSetup& sheet) {
        CheckDlgButton(sheet.m_layout.m_hWnd, IDC_LAYOUT_DEFAULT_PRINTER, BST_CHECKED);
        Ok(sheet);
    });
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(dir / L"printset.dat"));
    EXPECT_TRUE(engine.m_bDefaultPrinter);
    // A second engine on the same key and path has only the stored state to go by: no file means
    // the default printer.
    CCrystalPageInfo next(key.Path(), dir / L"printset.dat");
    EXPECT_TRUE(next.m_bDefaultPrinter);
}

TEST_F(PageSetupTest, APrinterFileThatCannotBeWrittenIsReportedAndTheSettingsAreStoredAllTheSame)
{
    // The folder "missing" is not there, so the file cannot be created. The registry key is the
    // fixture's and works, which keeps the two kinds of storing apart.
    SheetEngine blocked(key.Path(), dir / L"missing\\printset.dat");
    // Set by hand because Run drives the fixture's own engine, not this one.
    blocked.act = [&](CCrystalPageSetup& sheet) {
        // Only with the box unticked is a printer file written; left ticked, there would be
        // nothing to fail.
        CheckDlgButton(sheet.m_layout.m_hWnd, IDC_LAYOUT_DEFAULT_PRINTER, BST_UNCHECKED);
        sheet.m_layout.SetDlgItemText(IDC_LAYOUT_BOTTOM, L"2cm");
        Ok(sheet);
    };
    blocked.PageSetup();
    ASSERT_EQ(1u, blocked.texts.size());
    // The report has to name the file. Find gives -1 when the text is absent.
    EXPECT_NE(-1, blocked.texts[0].Find(L"missing\\printset.dat")) << blocked.texts[0];
    SPrintSettings stored;
    stored.Load(key.Path());
    EXPECT_EQ(L"2cm", FormatMeasurement(stored.MarginBottom));
}

TEST_F(PageSetupTest, HeaderLinesSwitchStoreAndResetAndTheFormatsStayWithTheEngine)
{
    CString line2Parts;
    Run([&](CCrystalPageSetup& sheet) {
        // Pages count from 0, so 2 is Header Text. A property page gets its window when it is
        // first shown, so it has to be selected before its controls can be read.
        PropSheet_SetCurSel(sheet.m_hWnd, nullptr, 2);
        CCrystalPageHeader& header = sheet.m_header;
        EXPECT_EQ(L"&F", Text(header, IDC_HF_PART_LEFT));
        EXPECT_EQ(L"&D  &T", Text(header, IDC_HF_PART_RIGHT));
        Click(header, IDC_HF_LINE2);
        // The three parts are joined so that one check for an empty string covers them all.
        line2Parts = Text(header, IDC_HF_PART_LEFT) + Text(header, IDC_HF_PART_CENTRE) + Text(header, IDC_HF_PART_RIGHT);
        Click(header, IDC_HF_LINE1);
        header.SetDlgItemText(IDC_HF_PART_CENTRE, L"Draft");
        header.SetDlgItemText(IDC_HF_TIME_FORMAT, L"%H:%M");
        // The footer's Defaults bring back its default lines.
        PropSheet_SetCurSel(sheet.m_hWnd, nullptr, 3);
        CCrystalPageFooter& footer = sheet.m_footer;
        Click(footer, IDC_HF_LINE2);
        // Changed first, so that Defaults has something to undo.
        footer.SetDlgItemText(IDC_HF_PART_CENTRE, L"changed");
        Click(footer, IDC_HF_DEFAULTS);
        EXPECT_EQ(L"- &P -", Text(footer, IDC_HF_PART_CENTRE));
        // Header and footer pages use the same control ids; the caption shows that the footer page
        // words its own.
        EXPECT_EQ(L"Disable footer", Text(footer, IDC_HF_DISABLE));
        Ok(sheet);
    });
    EXPECT_TRUE(line2Parts.IsEmpty());
    // The stored line is the font and style prefix followed by the parts after &L, &C and &R:
    // "&F", the new "Draft" and "&D  &T".
    EXPECT_STREQ(L"&\"MS Sans Serif\"&11&B&L&F&CDraft&R&D  &T", engine.m_settings.HeaderLine1);
    // A line with three empty parts still stores its three part marks.
    EXPECT_STREQ(L"&L&C&R", engine.m_settings.HeaderLine2);
    EXPECT_STREQ(L"&\"MS Sans Serif\"&11&B&L&C- &P -&R", engine.m_settings.FooterLine2);
    EXPECT_EQ(L"%H:%M", engine.m_timeFormat);
    // The formats are this engine's only.
    CCrystalPageInfo next(key.Path(), nullptr);
    // The new engine finds the edited header line in the key but starts with "%X" as its time
    // format, not with the "%H:%M" set above.
    EXPECT_EQ(L"%X", next.m_timeFormat);
    EXPECT_STREQ(engine.m_settings.HeaderLine1, next.m_settings.HeaderLine1);
}

TEST_F(PageSetupTest, EveryCodeMenuItemInsertsItsCode)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CODE_MENUS));
    // One list for each of the first two popups, in menu order; the order is compared as well as
    // the codes.
    const std::vector<std::vector<LPCWSTR>> expected = {
        {L"&F", L"&H", L"&P", L"&N", L"&D", L"&T"},
        {L"%X", L"%p", L"%H", L"%I", L"%M", L"%S", L"%z", L"%Z", L"%%"},
    };
    for (int popup = 0; popup < 2; ++popup)
    {
        HMENU codes = ::GetSubMenu(menu.m_hMenu, popup);
        std::vector<LPCWSTR> inserted;
        // GetMenuItemID gives 0 for a separator and -1 for an item that opens a submenu. Neither
        // inserts a code, so both are left out.
        for (int i = 0; i < ::GetMenuItemCount(codes); ++i)
            if (const UINT id = ::GetMenuItemID(codes, i); id != 0 && id != static_cast<UINT>(-1))
                inserted.push_back(CCrystalPageHeadFoot::CodeOfCommand(id));
        // Stops here on a difference, because the loop below indexes the expected list by the
        // number of codes found.
        ASSERT_EQ(expected[popup].size(), inserted.size()) << popup;
        for (size_t i = 0; i < inserted.size(); ++i)
            EXPECT_STREQ(expected[popup][i], inserted[i]);
    }
}

// Counts the pixels in the colour of the picture's text before and after two margins grow. Only
// the order of the counts is checked, and both must be above 0, so an empty picture does not pass.
TEST_F(PageSetupTest, ThePagePictureShowsLessTextForWiderMargins)
{
    int narrow = 0, wide = 0;
    auto greyPixels = [](CCrystalPageLayout& page) {
        const CRect r(0, 0, 110, 140);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // A negative height puts the top row first, and 32-bit rows have no padding, so the pixels
        // can be read as one array of 110 * 140 = 15400 values.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), r.Width(), -r.Height(), 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        // GDI may hold drawing calls back, so the flush has to follow before bits is read.
        page.DrawPreview(dc, r);
        ::GdiFlush();
        const COLORREF grey = ::GetSysColor(COLOR_ACTIVECAPTION);
        // COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the channels are
        // put in the bitmap's order. The mask in the loop drops the unused top byte.
        const DWORD pixel = (GetRValue(grey) << 16) | (GetGValue(grey) << 8) | GetBValue(grey);
        int count = 0;
        for (int i = 0; i < r.Width() * r.Height(); ++i)
            count += (static_cast<const DWORD*>(bits)[i] & 0xFFFFFF) == pixel;
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        return count;
    };
    Run([&](CCrystalPageSetup& sheet) {
        CCrystalPageLayout& page = sheet.m_layout;
        narrow = greyPixels(page);
        // No OK in between: the picture follows the text that is in the fields at that moment.
        page.SetDlgItemText(IDC_LAYOUT_LEFT, L"5cm");
        page.SetDlgItemText(IDC_LAYOUT_TOP, L"5cm");
        wide = greyPixels(page);
        PropSheet_PressButton(sheet.m_hWnd, PSBTN_CANCEL);
    });
    EXPECT_GT(narrow, 0);
    EXPECT_LT(wide, narrow);
    EXPECT_GT(wide, 0);

    // Without a printer the paper is a letter sheet; a portrait paper takes the full height.
    CRect sheet, text;
    // 12240 by 15840 twips is 8.5 by 11 inches. The height fills all 150 pixels, and the width
    // follows as 150 * 12240 / 15840, rounded to 116. The text area then lies 10 pixels inside the
    // sheet, from 10 to 140 downwards.
    CCrystalPageLayout::PreviewAreas(CRect(0, 0, 100, 150), CSize(12240, 15840), CRect(), sheet, text);
    EXPECT_EQ(150, sheet.Height());
    EXPECT_EQ(::MulDiv(150, 12240, 15840), sheet.Width());
    EXPECT_EQ(CRect(sheet.left + 10, 10, sheet.right - 10, 140), text);
}
}

namespace
{
// Help contexts the program's help was opened at, in order.
std::vector<DWORD> g_helpContexts;

// A plain function cannot capture the test's variables, so the contexts go to the global list.
void RecordHelp(HWND, const CString& file, DWORD context)
{
    EXPECT_EQ(CString(L".hlp"), file.Right(4));
    g_helpContexts.push_back(context);
}
}

TEST_F(PageSetupTest, EveryButtonIsThemedTheCodeMenusShowTheirPictureAndHelpOpensAtTheActivePage)
{
    struct SButtons
    {
        // Ids of the visible push buttons with a CXButton behind them, in the order survey meets
        // them.
        std::vector<int> themed;
        // Those of the themed buttons that also carry an icon.
        std::vector<int> pictured;
    };
    std::vector<SButtons> pages;
    SButtons sheetButtons;
    // The list outlives a test run, so a repeated run would otherwise start with the old entries.
    g_helpContexts.clear();
    // The opener is shared by the whole program, so the former one is kept and put back once the
    // sheet has closed.
    const ProgramHelpOpener replaced = SetProgramHelpOpener(&RecordHelp);
    auto themed = [](HWND parent, int id) {
        // Looks only for a window that already has its own CWnd object. The result is null for a
        // control of another class, which survey reports as not themed.
        return DYNAMIC_DOWNCAST(CXButton, CWnd::FromHandlePermanent(::GetDlgItem(parent, id)));
    };
    auto survey = [&](HWND parent, SButtons& found) {
        // The walk follows the z-order of the children, and the id lists expected below depend on
        // that order.
        for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            wchar_t name[32] = {};
            ::GetClassNameW(child, name, 32);
            const LONG style = ::GetWindowLongW(child, GWL_STYLE);
            // Check boxes, radio buttons and group boxes have the window class Button too; only
            // the type bits tell them from push buttons. An owner-drawn button is counted as a
            // push button.
            const LONG kind = style & BS_TYPEMASK;
            if (_wcsicmp(name, L"Button") != 0 ||
                (kind != BS_PUSHBUTTON && kind != BS_DEFPUSHBUTTON && kind != BS_OWNERDRAW) ||
                !::IsWindowVisible(child))
                continue;
            const int id = ::GetDlgCtrlID(child);
            if (CXButton* button = themed(parent, id))
            {
                found.themed.push_back(id);
                if (button->GetIconHandle())
                    found.pictured.push_back(id);
            }
            else
            {
                // Records a failure without ending the walk, so one run names all the buttons
                // concerned.
                ADD_FAILURE() << "push button " << id << " is not themed";
            }
        }
    };
    Run([&](CCrystalPageSetup& sheet) {
        survey(sheet.m_hWnd, sheetButtons);
        for (int page = 0; page < 4; ++page)
        {
            PropSheet_SetCurSel(sheet.m_hWnd, nullptr, page);
            CPropertyPage* active = static_cast<CPropertySheet&>(sheet).GetActivePage();
            pages.emplace_back();
            survey(active->m_hWnd, pages.back());
            // The Help command and F1 on one of the page's fields open the help at the page.
            sheet.SendMessage(WM_COMMAND, kPageSetupHelpCommand);
            // Stands for F1 on the page's first child window. Together with the Help command this
            // makes two openings for each page.
            HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, 0, ::GetWindow(active->m_hWnd, GW_CHILD), 0, {0, 0}};
            ::SendMessageW(active->m_hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        }
        PropSheet_PressButton(sheet.m_hWnd, PSBTN_CANCEL);
    });
    SetProgramHelpOpener(replaced);
    EXPECT_EQ((std::vector<int>{IDOK, IDCANCEL}), sheetButtons.pictured);
    ASSERT_EQ(4u, pages.size());
    EXPECT_EQ((std::vector<int>{IDC_LAYOUT_PRINTER}), pages[0].themed);
    EXPECT_EQ((std::vector<int>{IDC_CONTENT_PORTRAIT_FONT, IDC_CONTENT_LANDSCAPE_FONT}), pages[1].themed);
    for (int page : {2, 3})
    {
        // Nine themed buttons on each of the two pages, of which the five that open code menus
        // have a picture.
        EXPECT_EQ(9u, pages[page].themed.size()) << page;
        EXPECT_EQ((std::vector<int>{IDC_HF_CODES_LEFT, IDC_HF_CODES_CENTRE, IDC_HF_CODES_RIGHT, IDC_HF_TIME_CODES,
                                    IDC_HF_DATE_CODES}),
                  pages[page].pictured)
            << page;
    }
    const DWORD base = 0x20000;
    // Four pages with two openings each give eight contexts. Header and footer share one dialog
    // template, so the last four are alike.
    EXPECT_EQ((std::vector<DWORD>{base + IDD_PAGE_LAYOUT, base + IDD_PAGE_LAYOUT, base + IDD_PAGE_CONTENTS,
                                  base + IDD_PAGE_CONTENTS, base + IDD_PAGE_HEADFOOT, base + IDD_PAGE_HEADFOOT,
                                  base + IDD_PAGE_HEADFOOT, base + IDD_PAGE_HEADFOOT}),
              g_helpContexts);
}
