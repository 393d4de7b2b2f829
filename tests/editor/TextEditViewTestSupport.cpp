/*
 * Each test gets its own application shell: the constructor installs the document and text-view
 * hosts, creates and shows the main frame, then registers the template that Open uses to turn
 * bytes on disk into a live view. Open stores that view in the fixture, and Command, Update, Type
 * and Text work on it when no other target is given. Dialog answers are static members of the view
 * class, since the template creates views itself and a test has no instance to set up beforehand.
 * The destructor undoes all this, because the hosts, options and static answers are shared by the
 * whole process.
 */
#include "TextEditViewTestSupport.h"

#include "ShellEditor.h"
#include "editor/syntax/SyntaxList.h"
#include "core/RegKeyEx.h"
#include "editor/IntelliSenseOptions.h"
#include "editor/frame/ChildFrame.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <commctrl.h>

namespace tevtest
{
IMPLEMENT_DYNCREATE(CTestTextEditView, CTextEditView)

std::function<BOOL(int&)> CTestTextEditView::s_askWrap;
std::function<int(int, int)> CTestTextEditView::s_askLine;
std::vector<int> CTestTextEditView::s_statistics;
__time64_t CTestTextEditView::s_now = 0;
int CTestTextEditView::s_timeSettingsRuns = 0;
std::function<BOOL(UINT, CString&)> CTestTextEditView::s_askColumnCount;
std::function<BOOL(CString&)> CTestTextEditView::s_askColumnText;
std::function<BOOL(CTextEditView::SSequence&)> CTestTextEditView::s_askSequence;
std::function<BOOL(CString&)> CTestTextEditView::s_askFile;
std::function<INT_PTR(CXTColorDialog&)> CTestTextEditView::s_runColorDialog;

void CTestTextEditView::ClickStatusPane(int index)
{
    NMMOUSE click{};
    click.hdr.idFrom = AFX_IDW_STATUS_BAR;
    click.hdr.code = NM_CLICK;
    click.dwItemSpec = static_cast<DWORD_PTR>(index);
    // Starts at -1 so that the check for 0 proves the handler wrote a result.
    LRESULT result = -1;
    OnStatusBarClick(&click.hdr, &result);
    EXPECT_EQ(0, result);
}

CSyntaxColoring* ViewDocHost::FindSyntaxColoring(const CString& name)
{
    return ShellSyntaxList().FindByExtension(name);
}

namespace
{
SIntelliSenseOptions g_savedOptions;
}

TextEditViewTest::TextEditViewTest()
{
    g_savedOptions = g_IntelliSenseOptions;
    // The host gets its key and folder before Install makes it reachable, and both hosts are in
    // place before the frame is created.
    docHost.settingsKey = reg.Path();
    docHost.stateFolder = dir.Path();
    CDocumentHost::Install(&docHost);
    CTextViewHost::Install(&host);
    frame = ShellCreateMainFrame(app);
    if (frame)
    {
        frame->MoveWindow(0, 0, 800, 600);
        frame->ShowWindow(SW_SHOW);
    }
    textTemplate = new CMultiDocTemplate(IDR_TEXT_DOC, RUNTIME_CLASS(CTextEditDoc), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CTestTextEditView));
    app.AddDocTemplate(textTemplate);
}

TextEditViewTest::~TextEditViewTest()
{
    docHost.closing = TRUE;
    // The frame pointer is not cleared when its window goes, so it is passed on only while the app
    // still has a main window.
    ShellDestroyMainFrame(app, app.m_pMainWnd ? frame : nullptr);
    CTextViewHost::Install(nullptr);
    CDocumentHost::Install(nullptr);
    g_IntelliSenseOptions = g_savedOptions;
    // Static answers outlive the fixture; one left set would answer a dialog of the next test and
    // might refer to that test's dead locals.
    CTestTextEditView::s_askWrap = nullptr;
    CTestTextEditView::s_askLine = nullptr;
    CTestTextEditView::s_statistics.clear();
    CTestTextEditView::s_now = 0;
    CTestTextEditView::s_timeSettingsRuns = 0;
    CTestTextEditView::s_askColumnCount = nullptr;
    CTestTextEditView::s_askColumnText = nullptr;
    CTestTextEditView::s_askSequence = nullptr;
    CTestTextEditView::s_askFile = nullptr;
    CTestTextEditView::s_runColorDialog = nullptr;
    BYTE keys[256] = {};
    ::SetKeyboardState(keys);
}

void TextEditViewTest::Pump()
{
    MSG msg;
    // Peeking without removing keeps PumpMessage from blocking on an empty queue and leaves a
    // WM_QUIT where it is.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT)
        app.PumpMessage();
}

CTestTextEditView* TextEditViewTest::Open(const wchar_t* name, const std::string& bytes)
{
    const CString path = dir / name;
    // On either early return the view and the host's active view keep their former values.
    if (!qvtest::WriteBytes(path, bytes))
        return nullptr;
    CDocument* doc = textTemplate->OpenDocumentFile(path);
    if (!doc || doc->GetViews().empty())
        return nullptr;
    view = dynamic_cast<CTestTextEditView*>(doc->GetViews().front());
    host.m_pActiveView = view;
    Pump();
    return view;
}

CTestTextEditView* TextEditViewTest::NewWindow(CTestTextEditView* of)
{
    CDocument* doc = of->GetDocument();
    CFrameWnd* child = textTemplate->CreateNewFrame(doc, nullptr);
    if (!child)
        return nullptr;
    textTemplate->InitialUpdateFrame(child, doc);
    Pump();
    // The first view other than the given one is taken as the new one, so the document should have
    // a single view before the call. The fixture's current view does not change.
    for (CView* each : doc->GetViews())
        if (each != of)
            return dynamic_cast<CTestTextEditView*>(each);
    return nullptr;
}

void TextEditViewTest::Command(UINT id, CWnd* target)
{
    (target ? target : view)->SendMessage(WM_COMMAND, id, 0);
}

CTestCmdUI TextEditViewTest::Update(UINT id, CCmdTarget* target)
{
    CTestCmdUI state;
    state.m_nID = id;
    state.DoUpdate(target ? target : view, FALSE);
    return state;
}

void TextEditViewTest::Type(const wchar_t* text)
{
    // Enter arrives in WM_CHAR as a carriage return, so "\n" in the text is sent as VK_RETURN.
    for (const wchar_t* c = text; *c; ++c)
        view->SendMessage(WM_CHAR, *c == L'\n' ? VK_RETURN : *c, 1);
}

void TextEditViewTest::SetSetting(LPCWSTR name, DWORD value)
{
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path(), name, value));
}

void TextEditViewTest::SetBinarySetting(LPCWSTR name, const void* bytes, ULONG count)
{
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, reg.Path()));
    ASSERT_EQ(ERROR_SUCCESS, key.SetBinaryValue(name, bytes, count));
}

std::wstring TextEditViewTest::Text() const
{
    CCrystalTextBuffer* buffer = view->GetTextBuffer();
    const int last = buffer->GetLineCount() - 1;
    CString text;
    // The range ends behind the last character of the last line, so lines "ab" and "" give "ab\n".
    buffer->GetText(0, 0, last, buffer->GetLineLength(last), text, L"\n");
    return text.GetString();
}
}
