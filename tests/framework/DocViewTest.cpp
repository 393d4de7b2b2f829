// Documents, templates and MDI frames through the test shell's text document and view:
// children per document, activation, routing to the document, the save question, closing.
#include "ShellParts.h"
#include "ShellRes.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "framework/base/Exception.h"
#include "framework/base/File.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <string>

namespace
{
// Walks the windows inside the MDI client from the top of the Z order down, so the result is not
// in the order of opening. Only windows that belong to a CMDIChildWnd object are taken; for others
// the lookup or the cast gives null and they are skipped.
std::vector<CMDIChildWnd*> Children(CMDIFrameWnd* frame)
{
    std::vector<CMDIChildWnd*> children;
    for (HWND h = ::GetTopWindow(frame->m_hWndMDIClient); h; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h)))
            children.push_back(child);
    }
    return children;
}

// Takes the frame of the first view, so with several windows on one document it is the first
// window's. Null when the document has no view.
CFrameWnd* FrameOf(CDocument* doc)
{
    return doc->GetViews().empty() ? nullptr : doc->GetViews().front()->GetParentFrame();
}

// Members are destroyed in reverse order, so app outlives the scratch folder and the paths. The
// pointers are not deleted here.
class DocViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The template is added before the main frame is created, so the application already knows
        // its document type when the first file is opened.
        textTemplate = ShellAddTextTemplate(app);
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        pathA = dir / L"a.txt";
        pathB = dir / L"b.txt";
        // One file uses CR LF and the other a bare LF, so that reading has to cope with both line
        // ends.
        ASSERT_TRUE(qvtest::WriteBytes(pathA, "alpha\r\nsecond line\r\n"));
        ASSERT_TRUE(qvtest::WriteBytes(pathB, "beta\n"));
    }
    void TearDown() override
    {
        // m_pMainWnd is null when a test has already closed the main frame. The saved pointer must
        // not be used then, so null is passed in its place.
        ShellDestroyMainFrame(app, app.m_pMainWnd ? frame : nullptr);
    }
    // A failed open gives null, and the cast passes null through, so tests can compare the result
    // directly.
    CShellTextDoc* Open(const CString& path)
    {
        return dynamic_cast<CShellTextDoc*>(app.OpenDocumentFile(path));
    }

    qvtest::AnsweringApp app;
    qvtest::ScratchDir dir;
    CMultiDocTemplate* textTemplate = nullptr;
    CShellMainFrame* frame = nullptr;
    CString pathA, pathB;
};
}

TEST_F(DocViewTest, TwoDocumentsGiveTwoChildrenWithTheirText)
{
    CShellTextDoc* a = Open(pathA);
    CShellTextDoc* b = Open(pathB);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);

    auto children = Children(frame);
    ASSERT_EQ(2u, children.size());
    EXPECT_EQ(2, app.GetOpenDocumentCount());
    // The line break at the end of the file does not add an empty third line.
    EXPECT_EQ(std::vector<CString>({L"alpha", L"second line"}), a->m_lines);
    EXPECT_EQ(std::vector<CString>({L"beta"}), b->m_lines);
    EXPECT_EQ(L"a.txt", a->GetTitle());
    EXPECT_EQ(pathA, a->GetPathName());
    EXPECT_FALSE(a->IsModified());
    EXPECT_EQ(L"a.txt", FrameOf(a)->GetWindowText());
    // The newest child is active and named in the main caption.
    EXPECT_EQ(FrameOf(b), frame->MDIGetActive());
    EXPECT_EQ(L"Quilvern MDI Shell - b.txt", frame->GetWindowText());
    EXPECT_TRUE(app.prompts.empty());
    // Frames keep the sizing border and minimise box of their style.
    EXPECT_EQ(DWORD(WS_THICKFRAME | WS_MINIMIZEBOX), FrameOf(a)->GetStyle() & (WS_THICKFRAME | WS_MINIMIZEBOX));
    EXPECT_EQ(DWORD(WS_THICKFRAME | WS_MINIMIZEBOX), frame->GetStyle() & (WS_THICKFRAME | WS_MINIMIZEBOX));
}

