// Closing the program: the "Documents not saved" dialog and its buttons, the settings that
// save or drop modified documents without it, tray mode, untitled documents named for
// saving, a save that fails, and the end of a Windows session with its recovery copies.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "app/SaveFilesDlg.h"
#include "core/FileUtil.h"
#include "editor/document/TextEditDoc.h"
#include "kit/TrayIcon.h"
#include "framework/docview/DocTemplate.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <commctrl.h>

namespace apptest
{
namespace
{
// Drives the closing of the main frame and checks what reaches the disk. A test hands
// WhenDialogShows a callback first and then starts the close, either by calling
// SaveModifiedDocuments directly or by sending window messages. The callback works on the dialog
// while that call is still waiting for it, so it has to be registered beforehand and has to press
// a button, or the call would not return. Results are read back from the files, from the
// documents' modified flags and from whether the frame window still exists.
const wchar_t* const kDialogCaption = kSaveFilesCaption;

class ShutdownTest : public ShellTest
{
protected:
    // Closes the frame as its close box does; TRUE when the frame is gone.
    bool CloseFrame()
    {
        // The handle is copied first, because the frame object may be gone once WM_CLOSE has been
        // handled.
        HWND window = Frame()->m_hWnd;
        ::SendMessageW(window, WM_CLOSE, 0, 0);
        // A quit message left in the queue would end the next message loop of the same test, such
        // as that of a dialog shown later.
        DropQuitMessage();
        return !::IsWindow(window);
    }
    // The end of the main window asks the message loop to end: the test goes on instead.
    static void DropQuitMessage()
    {
        MSG msg;
        // The filter runs from WM_QUIT to WM_QUIT, so other waiting messages stay in the queue.
        while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        {
        }
    }
};
}

TEST_F(ShutdownTest, DialogListsTheModifiedDocumentsTickedAndItsButtonsDecideWhatIsSaved)
{
    CTextEditDoc* a = OpenModified(L"a.txt", L"A");
    CTextEditDoc* b = OpenModified(L"b.txt", L"B");
    // An unmodified document is open as well; the expected tree text names just a.txt and b.txt,
    // which proves that it is left out.
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"unchanged.txt", "text\r\n")));
    ASSERT_TRUE(a && b);

    const struct
    {
        const wchar_t* name;
        std::function<void(HWND)> act;
        // What SaveModifiedDocuments returns: whether closing may go on, not whether something was
        // saved. Close All gives TRUE with both files untouched, Cancel gives FALSE.
        BOOL result;
        bool aSaved;
        bool bSaved;
    } cases[] = {
        {L"OK with b cleared",
         [](HWND dialog) {
             HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
             // OK goes by the ticks: a.txt ends as "Atext" and b.txt stays "text".
             TreeView_SetCheckState(tree, FindChild(tree, L"b.txt"), FALSE);
             ClickButton(dialog, IDC_SAVE_FILES_OK);
         },
         TRUE, true, false},
        {L"Enter in the tree acts as OK", [](HWND dialog) {
             ::SetFocus(::GetDlgItem(dialog, IDC_SAVE_FILES_TREE));
             ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
         },
         TRUE, true, true},
        {L"Save All after clearing both",
         [](HWND dialog) {
             HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
             // Save All does not go by the ticks: both are cleared here and both files are still
             // expected to be saved.
             TreeView_SetCheckState(tree, FindChild(tree, L"a.txt"), FALSE);
             TreeView_SetCheckState(tree, FindChild(tree, L"b.txt"), FALSE);
             ClickButton(dialog, IDC_SAVE_FILES_SAVE_ALL);
         },
         TRUE, true, true},
        {L"Close All", [](HWND dialog) { ClickButton(dialog, IDC_SAVE_FILES_CLOSE_ALL); }, TRUE, false, false},
        {L"Cancel", [](HWND dialog) { ClickButton(dialog, IDCANCEL); }, FALSE, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.name).GetString());
        for (CTextEditDoc* doc : {a, b})
        {
            // Each case needs the same start. A case that saved leaves "Atext" on disk and an
            // unmodified document, so the file is rewritten, reloaded and typed into again.
            ASSERT_TRUE(qvtest::WriteBytes(doc->GetPathName(), "text\r\n"));
            ASSERT_TRUE(doc->Reload(FALSE));
            Type(doc, doc == a ? L"A" : L"B");
        }
        CString shown;
        WhenDialogShows(kDialogCaption, [&](HWND dialog) {
            // The tree is described once the ticks are there and before the case's action changes
            // them.
            WaitForTicks(dialog);
            shown = DescribeTree(dialog);
            c.act(dialog);
        });
        // The question is asked directly instead of closing the frame, so both documents survive
        // for the next case.
        EXPECT_EQ(c.result, Frame()->GetShutdown().SaveModifiedDocuments(TRUE, TRUE, TRUE));
        EXPECT_EQ(std::wstring(L"Modified Files[x]: a.txt[x] b.txt[x]"), shown.GetString());
        EXPECT_EQ(c.aSaved ? "Atext\r\n" : "text\r\n", qvtest::ReadBytes(a->GetPathName()));
        EXPECT_EQ(c.bSaved ? "Btext\r\n" : "text\r\n", qvtest::ReadBytes(b->GetPathName()));
        // A saved document loses its modified flag. After Close All it keeps the flag, since this
        // call alone does not close the document.
        EXPECT_EQ(!c.aSaved, a->IsModified() != FALSE);
    }
}

