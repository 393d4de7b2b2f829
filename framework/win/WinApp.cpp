/*
 * Holds the application object and runs the message loop of user-interface threads. AfxWinMain
 * completes the object that the CWinApp constructor registered, calls InitInstance and then Run;
 * CWinThread::Run alternates OnIdle and PumpMessage until WM_QUIT, whose exit code comes back
 * through ExitInstance. The profile functions reach the registry through GetSectionKey, so the
 * settings path must be set before they can store anything. Exceptions from idle work and message
 * translation are caught, recorded with AfxReportHandlerException and shown by
 * AfxShowPendingReports, so that the loop goes on.
 */
#include "framework/win/WinApp.h"

#include "framework/docview/DocTemplate.h"

#include "framework/base/Handle.h"
#include "framework/base/Resources.h"
#include "framework/base/TempHandleMap.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/IdleUpdate.h"
#include "framework/win/SystemMessageBox.h"

#include <memory>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace
{
// Not owned: the constructor sets it, and the destructor clears it only while it still points to
// the object being destroyed.
CWinApp* g_app = nullptr;

// Opens the key or creates it, missing parent keys included; nullptr on failure. The caller owns
// the handle.
HKEY CreateKey(HKEY parent, LPCTSTR path)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Reads one value of the expected type; anything else counts as missing.
bool QueryValue(HKEY key, LPCTSTR entry, DWORD expectedType, std::basic_string<BYTE>& data)
{
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the call gives only type and size, so a value of the wrong type is turned
    // down before its data is read.
    if (::RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    bool stringWanted = expectedType == REG_SZ;
    // A REG_EXPAND_SZ value also passes as a string; its %variables% are returned as they are
    // stored.
    if (stringWanted ? (type != REG_SZ && type != REG_EXPAND_SZ) : type != expectedType)
        return false;
    data.resize(size);
    // A value that grew since the size was asked makes this call fail and so counts as missing.
    if (::RegQueryValueExW(key, entry, nullptr, &type, size ? &data[0] : nullptr, &size) != ERROR_SUCCESS)
        return false;
    // The second call wrote back the size it really copied, which is smaller when the value shrank
    // in between.
    data.resize(size);
    return true;
}
}

CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    g_app = this;
    AfxSetThreadObject(this);
    m_nThreadID = ::GetCurrentThreadId();
    // Holds until AfxWinMain replaces it with the handle the program was started with.
    m_hInstance = AfxGetInstanceHandle();
    m_bAutoDelete = FALSE;
    if (lpszAppName)
        m_strAppName = lpszAppName;
    // Points into the string's buffer, so it must be taken again after every change of
    // m_strAppName, as AfxWinMain does.
    m_pszAppName = m_strAppName;
}

CWinApp::~CWinApp()
{
    if (m_atomApp)
        ::GlobalDeleteAtom(m_atomApp);
    if (m_atomSystemTopic)
        ::GlobalDeleteAtom(m_atomSystemTopic);
    // With two null blocks this only frees the printer blocks still held.
    SelectPrinter(nullptr, nullptr);
    delete m_pDocManager;
    // Another application object may have registered itself since; its registration must stay.
    if (g_app == this)
        g_app = nullptr;
    if (AfxGetThread() == this)
        AfxSetThreadObject(nullptr);
}

void CWinApp::SetHelpFilePath(LPCTSTR path)
{
    m_strHelpFilePath = path;
    // The assignment may have moved the buffer, so the pointer is taken afterwards.
    m_pszHelpFilePath = m_strHelpFilePath;
}

CWinApp* AfxGetApp()
{
    return g_app;
}

// The calling thread's own object comes first, so a second user-interface thread gets its own main
// window; a thread without an object gets the application's.
CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    if (!thread)
        thread = g_app;
    return thread ? thread->GetMainWnd() : nullptr;
}

LPCTSTR AfxGetAppName()
{
    return g_app ? g_app->m_pszAppName : L"";
}

void AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

void AfxDeleteTempMaps()
{
    afx_detail::DeleteTempMaps();
}