TEST_F(DocViewTest, OpeningAnOpenFileAgainActivatesItsDocument)
{
    CShellTextDoc* a = Open(pathA);
    Open(pathB);
    // The same document object comes back, and the count below shows that no third child was made.
    // Opening b in between had moved the activation away, so a's frame being active is the work of
    // this call.
    EXPECT_EQ(a, Open(pathA));
    EXPECT_EQ(2u, Children(frame).size());
    EXPECT_EQ(FrameOf(a), frame->MDIGetActive());
}

TEST_F(DocViewTest, MissingFileIsReportedAndLeavesNothingOpen)
{
    EXPECT_EQ(nullptr, Open(dir / L"missing.txt"));
    EXPECT_EQ(0, app.GetOpenDocumentCount());
    EXPECT_TRUE(Children(frame).empty());
    ASSERT_EQ(1u, app.prompts.size());
    // Find returns -1 when the text does not occur, so this asks only that the message contains
    // the phrase.
    EXPECT_NE(-1, app.prompts[0].Find(L"was not found"));
}

TEST_F(DocViewTest, ActiveViewDocumentAndMenuFollowActivation)
{
    CShellTextDoc* a = Open(pathA);
    CShellTextDoc* b = Open(pathB);
    // The frame's own menu, remembered to be compared at the end. While a text document is active
    // the window carries the template's shared menu instead.
    HMENU defaultMenu = frame->m_hMenuDefault;
    EXPECT_EQ(textTemplate->m_hMenuShared, ::GetMenu(frame->m_hWnd));

    frame->MDIActivate(FrameOf(a));
    EXPECT_EQ(FrameOf(a), frame->GetActiveFrame());
    EXPECT_EQ(a, frame->GetActiveDocument());
    ASSERT_NE(nullptr, frame->GetActiveView());
    EXPECT_EQ(a, frame->GetActiveView()->GetDocument());
    EXPECT_EQ(L"Quilvern MDI Shell - a.txt", frame->GetWindowText());

    frame->MDIActivate(FrameOf(b));
    EXPECT_EQ(b, frame->GetActiveDocument());

    // File Close reaches the active document through the main frame's routing.
    frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(1, app.GetOpenDocumentCount());
    // With b gone, the remaining child becomes active, so the same command sent again closes a.
    EXPECT_EQ(a, frame->GetActiveDocument());
    frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(0, app.GetOpenDocumentCount());
    EXPECT_EQ(nullptr, frame->GetActiveDocument());
    // When the last child has closed, the main frame takes its own menu back.
    EXPECT_EQ(defaultMenu, ::GetMenu(frame->m_hWnd));
}

TEST_F(DocViewTest, NewWindowNumbersFramesAndUpdateAllViewsSkipsTheSender)
{
    CShellTextDoc* a = Open(pathA);
    // Opens a second frame and view on the active document; no second document is made.
    frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2u, a->GetViews().size());
    auto* first = static_cast<CShellTextView*>(a->GetViews()[0]);
    auto* second = static_cast<CShellTextView*>(a->GetViews()[1]);
    EXPECT_EQ(L"a.txt:1", first->GetParentFrame()->GetWindowText());
    EXPECT_EQ(L"a.txt:2", second->GetParentFrame()->GetWindowText());

    // Both counters are set to zero here so that updates made while the windows were opened do not
    // count.
    first->m_nUpdates = second->m_nUpdates = 0;
    // The sender is left out because it already shows its own change. The 7 is just a recognisable
    // hint that must reach the other view.
    a->UpdateAllViews(first, 7);
    EXPECT_EQ(0, first->m_nUpdates);
    EXPECT_EQ(1, second->m_nUpdates);
    EXPECT_EQ(7, second->m_lastHint);

    // Closing one of two windows asks nothing, even when modified, and the title loses its number.
    a->SetModifiedFlag();
    // The document lives on in its first window, so there is nothing to lose yet and no question
    // to ask.
    second->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_TRUE(app.prompts.empty());
    ASSERT_EQ(1u, a->GetViews().size());
    EXPECT_EQ(L"a.txt", first->GetParentFrame()->GetWindowText());
}

