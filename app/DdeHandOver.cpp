// Single instance: a second start hands its files to the running instance by DDE and ends.
// Client (the second start, while its main frame is being created): the broadcast initiate
// finds the running main frame, then one "[open("path")]" execute per file, each awaited at
// most m_nDdeAckTimeoutMs. Server (the running main frame): every execute is acknowledged at
// once and carried out by the application, or kept while a modal dialog disables the frame
// and carried out once the frame is enabled again.
#include "app/MainFrame.h"

#include "app/CommandLinePosition.h"
#include "app/QuilvernApp.h"
#include "framework/base/Handle.h"
#include "res/resource.h"

#include <dde.h>

namespace
{
const wchar_t kOpenCommandStart[] = L"[open(\"";
constexpr int kOpenCommandStartLength = 7;
const wchar_t kOpenCommandEnd[] = L"\")]";

BOOL IsOption(const CString& argument)
{
    return !argument.IsEmpty() && (argument[0] == L'-' || argument[0] == L'/');
}

// The text of a DDE command block, read no further than the block's size.
CString ReadCommandMemory(HGLOBAL memory)
{
    const SIZE_T size = memory ? ::GlobalSize(memory) : 0;
    const auto* text = memory ? static_cast<const wchar_t*>(::GlobalLock(memory)) : nullptr;
    if (!text)
        return CString();
    const SIZE_T capacity = size / sizeof(wchar_t);
    SIZE_T length = 0;
    while (length < capacity && text[length])
        ++length;
    CString command(text, static_cast<int>(length));
    ::GlobalUnlock(memory);
    return command;
}
}

// --- client

BOOL CMainFrame::HandOverToRunningInstance()
{
    CQuilvernApp* app = GetQuilvernApp();
    if (!app || !app->m_atomApp || !app->m_atomSystemTopic)
        return FALSE;
    {
        CObjectHandle running(::OpenMutexW(SYNCHRONIZE, FALSE, L"QuilvernApp"));
        if (!running)
            return FALSE;
    }
    // Answers arrive as sent WM_DDE_ACK messages while the broadcast runs.
    m_hWndDdeServer = nullptr;
    m_bDdeInitiating = TRUE;
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(m_hWnd),
                          MAKELPARAM(app->m_atomApp, app->m_atomSystemTopic), SMTO_ABORTIFHUNG, 2000, &result);
    m_bDdeInitiating = FALSE;
    if (!m_hWndDdeServer)
        return FALSE;
    const BOOL handedOver = app->SendDdeOpenCommands(m_hWnd, m_hWndDdeServer);
    ::PostMessageW(m_hWndDdeServer, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    return handedOver;
}

LRESULT CMainFrame::OnDDEAck(WPARAM wParam, LPARAM lParam)
{
    // Only the answers to this frame's own initiate are looked at; the broadcast reaches this
    // frame too, and its own answer does not count.
    CQuilvernApp* app = GetQuilvernApp();
    const HWND sender = reinterpret_cast<HWND>(wParam);
    if (!m_bDdeInitiating || !app)
        return 0;
    const ATOM application = LOWORD(lParam);
    const ATOM topic = HIWORD(lParam);
    if (application && topic && application == app->m_atomApp && topic == app->m_atomSystemTopic && sender != m_hWnd)
        m_hWndDdeServer = sender;
    // The answering window added a reference to both atoms for this side to release.
    if (application)
        ::GlobalDeleteAtom(application);
    if (topic)
        ::GlobalDeleteAtom(topic);
    return 0;
}

BOOL CQuilvernApp::SendDdeOpenCommands(HWND client, HWND server)
{
    // Every path made absolute here, where it was typed: the running instance has a current
    // folder of its own. Options mean nothing to it and are not sent.
    std::vector<CString> paths;
    for (const CString& argument : m_arguments)
    {
        if (IsOption(argument))
            continue;
        CString path, position;
        const BOOL hasPosition = SplitPositionSuffix(argument, path, position);
        if (path.IsEmpty())
            continue;
        CString absolute = MakeAbsolutePath(path, m_strStartFolder);
        if (hasPosition)
            absolute += L":" + position;
        paths.push_back(absolute);
    }
    if (paths.empty())
        return SendDdeExecute(client, server, CString(kOpenCommandStart) + kOpenCommandEnd);
    for (const CString& path : paths)
    {
        if (!SendDdeExecute(client, server, kOpenCommandStart + path + kOpenCommandEnd))
            return FALSE;
    }
    return TRUE;
}

