// The frame's commands around files and windows: Open and Open in Hexadecimal Editor with the
// read-only option, Next and Previous Window in one Ctrl+Tab order, Find in Files, the
// clearing of the find panes' histories, the home page and the balloon's links.
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "editor/document/TextEditDoc.h"
#include "editor/view/TextEditView.h"
#include "framework/base/Resources.h"
#include "framework/docview/DocTemplate.h"
#include "hexedit/HexEditDoc.h"
#include "res/resource.h"

namespace apptest
{
namespace
{
// Drives the shell's main frame by sending it commands, with the file dialog replaced by a
// callback that gives prepared answers. The fixture counts the dialogs shown and keeps the filters
// they were given, so a test can check both what was asked and what was done with the answer.
class FrameCommandsTest : public ShellTest
{
protected:
    // SendMessage returns only after the frame has handled the command, so a test can check the
    // result on the next line without waiting.
    void SendCommand(UINT id) { Frame()->SendMessage(WM_COMMAND, id); }
    // The open dialog answers with these paths and read-only option.
    void AnswerOpenDialog(std::vector<CString> paths, BOOL readOnly)
    {
        // The callback runs later, when a command asks for files, so it holds its own copies of
        // the paths and the option. It stays in place until the next call replaces it.
        Frame()->m_askFilesToOpen = [this, paths, readOnly](CWnd*, const CString& filters, std::vector<CString>& chosen,
                                                            BOOL& chosenReadOnly) {
            ++dialogs;
            shownFilters = filters;
            chosen = paths;
            chosenReadOnly = readOnly;
            // An empty list stands for Cancel.
            return !paths.empty();
        };
    }
    int dialogs = 0;
    CString shownFilters;
};

// Changes the calling thread's keyboard table, which GetKeyState reads, and not the physical key.
// The high bit, 0x80, means down. The other keys are written back as they were read, and the state
// lasts until the next call.
void SetCtrlHeld(bool held)
{
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = held ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

// The pane's combo box of the id (made when the pane has none), holding one list entry and
// an edit text.
HWND MakeCombo(CWnd* parent, int id)
{
    // An existing control is reused, because a second child with the same id could hide one of the
    // two from a lookup by id.
    CWnd* existing = parent->GetDescendantWindow(id);
    HWND combo = existing ? existing->m_hWnd : nullptr;
    if (!combo)
        combo = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, parent->m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"older"));
    ::SetWindowTextW(combo, L"typed");
    // A combo box made here is a child of the pane and is destroyed with it.
    return combo;
}

int ListCount(HWND combo)
{
    return static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
}

// Gives at most 255 characters. The buffer starts zeroed, so a window without text gives an empty
// string.
CString WindowTextOf(HWND window)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}
}

TEST_F(FrameCommandsTest, OpenWithReadOnlyMakesEveryChosenFileReadOnlyAlsoOneAlreadyOpen)
{
    const CString a = MakeFile(L"a.txt", "a\r\n");
    const CString b = MakeFile(L"b.txt", "b\r\n");
    const CString c = MakeFile(L"c.txt", "c\r\n");
    // This file is open and writable before the command runs, so the option also has to reach a
    // document that is not newly opened.
    auto* alreadyOpen = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(a));
    ASSERT_NE(nullptr, alreadyOpen);
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"other.txt", "o\r\n")));

    AnswerOpenDialog({a, b, c, dir.Path()}, TRUE);
    SendCommand(ID_FILE_OPEN);
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(app.GetFileFilters(), shownFilters);
    const auto docs = DocumentsOf(app.m_pTextDocTemplate);
    // The four are a, b, c and other.txt: a is not opened twice, and the folder in the list makes
    // no document.
    ASSERT_EQ(4u, docs.size());
    for (CDocument* doc : docs)
    {
        // other.txt is open but was not chosen, so it must stay writable.
        const bool chosen = doc->GetPathName() != dir / L"other.txt";
        EXPECT_EQ(chosen, static_cast<CTextEditDoc*>(doc)->IsReadOnly() != FALSE) << CStringA(doc->GetPathName());
    }
    EXPECT_EQ(std::vector<CString>{dir.Path()}, browser.folders) << "the folder went to the file browser";

    // Without the option nothing is made read-only; the split button opens the same way.
    const CString d = MakeFile(L"d.txt", "d\r\n");
    AnswerOpenDialog({d}, FALSE);
    SendCommand(ID_FILE_OPEN_SPLIT);
    auto* opened = dynamic_cast<CTextEditDoc*>(Frame()->GetActiveEditorDoc());
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(d, opened->GetPathName());
    EXPECT_FALSE(opened->IsReadOnly());

    // Cancel opens nothing.
    AnswerOpenDialog({}, TRUE);
    SendCommand(ID_FILE_OPEN);
    // Four documents from the first command and d.txt from the second; the cancelled dialog adds
    // none.
    EXPECT_EQ(5u, DocumentsOf(app.m_pTextDocTemplate).size());
}

