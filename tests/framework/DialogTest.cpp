// A dialog from a test template: data both ways, the framework's prompts for bad input,
// and the own modal loop ending on a posted IDOK.
#include "WindowTestRes.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/dialogs/Dialog.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"

#include <gtest/gtest.h>

namespace
{
// The starting values differ from what untouched controls would show, so a test can tell that data
// really went in. The test plays the user through onInit, and whatever it posts is handled by the
// modal loop once initialisation is over.
class DataDialog : public CDialog
{
public:
    DataDialog() : CDialog(IDD_TEST_DATA) {}

    int m_number = 42;
    CString m_text = L"hello";
    UINT m_unsigned = 7;
    int m_check = 1;
    // A zero-based position in the radio group: 0 stands for IDC_TEST_RADIO1 and 1 for
    // IDC_TEST_RADIO2.
    int m_radio = 1;
    int m_comboIndex = 2;
    int m_listIndex = 1;
    std::function<void(DataDialog&)> onInit;
    // What the number box showed after the first transfer, before onInit could change it.
    CString initialNumberText;

    // One function serves both directions: members to controls at the start, controls to members
    // on OK. A field that fails ends the pass, so the fields after it are not read and the user
    // sees one prompt at a time.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_TEST_NUMBER, m_number);
        // Stands directly after the exchange of the same number, so it judges the value just read:
        // 5000 parses as an integer and is refused only here.
        DDV_MinMaxInt(pDX, m_number, 0, 1000);
        DDX_Text(pDX, IDC_TEST_TEXT, m_text);
        DDX_Text(pDX, IDC_TEST_UNSIGNED, m_unsigned);
        DDX_Check(pDX, IDC_TEST_CHECK, m_check);
        DDX_Radio(pDX, IDC_TEST_RADIO1, m_radio);
        DDX_CBIndex(pDX, IDC_TEST_COMBO, m_comboIndex);
        DDX_LBIndex(pDX, IDC_TEST_LIST, m_listIndex);
    }

    BOOL OnInitDialog() override
    {
        // windres has no DLGINIT: lists are filled in code, before the data goes in.
        for (const wchar_t* item : {L"zero", L"one", L"two"})
        {
            SendDlgItemMessage(IDC_TEST_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendDlgItemMessage(IDC_TEST_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
        // The base class copies the members into the controls, so the text read on the next line
        // is the transferred "42".
        CDialog::OnInitDialog();
        GetDlgItemText(IDC_TEST_NUMBER, initialNumberText);
        // Runs last, so that what the test types is not overwritten by the first transfer.
        if (onInit)
            onInit(*this);
        // TRUE leaves it to the system to set the focus to the first control.
        return TRUE;
    }
};

// Takes text, not an integer, so that tests can enter input that does not parse, such as "12abc"
// or nothing at all.
void SetNumber(CWnd& dialog, const wchar_t* text)
{
    dialog.SetDlgItemText(IDC_TEST_NUMBER, text);
}
}

TEST(DialogTest, ExchangesDataBothWaysAndClosesOnPostedOk)
{
    qvtest::AnsweringApp app;
    DataDialog dlg;
    dlg.onInit = [](DataDialog& d) {
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_TEST_CHECK));
        // m_radio is 1, which selects the second button of the group.
        EXPECT_EQ(BST_CHECKED, d.IsDlgButtonChecked(IDC_TEST_RADIO2));
        EXPECT_EQ(2, d.SendDlgItemMessage(IDC_TEST_COMBO, CB_GETCURSEL));
        EXPECT_EQ(1, d.SendDlgItemMessage(IDC_TEST_LIST, LB_GETCURSEL));
        // The user changes everything, then presses OK.
        SetNumber(d, L" 17 ");
        d.SetDlgItemText(IDC_TEST_TEXT, L"world");
        // Above INT_MAX (2147483647), so the unsigned field must not be read through a signed int.
        d.SetDlgItemText(IDC_TEST_UNSIGNED, L"4000000000");
        d.CheckDlgButton(IDC_TEST_CHECK, BST_UNCHECKED);
        d.CheckRadioButton(IDC_TEST_RADIO1, IDC_TEST_RADIO2, IDC_TEST_RADIO1);
        d.SendDlgItemMessage(IDC_TEST_COMBO, CB_SETCURSEL, 0);
        d.SendDlgItemMessage(IDC_TEST_LIST, LB_SETCURSEL, 2);
        // Posted, not sent: OnInitDialog is still running, and the command has to wait in the
        // queue until the modal loop picks it up.
        d.PostMessage(WM_COMMAND, IDOK);
    };

    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"42", dlg.initialNumberText);
    // The box held " 17 "; the blanks around a number are ignored.
    EXPECT_EQ(17, dlg.m_number);
    EXPECT_EQ(L"world", dlg.m_text);
    EXPECT_EQ(4000000000u, dlg.m_unsigned);
    EXPECT_EQ(0, dlg.m_check);
    EXPECT_EQ(0, dlg.m_radio);
    EXPECT_EQ(0, dlg.m_comboIndex);
    EXPECT_EQ(2, dlg.m_listIndex);
    EXPECT_TRUE(app.prompts.empty());
    // The window is gone once DoModal returns, while the object and its members can still be read.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(DialogTest, RefusesBadNumbersWithTheFrameworksPromptAndStaysOpen)
{
    struct Case
    {
        const wchar_t* numberText;
        const wchar_t* unsignedText;
        const wchar_t* prompt;
    };
    // The first three texts are no int (99999999999 is too large), the next two parse but lie
    // outside 0 to 1000. In the last two the number passes, so the prompt comes from the unsigned
    // field; 4294967296 is UINT_MAX + 1.
    const Case cases[] = {
        {L"12abc", L"1", L"Enter an integer."},
        {L"", L"1", L"Enter an integer."},
        {L"99999999999", L"1", L"Enter an integer."},
        {L"5000", L"1", L"Enter an integer between 0 and 1000."},
        {L"-1", L"1", L"Enter an integer between 0 and 1000."},
        {L"5", L"-3", L"Enter a positive integer."},
        {L"5", L"4294967296", L"Enter a positive integer."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "number '" << CStringA(CString(c.numberText)).GetString() << "'");
        qvtest::AnsweringApp app;
        DataDialog dlg;
        // Called from within DoModal, while the refused OK is still being handled. The new OK is
        // therefore posted, so that it is looked at only after the first one has returned to the
        // loop.
        app.onPrompt = [&](const CString&) {
            // The test answers the prompt; the dialog must still be there with the
            // user's text, and OK pressed again after the fix must close it.
            EXPECT_TRUE(dlg.IsWindow());
            SetNumber(dlg, L"99");
            dlg.SetDlgItemText(IDC_TEST_UNSIGNED, L"3");
            dlg.PostMessage(WM_COMMAND, IDOK);
            return IDOK;
        };
        dlg.onInit = [&](DataDialog& d) {
            SetNumber(d, c.numberText);
            d.SetDlgItemText(IDC_TEST_UNSIGNED, c.unsignedText);
            d.PostMessage(WM_COMMAND, IDOK);
        };
        EXPECT_EQ(IDOK, dlg.DoModal());
        // Exactly one prompt: the first OK stopped at the bad field and the second found nothing
        // wrong. The assertion also guards the index below.
        ASSERT_EQ(1u, app.prompts.size());
        EXPECT_EQ(c.prompt, app.prompts[0]);
        EXPECT_EQ(99, dlg.m_number);
        EXPECT_EQ(3u, dlg.m_unsigned);
    }
}