TEST_F(DocViewTest, ClosingAModifiedDocumentAsksAndFollowsTheAnswer)
{
    struct Case
    {
        int answer;
        bool stillOpen;
        const char* fileAfter;
    };
    const Case cases[] = {
        {IDCANCEL, true, "alpha\r\nsecond line\r\n"},
        {IDNO, false, "alpha\r\nsecond line\r\n"},
        {IDYES, false, "alpha\r\nsecond line\r\nadded\r\n"},
    };
    for (const Case& c : cases)
    {
        // Written afresh for every case, so that no case depends on what an earlier one left in
        // the file.
        ASSERT_TRUE(qvtest::WriteBytes(pathA, "alpha\r\nsecond line\r\n"));
        CShellTextDoc* a = Open(pathA);
        ASSERT_NE(nullptr, a);
        // The line is added behind the view's back, so the modified flag has to be set by hand;
        // without it closing would ask nothing.
        a->m_lines.push_back(L"added");
        a->SetModifiedFlag();
        app.prompts.clear();
        app.onPrompt = [&](const CString&) { return c.answer; };

        // Sent, not posted: the question, the answer and the closing are all over when the call
        // returns.
        FrameOf(a)->SendMessage(WM_CLOSE);

        ASSERT_EQ(1u, app.prompts.size()) << c.answer;
        EXPECT_EQ(L"Save changes to " + pathA + L"?", app.prompts[0]);
        EXPECT_EQ(c.stillOpen ? 1 : 0, app.GetOpenDocumentCount()) << c.answer;
        // Only Yes changes the file. Each line is written with CR LF, so "added" appears as one
        // more ended line.
        EXPECT_EQ(c.fileAfter, qvtest::ReadBytes(pathA)) << c.answer;
        // After Cancel the document is still open. Were it left so, the next Open would return
        // this same document, with its extra line, instead of reading the file.
        if (c.stillOpen)
        {
            a->SetModifiedFlag(FALSE);
            app.CloseAllDocuments(FALSE);
        }
    }
}

TEST_F(DocViewTest, CloseAllClosesEverythingAndTheMainFrameAsksFirst)
{
    CShellTextDoc* a = Open(pathA);
    Open(pathB);
    app.OnFileNew();
    EXPECT_EQ(3, app.GetOpenDocumentCount());
    // A new document has no path yet; its title is the template's document name, "Text", with a
    // number.
    EXPECT_EQ(L"Text1", frame->GetActiveDocument()->GetTitle());

    // Cancel at the question keeps the program open with all its documents.
    a->SetModifiedFlag();
    app.onPrompt = [](const CString&) { return IDCANCEL; };
    // The modified document is not the active one, so the question shows that the main frame asks
    // for all documents, not just the one in front.
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(3, app.GetOpenDocumentCount());
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));

    // The Cancel answer is still in place and a is still modified, yet all three documents close:
    // this call is not held up by the question.
    app.CloseAllDocuments(FALSE);
    EXPECT_EQ(0, app.GetOpenDocumentCount());
    EXPECT_TRUE(Children(frame).empty());

    // With nothing left to ask, closing the main frame ends it.
    HWND main = frame->m_hWnd;
    app.prompts.clear();
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(main));
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(DocViewTest, FailedSaveKeepsTheOldFileAndTheDocumentModified)
{
    // A document whose writing breaks off half-way.
    class FailingDoc : public CShellTextDoc
    {
    public:
        // Some bytes are already written when the exception comes, so a save that wrote straight
        // into the target would have damaged it.
        void SaveContents(CFile& file) override
        {
            file.Write("partial", 7);
            AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, file.GetFilePath());
        }
    };
    FailingDoc doc;
    // The document lives on the stack, so it must not delete itself.
    doc.m_bAutoDelete = FALSE;
    doc.SetModifiedFlag();
    // The exception does not get out of OnSaveDocument: it becomes one prompt and a FALSE result,
    // and the old content and the modified flag stay.
    EXPECT_FALSE(doc.OnSaveDocument(pathA));
    EXPECT_EQ("alpha\r\nsecond line\r\n", qvtest::ReadBytes(pathA));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"Disk full"));

    // No temporary file is left behind.
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(dir / L"*.tmp", &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, find);
    if (find != INVALID_HANDLE_VALUE)
        ::FindClose(find);

    // Into a folder that does not exist: refused and reported, nothing created.
    app.prompts.clear();
    // An ordinary document this time, so that the failure can come only from the missing folder.
    CShellTextDoc plain;
    plain.m_bAutoDelete = FALSE;
    plain.SetModifiedFlag();
    EXPECT_FALSE(plain.OnSaveDocument(dir / L"no such folder\\c.txt"));
    EXPECT_TRUE(plain.IsModified());
    EXPECT_EQ(1u, app.prompts.size());
}

