// The update check in the real program against the local http server, with the addresses an
// administrator sets in HKEY_LOCAL_MACHINE: the background check at start announces the new
// version with the update's tray icon and balloon, and Help > Check For Updates downloads the
// setup, closes the editor and starts the setup only then; a changed setup is refused.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "UrlTestServers.h"
#include "app/UpdateVersion.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "core/Sha256.h"
#include "res/MainFrameRes.h"
#include "res/UpdateRes.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <atomic>
#include <thread>

using apptest::GetUrlTestServers;
using qvtest::ProbeReport;

namespace
{
// Used under two roots: the tests set the update addresses in HKEY_LOCAL_MACHINE, and the user's
// settings and the record of the last check are in HKEY_CURRENT_USER.
const wchar_t kKey[] = L"Software\\Brasmoor\\Quilvern";

void SetValue(HKEY root, const wchar_t* name, const CString& text)
{
    HKEY key = nullptr;
    // A failed ASSERT leaves just this helper; the calling test goes on without the value. The key
    // is created if it does not exist yet.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(root, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                     static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(key);
}

void SetNumber(const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    ::RegCloseKey(key);
}

CString ReadText(const wchar_t* name)
{
    // Zeroed first, so a value that is missing reads as an empty text.
    wchar_t text[256] = {};
    DWORD size = sizeof(text);
    ::RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, text, &size);
    return text;
}