int CWinApp::Run()
{
    return CWinThread::Run();
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

// The title is the application's name, or the resource string while the name is empty. The third
// argument, the prompt's ID, is not used here.
int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    CString title = m_strAppName;
    if (title.IsEmpty())
        AfxLoadString(AFX_IDS_APP_TITLE, title);
    // GetActiveWindow knows only the calling thread's windows; when none of them is active the
    // main window becomes the owner.
    HWND owner = ::GetActiveWindow();
    if (!owner && m_pMainWnd)
        owner = m_pMainWnd->m_hWnd;
    if (owner)
    {
        // The top-level window, so that the whole window is blocked, not just a control.
        while (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD)
            owner = ::GetParent(owner);
    }
    return AfxSystemMessageBox(owner, lpszPrompt, title, nType);
}

// Sends WM_CLOSE instead of destroying the window, so that the main window's close handler can
// still refuse.
void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::EnableShellOpen()
{
    // Adding the atoms again would raise their reference counts, while the destructor releases
    // each of them once.
    if (m_atomApp)
        return;
    wchar_t path[MAX_PATH * 4] = {};
    // A result as large as the buffer means that the path was cut off, so no atom is made from it.
    const DWORD length = ::GetModuleFileNameW(m_hInstance, path, _countof(path));
    if (length == 0 || length >= _countof(path))
        return;
    // "C:\Tools\Viewer.exe" becomes "Viewer.exe" and then "Viewer". Without a backslash
    // ReverseFind gives -1 and Mid(0) keeps the whole name; a dot in first place is not taken for
    // the start of an extension.
    CString name = path;
    name = name.Mid(name.ReverseFind(L'\\') + 1);
    if (int dot = name.ReverseFind(L'.'); dot > 0)
        name = name.Left(dot);
    m_atomApp = ::GlobalAddAtomW(name);
    m_atomSystemTopic = ::GlobalAddAtomW(L"system");
}

// Only the sign of nCode counts. Every begin needs its end, which CWaitCursor pairs through its
// constructor and destructor.
void CWinApp::DoWaitCursor(int nCode)
{
    if (nCode > 0)
        BeginWaitCursor();
    else if (nCode < 0)
        EndWaitCursor();
    else
        RestoreWaitCursor();
}

// --- settings

void CWinApp::SetRegistryKey(LPCTSTR lpszCompany)
{
    // The application's name becomes part of the path, so set it before this call. Company
    // "Example" and application "Viewer" give "Software\Example\Viewer".
    CString name = m_strAppName;
    if (name.IsEmpty())
        AfxLoadString(AFX_IDS_APP_TITLE, name);
    SetSettingsKey(CString(L"Software\\") + lpszCompany + L"\\" + name);
}

void CWinApp::SetRegistryKey(UINT nIDCompany)
{
    CString company;
    AfxLoadString(nIDCompany, company);
    SetRegistryKey(company);
}

// A null or empty path turns the settings off and sets m_pszRegistryKey to null.
void CWinApp::SetSettingsKey(LPCTSTR lpszKeyPath)
{
    m_strSettingsKey = lpszKeyPath ? lpszKeyPath : L"";
    m_pszRegistryKey = m_strSettingsKey.IsEmpty() ? nullptr : m_strSettingsKey.GetString();
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (m_strSettingsKey.IsEmpty())
        return nullptr;
    return CreateKey(HKEY_CURRENT_USER, m_strSettingsKey);
}