TEST_F(ShutdownTest, ClickOnTheBoxOfModifiedFilesTogglesItsDocuments)
{
    ASSERT_TRUE(OpenModified(L"a.txt", L"A") && OpenModified(L"b.txt", L"B"));
    std::vector<CString> states;
    WhenDialogShows(kDialogCaption, [&](HWND dialog) {
        WaitForTicks(dialog);
        HWND tree = ::GetDlgItem(dialog, IDC_SAVE_FILES_TREE);
        HTREEITEM root = TreeView_GetRoot(tree);
        RECT rect = {};
        // TRUE asks for the rectangle of the item's text alone, so the check box lies to the left
        // of rect.left.
        TreeView_GetItemRect(tree, root, &rect, TRUE);
        // The point of the root's check box.
        TVHITTESTINFO hit = {};
        // Tries one pixel after another along the middle of the row until the hit test reports the
        // state icon, so no indent or image width has to be assumed.
        for (hit.pt = {0, (rect.top + rect.bottom) / 2}; hit.pt.x < rect.left; ++hit.pt.x)
            if (TreeView_HitTest(tree, &hit) == root && (hit.flags & TVHT_ONITEMSTATEICON))
                break;
        // The dialog must be ended on this path too, or the call that shows it would not return.
        if (!(hit.flags & TVHT_ONITEMSTATEICON))
        {
            ADD_FAILURE() << "no check box left of x " << rect.left;
            ClickButton(dialog, IDCANCEL);
            return;
        }
        // The first click clears the root and both documents, the second ticks them all again.
        for (int click = 0; click < 2; ++click)
        {
            // The mouse messages carry client coordinates while SetCursorPos takes screen
            // coordinates. Converting a copy keeps hit.pt usable for the second click.
            POINT screen = hit.pt;
            ::ClientToScreen(tree, &screen);
            ::SetCursorPos(screen.x, screen.y);
            const LPARAM where = MAKELPARAM(hit.pt.x, hit.pt.y);
            // The tree follows the mouse until the button comes up: that is queued first.
            ::PostMessageW(tree, WM_LBUTTONUP, 0, where);
            ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, where);
            MSG msg;
            // Anything the click has posted is handled before the tree is described.
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
            states.push_back(DescribeTree(dialog));
        }
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_FALSE(Frame()->GetShutdown().SaveModifiedDocuments(TRUE, TRUE, TRUE));
    // If no check box was found the list is empty, so its size is asserted before the elements are
    // read.
    ASSERT_EQ(2u, states.size());
    EXPECT_EQ(std::wstring(L"Modified Files[ ]: a.txt[ ] b.txt[ ]"), states[0].GetString());
    EXPECT_EQ(std::wstring(L"Modified Files[x]: a.txt[x] b.txt[x]"), states[1].GetString());
}

TEST_F(ShutdownTest, NothingModifiedClosesWithoutTheDialog)
{
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"a.txt", "text\r\n")));
    EXPECT_TRUE(CloseFrame());
    EXPECT_EQ(nullptr, app.m_pMainWnd);
}

TEST_F(ShutdownTest, OnCloseSettingSavesOrDropsWithoutAsking)
{
    const struct
    {
        DWORD onClose;
        // The file after the close: 1 saves the typed letter, 2 drops it and leaves the file as it
        // was.
        const char* onDisk;
    } cases[] = {{1, "Atext\r\n"}, {2, "text\r\n"}};
    for (const auto& c : cases)
    {
        // The first case destroys the frame, so the second one needs a new one.
        if (!Frame())
        {
            ASSERT_TRUE(app.CreateMainFrame(dir / L"CommandBars"));
        }
        SetSetting(L"OnClose", c.onClose);
        CTextEditDoc* a = OpenModified(L"a.txt", L"A");
        ASSERT_NE(nullptr, a);
        // Copied now, because the document does not outlive the close.
        const CString path = a->GetPathName();
        EXPECT_TRUE(CloseFrame()) << c.onClose;
        EXPECT_EQ(c.onDisk, qvtest::ReadBytes(path)) << c.onClose;
        EXPECT_TRUE(app.prompts.empty());
    }
}

