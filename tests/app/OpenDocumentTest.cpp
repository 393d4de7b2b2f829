// The one road of every open: already open documents, folders, untitled documents, the
// binary test, the hosts the documents reach, and the probe.
#include "AppTestSupport.h"

#include "app/Probe.h"
#include "editor/document/TextEditDoc.h"
#include "editor/frame/ChildFrame.h"
#include "editor/syntax/SyntaxColoring.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "hexedit/HexEditDoc.h"
#include "hexedit/HexEditView.h"
#include "framework/res/FrameworkRes.h"
#include "panes/QuickViewDoc.h"
#include "res/resource.h"
#include "SaveFilesDialogSupport.h"

namespace apptest
{
namespace
{
// Tests how documents are opened, replaced, closed and switched between the text and hexadecimal
// editors. Results are judged by the documents each template holds, by the active window and by
// what the recording file browser was told. A null path asks for an untitled document; a later
// open replaces it while it is untouched, so a test that needs it kept types into it first.
// Commands are sent to the frame, not posted, so their effect can be checked on the next line.
const std::string kOpenText = "first line\r\nsecond line\r\nthird line\r\n";

using apptest::Type;
}

TEST_F(ShellTest, PathDifferingInCaseActivatesTheOpenDocument)
{
    const CString a = MakeFile(L"a.txt", kOpenText);
    const CString b = MakeFile(L"b.txt", kOpenText);
    CDocument* first = app.OpenDocumentFile(a);
    ASSERT_NE(nullptr, first);
    // Makes b.txt the active document, so that the last check proves the third open brought a.txt
    // back to the front.
    ASSERT_NE(nullptr, app.OpenDocumentFile(b));
    CString upper = a;
    upper.MakeUpper();
    EXPECT_EQ(first, app.OpenDocumentFile(upper));
    // Still two: the upper-case path added no document.
    EXPECT_EQ(2u, DocumentsOf(app.m_pTextDocTemplate).size());
    EXPECT_EQ(first, Frame()->GetActiveEditorDoc());
}

TEST_F(ShellTest, OpeningReplacesAnUntouchedUntitledDocumentOnly)
{
    const CString a = MakeFile(L"a.txt", kOpenText);
    const CString b = MakeFile(L"b.txt", kOpenText);

    CDocument* untitled = app.OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, untitled);
    EXPECT_TRUE(untitled->GetPathName().IsEmpty());
    CDocument* opened = app.OpenDocumentFile(a);
    // The untitled document is gone and only a.txt is left.
    EXPECT_EQ(std::vector<CDocument*>{opened}, DocumentsOf(app.m_pTextDocTemplate));
    // The replacement must not leave the closing flag set, since under that flag closing the last
    // document opens no untitled one.
    EXPECT_FALSE(Frame()->GetShutdown().IsClosing());

    auto* modified = static_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    Type(modified, L"kept");
    app.OpenDocumentFile(b);
    // Three are a.txt, the untitled document with text typed in it, and b.txt.
    EXPECT_EQ(3u, DocumentsOf(app.m_pTextDocTemplate).size());

    // Also opened with a null path and active when c.txt opens, yet it must not be taken for an
    // untouched untitled document.
    CDocument* quickView = app.m_pQuickViewDocTemplate->OpenDocumentFile(nullptr);
    ASSERT_NE(nullptr, quickView);
    EXPECT_EQ(2, static_cast<CChildFrame*>(Frame()->MDIGetActive())->GetStateIcon());
    ASSERT_EQ(quickView, Frame()->MDIGetActive()->GetActiveDocument());
    const CString c = MakeFile(L"c.txt", kOpenText);
    app.OpenDocumentFile(c);
    EXPECT_EQ(std::vector<CDocument*>{quickView}, DocumentsOf(app.m_pQuickViewDocTemplate));
}

TEST_F(ShellTest, ClosingTheLastDocumentOpensAnUntitledOneUnlessTheShellCloses)
{
    CDocument* doc = app.OpenDocumentFile(MakeFile(L"a.txt", kOpenText));
    ASSERT_NE(nullptr, doc);
    // Closing the only document makes the program open an untitled one, so the list below holds
    // one document with an empty path.
    doc->OnCloseDocument();
    auto docs = DocumentsOf(app.m_pTextDocTemplate);
    ASSERT_EQ(1u, docs.size());
    EXPECT_TRUE(docs.front()->GetPathName().IsEmpty());

    // Set by hand to imitate a shutdown, and put back at once so that it does not reach the
    // fixture's own clean-up.
    Frame()->GetShutdown().SetClosing(TRUE);
    docs.front()->OnCloseDocument();
    Frame()->GetShutdown().SetClosing(FALSE);
    EXPECT_TRUE(DocumentsOf(app.m_pTextDocTemplate).empty());
}

