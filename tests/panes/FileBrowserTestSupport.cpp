/*
 * Helpers that let a test on a single thread play user, drag source and shell dialog answerer at
 * once. Windows and timers here make progress as messages are dispatched, so the waiting helpers
 * pump instead of sleeping. CShellQuestions relies on that: its timer fires in whichever loop is
 * dispatching, including the one a modal dialog runs while the test's own call is blocked. The
 * trash helpers read the files the shell leaves behind, so they check a deletion from outside the
 * browser.
 */
#include "FileBrowserTestSupport.h"
#include "TestSupport.h"

#include "core/FileUtil.h"
#include "framework/win/CmdUI.h"

#include <shlobj.h>

#include <cstring>

namespace panestest
{
// The loop body runs before the deadline is checked, so even Pump(0) drains the queue once. The
// wait wakes early for new input and otherwise lasts at most 20 ms, which keeps the deadline check
// regular.
void Pump(DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + ms;
    do
    {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    } while (::GetTickCount64() < end);
}

bool WaitUntil(const std::function<bool()>& done, DWORD ms)
{
    const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(ms);
    while (!done())
    {
        // Reached only after done() has failed, so the condition is tested once more after the
        // last Pump before false is returned.
        if (::GetTickCount64() > end)
            return false;
        Pump(30);
    }
    return true;
}

BOOL IsCommandEnabled(CCmdTarget& target, UINT nID)
{
    struct Recorder : CCmdUI
    {
        // Stays FALSE when no handler runs, or when one runs without calling Enable.
        BOOL enabled = FALSE;
        void Enable(BOOL bOn) override
        {
            enabled = bOn;
            m_bEnableChanged = TRUE;
        }
    };
    Recorder recorder;
    recorder.m_nID = nID;
    target.OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &recorder, nullptr);
    return recorder.enabled;
}

SDropResult DropOn(COleDropTarget& target, CWnd& window, IDataObject* data, CPoint client, DWORD keys)
{
    IDropTarget* com = target.GetDropTarget();
    SDropResult result;
    if (!com)
        return result;
    window.ClientToScreen(&client);
    const POINTL point{client.x, client.y};
    // The effect goes in as what the source allows and comes back as what the target chose, so it
    // is reset before each call. Otherwise a hover answered with copy would leave Drop with copy
    // alone to choose from.
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    com->DragEnter(data, keys, point, &effect);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    com->DragOver(keys, point, &effect);
    result.hover = effect;
    // OLE ends a refused drag with DragLeave, not Drop; dropped then keeps its DROPEFFECT_NONE.
    if (effect == DROPEFFECT_NONE)
    {
        com->DragLeave();
        return result;
    }
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    com->Drop(data, keys, point, &effect);
    result.dropped = effect;
    return result;
}

namespace
{
// A timer procedure gets no user pointer, so it finds the object here. One CShellQuestions may
// live at a time, since the destructor clears this whichever object it names.
CShellQuestions* g_questions = nullptr;
}

CShellQuestions::CShellQuestions(UINT answer) : m_answer(answer)
{
    g_questions = this;
    m_timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        if (g_questions)
            g_questions->Look();
    });
}

CShellQuestions::~CShellQuestions()
{
    ::KillTimer(nullptr, m_timer);
    g_questions = nullptr;
}

void CShellQuestions::Look()
{
    // Dialogs are gathered first and answered afterwards, so none is hidden while the enumeration
    // is still running.
    std::vector<HWND> dialogs;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM found) -> BOOL {
            wchar_t name[16] = {};
            ::GetClassNameW(window, name, 16);
            // #32770 is the window class Windows gives its standard dialogs.
            if (::IsWindowVisible(window) && wcscmp(name, L"#32770") == 0)
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    for (HWND dialog : dialogs)
    {
        CString text;
        for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            wchar_t name[16] = {};
            ::GetClassNameW(child, name, 16);
            if (_wcsicmp(name, L"Static") != 0)
                continue;
            wchar_t part[1024] = {};
            ::GetWindowTextW(child, part, 1024);
            text += part;
        }
        asked.push_back(text);
        // Dialogs without that button close as Cancel does.
        const UINT answer = ::GetDlgItem(dialog, static_cast<int>(m_answer)) ? m_answer : IDCANCEL;
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        ::ShowWindow(dialog, SW_HIDE); // not seen twice while the answer is on its way
    }
}

CString TrashInfoFolder()
{
    wchar_t unix[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"XDG_DATA_HOME", unix, MAX_PATH) || unix[0] != L'/')
        return CString();
    // Z: is Wine's drive for the Unix root: /build/data becomes Z:\build\data\Trash\info.
    CString folder = CString(L"Z:") + unix + L"/Trash/info";
    folder.Replace(L'/', L'\\');
    return folder;
}

bool WentToTrash(const CString& trashInfo, const CString& folderName, const CString& fileName)
{
    std::vector<CString> infos;
    ListFiles(trashInfo + L"\\*.trashinfo", infos, TRUE);
    // A .trashinfo file has the original path on a line of its own. For sub and a.c the search is
    // for "/sub/a.c" plus the line end, so neither "/mysub/a.c" nor "/sub/a.cpp" matches.
    const std::string wanted = std::string("/") + CStringA(folderName).GetString() + "/" + CStringA(fileName).GetString() + "\n";
    for (const CString& info : infos)
        if (qvtest::ReadBytes(info).find(wanted) != std::string::npos)
            return true;
    return false;
}
}