TEST_F(DocViewTest, TemplateCreatesItsOwnClassesDynamically)
{
    // Goes through the steps one by one: first a document that knows its template, then a frame,
    // which brings the view with it.
    CDocument* doc = textTemplate->CreateNewDocument();
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CShellTextDoc)));
    EXPECT_EQ(textTemplate, doc->GetDocTemplate());
    CFrameWnd* child = textTemplate->CreateNewFrame(doc, nullptr);
    ASSERT_NE(nullptr, child);
    EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
    ASSERT_EQ(1u, doc->GetViews().size());
    EXPECT_TRUE(doc->GetViews()[0]->IsKindOf(RUNTIME_CLASS(CShellTextView)));
    EXPECT_EQ(child, doc->GetViews()[0]->GetParentFrame());
    // The last view goes with its frame, and the document then deletes itself, so neither doc nor
    // child may be used afterwards.
    child->DestroyWindow(); // takes the document along
    EXPECT_EQ(0, app.GetOpenDocumentCount());

    // A class that cannot be created dynamically fails cleanly and says so.
    CMultiDocTemplate broken(IDR_SHELL_TEXT, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd),
                             RUNTIME_CLASS(CShellTextView));
    // A null path asks for a new, empty document. CDocument cannot be created from its runtime
    // class, so it stops there and reports the failure.
    EXPECT_EQ(nullptr, broken.OpenDocumentFile(nullptr));
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"Failed to create empty document.", app.prompts[0]);
}

TEST_F(DocViewTest, DocumentStringsAndTypeMatching)
{
    const struct
    {
        CDocTemplate::DocStringIndex index;
        const wchar_t* text;
    } strings[] = {
        {CDocTemplate::windowTitle, L""},          {CDocTemplate::docName, L"Text"},
        {CDocTemplate::filterName, L"Text Files (*.txt)"}, {CDocTemplate::filterExt, L".txt"},
        {CDocTemplate::regFileTypeName, L"Text File"},
    };
    for (const auto& s : strings)
    {
        CString text;
        // The window title is empty in this template, yet the call succeeds: an empty part is
        // still a part that was found.
        EXPECT_TRUE(textTemplate->GetDocString(text, s.index));
        EXPECT_EQ(s.text, text) << s.index;
    }

    CDocument* match = nullptr;
    // The extension is compared without regard to case, and the file need not exist.
    EXPECT_EQ(CDocTemplate::yesAttemptNative, textTemplate->MatchDocType(L"C:\\x\\READ.TXT", match));
    // Only the last extension counts, so ".bak" makes it a foreign file that the template would
    // still try to open.
    EXPECT_EQ(CDocTemplate::yesAttemptForeign, textTemplate->MatchDocType(L"C:\\x\\read.txt.bak", match));
    CShellTextDoc* a = Open(pathA);
    // An open document wins over the extension, and only then is match compared with a document.
    EXPECT_EQ(CDocTemplate::yesAlreadyOpen, textTemplate->MatchDocType(pathA, match));
    EXPECT_EQ(a, match);
}