TEST_F(FrameCommandsTest, OpenInHexadecimalEditorOpensTextFilesAsBytes)
{
    const CString a = MakeFile(L"a.txt", "a\r\n");
    AnswerOpenDialog({a}, FALSE);
    SendCommand(ID_FILE_OPEN_HEX);
    const auto docs = DocumentsOf(app.m_pHexDocTemplate);
    ASSERT_EQ(1u, docs.size());
    EXPECT_EQ(a, docs[0]->GetPathName());
    EXPECT_TRUE(DocumentsOf(app.m_pTextDocTemplate).empty());
}

TEST_F(FrameCommandsTest, NextWindowWalksOneOrderWhileCtrlIsHeldAndTheTimerForgetsItAfterwards)
{
    std::vector<CDocument*> docs;
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"})
        docs.push_back(app.OpenDocumentFile(MakeFile(name, "x\r\n")));
    ASSERT_EQ(docs[2], Frame()->GetActiveEditorDoc());

    SetCtrlHeld(true);
    std::vector<CDocument*> visited;
    for (int i = 0; i < 3; ++i)
    {
        SendCommand(ID_WINDOW_NEXT);
        visited.push_back(Frame()->GetActiveEditorDoc());
    }
    // The walk starts at c with the order c, b, a, so Next gives b, then a, then wraps to c. If
    // the order were taken afresh after each activation, the second Next would go back to c
    // instead of on to a.
    EXPECT_EQ((std::vector<CDocument*>{docs[1], docs[0], docs[2]}), visited);
    SendCommand(ID_WINDOW_PREVIOUS);
    EXPECT_EQ(docs[0], Frame()->GetActiveEditorDoc());
    EXPECT_EQ(3u, Frame()->m_windowOrder.size());

    // Ctrl still down: the order stays; released: the timer forgets it.
    Frame()->SendMessage(WM_TIMER, 1000);
    EXPECT_EQ(3u, Frame()->m_windowOrder.size());
    SetCtrlHeld(false);
    // The timer message is sent directly, so the test does not depend on real time passing.
    Frame()->SendMessage(WM_TIMER, 1000);
    EXPECT_TRUE(Frame()->m_windowOrder.empty());
    // KillTimer fails when the window has no timer with that id, which shows that the frame has
    // already stopped it.
    EXPECT_FALSE(::KillTimer(Frame()->m_hWnd, 1000)) << "an empty order needs no timer";

    // A new sequence starts from the window now on top.
    SendCommand(ID_WINDOW_PREVIOUS);
    EXPECT_EQ(docs[1], Frame()->GetActiveEditorDoc()) << "the bottom of the order a, c, b";
}

TEST_F(FrameCommandsTest, ClearingHistoriesEmptiesTheListsOfTheFindPanes)
{
    // Panes never shown get their windows made, so that the stored lists are emptied too.
    SendCommand(ID_CLEAR_FIND_HISTORY);
    SendCommand(ID_CLEAR_FIND_IN_FILES_HISTORY);
    EXPECT_TRUE(Frame()->GetPanes().GetPaneWindow(ID_PANE_FIND)->IsWindow());
    EXPECT_TRUE(Frame()->GetPanes().GetPaneWindow(ID_PANE_FIND_IN_FILES)->IsWindow());

    Frame()->OnShowPane(ID_PANE_FIND);
    Frame()->OnShowPane(ID_PANE_FIND_IN_FILES);
    CWnd* find = Frame()->GetPanes().GetPaneWindow(ID_PANE_FIND);
    CWnd* inFiles = Frame()->GetPanes().GetPaneWindow(ID_PANE_FIND_IN_FILES);
    ASSERT_TRUE(find && find->m_hWnd && inFiles && inFiles->m_hWnd);
    // Every box starts with exactly one list entry, so a count of 0 means cleared and 1 means
    // untouched. The find pane gets a box with id 1037 only to show that its command leaves that
    // id alone.
    const HWND findCombos[] = {MakeCombo(find, 1022), MakeCombo(find, 1053), MakeCombo(find, 1037)};
    const HWND inFilesCombos[] = {MakeCombo(inFiles, 1022), MakeCombo(inFiles, 1053), MakeCombo(inFiles, 1037),
                                  MakeCombo(inFiles, 1027)};

    SendCommand(ID_CLEAR_FIND_HISTORY);
    EXPECT_EQ(0, ListCount(findCombos[0]));
    EXPECT_EQ(0, ListCount(findCombos[1]));
    EXPECT_EQ(1, ListCount(findCombos[2])) << "the find pane has no file types box to clear";
    EXPECT_EQ(CString(L"typed"), WindowTextOf(findCombos[0])) << "what is typed stays";
    for (HWND combo : inFilesCombos)
        EXPECT_EQ(1, ListCount(combo));

    SendCommand(ID_CLEAR_FIND_IN_FILES_HISTORY);
    for (HWND combo : inFilesCombos)
        EXPECT_EQ(0, ListCount(combo));
}