BOOL CQuilvernApp::SendDdeExecute(HWND client, HWND server, const CString& command)
{
    const SIZE_T bytes = (static_cast<SIZE_T>(command.GetLength()) + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes);
    if (!memory)
        return FALSE;
    auto* text = static_cast<wchar_t*>(::GlobalLock(memory));
    if (!text)
    {
        ::GlobalFree(memory);
        return FALSE;
    }
    ::memcpy(text, command.GetString(), bytes);
    ::GlobalUnlock(memory);

    const LPARAM packed = ::PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(memory));
    if (!::PostMessageW(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client), packed))
    {
        ::FreeDDElParam(WM_DDE_EXECUTE, packed);
        ::GlobalFree(memory);
        return FALSE;
    }
    // A running instance that never answers must not keep this start waiting for ever.
    const ULONGLONG deadline = ::GetTickCount64() + m_nDdeAckTimeoutMs;
    for (;;)
    {
        MSG msg;
        if (::PeekMessageW(&msg, client, WM_DDE_ACK, WM_DDE_ACK, PM_REMOVE))
        {
            if (msg.message == WM_QUIT)
            {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return FALSE;
            }
            ::FreeDDElParam(WM_DDE_ACK, msg.lParam);
            ::GlobalFree(memory);
            return TRUE;
        }
        const ULONGLONG now = ::GetTickCount64();
        if (now >= deadline)
            return FALSE; // the block may still be read over there: it is left alone
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                                    QS_POSTMESSAGE | QS_SENDMESSAGE);
    }
}

// --- server

LRESULT CMainFrame::OnDDEExecute(WPARAM wParam, LPARAM lParam)
{
    const HWND client = reinterpret_cast<HWND>(wParam);
    UINT_PTR unused = 0, memory = 0;
    ::UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &memory);
    const CString command = ReadCommandMemory(reinterpret_cast<HGLOBAL>(memory));
    // Acknowledged at once, whatever becomes of the command: the client waits for it.
    const LPARAM ack = ::ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, 0x8000, memory);
    if (!::PostMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(m_hWnd), ack))
        ::FreeDDElParam(WM_DDE_ACK, ack);
    if (command.IsEmpty())
        return 0;
    // A modal dialog of this instance is open: the command waits until it has closed.
    if (!IsWindowEnabled())
    {
        m_pendingDdeCommands.push_back(command);
        return 0;
    }
    if (CQuilvernApp* app = GetQuilvernApp())
    {
        CString text = command;
        app->OnDDECommand(text.GetBuffer());
        text.ReleaseBuffer();
    }
    return 0;
}

void CMainFrame::OnEnable(BOOL bEnable)
{
    CXTPMDIFrameWnd::OnEnable(bEnable);
    // The dialog that disabled the frame is still closing: the kept commands run after it.
    if (bEnable && !m_pendingDdeCommands.empty())
        PostMessage(GetDdePendingMessage());
}

LRESULT CMainFrame::OnDdePending(WPARAM, LPARAM)
{
    if (!IsWindowEnabled())
        return 0; // another dialog came first; the next enabling runs them
    std::vector<CString> commands;
    commands.swap(m_pendingDdeCommands);
    CQuilvernApp* app = GetQuilvernApp();
    for (CString& command : commands)
    {
        if (app)
            app->OnDDECommand(command.GetBuffer());
        command.ReleaseBuffer();
    }
    return 0;
}

UINT CMainFrame::GetDdePendingMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"QuilvernDdePending");
    return message;
}

BOOL CQuilvernApp::OnDDECommand(LPTSTR lpszCommand)
{
    const CString command = lpszCommand ? lpszCommand : L"";
    if (command.GetLength() < kOpenCommandStartLength ||
        ::wcsncmp(command, kOpenCommandStart, kOpenCommandStartLength) != 0)
        return FALSE;
    const CString rest = command.Mid(kOpenCommandStartLength);
    const int quote = rest.Find(L'"');
    if (rest.IsEmpty() || quote < 0)
        return FALSE;
    const CString path = rest.Left(quote);

    if (CMainFrame* frame = GetMainFrame())
    {
        frame->SendMessage(WM_COMMAND, ID_TRAY_SHOW);
        frame->SetForegroundWindow();
    }
    if (path.IsEmpty())
        return TRUE;
    // An option is no path (a second start of this program sends none).
    if (IsOption(path))
        return FALSE;
    return OpenPathWithPosition(path, m_strStartFolder) != nullptr;
}