namespace
{
// Answers the Save As dialog with a chosen name (empty: the user cancels it).
class SaveAsApp : public qvtest::AnsweringApp
{
public:
    CString chosenName;
    int dialogs = 0;
    // Stands in for the file dialog. FALSE means the user cancelled, and fileName is then left
    // alone. Cancelled calls are counted too.
    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL, CDocTemplate*) override
    {
        ++dialogs;
        if (chosenName.IsEmpty())
            return FALSE;
        fileName = chosenName;
        return TRUE;
    }
};
}

// Uses its own application class, so it cannot share the fixture, whose app is a member of a fixed
// type, and does the setting up and clearing away itself.
TEST(DocViewSaveAs, UntitledDocumentAsksForANameAndCancelKeepsItOpen)
{
    SaveAsApp app;
    qvtest::ScratchDir dir;
    ShellAddTextTemplate(app);
    CShellMainFrame* frame = ShellCreateMainFrame(app);
    ASSERT_NE(nullptr, frame);
    app.OnFileNew();
    auto* doc = dynamic_cast<CShellTextDoc*>(frame->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    doc->m_lines = {L"new text"};
    doc->SetModifiedFlag();
    // Yes is the answer in both halves of the test; only chosenName decides whether the save goes
    // through.
    app.onPrompt = [](const CString&) { return IDYES; };

    // Yes, then Cancel in the file dialog: nothing is saved and nothing closes.
    doc->GetViews().front()->GetParentFrame()->SendMessage(WM_CLOSE);
    EXPECT_EQ(1, app.dialogs);
    EXPECT_EQ(1, app.GetOpenDocumentCount());
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(1u, app.prompts.size());
    // Without a path the question names the title.
    EXPECT_EQ(L"Save changes to Text1?", app.prompts[0]);

    // Ending the Windows session asks the same question; a name saves the document there.
    app.chosenName = dir / L"named.txt";
    // A result other than zero agrees to the end of the session. The document is saved but its
    // window stays open.
    EXPECT_TRUE(frame->SendMessage(WM_QUERYENDSESSION));
    EXPECT_EQ(2, app.dialogs);
    EXPECT_EQ("new text\r\n", qvtest::ReadBytes(app.chosenName));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(L"named.txt", doc->GetTitle());
    EXPECT_EQ(app.chosenName, doc->GetPathName());

    // Done while the application and the scratch folder still exist; both go at the end of the
    // function.
    ShellDestroyMainFrame(app, frame);
}

TEST_F(DocViewTest, FilesDroppedOnTheMainFrameOpen)
{
    // A shell drop: DROPFILES followed by the wide names, each ended, then an empty one.
    std::wstring names = std::wstring(static_cast<LPCTSTR>(pathA)) + L'\0' + static_cast<LPCTSTR>(pathB) + L'\0' + L'\0';
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    ASSERT_NE(nullptr, memory);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The offset in bytes from the start of the structure to the names, which agrees with drop + 1
    // as the target of the copy.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(drop + 1, names.data(), names.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);

    frame->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(memory)); // the frame frees it
    EXPECT_EQ(2, app.GetOpenDocumentCount());
    EXPECT_EQ(2u, Children(frame).size());
    // The names are opened in the order of the list, so the last one ends up active.
    EXPECT_EQ(L"b.txt", frame->GetActiveDocument()->GetTitle());
}