// Reads come through here too, so merely asking for a value creates a missing section key.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    // Closes the application's key when the function returns; the section's handle stays valid
    // without it.
    CRegKeyHandle app(GetAppRegistryKey());
    if (!app)
        return nullptr;
    // For the empty section the application's key is the result itself, so Release keeps the
    // holder from closing it.
    if (!lpszSection || !*lpszSection)
        return app.Release();
    return CreateKey(app.Get(), lpszSection);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    CRegKeyHandle key(GetSectionKey(lpszSection));
    std::basic_string<BYTE> data;
    // The registry does not enforce four bytes for REG_DWORD, so the size is checked before the
    // copy.
    if (!key || !QueryValue(key.Get(), lpszEntry, REG_DWORD, data) || data.size() != sizeof(DWORD))
        return static_cast<UINT>(nDefault);
    DWORD value = 0;
    memcpy(&value, data.data(), sizeof(value));
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    CRegKeyHandle key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    // Negative numbers keep their bit pattern: -1 is stored as 0xFFFFFFFF, and the result of
    // GetProfileInt converted to int is -1 again.
    DWORD value = static_cast<DWORD>(nValue);
    return ::RegSetValueExW(key.Get(), lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof(value)) == ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    CRegKeyHandle key(GetSectionKey(lpszSection));
    std::basic_string<BYTE> data;
    if (!key || !QueryValue(key.Get(), lpszEntry, REG_SZ, data))
        return CString(lpszDefault);
    // Values written by others may lack the terminating zero or have an odd size.
    const auto* text = reinterpret_cast<const wchar_t*>(data.data());
    // An odd last byte is dropped: 7 bytes give 3 characters. The loop below then ends at the
    // first zero or at this count, so it never reads past the data.
    size_t count = data.size() / sizeof(wchar_t);
    size_t length = 0;
    while (length < count && text[length])
        length++;
    return CString(text, static_cast<int>(length));
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!lpszEntry)
    {
        // Remove the whole section.
        if (!lpszSection || !*lpszSection)
            return FALSE;
        // Goes through the application's key because GetSectionKey would first create the section
        // that is to be removed.
        CRegKeyHandle app(GetAppRegistryKey());
        if (!app)
            return FALSE;
        LONG rc = ::RegDeleteTreeW(app.Get(), lpszSection);
        // A section that does not exist is already removed, so that counts as success.
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    CRegKeyHandle key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    if (!lpszValue)
    {
        LONG rc = ::RegDeleteValueW(key.Get(), lpszEntry);
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    }
    // The terminating zero is stored as well: "ab" takes 6 bytes.
    DWORD bytes = static_cast<DWORD>((wcslen(lpszValue) + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue), bytes) ==
           ERROR_SUCCESS;
}

// The outputs are cleared first, so they are null and 0 after a failure. An empty value is a
// success: one byte is allocated all the same, so *ppData is not null, and *pBytes is 0.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    CRegKeyHandle key(GetSectionKey(lpszSection));
    std::basic_string<BYTE> data;
    if (!key || !QueryValue(key.Get(), lpszEntry, REG_BINARY, data))
        return FALSE;
    *ppData = new BYTE[data.size() ? data.size() : 1];
    if (!data.empty())
        memcpy(*ppData, data.data(), data.size());
    *pBytes = static_cast<UINT>(data.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    CRegKeyHandle key(GetSectionKey(lpszSection));
    if (!key)
        return FALSE;
    return ::RegSetValueExW(key.Get(), lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

// LoadIconW returns a shared icon, which the caller must not destroy.
HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIconW(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource));
}

// A CWinApp object must exist before this call, usually as a global; without one the result is -1.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = hInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    // Dialogs and reports that show the program's name read it from here.
    if (app->m_strAppName.IsEmpty())
    {
        // The constructor got no name: take it from the resources now and renew the pointer into
        // the string.
        AfxLoadString(AFX_IDS_APP_TITLE, app->m_strAppName);
        app->m_pszAppName = app->m_strAppName;
    }
    try
    {
        // When InitInstance returns FALSE the loop is never entered, and ExitInstance gives the
        // exit code.
        if (!app->InitInstance())
            return app->ExitInstance();
        return app->Run();
    }
    catch (...)
    {
        AfxReportHandlerException();
        AfxShowPendingReports(); // the loop is over: show it now
        return -1;
    }
}

// Goes through the application's virtual DoWaitCursor, so an override there also changes this
// object's effect; without an application object nothing happens.
CWaitCursor::CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}

void CWaitCursor::Restore()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
}

// --- the message loop of every user-interface thread