TEST_F(ShutdownTest, HideOnCloseWithTheTrayIconMinimisesAndExitCloses)
{
    // The shell's notification area takes every icon.
    XTPSetShellNotifyIcon([](DWORD, PNOTIFYICONDATAW) -> BOOL { return TRUE; });
    // The destructor takes the replacement function out again even when an ASSERT leaves the test
    // early.
    struct SRestore
    {
        ~SRestore() { XTPSetShellNotifyIcon(nullptr); }
    } restore;
    SetSetting(L"HideOnClose", 1);
    // Without the tray icon the close is an ordinary one.
    EXPECT_FALSE(Frame()->GetTrayIcon().IsShowing());
    EXPECT_TRUE(CloseFrame());

    ASSERT_TRUE(app.CreateMainFrame(dir / L"CommandBars"));
    ASSERT_TRUE(Frame()->GetTrayIcon().ShowIcon());
    CTextEditDoc* a = OpenModified(L"a.txt", L"A");
    // The same WM_CLOSE that destroyed the first frame now leaves the window alive and minimised,
    // with the change unsaved.
    EXPECT_FALSE(CloseFrame());
    EXPECT_TRUE(Frame()->IsIconic());
    EXPECT_TRUE(a->IsModified());

    // Exit closes for real, through the dialog.
    WhenDialogShows(kDialogCaption, [](HWND dialog) { ClickButton(dialog, IDC_SAVE_FILES_SAVE_ALL); });
    // CloseFrame cannot be used here, since its WM_CLOSE would only minimise the window again.
    HWND window = Frame()->m_hWnd;
    ::SendMessageW(window, WM_COMMAND, ID_APP_EXIT, 0);
    DropQuitMessage();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ("Atext\r\n", qvtest::ReadBytes(dir / L"a.txt"));
}

TEST_F(ShutdownTest, UntitledDocumentsAreSavedUnderAFreeNameInTheFolderAndTakenBackOnCancel)
{
    const CString folder = dir / L"untitled";
    ASSERT_TRUE(::CreateDirectoryW(folder, nullptr));
    // Occupies the name that the first document would otherwise be saved under.
    ASSERT_TRUE(qvtest::WriteBytes(folder + L"\\Untitled", "an earlier run's file"));
    SetSetting(L"AutoSaveUntitledFiles", 1);
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"AutoSaveUntitledFilesFolder", folder));
    auto* first = static_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    Type(first, L"one");
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    auto docs = DocumentsOf(app.m_pTextDocTemplate);
    ASSERT_EQ(2u, docs.size());
    auto* second = static_cast<CTextEditDoc*>(docs.back());
    Type(second, L"two");
    // This title is also the free name the first document will take, so the two are bound to
    // collide.
    ASSERT_EQ(CString(L"Untitled (2)"), second->GetTitle());

    // Cancel: both are untitled again, under their own titles.
    WhenDialogShows(kDialogCaption, [](HWND dialog) { ClickButton(dialog, IDCANCEL); });
    EXPECT_FALSE(CloseFrame());
    EXPECT_TRUE(first->GetPathName().IsEmpty());
    EXPECT_EQ(CString(L"Untitled"), first->GetTitle());
    EXPECT_EQ(CString(L"Untitled (2)"), second->GetTitle());
    EXPECT_EQ("an earlier run's file", qvtest::ReadBytes(folder + L"\\Untitled"));

    // OK: saved under free names, never over the file that is there nor over each other.
    WhenDialogShows(kDialogCaption, [](HWND dialog) { ClickButton(dialog, IDC_SAVE_FILES_OK); });
    EXPECT_TRUE(CloseFrame());
    EXPECT_EQ("an earlier run's file", qvtest::ReadBytes(folder + L"\\Untitled"));
    // "Untitled" is taken on disk, so the first document moves on to "Untitled (2)". The typed
    // text had no line end; the saved file has one.
    EXPECT_EQ("one\r\n", qvtest::ReadBytes(folder + L"\\Untitled (2)"));
    // The second document's own title is now taken by the first, so another " (2)" is added to it.
    EXPECT_EQ("two\r\n", qvtest::ReadBytes(folder + L"\\Untitled (2) (2)"));
}