// The text "12abc" would raise a prompt if it were checked. No prompt and an unchanged 42 show
// that Cancel closes without reading the controls.
TEST(DialogTest, CancelKeepsTheMembersAsTheyWere)
{
    qvtest::AnsweringApp app;
    DataDialog dlg;
    dlg.onInit = [](DataDialog& d) {
        SetNumber(d, L"12abc");
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(42, dlg.m_number);
    EXPECT_TRUE(app.prompts.empty());
}

TEST(DialogTest, MissingTemplateFailsWithoutShowingAnything)
{
    // No template has this number, so no window can be made and DoModal reports -1, which is
    // neither IDOK nor IDCANCEL.
    CDialog dlg(31999);
    EXPECT_EQ(-1, dlg.DoModal());
}

TEST(DialogTest, ModalDialogDisablesItsOwnerWhileItRuns)
{
    qvtest::AnsweringApp app;
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    DataDialog dlg;
    // DataDialog's constructor takes no parent, so the owner is set directly, and before DoModal,
    // which uses it to create and disable.
    dlg.m_pParentWnd = &owner;
    // Starts as the opposite of what is expected, so the check also fails if onInit never ran.
    BOOL ownerEnabledInside = TRUE;
    dlg.onInit = [&](DataDialog& d) {
        ownerEnabledInside = owner.IsWindowEnabled();
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

TEST(DataExchangeTest, ParsesWholeNumbersOnly)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        long long value;
    };
    // The whole text must be one decimal number, with an optional sign and blanks only around it:
    // " 12 " passes, "1 2" and "0x10" do not. Both ends of the int range are accepted, and one
    // above the top is refused.
    const Case cases[] = {
        {L"0", true, 0},        {L" 12 ", true, 12},  {L"-7", true, -7},         {L"+5", true, 5},
        {L"12abc", false, 0},   {L"", false, 0},      {L"  ", false, 0},         {L"1 2", false, 0},
        {L"-", false, 0},       {L"0x10", false, 0},  {L"2147483647", true, 2147483647LL},
        {L"2147483648", false, 0}, {L"-2147483648", true, -2147483648LL},
    };
    for (const Case& c : cases)
    {
        long long value = 0;
        EXPECT_EQ(c.ok, AfxParseInt(c.text, INT_MIN, INT_MAX, value)) << CStringA(CString(c.text)).GetString();
        // The output is compared only on success; nothing is required of it after a failure.
        if (c.ok)
        {
            EXPECT_EQ(c.value, value);
        }
    }
    unsigned long long u = 0;
    // A minus sign is refused, not wrapped round to a large unsigned value.
    EXPECT_FALSE(AfxParseUInt(L"-1", UINT_MAX, u));
    EXPECT_TRUE(AfxParseUInt(L"4294967295", UINT_MAX, u));
    // This is ULLONG_MAX + 1. No 64-bit variable can hold it, so the overflow has to be noticed
    // while the digits are being read and not by comparing the result with the limit.
    EXPECT_FALSE(AfxParseUInt(L"18446744073709551616", ULLONG_MAX, u));
}

namespace
{
// Shows that the modal loop calls update handlers when it is idle: the handler disables the check
// box, and a timer later looks whether that reached the real control.
class IdleUpdatedDialog : public DataDialog
{
    DECLARE_MESSAGE_MAP()
public:
    BOOL checkEnabledAfterIdle = TRUE;
    int updates = 0;
    // Reached through the message map for IDC_TEST_CHECK. The count tells the timer that at least
    // one idle pass has happened.
    void OnUpdateCheck(CCmdUI* pCmdUI)
    {
        updates++;
        pCmdUI->Enable(FALSE);
    }
    // Looks once the loop has been idle (a busy machine may let the first tick come before
    // that); a loop that is never idle ends the dialog after the patience's ticks.
    void OnTimer(UINT_PTR id) override
    {
        // Ticks are counted only while no update has come. Without the limit, a loop that never
        // goes idle would keep the test running for ever.
        if (updates == 0 && ++ticks < static_cast<int>(qvtest::Patient(50)))
            return;
        KillTimer(id);
        // Asked before the dialog ends, because after DoModal there is no control left to ask.
        checkEnabledAfterIdle = GetDlgItem(IDC_TEST_CHECK)->IsWindowEnabled();
        EndDialog(IDCANCEL);
    }
    int ticks = 0;
};

// Naming DataDialog as the base passes messages without an entry here on to its handlers, so OK
// and Cancel still work.
BEGIN_MESSAGE_MAP(IdleUpdatedDialog, DataDialog)
    ON_UPDATE_COMMAND_UI(IDC_TEST_CHECK, OnUpdateCheck)
    ON_WM_TIMER()
END_MESSAGE_MAP()
}

TEST(DialogTest, ModalLoopUpdatesControlsFromHandlersWhenIdle)
{
    qvtest::AnsweringApp app;
    IdleUpdatedDialog dlg;
    dlg.onInit = [](DataDialog& d) { d.SetTimer(1, 100); };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_GT(dlg.updates, 0);
    EXPECT_FALSE(dlg.checkEnabledAfterIdle);
}

namespace
{
// Runs its handler once, from a timer of its modal loop.
class TimedDialog : public DataDialog
{
    DECLARE_MESSAGE_MAP()
public:
    std::function<void(TimedDialog&)> onTimer;
    void OnTimer(UINT_PTR id) override
    {
        // Stopped before the handler runs: onTimer may open another modal dialog, whose loop would
        // deliver further ticks and enter the handler again.
        KillTimer(id);
        if (onTimer)
            onTimer(*this);
    }
};

BEGIN_MESSAGE_MAP(TimedDialog, DataDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()
}

TEST(DialogTest, AParentlessDialogOpenedInsideAModalOneBelongsToItAndLeavesTheMainWindowDisabled)
{
    qvtest::AnsweringApp app;
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    // Neither dialog is given a parent, so the framework has to find the owner itself. The outer
    // one starts from this main window, the inner one from the dialog already running.
    app.m_pMainWnd = &main;
    TimedDialog outer;
    DataDialog inner;
    HWND innerOwner = nullptr;
    HWND outerWindow = nullptr;
    // Both flags start as the opposite of the expected result, so a handler that never ran cannot
    // pass.
    BOOL mainEnabledAfterInner = TRUE;
    BOOL outerEnabledAfterInner = FALSE;
    inner.onInit = [&](DataDialog& d) {
        innerOwner = ::GetWindow(d.m_hWnd, GW_OWNER);
        d.PostMessage(WM_COMMAND, IDOK);
    };
    // Opened from the outer dialog's own message, as a button's handler would.
    outer.onInit = [&](DataDialog& d) { d.SetTimer(1, 10); };
    outer.onTimer = [&](TimedDialog& d) {
        outerWindow = d.m_hWnd;
        // A modal loop inside the outer one's loop. The two states are read right after it ends,
        // while the outer dialog is still open: its window must be usable again, the main window
        // must not.
        EXPECT_EQ(IDOK, inner.DoModal());
        mainEnabledAfterInner = main.IsWindowEnabled();
        outerEnabledAfterInner = d.IsWindowEnabled();
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, outer.DoModal());
    EXPECT_EQ(outerWindow, innerOwner);
    EXPECT_FALSE(mainEnabledAfterInner);
    EXPECT_TRUE(outerEnabledAfterInner);
    EXPECT_TRUE(main.IsWindowEnabled());
    // The window object is destroyed before app, which is declared earlier, so the pointer is
    // cleared to keep app from holding a dead one.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}