int CWinThread::Run()
{
    // TRUE while idle work is still wanted; OnIdle ends it, and a message that counts as activity
    // starts it again.
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;)
    {
        // Looks without removing, so a message that arrives ends the idle work and is left for
        // PumpMessage. With the base OnIdle an empty queue gives two calls: count 0 updates the
        // command UI and asks for more, count 1 frees the temporary objects and stops.
        while (bIdle && !::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
        {
            // Stays FALSE when OnIdle throws, so a failing handler is not called again until the
            // next activity.
            BOOL more = FALSE;
            try
            {
                more = OnIdle(lIdleCount++);
            }
            catch (...)
            {
                // An update handler that fails must not end the program's loop.
                AfxReportHandlerException();
            }
            AfxShowPendingReports();
            if (!more)
                bIdle = FALSE;
        }
        do
        {
            // GetMessageW inside waits while the queue is empty, so the thread uses no processor
            // time between messages.
            if (!PumpMessage())
                return ExitInstance();
            // A modal loop run by the handler also pumps through this object, so m_msgCur may now
            // hold the last message of that loop.
            if (IsIdleMessage(&m_msgCur))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinThread::ExitInstance()
{
    // After a normal end m_msgCur still holds WM_QUIT, whose wParam is the code given to
    // PostQuitMessage. When the loop never ran or the queue failed, the result is 0.
    return m_msgCur.message == WM_QUIT ? static_cast<int>(m_msgCur.wParam) : 0;
}

BOOL CWinThread::PumpMessage()
{
    BOOL rc = ::GetMessageW(&m_msgCur, nullptr, 0, 0);
    if (rc == 0 || rc == -1)
        return FALSE; // WM_QUIT, or a broken queue: end the loop either way
    // Taken from the queue but not dispatched; the loop goes on as after any other message.
    if (m_msgCur.message == WM_KICKIDLE)
        return TRUE;
    BOOL translated = FALSE;
    try
    {
        translated = PreTranslateMessage(&m_msgCur);
    }
    catch (...)
    {
        AfxReportHandlerException();
        // A message whose translation failed counts as handled, so it is not dispatched after half
        // of its work was done.
        translated = TRUE;
    }
    if (!translated)
    {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageW(&m_msgCur);
    }
    AfxShowPendingReports();
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = GetMainWnd();
    // Without a main window the walk has no stop and goes up to the last parent.
    return CWnd::WalkPreTranslateTree(pMainWnd ? pMainWnd->m_hWnd : nullptr, pMsg);
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0)
    {
        // Command UI of the main frame and its bars.
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible())
            AfxSendIdleUpdate(pMainWnd->m_hWnd, TRUE);
        // Asks for a second call, the one that frees the temporary objects.
        return TRUE;
    }
    if (lCount == 1)
    {
        // This is where objects made by FromHandle for foreign windows end, so such a pointer must
        // not be kept beyond the current message.
        AfxDeleteTempMaps();
        return FALSE;
    }
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Mouse moves to the same place and the caret's blink do not restart idle work.
    static thread_local POINT lastMouse = {-1, -1};
    // The position is kept per thread together with the message, so a client and a non-client move
    // at the same point count as different.
    static thread_local UINT lastMouseMsg = 0;
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE)
    {
        if (pMsg->pt.x == lastMouse.x && pMsg->pt.y == lastMouse.y && pMsg->message == lastMouseMsg)
            return FALSE;
        lastMouse = pMsg->pt;
        lastMouseMsg = pMsg->message;
        return TRUE;
    }
    // Paints and timers come without the user doing anything; a running timer would otherwise
    // repeat the command updates at every tick.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 && pMsg->message != WM_TIMER;
}

// --- the program's message boxes

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIdHelp)
{
    // An icon the caller chose is kept. Types outside the four below, such as MB_RETRYCANCEL, get
    // none.
    if ((nType & MB_ICONMASK) == 0)
    {
        switch (nType & MB_TYPEMASK)
        {
        case MB_OK:
        case MB_OKCANCEL: nType |= MB_ICONEXCLAMATION; break;
        case MB_YESNO:
        case MB_YESNOCANCEL: nType |= MB_ICONQUESTION; break;
        default: break;
        }
    }
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(lpszText, nType, nIdHelp);
    CString title(MAKEINTRESOURCEW(AFX_IDS_APP_TITLE));
    return AfxSystemMessageBox(::GetActiveWindow(), lpszText, title, nType);
}

int AfxMessageBox(UINT nIdPrompt, UINT nType, UINT nIdHelp)
{
    CString text(MAKEINTRESOURCEW(nIdPrompt));
    // Without a help ID of its own the prompt's string ID serves as one.
    return AfxMessageBox(text, nType, nIdHelp == (UINT)-1 ? nIdPrompt : nIdHelp);
}