DWORD ReadNumber(const wchar_t* name)
{
    // A missing value reads as 0. The tests count on that: LastCheckedVersion is 0 until a check
    // has been started.
    DWORD value = 0;
    DWORD size = sizeof(value);
    ::RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

RECT ParseProbeRect(const CString& text)
{
    // Text that cannot be parsed leaves zeros, and the size checks on the result then fail.
    RECT rect = {};
    swscanf_s(text, L"%ld,%ld,%ld,%ld", &rect.left, &rect.top, &rect.right, &rect.bottom);
    return rect;
}

// A notification area where the system offers none (Wine's null driver has no tray): a
// window of the tray's class that takes every icon the program adds. It runs on a thread of
// its own, so the program's call never waits for the test. Where a real tray exists it is
// used instead.
class StandInTray
{
public:
    StandInTray()
    {
        // With a real tray no thread starts; the count stays 0 and the destructor has nothing to
        // do.
        if (::FindWindowW(kClass, nullptr))
            return;
        // The constructor waits on this event until the window exists, so a program started
        // afterwards finds the tray and m_window is set before another thread uses it.
        HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // The window is created inside the thread because its messages go to the thread that
        // created it, and this thread runs the loop for them.
        m_thread = std::thread([this, ready] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &StandInTray::Proc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = kClass;
            ::RegisterClassW(&wc);
            m_window = ::CreateWindowExW(0, kClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
            ::SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            ::SetEvent(ready);
            MSG msg;
            // The loop ends on WM_QUIT, where GetMessageW gives 0, and on an error, where it gives
            // -1.
            while (::GetMessageW(&msg, nullptr, 0, 0) > 0)
                ::DispatchMessageW(&msg);
            ::UnregisterClassW(kClass, wc.hInstance);
        });
        ::WaitForSingleObject(ready, qvtest::Patient(10000));
        ::CloseHandle(ready);
    }
    ~StandInTray()
    {
        if (!m_thread.joinable())
            return;
        ::PostMessageW(m_window, WM_CLOSE, 0, 0);
        // The posted WM_CLOSE makes the default handler destroy the window, WM_DESTROY posts the
        // quit message, and that ends the loop. Joining here makes sure the thread no longer
        // touches this object.
        m_thread.join();
    }
    // Not copyable: the window and the thread hold the address of this very object.
    StandInTray(const StandInTray&) = delete;
    StandInTray& operator=(const StandInTray&) = delete;
    // Icons added so far (only counted by the stand-in).
    int Added() const { return m_added; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Null for the messages that arrive while the window is being created, before the address
        // has been stored; hence the test for self below.
        auto* self = reinterpret_cast<StandInTray*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message)
        {
        // The program's tray calls arrive as WM_COPYDATA. Additions are counted, and each such
        // message is answered with TRUE, so the program takes its call as successful.
        case WM_COPYDATA:
            if (self && reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData == NIM_ADD)
                ++self->m_added;
            return TRUE;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }
    static constexpr wchar_t kClass[] = L"Shell_TrayWnd";
    std::thread m_thread;
    HWND m_window = nullptr;
    // Raised on the tray's thread and read by the test's thread.
    std::atomic<int> m_added{0};
};

CString TextOf(HWND window, int id)
{
    // The window belongs to another process. A control that cannot be read gives an empty text,
    // and a text longer than the buffer is cut off.
    wchar_t text[512] = {};
    ::GetDlgItemTextW(window, id, text, _countof(text));
    return text;
}

class UpdateEndToEndTest : public ::testing::Test
{
protected:
    // The state is cleared before and after each test, so a recorded check or a known version from
    // an earlier run cannot suppress an announcement.
    UpdateEndToEndTest() { qvtest::ClearProgramState(); }
    ~UpdateEndToEndTest() override
    {
        HKEY key = nullptr;
        // Opened without creating it, so a test that stopped before setting an address does not
        // leave an empty key behind. Removing the two values matters because they would otherwise
        // redirect later runs of the program too.
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS)
        {
            ::RegDeleteValueW(key, L"UpdateUrl");
            ::RegDeleteValueW(key, L"UpdateVersionUrl");
            ::RegCloseKey(key);
        }
        ::SetEnvironmentVariableW(L"QV_SETUP_MARKER", nullptr);
        qvtest::ClearProgramState();
    }
    // A release: its version file (with the checksum of the genuine setup) and the setup the
    // server hands out (the genuine one, or one with a byte changed).
    void Publish(bool changed)
    {
        const apptest::UrlTestServers& s = GetUrlTestServers();
        std::string setup = qvtest::ReadBytes(GetModuleFolder() + L"qv_setup_marker.exe");
        ASSERT_FALSE(setup.empty());
        SSha256Digest digest{};
        // Computed before the byte is changed, so with changed set the version file and the served
        // setup do not match, though their sizes do.
        Sha256OfBytes(setup.data(), setup.size(), digest);
        if (changed)
            setup[setup.size() / 2] ^= 0x01;
        // The names are the same on each call, so a second Publish replaces the release before it.
        qvtest::WriteBytes(s.httpRoot + L"\\qvrelease.txt", "99.1\r\nsha256=" + std::string(CStringA(Sha256ToHex(digest))) + "\r\n");
        qvtest::WriteBytes(s.httpRoot + L"\\qvrelease.exe", setup);
        SetValue(HKEY_LOCAL_MACHINE, L"UpdateVersionUrl", s.Http(L"files/qvrelease.txt"));
        SetValue(HKEY_LOCAL_MACHINE, L"UpdateUrl", s.Http(L"files/qvrelease.exe"));
    }
    // Help > Check For Updates until "Update" can be pressed; the dialog.
    HWND OpenDialogReadyToUpdate(qvtest::QuilvernProcess& program)
    {
        ::PostMessageW(program.MainWindow(), WM_COMMAND, ID_HELP_CHECK_UPDATES, 0);
        // The command was posted and not sent, since the program answers it with a modal dialog
        // and a sent message would hold the test until that closed.
        HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Check For Updates", 15000);
        if (!dialog)
            return nullptr;
        // The outcome of this wait is not passed on: the dialog is returned even if the button
        // never became enabled, and the caller then fails at the next step.
        qvtest::WaitFor([&] { return ::IsWindowEnabled(::GetDlgItem(dialog, IDC_UPDATE_UPDATE)) != 0; }, 15000);
        return dialog;
    }
    // Window handles are valid across processes, so the button's handle can go along as if the
    // dialog had sent the notification itself.
    static void PressUpdate(HWND dialog)
    {
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_UPDATE_UPDATE, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_UPDATE_UPDATE)));
    }
};

