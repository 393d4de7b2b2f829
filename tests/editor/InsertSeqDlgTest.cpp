// Insert Sequence: every field both ways, the format list filled in code, an increment of
// 0 or less returned as 1, and a field that is no number refused.
#include "EditDialogTestSupport.h"
#include "editor/dialogs/InsertSeqDlg.h"
#include "res/resource.h"

#include <gtest/gtest.h>

using qvtest::Driven;
using qvtest::ItemText;

// The callback given as onInit works on the open dialog: it first checks what the members put into
// the controls, then enters other values and presses OK. What the controls hand back is checked on
// the members once DoModal has returned.
TEST(InsertSeqDlg, ExchangesEveryFieldBothWays)
{
    qvtest::AnsweringApp app;
    Driven<CInsertSeqDlg> dlg;
    dlg.m_nInitial = 5;
    dlg.m_nIncrement = 3;
    dlg.m_nFinal = 50;
    dlg.m_nFormat = 1;
    dlg.onInit = [](CWnd& d) {
        EXPECT_EQ(L"5", ItemText(d, IDC_SEQ_INITIAL));
        EXPECT_EQ(L"3", ItemText(d, IDC_SEQ_INCREMENT));
        EXPECT_EQ(L"50", ItemText(d, IDC_SEQ_FINAL));
        ASSERT_EQ(2, ::SendDlgItemMessageW(d, IDC_SEQ_FORMAT, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(L"Hexadecimal", ItemText(d, IDC_SEQ_FORMAT));
        // The test never sets m_bLeadingZeros, so the tick comes from the dialog's own starting
        // value. It is cleared below so that both states are seen.
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(d, IDC_SEQ_LEADING_ZEROS));
        d.SetDlgItemText(IDC_SEQ_INITIAL, L"10");
        d.SetDlgItemText(IDC_SEQ_INCREMENT, L"2");
        d.SetDlgItemText(IDC_SEQ_FINAL, L"");
        ::SendDlgItemMessageW(d, IDC_SEQ_FORMAT, CB_SETCURSEL, 0, 0);
        EXPECT_EQ(L"Decimal", ItemText(d, IDC_SEQ_FORMAT));
        ::CheckDlgButton(d, IDC_SEQ_LEADING_ZEROS, BST_UNCHECKED);
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(app.prompts.empty());
    EXPECT_EQ(10, dlg.m_nInitial);
    EXPECT_EQ(2, dlg.m_nIncrement);
    EXPECT_EQ(0, dlg.m_nFinal); // an empty number field reads as 0
    EXPECT_EQ(0, dlg.m_nFormat);
    EXPECT_FALSE(dlg.m_bLeadingZeros);
}

TEST(InsertSeqDlg, IncrementOfZeroOrLessBecomesOne)
{
    // The empty text belongs here because it reads as 0, so it has to end up as 1 just like the
    // typed 0 and the negative number.
    for (const wchar_t* typed : {L"0", L"-4", L""})
    {
        SCOPED_TRACE(CStringA(typed).GetString());
        qvtest::AnsweringApp app;
        Driven<CInsertSeqDlg> dlg;
        dlg.onInit = [&](CWnd& d) {
            d.SetDlgItemText(IDC_SEQ_INCREMENT, typed);
            qvtest::PostCommand(d, IDOK);
        };
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(1, dlg.m_nIncrement);
    }
}

// OK is pressed twice. The first press meets "ten" and raises the prompt, whose callback corrects
// the field to 9 and presses OK again. Without that second press nothing would end DoModal.
TEST(InsertSeqDlg, FieldThatIsNoNumberKeepsTheDialogOpen)
{
    qvtest::AnsweringApp app;
    Driven<CInsertSeqDlg> dlg;
    app.onPrompt = [&](const CString&) {
        EXPECT_TRUE(::IsWindow(dlg));
        dlg.SetDlgItemText(IDC_SEQ_FINAL, L"9");
        qvtest::PostCommand(dlg, IDOK);
        return IDOK;
    };
    dlg.onInit = [](CWnd& d) {
        d.SetDlgItemText(IDC_SEQ_FINAL, L"ten");
        qvtest::PostCommand(d, IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal());
    // One prompt exactly: the corrected field passes without another. This has to be an ASSERT
    // because prompts[0] is read next.
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"Enter an integer.", app.prompts[0]);
    EXPECT_EQ(9, dlg.m_nFinal);
}
