// Go To Line: the line is accepted from 1 to the line count; anything else shows the
// message with the count and keeps the dialog open.
#include "EditDialogTestSupport.h"
#include "editor/dialogs/GotoLineDlg.h"
#include "res/resource.h"

#include <gtest/gtest.h>

using qvtest::Driven;
using qvtest::ItemText;

// The members set before DoModal are checked from inside onInit, while the dialog is open, so the
// test covers the way in (7 and 120 shown) and the way out (42 typed, m_nLine changed from 7 to
// 42).
TEST(GotoLineDlg, ShowsTheCallersTextsAndReturnsTheLineTyped)
{
    qvtest::AnsweringApp app;
    Driven<CGotoLineDlg> dlg;
    dlg.m_strCurrentLine = L"7";
    dlg.m_strLineCount = L"120";
    dlg.m_nLine = 7;
    dlg.onInit = [](CWnd& d) {
        EXPECT_EQ(L"7", ItemText(d, IDC_GOTO_CURRENT_LINE));
        EXPECT_EQ(L"120", ItemText(d, IDC_GOTO_LINE_COUNT));
        EXPECT_EQ(L"7", ItemText(d, IDC_GOTO_LINE));
        EXPECT_TRUE(::GetWindowLongPtrW(::GetDlgItem(d, IDC_GOTO_LINE), GWL_STYLE) & ES_NUMBER);
        d.SetDlgItemText(IDC_GOTO_LINE, L"42");
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(42, dlg.m_nLine);
    EXPECT_TRUE(app.prompts.empty());
}

TEST(GotoLineDlg, AcceptsOnlyLinesFromOneToTheLineCount)
{
    // The cases sit on both sides of each limit for a count of 120: 0 and 121 are just outside, 1
    // and 120 just inside, and an empty box must be refused like a wrong number.
    const struct
    {
        const wchar_t* typed;
        bool refused;
    } cases[] = {{L"0", true}, {L"121", true}, {L"", true}, {L"1", false}, {L"120", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.typed).GetString());
        qvtest::AnsweringApp app;
        Driven<CGotoLineDlg> dlg;
        dlg.m_strLineCount = L"120";
        // For a refused entry this handler is what lets the test finish: it types 60 and asks for
        // OK again, and without that the dialog would stay open and DoModal would not return.
        app.onPrompt = [&](const CString&) {
            // Still open: the user corrects the line and presses OK again.
            EXPECT_TRUE(::IsWindow(dlg));
            EXPECT_EQ(::GetDlgItem(dlg, IDC_GOTO_LINE), ::GetFocus());
            dlg.SetDlgItemText(IDC_GOTO_LINE, L"60");
            qvtest::PostCommand(dlg, IDOK);
            return IDOK;
        };
        dlg.onInit = [&](CWnd& d) {
            d.SetDlgItemText(IDC_GOTO_LINE, c.typed);
            qvtest::PostCommand(d, IDOK);
        };
        EXPECT_EQ(IDOK, dlg.DoModal());
        if (c.refused)
        {
            // Exactly one prompt also shows that the corrected 60 went through without a second
            // message. The assertion stops the test before prompts[0] is read from an empty list.
            ASSERT_EQ(1u, app.prompts.size());
            EXPECT_EQ(L"Number line is not valid.\nYou must type a number from 1 to 120.", app.prompts[0]);
            EXPECT_EQ(60, dlg.m_nLine);
        }
        else
        {
            EXPECT_TRUE(app.prompts.empty());
            EXPECT_EQ(_wtoi(c.typed), dlg.m_nLine);
        }
    }
}