TEST_F(ShellTest, ClosingTheMainWindowLeavesNoUntitledDocumentBehind)
{
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"a.txt", kOpenText)));
    CMainFrame* frame = Frame();
    int created = 0;
    // The handle is copied first, because the frame object must not be read once WM_CLOSE has
    // destroyed its window.
    const HWND window = frame->m_hWnd;
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(window));
    // Walks all templates, so that a document left in any editor is counted, not just a text one.
    for (POSITION t = app.GetFirstDocTemplatePosition(); t;)
        created += static_cast<int>(DocumentsOf(app.GetNextDocTemplate(t)).size());
    EXPECT_EQ(0, created);
    // The main window's end posted the quit message: the tests' thread goes on.
    MSG quit;
    ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(ShellTest, FolderOpensNothingAndGoesToTheFileBrowser)
{
    EXPECT_EQ(nullptr, app.OpenDocumentFile(dir.Path()));
    EXPECT_EQ(std::vector<CString>{dir.Path()}, browser.folders);
    // Not even an untitled document is made for a folder.
    EXPECT_EQ(0, app.GetOpenDocumentCount());
}

TEST_F(ShellTest, SelectFolderOnOpenMovesTheFileBrowserToLocalFilesOnly)
{
    const CString a = MakeFile(L"a.txt", kOpenText);
    app.OpenDocumentFile(a);
    EXPECT_TRUE(browser.selected.empty());
    // Switched on between the two opens: only b.txt, opened afterwards, is selected in the
    // browser.
    SetSetting(L"SelectFolderOnOpen", 1);
    const CString b = MakeFile(L"b.txt", kOpenText);
    app.OpenDocumentFile(b);
    EXPECT_EQ(std::vector<CString>{b}, browser.selected);
}

TEST_F(ShellTest, BinaryFileOpensInTheHexadecimalEditor)
{
    // Zero bytes at offsets 10 and 4999 are all that sets this file apart from plain text.
    std::string bytes(5000, 'x');
    bytes[10] = '\0';
    bytes.back() = '\0';
    const CString path = MakeFile(L"data.bin", bytes);
    CDocument* doc = app.OpenDocumentFile(path);
    ASSERT_NE(nullptr, dynamic_cast<CHexEditDoc*>(doc));
    EXPECT_EQ(std::vector<CDocument*>{doc}, DocumentsOf(app.m_pHexDocTemplate));
    CHexEditView* view = Frame()->GetActiveHexView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(4, static_cast<CChildFrame*>(view->GetParentFrame())->GetStateIcon());
    EXPECT_EQ(nullptr, Frame()->GetActiveTextView());
    EXPECT_EQ(doc, Frame()->GetActiveEditorDoc());
    view->GoToOffset(4096);
    EXPECT_EQ(4096u, view->m_nCaretOffset);
    // An offset past the end is limited to the length: 90000 becomes 5000, one past the last byte
    // at 4999.
    view->GoToOffset(90000);
    EXPECT_EQ(5000u, view->m_nCaretOffset);
    // The same path asked for as text activates the binary document.
    EXPECT_EQ(doc, app.OpenDocumentFile(path));
    EXPECT_EQ(doc, app.OpenDocumentFileAsBinary(path));
}

TEST_F(ShellTest, TextFileOpensAsBinaryWhenAsked)
{
    const CString path = MakeFile(L"a.txt", kOpenText);
    // The content has no zero byte, so only this call makes the document a binary one.
    CDocument* doc = app.OpenDocumentFileAsBinary(path);
    ASSERT_NE(nullptr, dynamic_cast<CHexEditDoc*>(doc));
    // The buffer holds the file's bytes as they are, line breaks included: 12 + 13 + 12 = 37.
    EXPECT_EQ(static_cast<UINT>(kOpenText.size()), static_cast<CHexEditDoc*>(doc)->GetBuffer()->GetLength());
}

TEST_F(ShellTest, UntitledDocumentSwitchesToTheHexadecimalEditor)
{
    // The switch opens the binary document before the text one closes itself: the text one
    // must not be closed a second time as an untouched untitled document.
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    ASSERT_NE(nullptr, doc);
    Frame()->SendMessage(WM_COMMAND, ID_FILE_SWITCH_TO_HEX);
    EXPECT_TRUE(DocumentsOf(app.m_pTextDocTemplate).empty());
    ASSERT_EQ(1u, DocumentsOf(app.m_pHexDocTemplate).size());
    EXPECT_NE(nullptr, Frame()->GetActiveHexView());
}

