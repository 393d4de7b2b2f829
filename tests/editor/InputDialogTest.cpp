// The input box: prompt and value both ways, the application's name as caption, number and
// password modes, the browse button shown on request and the path it brings back.
#include "EditDialogTestSupport.h"
#include "TestSupport.h"
#include "editor/dialogs/InputDialog.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <functional>

using qvtest::After;
using qvtest::Driven;
using qvtest::ItemText;

namespace
{
// Goes through the top-level windows of the standard dialog class with exactly this title, each
// search continuing after the last window found, and stops at the first visible one. A hidden
// match is passed over, and null means that no such dialog is on screen yet, so the function suits
// repeated polling.
HWND ShownDialogTitled(const wchar_t* title)
{
    HWND found = nullptr;
    for (HWND h = ::FindWindowW(L"#32770", title); h && !found; h = ::FindWindowExW(nullptr, h, L"#32770", title))
        if (::IsWindowVisible(h))
            found = h;
    return found;
}

// Callers mask the result with the style bits they care about. A control that does not exist gives
// 0, so a check that a bit is set fails for it too.
DWORD StyleOf(HWND dialog, int id)
{
    return static_cast<DWORD>(::GetWindowLongPtrW(::GetDlgItem(dialog, id), GWL_STYLE));
}
}

TEST(InputDialog, ShowsPromptAndValueAndReturnsTheTextTyped)
{
    qvtest::AnsweringApp app;
    Driven<CInputDialog> dlg;
    dlg.m_strPrompt = L"Enter new name:";
    dlg.m_strValue = L"old name";
    dlg.onInit = [](CWnd& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(L"QuilvernTest", caption);
        EXPECT_EQ(L"Enter new name:", ItemText(d, IDC_INPUT_PROMPT));
        EXPECT_EQ(L"old name", ItemText(d, IDC_INPUT_VALUE));
        // Neither m_bNumberOnly nor m_bPassword was set, so the value box must carry neither
        // style; likewise the browse button stays hidden because m_bShowBrowse was left alone.
        EXPECT_FALSE(StyleOf(d, IDC_INPUT_VALUE) & (ES_NUMBER | ES_PASSWORD));
        EXPECT_FALSE(StyleOf(d, IDC_INPUT_BROWSE) & WS_VISIBLE);
        EXPECT_TRUE(::SendDlgItemMessageW(d, IDC_INPUT_ICON, STM_GETICON, 0, 0));
        d.SetDlgItemText(IDC_INPUT_VALUE, L"new name");
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"new name", dlg.m_strValue);
}

// m_strValue serves both directions here with different rules: the preset text must not reach the
// box, yet what is typed must replace it on OK. Opening with the preset, or returning it, would
// fail one of the two text checks.
TEST(InputDialog, PasswordBoxOpensEmptyHidesItsTextAndReturnsIt)
{
    qvtest::AnsweringApp app;
    Driven<CInputDialog> dlg;
    dlg.m_strPrompt = L"Enter password:";
    dlg.m_strValue = L"preset secret";
    dlg.m_bPassword = TRUE;
    dlg.onInit = [](CWnd& d) {
        HWND edit = ::GetDlgItem(d, IDC_INPUT_VALUE);
        // Stops the lambda early if the box is missing, since the style checks below would say
        // nothing useful about a null window.
        ASSERT_NE(nullptr, edit);
        EXPECT_EQ(L"", ItemText(d, IDC_INPUT_VALUE));
        EXPECT_TRUE(StyleOf(d, IDC_INPUT_VALUE) & ES_PASSWORD);
        EXPECT_TRUE(::GetWindowLongPtrW(edit, GWL_STYLE) & WS_VISIBLE);
        d.SetDlgItemText(IDC_INPUT_VALUE, L"typed");
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"typed", dlg.m_strValue);
}

// Calls TakeBrowsedPath directly, so no file dialog opens in this test. The prompt is overwritten
// first to show that taking a path puts the text of m_strPrompt back. The path lands in a box with
// ES_NUMBER because that style limits typed characters, not text set by the program.
TEST(InputDialog, NumberModeAndBrowseButtonOnRequest)
{
    qvtest::AnsweringApp app;
    Driven<CInputDialog> dlg;
    dlg.m_strPrompt = L"Enter parameters:";
    dlg.m_bNumberOnly = TRUE;
    dlg.m_bShowBrowse = TRUE;
    dlg.onInit = [&](CWnd& d) {
        EXPECT_TRUE(StyleOf(d, IDC_INPUT_VALUE) & ES_NUMBER);
        EXPECT_TRUE(StyleOf(d, IDC_INPUT_BROWSE) & WS_VISIBLE);
        // What the browse button does once a path is chosen.
        d.SetDlgItemText(IDC_INPUT_PROMPT, L"changed");
        dlg.TakeBrowsedPath(L"C:\\tools\\run.exe");
        EXPECT_EQ(L"C:\\tools\\run.exe", ItemText(d, IDC_INPUT_VALUE));
        EXPECT_EQ(L"Enter parameters:", ItemText(d, IDC_INPUT_PROMPT));
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"C:\\tools\\run.exe", dlg.m_strValue);
}

TEST(InputDialog, TheBrowseButtonPicksAFileInTheProgramsOpenDialog)
{
    qvtest::AnsweringApp app;
    qvtest::ScratchDir dir;
    const CString file = dir / L"tool.exe";
    // The file exists before the dialog opens, so a check in the file dialog that the chosen file
    // exists cannot turn the path down.
    ASSERT_TRUE(qvtest::WriteBytes(file, "MZ"));
    Driven<CInputDialog> dlg;
    dlg.m_strPrompt = L"Enter parameters:";
    dlg.m_bShowBrowse = TRUE;
    dlg.m_bBrowseFile = TRUE;
    dlg.m_strBrowseFilter = L"Programs (*.exe)|*.exe||";
    bool openShown = false;
    // The watcher for the file dialog is set up before the browse command is posted. The order
    // matters: the file dialog runs its own modal loop, and nothing else in the test would answer
    // it once it is open.
    dlg.onInit = [&](CWnd& d) {
        // The file dialog is the program's, titled "Open".
        qvtest::WhenFound([] { return ShownDialogTitled(L"Open"); },
                          [&, input = d.m_hWnd](HWND open) {
                              openShown = true;
                              ::SendMessageW(open, CDM_SETCONTROLTEXT, 1148, reinterpret_cast<LPARAM>(file.GetString()));
                              ::SendMessageW(open, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                              // The input box gets its OK only after the file dialog has been
                              // given the path and its own OK. The handle was captured by value,
                              // as this runs after onInit has returned.
                              qvtest::PostCommand(input, IDOK);
                          });
        qvtest::PostCommand(d, IDC_INPUT_BROWSE);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(openShown);
    // Windows paths ignore case, so a path that comes back from the file dialog in another case
    // still names the same file.
    EXPECT_EQ(0, file.CompareNoCase(dlg.m_strValue)) << dlg.m_strValue.GetString();
}