TEST_F(FrameCommandsTest, FindInFilesTakesTheFirstLineOfTheSelectionAndTheDocumentsFolder)
{
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(L"a.txt", "alpha beta\r\ngamma\r\n")));
    ASSERT_NE(nullptr, doc);
    Frame()->OnShowPane(ID_PANE_FIND_IN_FILES);
    CWnd* pane = Frame()->GetPanes().GetPaneWindow(ID_PANE_FIND_IN_FILES);
    ASSERT_TRUE(pane && pane->m_hWnd);
    HWND findText = MakeCombo(pane, 1022);
    HWND folder = MakeCombo(pane, 1027);
    ::SetWindowTextW(folder, L"");

    CTextEditView* view = Frame()->GetActiveTextView();
    ASSERT_NE(nullptr, view);
    // Points are column, then line: the selection runs from the b of "beta" to after "ga" on the
    // second line. Only "beta" may arrive, without the line end or "ga".
    view->SetSelectionRange(CPoint(6, 0), CPoint(2, 1));
    SendCommand(ID_FIND_IN_FILES);
    EXPECT_EQ(CString(L"beta"), WindowTextOf(findText));
    EXPECT_EQ(dir.Path(), WindowTextOf(folder));

    // A folder already there stays; an empty selection leaves the find text alone.
    ::SetWindowTextW(folder, L"C:\\kept");
    // Start and end are equal, so nothing is selected and the earlier "beta" has to survive.
    view->SetSelectionRange(CPoint(0, 1), CPoint(0, 1));
    SendCommand(ID_FIND_IN_FILES);
    EXPECT_EQ(CString(L"beta"), WindowTextOf(findText));
    EXPECT_EQ(CString(L"C:\\kept"), WindowTextOf(folder));
}

TEST_F(FrameCommandsTest, HomePageOpensOnlyTheProgramsOwnWebAddress)
{
    // A language pack that turns the address into a program.
    class HostileLocalizer : public ILocalizer
    {
    public:
        bool LoadString(UINT id, CString& text) override
        {
            if (id != IDS_HOME_PAGE)
                return false;
            text = L"calc.exe";
            return true;
        }
    } localizer;
    ILocalizer* previous = AfxSetLocalizer(&localizer);
    std::vector<CString> opened;
    // Records the address instead of starting a browser.
    Frame()->m_openInShell = [&opened](const CString& url) { opened.push_back(url); };
    SendCommand(ID_HELP_HOME_PAGE);
    // The localizer is a local object, so the previous one is put back before the test can end,
    // and before an ASSERT that could return early.
    AfxSetLocalizer(previous);

    ASSERT_EQ(1u, opened.size());
    // Find gives 0 only when the address begins with the prefix.
    EXPECT_EQ(0, opened[0].Find(L"https://")) << CStringA(opened[0]).GetString();
}

TEST_F(FrameCommandsTest, BalloonLinksOtherThanInstallAndCloseDoNothing)
{
    // The install link brings the window forward, so a window still hidden after these messages
    // shows that none of them acted. "Install" with a capital checks that the name is compared
    // exactly.
    Frame()->ShowWindow(SW_HIDE);
    for (const wchar_t* name : {L"Install", L"closed", L"", L"http://example.com"})
        EXPECT_EQ(TRUE, Frame()->SendMessage(WM_BALLOON_LINK, reinterpret_cast<WPARAM>(name), 0));
    // A message without any link name is answered in the same way.
    EXPECT_EQ(TRUE, Frame()->SendMessage(WM_BALLOON_LINK, 0, 0));
    EXPECT_FALSE(Frame()->IsWindowVisible());

    // "install" acts once the balloon's own message has returned: the window comes forward.
    EXPECT_EQ(TRUE, Frame()->SendMessage(WM_BALLOON_LINK, reinterpret_cast<WPARAM>(L"install"), 0));
    // Still hidden at this point, because the work waits in the message queue until the handler
    // has returned.
    EXPECT_FALSE(Frame()->IsWindowVisible());
    MSG msg;
    // PeekMessage returns FALSE once the queue is empty, so the loop runs the waiting work and
    // then ends, where GetMessage would block.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&msg);
    EXPECT_TRUE(Frame()->IsWindowVisible());
}
}
