// The running instance's side of the hand-over: the open command, its acknowledgement, a
// command block without its terminating 0, and commands that arrive while a modal dialog
// disables the frame.
#include "AppTestSupport.h"

#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"

#include <dde.h>

namespace apptest
{
namespace
{
const std::string kLines = "one\r\ntwo\r\nthree\r\nfour\r\n";

class DdeCommandTest : public ShellTest
{
protected:
    DdeCommandTest()
    {
        client = ::CreateWindowExW(0, L"STATIC", L"dde client", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                   nullptr);
    }
    ~DdeCommandTest() override
    {
        if (client)
            ::DestroyWindow(client);
    }

    BOOL Run(const CString& command)
    {
        CString text = command;
        const BOOL result = app.OnDDECommand(text.GetBuffer());
        text.ReleaseBuffer();
        return result;
    }

    // Sends the bytes as a WM_DDE_EXECUTE block of exactly that size; TRUE when the frame
    // acknowledged it.
    BOOL Execute(const void* data, size_t bytes)
    {
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
        void* target = ::GlobalLock(memory);
        memcpy(target, data, bytes);
        ::GlobalUnlock(memory);
        const LPARAM packed = ::PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(memory));
        Frame()->SendMessage(WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client), packed);
        MSG msg;
        BOOL acknowledged = FALSE;
        if (::PeekMessageW(&msg, client, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE))
        {
            acknowledged = msg.wParam == reinterpret_cast<WPARAM>(Frame()->m_hWnd);
            ::FreeDDElParam(WM_DDE_ACK, msg.lParam);
        }
        ::GlobalFree(memory);
        return acknowledged;
    }

    BOOL Execute(const CString& command)
    {
        return Execute(command.GetString(), (command.GetLength() + 1) * sizeof(wchar_t));
    }

    void Pump()
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&msg);
    }

    HWND client = nullptr;
};
}

TEST_F(DdeCommandTest, OpenCommandsAreUnderstoodExactly)
{
    const CString a = MakeFile(L"a.txt", kLines);
    EXPECT_TRUE(Run(L"[open(\"" + a + L"\")]"));
    ASSERT_EQ(1u, DocumentsOf(app.m_pTextDocTemplate).size());
    EXPECT_EQ(a, DocumentsOf(app.m_pTextDocTemplate).front()->GetPathName());

    // No path: only the window comes forward.
    EXPECT_TRUE(Run(L"[open(\"\")]"));
    EXPECT_EQ(1u, DocumentsOf(app.m_pTextDocTemplate).size());

    const CString b = MakeFile(L"b.txt", kLines);
    const wchar_t* refused[] = {L"[OPEN(\"b.txt\")]", L"[open(\"b.txt", L"[open(\"", L"[open(", L"", L"[print(\"x\")]"};
    for (const wchar_t* command : refused)
        EXPECT_FALSE(Run(command)) << CStringA(command).GetString();
    EXPECT_FALSE(Run(L"[open(\"/x\")]")) << "an option is no path";
    app.answers = {IDOK};
    EXPECT_FALSE(Run(L"[open(\"" + dir / L"missing.txt" + L"\")]"));
    app.answers.clear();
    app.prompts.clear();
    EXPECT_EQ(1u, DocumentsOf(app.m_pTextDocTemplate).size());
}

TEST_F(DdeCommandTest, APositionSuffixIsApplied)
{
    const CString a = MakeFile(L"a.txt", kLines);
    EXPECT_TRUE(Run(L"[open(\"" + a + L":3,2\")]"));
    const std::vector<CDocument*> docs = DocumentsOf(app.m_pTextDocTemplate);
    ASSERT_EQ(1u, docs.size());
    EXPECT_EQ(a, docs.front()->GetPathName()) << "the suffix never becomes part of the path";
    auto* view = dynamic_cast<CTextEditView*>(docs.front()->GetViews().front());
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(CPoint(1, 2), view->GetCaretTextPos());
}

TEST_F(DdeCommandTest, ExecutesAreAcknowledgedAndReadNoFurtherThanTheirBlock)
{
    const CString a = MakeFile(L"a.txt", kLines);
    // The block ends right after the command: no terminating 0.
    const CString command = L"[open(\"" + a + L"\")]";
    EXPECT_TRUE(Execute(command.GetString(), command.GetLength() * sizeof(wchar_t)));
    ASSERT_EQ(1u, DocumentsOf(app.m_pTextDocTemplate).size());
    EXPECT_EQ(a, DocumentsOf(app.m_pTextDocTemplate).front()->GetPathName());

    // Understood or not, every execute is acknowledged.
    EXPECT_TRUE(Execute(CString(L"[nonsense]")));
}

TEST_F(DdeCommandTest, CommandsWaitWhileAModalDialogDisablesTheFrame)
{
    const CString a = MakeFile(L"a.txt", kLines);
    const CString b = MakeFile(L"b.txt", kLines);
    Frame()->EnableWindow(FALSE);
    EXPECT_TRUE(Execute(L"[open(\"" + a + L"\")]"));
    EXPECT_TRUE(Execute(L"[open(\"" + b + L"\")]"));
    Pump();
    EXPECT_TRUE(DocumentsOf(app.m_pTextDocTemplate).empty());

    Frame()->EnableWindow(TRUE);
    Pump();
    const std::vector<CDocument*> docs = DocumentsOf(app.m_pTextDocTemplate);
    ASSERT_EQ(2u, docs.size());
    EXPECT_EQ(a, docs[0]->GetPathName());
    EXPECT_EQ(b, docs[1]->GetPathName());
}
}