TEST_F(UpdateEndToEndTest, TheBackgroundCheckAnnouncesANewVersionOnceAndItsBalloonDownloadsIt)
{
    REQUIRE_URL_SERVERS();
    StandInTray tray;
    Publish(true); // the server hands out a setup with one byte changed
    // Setting 1 checks once a day. The fixture has cleared the time of the last check, so one is
    // due as soon as the program starts.
    SetNumber(L"CheckUpdate", 1);
    const int folders = apptest::CountSetupFolders();
    {
        // The block ends the first program before the second one starts with the settings it has
        // left behind.
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L""));
        ASSERT_NE(nullptr, program.WaitUntilStarted());
        CString tip;
        tip.Format(static_cast<LPCWSTR>(LoadStringById(IDS_UPDATE_TRAY_TIP)), L"99.1");
        // The announcement comes some time after the start, so the program is asked again until
        // the icon and the balloon both show. The checks that follow tell which part is missing if
        // they do not.
        const ProbeReport report = qvtest::WaitForMatchingReport(
            program,
            [](const ProbeReport& r) {
                // State 2: shown, its fade-in over.
                return r.Find(L"updateicon", L"visible", L"1") && r.Find(L"tip", L"visible", L"1") &&
                       r.Find(L"tip", L"state", L"2");
            },
            20000);
        const qvtest::ProbeRecord* icon = report.Find(L"updateicon", L"visible", L"1");
        ASSERT_NE(nullptr, icon);
        EXPECT_EQ(tip, icon->Get(L"tip"));
        ASSERT_NE(nullptr, report.Find(L"tip", L"visible", L"1"));
        // The ASSERT before this makes sure that there is at least one such record, so front() has
        // something to return.
        const qvtest::ProbeRecord balloon = report.OfKind(L"tip").front();
        EXPECT_EQ(CString(L"2"), balloon.Get(L"state")); // shown
        const RECT place = ParseProbeRect(balloon.Get(L"rect"));
        // A window that is visible but was never laid out would pass the flags above; asking for
        // more than 100 by 40 pixels rules that out.
        EXPECT_GT(place.right - place.left, 100);
        EXPECT_GT(place.bottom - place.top, 40);
        std::vector<CString> targets;
        for (const qvtest::ProbeRecord& link : report.OfKind(L"tiplink"))
        {
            targets.push_back(link.Get(L"target"));
            const RECT area = ParseProbeRect(link.Get(L"rect"));
            EXPECT_GT(area.right, area.left);
            EXPECT_GT(area.bottom, area.top);
        }
        // The comparison includes the order in which the balloon reports its links.
        EXPECT_EQ((std::vector<CString>{L"close", GetChangelogUrl(), L"install"}), targets);
        EXPECT_EQ(CString(L"99.1"), ReadText(L"CheckedVersion"));
        if (tray.Added() == 0)
            ADD_FAILURE() << "no icon reached the tray";

        // A click on "Download and Install" opens the dialog downloading; the changed setup
        // is refused and leaves no file.
        const qvtest::ProbeRecord* install = report.Find(L"tiplink", L"target", L"install");
        ASSERT_NE(nullptr, install);
        const RECT area = ParseProbeRect(install->Get(L"rect"));
        // The report gives the window handle as a decimal number, which is turned back into a
        // handle so that the click can be posted to the balloon.
        HWND tipWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(balloon.Get(L"window"))));
        // The middle of the link's rectangle. The mouse messages expect client coordinates, and
        // the reported rectangle is used as such.
        const LPARAM at = MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        ::PostMessageW(tipWindow, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(tipWindow, WM_LBUTTONUP, 0, at);
        HWND dialog = qvtest::WaitForDialogOf(program.ProcessId(), L"Check For Updates", 15000);
        ASSERT_NE(nullptr, dialog);
        const CString failed = LoadStringById(IDS_UPDATE_DOWNLOAD_FAILED);
        // The dialog was opened from "install", so the download starts without a press on "Update"
        // and the failure text appears by itself.
        EXPECT_TRUE(qvtest::WaitFor([&] { return TextOf(dialog, IDC_UPDATE_STATUS) == failed; }, 15000));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_UPDATE_UPDATE)));
        EXPECT_EQ(folders, apptest::CountSetupFolders());
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        // Waits for the dialog to be gone before the program is told to close, so the close does
        // not meet a modal dialog.
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(dialog); }));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit());
    }

    // Due again, the same version: checked, not announced again.
    SetNumber(L"LastCheckedVersion", 0);
    // Noted before the second program starts; an equal count at the end means that no icon was
    // added.
    const int added = tray.Added();
    qvtest::QuilvernProcess again;
    ASSERT_TRUE(again.Start(L""));
    ASSERT_NE(nullptr, again.WaitUntilStarted());
    const ProbeReport report = qvtest::WaitForMatchingReport(
        again,
        [](const ProbeReport& r) {
            // "checking" is also 0 before the check has begun, so the stored time is asked for as
            // well. It was set to 0 above and changes when the check starts.
            return ReadNumber(L"LastCheckedVersion") != 0 && r.Find(L"updateicon", L"checking", L"0");
        },
        20000);
    EXPECT_NE(0u, ReadNumber(L"LastCheckedVersion"));
    EXPECT_NE(nullptr, report.Find(L"updateicon", L"checking", L"0"));
    EXPECT_NE(nullptr, report.Find(L"updateicon", L"visible", L"0"));
    EXPECT_EQ(nullptr, report.Find(L"tip", L"visible", L"1"));
    EXPECT_EQ(added, tray.Added());
    again.Close();
    EXPECT_EQ(0, again.WaitForExit());
}

