/*
 * Gives control tests an application of their own: a scratch registry key, a German language pack,
 * recorded prompts, a forced display scale, and helpers that pump messages and find windows of the
 * current thread. Construction clears the key before selecting it and writes the pack before
 * naming its folder; destruction deletes the key again.
 */
#include "ControlsTestSupport.h"

#include "core/DpiScaler.h"

#include "framework/win/Wnd.h"

#include <atomic>
#include <map>

namespace ctltest
{
namespace
{
// The literal is split after \x96 because the letters "ff" are hex digits and would otherwise be
// read as part of the escape.
const char kGerman[] = "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n"
                       "[STRINGTABLE]\r\nID61440=\xc3\x96" "ffnen\r\nID61441=Speichern unter\r\n";

struct SFindWindow
{
    LPCWSTR className;
    LPCWSTR caption;
    HWND found;
};

BOOL CALLBACK FindProc(HWND hwnd, LPARAM lParam) noexcept
{
    auto* find = reinterpret_cast<SFindWindow*>(lParam);
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    // TRUE continues the enumeration, so hidden windows and other classes are passed over.
    if (lstrcmpiW(name, find->className) != 0 || !::IsWindowVisible(hwnd))
        return TRUE;
    if (find->caption)
    {
        wchar_t text[256] = {};
        ::GetWindowTextW(hwnd, text, 256);
        if (lstrcmpW(text, find->caption) != 0)
            return TRUE;
    }
    find->found = hwnd;
    return FALSE;
}
}

ControlsTestApp::ControlsTestApp()
{
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, the counter separates application
    // objects within one process.
    m_settingsKey.Format(L"Software\\QuilvernTests\\controls-%lu-%d", ::GetCurrentProcessId(), ++counter);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
    SetSettingsKey(m_settingsKey);
    ::InitCommonControls();
    ::CreateDirectoryW(m_dir / L"lang", nullptr);
    qvtest::WriteBytes(m_dir / L"lang\\German.lng", kGerman);
    SetLanguageFolder(m_dir / L"lang", L"*.lng");
}

ControlsTestApp::~ControlsTestApp()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, m_settingsKey);
}

int ControlsTestApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    prompts.push_back(lpszPrompt);
    return onPrompt ? onPrompt(lpszPrompt) : IDOK;
}

CString ControlsTestApp::SectionPath(LPCWSTR section) const
{
    return m_settingsKey + L"\\" + section;
}

ScaleGuard::ScaleGuard(UINT percent)
{
    CDpiScaler::OverridePercent(percent);
}

ScaleGuard::~ScaleGuard()
{
    CDpiScaler::OverridePercent(0);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        // A quit message is dropped and not posted again, so it cannot end a later message loop.
        if (msg.message == WM_QUIT)
            continue;
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

HWND FindThreadWindow(LPCWSTR className, LPCWSTR caption)
{
    SFindWindow find{className, caption, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindProc, reinterpret_cast<LPARAM>(&find));
    return find.found;
}
}
