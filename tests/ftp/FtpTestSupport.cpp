#include "FtpTestSupport.h"

#include "FtpTestServers.h"

#include "core/RegFile.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpThread.h"
#include "core/RegKeyEx.h"

#include "res/resource.h"

#include <atomic>

namespace ftptest
{
bool FtpSettingsTest::ServerKeyExists(const wchar_t* name) const
{
    CRegKeyEx key;
    return key.Open(HKEY_CURRENT_USER, ServerKey(name), KEY_READ) == ERROR_SUCCESS;
}

CString FtpSettingsTest::ExportedSettings()
{
    const CString file = dir / L"settings.reg";
    ExportRegFile(HKEY_CURRENT_USER, reg.Path(), file);
    const std::string bytes = qvtest::ReadBytes(file);
    // The export is UTF-16 or ANSI; either way the text is searched as wide characters.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return CString(reinterpret_cast<const wchar_t*>(bytes.data() + 2), static_cast<int>((bytes.size() - 2) / 2));
    return AfxCodePageToWide(bytes.data(), static_cast<int>(bytes.size()));
}

void LoginAs(CFtpServerDlg& record, const wchar_t* user, int port)
{
    record.m_strName = user;
    record.m_strAddress = L"127.0.0.1";
    record.m_nPort = port ? port : GetFtpTestServers().ftp;
    record.m_strUserName = user;
    record.SetPassword(L"secret");
    record.m_bPassive = TRUE;
}

CString FreshServerFolder(const wchar_t* name)
{
    const CString path = GetFtpTestServers().root + L"\\" + name;
    qvtest::RemoveTree(path);
    ::CreateDirectoryW(path, nullptr);
    return path;
}

namespace
{
std::atomic<ULONGLONG> g_stillNow{1000000};
int g_stillClocks = 0; // user-interface thread only

ULONGLONG StillNow()
{
    return g_stillNow.load();
}
} // namespace

StillClock::StillClock()
{
    if (g_stillClocks++ == 0)
        SetFtpWatchdogClock(&StillNow);
}

StillClock::~StillClock()
{
    if (--g_stillClocks == 0)
        SetFtpWatchdogClock(nullptr);
}

void StillClock::Advance(ULONGLONG ms)
{
    g_stillNow += ms;
}

PasswordAnswers::PasswordAnswers(std::vector<const wchar_t*> answers) : m_answers(std::move(answers))
{
    Arm();
}

PasswordAnswers::~PasswordAnswers()
{
    qvtest::Cancel(m_timer);
}

// Looks for the box every 20 ms while answers are left.
void PasswordAnswers::Arm()
{
    m_timer = qvtest::After(20, [this] {
        HWND box = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND wnd, LPARAM found) {
                if (::IsWindowVisible(wnd) && ::GetDlgItem(wnd, IDC_INPUT_VALUE))
                {
                    *reinterpret_cast<HWND*>(found) = wnd;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&box));
        if (box && box != m_last)
        {
            // A box beyond the answers given is cancelled, but counted.
            const size_t index = static_cast<size_t>(m_asked++);
            const wchar_t* answer = index < m_answers.size() ? m_answers[index] : nullptr;
            if (answer)
            {
                ::SetDlgItemTextW(box, IDC_INPUT_VALUE, answer);
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
            else
                ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
            m_last = box;
        }
        if (m_last && !::IsWindow(m_last))
            m_last = nullptr;
        Arm();
    });
}
}
