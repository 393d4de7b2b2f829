/*
 * Runs the program's application object inside a test without a user: message boxes are answered
 * from queues, dialogs by a thread timer, and settings go to a scratch registry key. The fixture's
 * constructor points the application at that key before it makes the templates and the main frame,
 * and its destructor takes them down in the opposite direction, documents first. A test queues its
 * answers or its dialog action before the call that needs them, because a modal call returns only
 * once it has been answered. The dialog wait lives in one global slot, so one wait can be pending
 * at a time.
 */
#include "AppTestSupport.h"
#include "SaveFilesDialogSupport.h"

#include "app/AppDataFolder.h"
#include "core/RegKeyEx.h"
#include "editor/document/TextEditDoc.h"
#include "framework/docview/DocTemplate.h"
#include "htmltext/PPMessageBox.h"

namespace apptest
{
int TestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    // Recorded before the queue is looked at, so an unexpected box also shows up in prompts.
    prompts.push_back(lpszPrompt);
    if (answers.empty())
    {
        ADD_FAILURE() << "unexpected message box: " << CStringA(lpszPrompt).GetString();
        return IDCANCEL;
    }
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

int TestApp::DoCheckMessageBox(const PPMessageBoxParams& params, BOOL& checked)
{
    // The tick is settled first and the rest goes through DoMessageBox, so boxes with and without
    // a check box share one queue of answers and one list of prompts.
    checked = FALSE;
    if (!ticks.empty())
    {
        checked = ticks.front();
        ticks.pop_front();
    }
    return DoMessageBox(LoadPPMessageBoxText(params, params.text), 0, 0);
}

namespace
{
struct SDialogWait
{
    CString caption;
    std::function<void(HWND)> action;
    DWORD deadline = 0;
};
// A timer procedure gets no pointer of its own, so what it waits for is kept here. A second wait
// set before the first has ended overwrites it.
SDialogWait g_dialogWait;

void CALLBACK PollForDialog(HWND, UINT, UINT_PTR id, DWORD) noexcept
{
    HWND found = nullptr;
    // #32770 is the window class of dialog boxes. Another program may show one with the same
    // caption, so the search goes on past hidden dialogs and those of other threads.
    for (HWND h = ::FindWindowW(L"#32770", g_dialogWait.caption); h && !found;
         h = ::FindWindowExW(nullptr, h, L"#32770", g_dialogWait.caption))
        if (::IsWindowVisible(h) && ::GetWindowThreadProcessId(h, nullptr) == ::GetCurrentThreadId())
            found = h;
    // While time remains, the timer stays and looks again. At the deadline the code goes on with
    // found still null and reports the failure.
    if (!found && ::GetTickCount() < g_dialogWait.deadline)
        return;
    ::KillTimer(nullptr, id);
    // The slot is emptied, and the timer already stopped, before the action runs: the action may
    // set the next wait, or open a modal loop in which this timer would fire again.
    std::function<void(HWND)> action = std::move(g_dialogWait.action);
    g_dialogWait.action = nullptr;
    if (!found)
        ADD_FAILURE() << "the dialog " << CStringA(g_dialogWait.caption).GetString() << " did not show";
    else if (action)
        action(found);
}
}

void WhenDialogShows(const wchar_t* caption, std::function<void(HWND)> action, UINT timeoutMs)
{
    g_dialogWait.caption = caption;
    g_dialogWait.action = std::move(action);
    g_dialogWait.deadline = ::GetTickCount() + qvtest::Patient(timeoutMs);
    ::SetTimer(nullptr, 0, 20, &PollForDialog);
}

void ClickButton(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

CString ClipboardText(UINT format)
{
    CString text;
    if (!::OpenClipboard(nullptr))
        return L"<not opened>";
    if (HANDLE data = ::GetClipboardData(format))
    {
        if (const void* p = ::GlobalLock(data))
        {
            // The text is copied while the block is locked. The block belongs to the clipboard, so
            // it is unlocked but not freed.
            text = format == CF_UNICODETEXT ? CString(static_cast<const wchar_t*>(p))
                                            : CString(CStringA(static_cast<const char*>(p)));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void RewriteLater(const CString& path, const std::string& bytes, int seconds)
{
    ASSERT_TRUE(qvtest::WriteBytes(path, bytes));
    // The right to write attributes is all SetFileTime needs.
    CFileHandle file(::CreateFileW(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(file.IsValid());
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    // The two halves are joined to one 64-bit number so that a carry out of the low half is kept.
    // The unit is 100 ns: 10 seconds add 10 * 10000000 = 100000000.
    ULARGE_INTEGER later{{now.dwLowDateTime, now.dwHighDateTime}};
    later.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ull;
    FILETIME time{later.LowPart, later.HighPart};
    ASSERT_TRUE(::SetFileTime(file.Get(), nullptr, nullptr, &time));
}

CDocument* TestApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    if (openOverride)
        if (CDocument* doc = openOverride(lpszFileName))
            return doc;
    return CQuilvernApp::OpenDocumentFile(lpszFileName);
}

CTextEditDoc* ShellTest::OpenModified(const wchar_t* name, const wchar_t* typed)
{
    auto* doc = dynamic_cast<CTextEditDoc*>(app.OpenDocumentFile(MakeFile(name, "text\r\n")));
    // A failed open, or a document of another kind, is recorded here and still returned as
    // nullptr, so callers must check the result before using it.
    EXPECT_NE(nullptr, doc);
    if (doc)
        Type(doc, typed);
    return doc;
}

CString TestApp::GetAppDataFolder(LPCWSTR sub)
{
    return stateRoot.IsEmpty() ? CQuilvernApp::GetAppDataFolder(sub) : MakeAppDataFolder(stateRoot, sub);
}

ShellTest::ShellTest()
{
    // The key is set before the templates and the frame are made, so that they start out over the
    // scratch settings.
    app.m_strSettingsKey = reg.Path();
    app.SetSettingsKey(reg.Path());
    app.RegisterDocTemplates();
    if (app.CreateMainFrame(dir / L"CommandBars"))
        Frame()->SetFileBrowser(&browser);
    else
        ADD_FAILURE() << "the main frame was not created";
}

ShellTest::~ShellTest()
{
    // Close quietly what the test left open, then the frame, before the application goes.
    if (CMainFrame* frame = Frame())
    {
        frame->GetShutdown().SetClosing(TRUE);
        // A document still marked as modified could ask whether to save, and with no answer queued
        // that box would fail the test.
        for (POSITION t = app.GetFirstDocTemplatePosition(); t;)
            for (CDocument* doc : DocumentsOf(app.GetNextDocTemplate(t)))
                doc->SetModifiedFlag(FALSE);
        app.CloseAllDocuments(TRUE);
        // The application must not keep a pointer to the frame that is destroyed next.
        app.m_pMainWnd = nullptr;
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
    }
    // Messages left in the queue would reach the next test, which runs on the same thread. A
    // WM_QUIT is taken out too, but not dispatched; left there, it would end the next modal loop.
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT)
            ::DispatchMessageW(&msg);
}

std::vector<CDocument*> ShellTest::DocumentsOf(CDocTemplate* docTemplate)
{
    std::vector<CDocument*> docs;
    // A null template gives an empty list.
    for (POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr; pos;)
        docs.push_back(docTemplate->GetNextDoc(pos));
    return docs;
}

CString ShellTest::MakeFile(const wchar_t* name, const std::string& bytes)
{
    const CString path = dir / name;
    // Only an EXPECT, as the function returns a value: after a failed write the test is marked as
    // failed and still gets the path.
    EXPECT_TRUE(qvtest::WriteBytes(path, bytes));
    return path;
}

void ShellTest::SetSetting(LPCWSTR name, DWORD value)
{
    EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, reg.Path(), name, value));
}
}