TEST_F(ShutdownTest, FailedSaveKeepsTheProgramAndTheChanges)
{
    CTextEditDoc* a = OpenModified(L"a.txt", L"A");
    ASSERT_NE(nullptr, a);
    // Share mode 0 keeps every other open of the file out while the handle lives, which makes the
    // save fail.
    CFileHandle held(::CreateFileW(a->GetPathName(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held.IsValid());
    app.answers = {IDNO, IDNO, IDNO, IDNO}; // the save's own reports and questions
    WhenDialogShows(kDialogCaption, [](HWND dialog) { ClickButton(dialog, IDC_SAVE_FILES_SAVE_ALL); });
    EXPECT_FALSE(CloseFrame());
    EXPECT_FALSE(app.prompts.empty());
    EXPECT_TRUE(a->IsModified());
    EXPECT_FALSE(Frame()->GetShutdown().IsClosing());
    // The handle shuts out the test's own reading as well, so it is released before the file is
    // checked.
    held.Reset();
    EXPECT_EQ("text\r\n", qvtest::ReadBytes(a->GetPathName()));
}

TEST_F(ShutdownTest, EndOfSessionKeepsRecoveryCopiesUntilTheUserAgreed)
{
    CTextEditDoc* a = OpenModified(L"a.txt", L"A");
    CTextEditDoc* b = OpenModified(L"b.txt", L"B");
    ASSERT_TRUE(a && b);

    // The copies exist before the dialog shows; Cancel refuses the end of the session.
    bool copiesBeforeDialog = false;
    WhenDialogShows(kDialogCaption, [&](HWND dialog) {
        // The result is stored and checked after the call, so the Cancel click is reached whatever
        // it is.
        copiesBeforeDialog = !a->m_strRecoveryPath.IsEmpty() && PathExists(a->m_strRecoveryPath) == 1 &&
                             !b->m_strRecoveryPath.IsEmpty() && PathExists(b->m_strRecoveryPath) == 1;
        ClickButton(dialog, IDCANCEL);
    });
    // Answering WM_QUERYENDSESSION with 0 refuses the end of the session.
    EXPECT_EQ(0, Frame()->SendMessage(WM_QUERYENDSESSION, 0, 0));
    EXPECT_TRUE(copiesBeforeDialog);

    // A session that ends without this instance's agreement closes nothing: the copies stay.
    Frame()->SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(a->IsModified() && b->IsModified());
    EXPECT_EQ(2u, DocumentsOf(app.m_pTextDocTemplate).size());
    EXPECT_EQ(1, PathExists(a->m_strRecoveryPath));
    EXPECT_EQ(1, PathExists(b->m_strRecoveryPath));
    // The copy holds the typed text, which has not been saved to a.txt.
    EXPECT_EQ("Atext\r\n", qvtest::ReadBytes(a->m_strRecoveryPath));

    // Agreed with Save All: saved, and then the documents close.
    Frame()->ShowWindow(SW_SHOW);
    WhenDialogShows(kDialogCaption, [](HWND dialog) { ClickButton(dialog, IDC_SAVE_FILES_SAVE_ALL); });
    // Both files are read before WM_ENDSESSION is sent: saving belongs to the query, closing the
    // documents to the end.
    EXPECT_EQ(1, Frame()->SendMessage(WM_QUERYENDSESSION, 0, 0));
    EXPECT_EQ("Atext\r\n", qvtest::ReadBytes(dir / L"a.txt"));
    EXPECT_EQ("Btext\r\n", qvtest::ReadBytes(dir / L"b.txt"));
    Frame()->SendMessage(WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(DocumentsOf(app.m_pTextDocTemplate).empty());
}
}

namespace apptest
{
// Not a check: shows "Documents not saved" over the editor with two modified documents for
// a screenshot (run under a display with --gtest_also_run_disabled_tests; the dialog stays
// QV_SCREENSHOT_WAIT milliseconds, 15000 by default).
TEST_F(ShutdownTest, DISABLED_ShowsTheDialogOverTheEditorForAScreenshot)
{
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(OpenModified(L"main.c", L"int answer = 42;\r\n") && OpenModified(L"notes.txt", L"To do: "));
    wchar_t wait[16] = {};
    // An unset variable returns 0 and gives the default. A value that is no number becomes 0
    // through _wtoi, and the dialog closes at once.
    const DWORD waitMs = ::GetEnvironmentVariableW(L"QV_SCREENSHOT_WAIT", wait, 16) ? _wtoi(wait) : 15000;
    WhenDialogShows(kDialogCaption, [waitMs](HWND dialog) {
        const DWORD end = ::GetTickCount() + waitMs;
        // Messages are dispatched during the wait so that the dialog and the editor behind it can
        // paint.
        while (::GetTickCount() < end)
        {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&msg);
            ::Sleep(20);
        }
        ClickButton(dialog, IDCANCEL);
    });
    EXPECT_FALSE(Frame()->GetShutdown().SaveModifiedDocuments(TRUE, TRUE, TRUE));
}
}
