// The Find and Replace in Files pane: its buttons follow the find text and the folder, a run
// shows its folders unchanged and stops on Esc, on a release over Cancel and on the quit
// message, a second run cannot start inside the first, Esc and Shift+Esc hide and close the
// pane, and its boxes and options come back after a restart.
#include "FindInFilesTestSupport.h"

#include "res/resource.h"
#include "search/FindInFilesView.h"

using fiftest::FindInFilesTest;

namespace
{
// Drives a real pane in a child window of the fixture's frame. The tests fill its boxes, call the
// dialog's run methods directly and read the outcome from the controls, the files, the result rows
// and the host's counters. A run returns only when it is over, so whatever is to interrupt it must
// be posted to the queue beforehand.
class FindInFilesPaneTest : public FindInFilesTest
{
protected:
    // The base comes first, since the view is created in its frame. The buffer host is in place
    // before the view exists.
    void SetUp() override
    {
        FindInFilesTest::SetUp();
        CBufferHost::Install(&bufferHost);
        MakeView();
    }
    void TearDown() override
    {
        // The window goes before the object that wraps it. Both checks are needed because a test
        // may already have destroyed the window or dropped the view.
        if (view && view->m_hWnd)
            view->DestroyWindow();
        view.reset();
        CBufferHost::Install(nullptr);
        FindInFilesTest::TearDown();
    }
    void MakeView()
    {
        view = std::make_unique<CFindInFilesView>();
        ASSERT_TRUE(view->Create(frame, 0, WS_CHILD | WS_VISIBLE));
        view->MoveWindow(0, 0, 320, 600);
    }
    CFindInFilesDialog& Dialog() { return view->GetDialog(); }
    HWND Item(CWnd& dialog, UINT nID) { return ::GetDlgItem(dialog.m_hWnd, nID); }
    void SetText(UINT nID, const CString& text) { ::SetWindowTextW(Item(Dialog(), nID), text); }
    // Text beyond 1023 characters is cut.
    CString Text(CWnd& dialog, UINT nID)
    {
        wchar_t text[1024] = {};
        ::GetWindowTextW(Item(dialog, nID), text, 1024);
        return text;
    }
    // "11" when "&Find" and "&Replace" are enabled.
    std::string Buttons()
    {
        // Recomputes the state first, so this shows what the buttons should be now, not whether an
        // earlier change updated them by itself.
        Dialog().UpdateButtons();
        std::string state;
        for (UINT nID : {IDC_FIF_FIND, IDC_FIF_REPLACE})
            state += ::IsWindowEnabled(Item(Dialog(), nID)) ? '1' : '0';
        return state;
    }
    // Sets all that a run needs: the texts, the fixture's tree as folder and every file type. A
    // test that wants another value sets it afterwards.
    void Fill(const wchar_t* find, const wchar_t* replace = L"")
    {
        SetText(IDC_FIND_TEXT, find);
        SetText(IDC_FIND_REPLACE_TEXT, replace);
        SetText(IDC_FIF_FOLDER, tree);
        SetText(IDC_FIF_FILE_TYPES, L"*.*");
    }
    // Hands the key straight to the dialog's message filter as if typed in the find box, and
    // returns whether the filter consumed it. The message says nothing of Shift; SetShift has to
    // be called before.
    BOOL PressKey(UINT key)
    {
        MSG msg{};
        msg.hwnd = Item(Dialog(), IDC_FIND_TEXT);
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return Dialog().PreTranslateMessage(&msg);
    }
    // Starting at -1 searches the whole list. The result is the entry's index, or CB_ERR (-1) if
    // there is none; case is ignored.
    int FindInList(UINT nID, const wchar_t* text)
    {
        return static_cast<int>(::SendMessageW(Item(Dialog(), nID), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(text)));
    }
    // Changes the key table of this thread only, where the high bit means down. The state lasts
    // until it is set again, so a test must release Shift when done.
    void SetShift(bool down)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    std::unique_ptr<CFindInFilesView> view;
};

TEST_F(FindInFilesPaneTest, ButtonsNeedAFindTextAndAnExistingFolder)
{
    CTextEditDoc* doc = OpenText(L"doc.txt", L"text");
    ASSERT_NE(nullptr, doc);
    Fill(L"needle");
    EXPECT_EQ("11", Buttons());
    SetText(IDC_FIND_TEXT, L"");
    EXPECT_EQ("00", Buttons()) << "empty find text";
    SetText(IDC_FIND_TEXT, L"needle");
    SetText(IDC_FIF_FOLDER, tree + L"\\missing");
    EXPECT_EQ("00", Buttons()) << "missing folder";
    // "Folder of Active Document" enables them at once.
    Dialog().SendMessage(WM_COMMAND, ID_FIF_DOCUMENT_FOLDER);
    EXPECT_EQ(folder, Text(Dialog(), IDC_FIF_FOLDER));
    // Read directly and not through Buttons(), whose UpdateButtons call would hide a command that
    // forgot to update them.
    EXPECT_TRUE(::IsWindowEnabled(Item(Dialog(), IDC_FIF_FIND)));
}

TEST_F(FindInFilesPaneTest, ARunShowsItsFolderUnchangedAndPutsRowsInTheChosenList)
{
    // The %s in the folder name would come out changed if the path were used as a format string.
    Put(L"50%s d\\a.txt", "a needle\r\n");
    Fill(L"needle");
    Dialog().FindInFiles();
    EXPECT_EQ(tree + L"\\50%s d", Text(view->GetProgressPane(), IDC_FIF_FILE_TEXT));
    EXPECT_EQ(CString(L"Finding..."), Text(view->GetProgressPane(), IDC_FIF_ACTION_TEXT));
    EXPECT_EQ(1u, Rows().size());
    EXPECT_EQ(1, host.shownLists);
    EXPECT_FALSE(Dialog().IsBusy());
    EXPECT_FALSE(view->GetProgressPane().GetGroup()->IsExpanded()) << "the progress group folds after the run";
}

TEST_F(FindInFilesPaneTest, EscWaitingInTheQueueCancelsARun)
{
    Put(L"a.txt", "needle\r\n");
    Fill(L"needle", L"pin");
    // Posted before the run starts, so it is waiting when the run first looks at the queue, before
    // a.txt is written.
    Dialog().PostMessage(WM_CHAR, VK_ESCAPE);
    Dialog().ReplaceInFiles();
    EXPECT_EQ("needle\r\n", Bytes(L"a.txt"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(host.messages.empty()) << "a stopped run does not say it found nothing";
}

TEST_F(FindInFilesPaneTest, AReleaseOverCancelCancelsEvenWhenThePressBeganElsewhere)
{
    Put(L"a.txt", "needle\r\n");
    Fill(L"needle", L"pin");
    // Shown ahead of the run so that Cancel has a place on the screen to aim at.
    view->GetProgressPane().Show();
    CRect cancel;
    ::GetWindowRect(Item(view->GetProgressPane(), IDC_FIF_CANCEL), &cancel);
    ASSERT_FALSE(cancel.IsRectEmpty());
    CPoint point = cancel.CenterPoint();
    // The release goes to the view, not to the button, and mouse messages carry client coordinates
    // of the window they are sent to. No press is posted at all.
    view->ScreenToClient(&point);
    view->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    Dialog().ReplaceInFiles();
    EXPECT_EQ("needle\r\n", Bytes(L"a.txt"));
    EXPECT_TRUE(view->GetProgressPane().IsCancelRequested());
}

TEST_F(FindInFilesPaneTest, TheQuitMessageEndsARunAndStaysInTheQueue)
{
    Put(L"a.txt", "needle\r\n");
    Fill(L"needle", L"pin");
    ::PostQuitMessage(7);
    Dialog().ReplaceInFiles();
    EXPECT_EQ("needle\r\n", Bytes(L"a.txt"));
    MSG msg{};
    // Taking the message out also keeps it from ending the runs of later tests on this thread. The
    // exit code 7 shows it is the one posted above.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, msg.wParam);
}

TEST_F(FindInFilesPaneTest, ASecondRunCannotStartInsideTheFirst)
{
    Put(L"a.txt", "a\r\n");
    // The replacement contains the find text, so a second replace would show: "a" becomes "aa"
    // once and "aaaa" twice. A nested find would add rows to the single one expected.
    Fill(L"a", L"aa");
    // Both reach the dialog at the run's first look at the queue.
    Dialog().PostMessage(WM_COMMAND, MAKEWPARAM(IDC_FIF_REPLACE, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Item(Dialog(), IDC_FIF_REPLACE)));
    Dialog().PostMessage(WM_COMMAND, MAKEWPARAM(IDC_FIF_FIND, BN_CLICKED),
                         reinterpret_cast<LPARAM>(Item(Dialog(), IDC_FIF_FIND)));
    Dialog().ReplaceInFiles();
    EXPECT_EQ("aa\r\n", Bytes(L"a.txt"));
    EXPECT_EQ(1u, Rows().size());
    EXPECT_EQ("11", Buttons()) << "enabled again after the run";
}

TEST_F(FindInFilesPaneTest, EscHidesThePaneAndShiftEscClosesIt)
{
    // Puts the key in a known state, whatever the thread's table held before.
    SetShift(false);
    EXPECT_TRUE(PressKey(VK_ESCAPE));
    EXPECT_EQ(1, host.inFilesHidden);
    SetShift(true);
    EXPECT_TRUE(PressKey(VK_ESCAPE));
    SetShift(false);
    EXPECT_EQ(1, host.inFilesClosed);
    // These counters belong to the other pane; as neither goes below zero, a sum of 0 means both
    // are 0.
    EXPECT_EQ(0, host.hidden + host.closed) << "the other find pane stays";
}

TEST_F(FindInFilesPaneTest, EscAndEnterInAnOpenDropDownListAreTheLists)
{
    // An open list of earlier texts takes Esc and Enter itself, as in a dialog; the pane is
    // neither hidden nor run.
    findtest::ExpectEscAndEnterCloseTheOpenList(Item(Dialog(), IDC_FIND_TEXT),
                                                [this](UINT key) { PressKey(key); });
    EXPECT_EQ(0, host.inFilesHidden + host.inFilesClosed);
    EXPECT_TRUE(Rows().empty());
    // The same key that the open list kept now reaches the pane, so the zero counts above do not
    // come from a key that never works.
    EXPECT_TRUE(PressKey(VK_ESCAPE)) << "a closed list leaves Esc to the pane";
    EXPECT_EQ(1, host.inFilesHidden);
}

TEST_F(FindInFilesPaneTest, BoxesAndOptionsComeBackAfterARestart)
{
    // A first start offers the usual file types.
    EXPECT_EQ(CString(L"*.*"), Text(Dialog(), IDC_FIF_FILE_TYPES));
    EXPECT_EQ(4, static_cast<int>(::SendMessageW(Item(Dialog(), IDC_FIF_FILE_TYPES), CB_GETCOUNT, 0, 0)));
    Put(L"a.txt", "x\r\n");
    Fill(L"needle", L"pin");
    // The blanks around the types are there to be trimmed: the box shows "*.c;*.h" after the
    // restart.
    SetText(IDC_FIF_FILE_TYPES, L"  *.c;*.h ");
    CFindInFilesOptionsDlg& options = view->GetOptionsDialog();
    options.SetChecked(IDC_FIND_MATCH_CASE, TRUE);
    options.SetChecked(IDC_FIF_RECURSIVE, FALSE);
    options.SetChecked(IDC_FIF_BACKUP, TRUE);
    view->FindGroup(2)->SetExpanded(FALSE);
    // The run finds nothing, as a.txt is not of the chosen types, yet its texts must be
    // remembered.
    Dialog().FindInFiles();
    // Stands for the restart: window and object both go, so what the next view shows must have
    // been stored outside them.
    view->DestroyWindow();
    view.reset();

    MakeView();
    EXPECT_EQ(tree, Text(Dialog(), IDC_FIF_FOLDER));
    EXPECT_EQ(CString(L"*.c;*.h"), Text(Dialog(), IDC_FIF_FILE_TYPES));
    // Index 0 means the text is the first entry of its list, not merely somewhere in it.
    EXPECT_EQ(0, FindInList(IDC_FIND_TEXT, L"needle"));
    EXPECT_EQ(0, FindInList(IDC_FIND_REPLACE_TEXT, L"pin"));
    // Asked for again because the earlier reference came from the view that is gone.
    CFindInFilesOptionsDlg& again = view->GetOptionsDialog();
    EXPECT_TRUE(again.IsChecked(IDC_FIND_MATCH_CASE));
    EXPECT_FALSE(again.IsChecked(IDC_FIF_RECURSIVE));
    EXPECT_TRUE(again.IsChecked(IDC_FIF_BACKUP));
    EXPECT_FALSE(view->FindGroup(2)->IsExpanded()) << "the options group stays folded";
}
}