TEST_F(UpdateEndToEndTest, ABackgroundCheckOnAServerThatNeverAnswersLeavesTheEditorFree)
{
    REQUIRE_URL_SERVERS();
    CString silent;
    // This server takes the request and does not reply, which keeps the check waiting for as long
    // as the test needs.
    silent.Format(L"http://127.0.0.1:%d/version.txt", GetUrlTestServers().silent);
    SetValue(HKEY_LOCAL_MACHINE, L"UpdateVersionUrl", silent);
    SetNumber(L"CheckUpdate", 1);
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    // The time is stored before the request goes out, so a nonzero value tells that the check has
    // been started.
    ASSERT_TRUE(qvtest::WaitFor([] { return ReadNumber(L"LastCheckedVersion") != 0; }));
    // The check waits for the server; the window answers meanwhile, and closes at once.
    for (int i = 0; i < 5; ++i)
    {
        DWORD_PTR answer = 0;
        // WM_NULL does nothing, but it is answered only if the window's thread handles its
        // messages. A result of 0 means that no answer came within the time allowed.
        EXPECT_NE(0, ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, qvtest::Patient(2000), &answer));
        ::Sleep(200);
    }
    // Confirms that the check was still running after the five answers above; otherwise they would
    // show nothing.
    EXPECT_NE(nullptr, program.Probe().Find(L"updateicon", L"checking", L"1"));
    const DWORD start = ::GetTickCount();
    program.Close();
    EXPECT_EQ(0, program.WaitForExit(20000));
    // The limit is shorter than the 20 seconds of WaitForExit, so an exit that comes but is held
    // up by the check still fails.
    EXPECT_LT(::GetTickCount() - start, 15000u);
}

TEST_F(UpdateEndToEndTest, AChangedSetupIsRefusedAndTheGenuineOneRunsAfterTheEditorClosed)
{
    REQUIRE_URL_SERVERS();
    qvtest::ScratchDir dir;
    // The variable is set before the editor starts because it has to pass through two processes:
    // the editor inherits it from the test and the setup from the editor.
    const CString marker = dir / L"marker.txt";
    ::SetEnvironmentVariableW(L"QV_SETUP_MARKER", marker);

    Publish(true);
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L""));
        ASSERT_NE(nullptr, program.WaitUntilStarted());
        HWND dialog = OpenDialogReadyToUpdate(program);
        ASSERT_NE(nullptr, dialog);
        PressUpdate(dialog);
        const CString failed = LoadStringById(IDS_UPDATE_DOWNLOAD_FAILED);
        EXPECT_TRUE(qvtest::WaitFor([&] { return TextOf(dialog, IDC_UPDATE_STATUS) == failed; }, 15000));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDC_UPDATE_UPDATE)));
        ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        program.Close();
        EXPECT_EQ(0, program.WaitForExit());
    }
    // Nothing should appear here, so the test waits a full second for a marker that would show
    // that the refused setup was started after all.
    EXPECT_FALSE(qvtest::WaitFor([&] { return ::GetFileAttributesW(marker) != INVALID_FILE_ATTRIBUTES; }, 1000));

    // Replaces both the version file and the setup, so the second program meets a release whose
    // checksum matches.
    Publish(false);
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L""));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    HWND dialog = OpenDialogReadyToUpdate(program);
    ASSERT_NE(nullptr, dialog);
    PressUpdate(dialog);
    // The test does not call Close here: pressing "Update" must make the editor download, verify
    // and exit by itself, all within this time.
    EXPECT_EQ(0, program.WaitForExit(30000));
    // The setup is a process of its own that may still be at work when the editor has gone, so the
    // marker gets its own wait.
    EXPECT_TRUE(qvtest::WaitFor([&] { return ::GetFileAttributesW(marker) != INVALID_FILE_ATTRIBUTES; }, 15000));
    // The setup's folder is its own; the test clears it away.
    const std::string ran = qvtest::ReadBytes(marker);
    // The marker holds the path of the setup that ran, as wide characters, so the byte count is
    // divided by the size of one to get the length.
    const CString setupPath(reinterpret_cast<const wchar_t*>(ran.data()), static_cast<int>(ran.size() / sizeof(wchar_t)));
    // Windows does not delete a program file while it is running, so the delete is repeated until
    // the setup has ended; after that the folder is empty and can be removed.
    qvtest::WaitUntil([&] { return ::DeleteFileW(setupPath); }, 5000);
    ::RemoveDirectoryW(setupPath.Left(setupPath.ReverseFind(L'\\')));
}
}