TEST_F(ShellTest, SavedDocumentInTwoWindowsSwitchesToANewDocumentOfEachEditor)
{
    // Its own path is open as it switches: the switch must get a document of the other
    // editor, not find itself under that path and close itself twice.
    const CString path = MakeFile(L"a.txt", kOpenText);
    // Must be left alone by both switches: it is the one text document after the first and one of
    // two after the second.
    CDocument* other = app.OpenDocumentFile(MakeFile(L"b.txt", kOpenText));
    auto* text = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(path));
    ASSERT_NE(nullptr, text);
    // Gives the document a second view, so that the switch has two windows to close.
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    ASSERT_EQ(2u, text->GetViews().size());

    Frame()->SendMessage(WM_COMMAND, ID_FILE_SWITCH_TO_HEX);
    EXPECT_EQ(std::vector<CDocument*>{other}, DocumentsOf(app.m_pTextDocTemplate));
    const std::vector<CDocument*> binary = DocumentsOf(app.m_pHexDocTemplate);
    ASSERT_EQ(1u, binary.size());
    EXPECT_EQ(path, binary[0]->GetPathName());
    EXPECT_FALSE(binary[0]->IsModified());
    EXPECT_EQ(binary[0], Frame()->GetActiveEditorDoc());

    Frame()->SendMessage(WM_COMMAND, ID_FILE_SWITCH_TO_TEXT);
    EXPECT_TRUE(DocumentsOf(app.m_pHexDocTemplate).empty());
    ASSERT_EQ(2u, DocumentsOf(app.m_pTextDocTemplate).size());
    // Fetched from the frame, because the first switch closed the document that text points to and
    // this is a new one.
    CDocument* back = Frame()->GetActiveEditorDoc();
    ASSERT_NE(nullptr, dynamic_cast<CTextEditDoc*>(back));
    EXPECT_EQ(path, back->GetPathName());
    EXPECT_FALSE(back->IsModified());
}

TEST_F(ShellTest, DocumentsReachTheSettingsKeyAndTheSyntaxListThroughTheHosts)
{
    // The documents read the test's own key, which is why the encoding set next reaches the
    // untitled document.
    EXPECT_EQ(reg.Path(), CDocumentHost::Current().GetSettingsKey());
    SetSetting(L"DefaultEncoding", TextEncodingUtf8);
    auto* untitled = static_cast<CTextEditDoc*>(app.OpenDocumentFile(nullptr));
    EXPECT_EQ(TextEncodingUtf8, untitled->GetTextBuffer()->GetEncoding());
    Type(untitled, L"x"); // kept, so that the next open does not replace it

    auto* source = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(L"main.cpp", "int main() {}\r\n")));
    ASSERT_NE(nullptr, source);
    ASSERT_NE(nullptr, source->m_pSyntaxColoring);
    EXPECT_TRUE(source->m_pSyntaxColoring->HasExtension(L"main.cpp"));
    // With no path there is no extension to choose a syntax by.
    EXPECT_EQ(nullptr, untitled->m_pSyntaxColoring);
    EXPECT_GT(source->m_nAutoSaveTimerId, 5u);

    // Typing makes the document modified, which its window shows with state icon 1.
    Type(source, L"// changed\r\n");
    auto* frame = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(1, frame->GetStateIcon());
}

TEST_F(ShellTest, ProbeWritesTheDocumentsOnlyWhenAFileIsNamed)
{
    const CString a = MakeFile(L"a.txt", kOpenText);
    CDocument* doc = app.OpenDocumentFile(a);
    ASSERT_NE(nullptr, doc);
    static_cast<CTextEditView*>(Frame()->GetActiveTextView())->GoToTextPos(2, 3);
    const CString probeFile = dir / L"probe.txt";

    // With no file named the probe answers 0 and writes nothing.
    EXPECT_EQ(0, Frame()->SendMessage(GetProbeMessage()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(probeFile));

    ::SetEnvironmentVariableW(kProbeFileVariable, probeFile);
    // The variable belongs to the whole process, so it is set for this one call only.
    const LRESULT answer = Frame()->SendMessage(GetProbeMessage());
    ::SetEnvironmentVariableW(kProbeFileVariable, nullptr);
    EXPECT_EQ(1, answer);
    const std::string report = qvtest::ReadBytes(probeFile);
    // The final line break does not start a fourth line, hence lines=3, and a .txt file has an
    // empty syntax field.
    const CStringA expected = "document\ttemplate=text\tpath=" + CStringA(a) + "\tline=2\tcolumn=3\tsyntax=\tlines=3\tloading=0\tmodified=0\tactive=1";
    EXPECT_NE(std::string::npos, report.find(expected.GetString())) << report;
    // The closing line shows that the report was written to its end.
    EXPECT_NE(std::string::npos, report.find("end\r\n")) << report;
}
}
