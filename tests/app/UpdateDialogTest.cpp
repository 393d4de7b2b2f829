// The dialog "Check For Updates" and the frame's announcement on the program's real frame,
// against the local servers: the answers of a check, the download that ends the dialog with
// a verified setup, a changed setup, a release without a checksum, closing during a download,
// and the update's tray icon with its balloon and links.
#include "AppTestSupport.h"
#include "TestSupport.h"
#include "UrlTestServers.h"
#include "app/AppSettings.h"
#include "app/UpdateDlg.h"
#include "core/FileUtil.h"
#include "core/LocString.h"
#include "kit/TrayIcon.h"
#include "res/UpdateRes.h"
#include "res/resource.h"

#include <commctrl.h>

#include <algorithm>

namespace apptest
{
namespace
{
// Gives the checksum as the hex text that follows "sha256=" in a version file.
std::string Hex(const std::string& bytes)
{
    SSha256Digest digest{};
    Sha256OfBytes(bytes.data(), bytes.size(), digest);
    return std::string(CStringA(Sha256ToHex(digest)));
}

// Each test builds its dialog with MakeDialog, which points it at the local servers, and drives it
// with Run, whose step looks at the controls and clicks them while the dialog's own message loop
// is running. Addresses the dialog wants to open land in opened, so no browser starts.
class UpdateDialogTest : public ShellTest
{
protected:
    const UrlTestServers& S() const { return GetUrlTestServers(); }
    void Serve(const wchar_t* name, const std::string& bytes) { qvtest::WriteBytes(S().httpRoot + L"\\" + name, bytes); }

    // Runs the dialog; step is called every 50 ms inside it until it answers true (or 15 s).
    // A dialog still open 30 s later is closed, so a fault fails the test, never hangs it.
    void Run(CUpdateApp& dialog, const std::function<bool(CUpdateApp&)>& step)
    {
        int tries = 0;
        // The id of the timer now waiting, or 0 when there is none. It is cleared as soon as the
        // timer fires, so the cleanup after DoModal does not cancel one that is already gone.
        UINT_PTR pending = 0;
        // A std::function and not a plain lambda, because it passes itself to After to be called
        // again.
        std::function<void()> poll = [&] {
            pending = 0;
            // The window can be gone by the time a timer fires; polling then simply stops.
            if (!dialog.m_hWnd)
                return;
            // A modal dialog shows itself when its queue first runs empty; on a busy machine the
            // check may be answered (and this timer due) before that.
            if (::IsWindowVisible(dialog.m_hWnd) && step(dialog))
                return;
            // 300 tries of 50 ms make the 15 seconds, before Patient adjusts them. Polls that find
            // the dialog not yet visible count as well.
            if (++tries > static_cast<int>(qvtest::Patient(300)))
            {
                ADD_FAILURE() << "the dialog never reached the state the test waits for";
                // Posted and not sent, so this callback returns before the dialog handles the
                // close.
                dialog.PostMessage(WM_COMMAND, IDOK);
                return;
            }
            pending = qvtest::After(50, poll);
        };
        pending = qvtest::After(50, poll);
        // Covers what the try count cannot: a step that has answered true ends the polling, and
        // the dialog may still stay open, for instance when a download does not finish.
        const UINT_PTR watchdog = qvtest::After(qvtest::Patient(30000), [&] {
            if (dialog.m_hWnd)
            {
                ADD_FAILURE() << "the dialog did not end";
                dialog.PostMessage(WM_COMMAND, IDOK);
            }
        });
        // Blocks until the dialog ends; the timers above fire from its message loop.
        dialog.DoModal();
        // Both callbacks refer to locals of this function, so no timer may outlive it.
        qvtest::Cancel(watchdog);
        if (pending)
            qvtest::Cancel(pending);
    }
    static CString Text(CUpdateApp& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text;
    }
    static bool Enabled(CUpdateApp& dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, id)) != 0; }
    // IsWindowVisible also looks at the parents, so a control counts as visible only while the
    // dialog itself is. Run waits for that before it calls a step.
    static bool Visible(CUpdateApp& dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, id)) != 0; }
    static void Click(CUpdateApp& dialog, int id)
    {
        // Sent and not posted, so the handler has finished when Click returns and the next line
        // can check its effect. The message reaches the dialog even if the button is disabled,
        // which is why the steps ask Enabled first.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, id)));
    }
    std::unique_ptr<CUpdateApp> MakeDialog(const CString& versionUrl, const CString& setupUrl)
    {
        // The opener refers to this fixture, so the dialog must not be used after the test has
        // ended.
        auto dialog = std::make_unique<CUpdateApp>(FALSE, Frame(), [this](const CString& url) { opened.push_back(url); });
        dialog->m_strVersionUrl = versionUrl;
        dialog->m_strSetupUrl = setupUrl;
        return dialog;
    }
    std::vector<CString> opened;
};

TEST_F(UpdateDialogTest, AChecksAnswerIsShownWithTheButtonsItAllows)
{
    REQUIRE_URL_SERVERS();
    Serve(L"newer.txt", "99.1\r\nsha256=" + Hex("setup") + "\r\n");
    Serve(L"older.txt", "0.0.1\r\n");
    CString newer;
    // Format takes variable arguments, so the strings are cast to plain pointers first. The
    // expected text names the installed version and then 99.1.
    newer.Format(static_cast<LPCWSTR>(LoadStringById(IDS_UPDATE_NEWER)), static_cast<LPCWSTR>(GetInstalledVersion()),
                 L"99.1");
    const struct
    {
        CString url;
        CString status;
        bool buttons;
        // The 404 and the closed port give the same status text, but the closed port also raises a
        // message box, which the test has to answer.
        bool errorBox;
    } cases[] = {
        {S().Http(L"files/newer.txt"), newer, true, false},
        {S().Http(L"files/older.txt"), LoadStringById(IDS_UPDATE_NOT_NEWER), false, false},
        {S().Http(L"files/none.txt"), LoadStringById(IDS_UPDATE_CONNECT_FAILED), false, false},
        {L"http://127.0.0.1:1/version.txt", LoadStringById(IDS_UPDATE_CONNECT_FAILED), false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.url).GetString());
        // Cleared for each row, so the count at the end of the loop belongs to this row alone.
        app.prompts.clear();
        // Queued before the dialog runs, because the box comes up inside DoModal, where the test
        // could no longer supply an answer in time.
        if (c.errorBox)
            app.answers.push_back(IDOK);
        auto dialog = MakeDialog(c.url, L"");
        bool seen = false;
        Run(*dialog, [&](CUpdateApp& d) {
            // The status line stays hidden while the check is running, so its appearance marks the
            // answer. Until then the step asks to be called again.
            if (!Visible(d, IDC_UPDATE_STATUS))
                return false;
            seen = true;
            EXPECT_EQ(c.status, Text(d, IDC_UPDATE_STATUS));
            EXPECT_EQ(c.buttons, Enabled(d, IDC_UPDATE_UPDATE));
            EXPECT_EQ(c.buttons, Enabled(d, IDC_UPDATE_WHATS_NEW));
            EXPECT_FALSE(Visible(d, IDC_UPDATE_PROGRESS_TEXT));
            EXPECT_FALSE(Visible(d, IDC_UPDATE_ANIMATION));
            d.PostMessage(WM_COMMAND, IDOK);
            return true;
        });
        EXPECT_TRUE(seen);
        EXPECT_EQ(c.errorBox ? 1u : 0u, app.prompts.size());
    }
}

// The dialog's picture has no magenta square around it: its mask colour shows the face.
TEST_F(UpdateDialogTest, ThePictureStandsOnTheDialogsFace)
{
    auto dialog = MakeDialog(L"http://127.0.0.1:1/version.txt", L"");
    // Nothing listens at this address, so the check ends in the error box; the answer lets the
    // dialog carry on. The picture does not depend on the check.
    app.answers.push_back(IDOK);
    // Stays invalid if no picture is found, and then the comparison at the end fails.
    COLORREF corner = CLR_INVALID;
    Run(*dialog, [&](CUpdateApp& d) {
        for (HWND child = ::GetWindow(d.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            {
                // The control still owns this bitmap, so it is not deleted here. It is selected
                // out again before the memory DC goes.
                auto bitmap = reinterpret_cast<HBITMAP>(::SendMessageW(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
                HDC memory = ::CreateCompatibleDC(nullptr);
                HGDIOBJ old = ::SelectObject(memory, bitmap);
                corner = ::GetPixel(memory, 0, 0);
                ::SelectObject(memory, old);
                ::DeleteDC(memory);
            }
        d.PostMessage(WM_COMMAND, IDOK);
        return true;
    });
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), corner);
}

TEST_F(UpdateDialogTest, UpdateDownloadsAVerifiedSetupOrSaysTheDownloadFailed)
{
    REQUIRE_URL_SERVERS();
    const std::string setup(100000, 's');
    std::string changed = setup;
    changed[5000] = 't';
    // Both dialogs below read this version file, which carries the checksum of the genuine setup.
    // They differ just in the setup address.
    Serve(L"dialog-version.txt", "99.1\r\nsha256=" + Hex(setup) + "\r\n");
    Serve(L"setup.exe", setup);
    Serve(L"dialog-changed.exe", changed);
    const int folders = CountSetupFolders();

    // One byte changed: 5028, "Update" enabled again, no file.
    auto refused = MakeDialog(S().Http(L"files/dialog-version.txt"), S().Http(L"files/dialog-changed.exe"));
    // The step is called again and again, so pressed splits it in two: first wait for the button
    // and click it, then wait for the outcome.
    bool pressed = false, failed = false;
    Run(*refused, [&](CUpdateApp& d) {
        if (!pressed)
        {
            if (!Enabled(d, IDC_UPDATE_UPDATE))
                return false;
            pressed = true;
            Click(d, IDC_UPDATE_UPDATE);
            // The button has to go grey within the click itself, which keeps a second click from
            // starting another download.
            EXPECT_FALSE(Enabled(d, IDC_UPDATE_UPDATE));
            return false;
        }
        // The status line is hidden during the download, so its return means that the download has
        // ended.
        if (!Visible(d, IDC_UPDATE_STATUS))
            return false;
        failed = true;
        EXPECT_EQ(LoadStringById(IDS_UPDATE_DOWNLOAD_FAILED), Text(d, IDC_UPDATE_STATUS));
        EXPECT_TRUE(Enabled(d, IDC_UPDATE_UPDATE));
        d.PostMessage(WM_COMMAND, IDOK);
        return true;
    });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(refused->IsSetupReady());
    EXPECT_EQ(folders, CountSetupFolders());

    // The genuine one: the dialog ends with the setup ready and waiting in its folder.
    auto accepted = MakeDialog(S().Http(L"files/dialog-version.txt"), S().Http(L"files/setup.exe"));
    pressed = false;
    // The step clicks once and does not close anything. The dialog must end by itself when the
    // setup is verified; if it does not, the watchdog in Run closes it and fails the test.
    Run(*accepted, [&](CUpdateApp& d) {
        if (!Enabled(d, IDC_UPDATE_UPDATE))
            return false;
        Click(d, IDC_UPDATE_UPDATE);
        return true;
    });
    ASSERT_TRUE(accepted->IsSetupReady());
    // The job and its transfer can still be used after the dialog has closed, and the setup waits
    // there.
    const CString path = accepted->GetJob()->transfer.GetSetupPath();
    EXPECT_EQ(setup, qvtest::ReadBytes(path));
    // The test does not start this setup, so it has to drop it. The count that follows shows that
    // the folder goes along with the file.
    accepted->GetJob()->transfer.DiscardSetup();
    EXPECT_EQ(folders, CountSetupFolders());
}

TEST_F(UpdateDialogTest, WithoutAChecksumUpdateOpensTheChangelogAndDownloadsNothing)
{
    REQUIRE_URL_SERVERS();
    Serve(L"nohash.txt", "99.1\r\n");
    auto dialog = MakeDialog(S().Http(L"files/nohash.txt"), S().Http(L"files/setup.exe"));
    Run(*dialog, [&](CUpdateApp& d) {
        if (!Enabled(d, IDC_UPDATE_UPDATE))
            return false;
        Click(d, IDC_UPDATE_UPDATE);
        // Click has already run the handler, so the status line still showing and the progress bar
        // still hidden mean that no download was started.
        EXPECT_TRUE(Visible(d, IDC_UPDATE_STATUS));
        EXPECT_FALSE(Visible(d, IDC_UPDATE_PROGRESS));
        d.PostMessage(WM_COMMAND, IDOK);
        return true;
    });
    EXPECT_FALSE(dialog->IsSetupReady());
    // Exactly one address: a second one would mean that the page was opened twice.
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(GetChangelogUrl(), opened[0]);
}

TEST_F(UpdateDialogTest, ClosingDuringADownloadEndsItAndLeavesNoFile)
{
    REQUIRE_URL_SERVERS();
    const std::string setup(2 * 1024 * 1024, 'x');
    Serve(L"dialog-version.txt", "99.1\r\nsha256=" + Hex(setup) + "\r\n");
    Serve(L"dialog-slow.exe", setup);
    const int folders = CountSetupFolders();
    auto dialog = MakeDialog(S().Http(L"files/dialog-version.txt"), S().Http(L"slow/dialog-slow.exe"));
    bool pressed = false;
    // Remains 0 if the step never got as far as closing the dialog, which the check after Run
    // reports.
    DWORD closedAt = 0;
    Run(*dialog, [&](CUpdateApp& d) {
        if (!pressed)
        {
            if (!Enabled(d, IDC_UPDATE_UPDATE))
                return false;
            pressed = true;
            Click(d, IDC_UPDATE_UPDATE);
            return false;
        }
        // Some kilobytes have arrived: "n KB / total KB".
        const CString progress = Text(d, IDC_UPDATE_PROGRESS_TEXT);
        // The text needs a KB figure, and one that is not zero, so that the dialog is closed in
        // the middle of the transfer and not before its first bytes.
        if (progress.Find(L"KB") < 0 || progress.Find(L"(0 KB") >= 0)
            return false;
        EXPECT_TRUE(Visible(d, IDC_UPDATE_ANIMATION));
        EXPECT_TRUE(Visible(d, IDC_UPDATE_PROGRESS));
        closedAt = ::GetTickCount();
        // Sent, so the dialog has handled the close before the step returns, with most of the 2 MB
        // still to come.
        d.SendMessage(WM_COMMAND, IDOK);
        return true;
    });
    EXPECT_NE(0u, closedAt);
    EXPECT_FALSE(dialog->IsSetupReady());
    // The worker ends on its own; its file goes with it.
    EXPECT_TRUE(PumpUntil([&] { return CountSetupFolders() == folders; }, 15000));
}

TEST_F(UpdateDialogTest, TheWaitingAnimationIsAPlayableVideo)
{
    // The animation control reads the whole file (header, palette, index) when it opens it.
    HWND control = ::CreateWindowExW(0, ANIMATE_CLASSW, L"", WS_CHILD, 0, 0, 40, 40, Frame()->m_hWnd, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(nullptr, control);
    // ACM_OPENW answers nonzero when the control accepts the resource as a video.
    EXPECT_TRUE(::SendMessageW(control, ACM_OPENW, reinterpret_cast<WPARAM>(AfxGetInstanceHandle()),
                               reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(IDR_UPDATE_ANIMATION))));
    // Plays frames 0 to 11 once, so the video needs at least twelve frames.
    EXPECT_TRUE(::SendMessageW(control, ACM_PLAY, 1, MAKELONG(0, 11)));
    // The next resource id must be refused. This shows that the control does report failure, so
    // the success above means something.
    EXPECT_FALSE(::SendMessageW(control, ACM_OPENW, reinterpret_cast<WPARAM>(AfxGetInstanceHandle()),
                                reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(IDR_UPDATE_ANIMATION + 1))));
    ::DestroyWindow(control);
}

TEST_F(UpdateDialogTest, ANewVersionShowsTheUpdateIconAndItsBalloon)
{
    // The shell's tray takes every icon.
    XTPSetShellNotifyIcon([](DWORD, PNOTIFYICONDATAW) -> BOOL { return TRUE; });
    // The destructor puts the normal tray function back even when an ASSERT leaves the test early.
    struct Restore
    {
        ~Restore() { XTPSetShellNotifyIcon(nullptr); }
    } restore;
    SVersionFile file;
    // No hash is filled in, so this release counts as one without a checksum; the "install" link
    // at the end depends on that.
    file.strVersion = L"99.1";
    Frame()->m_openInShell = [this](const CString& url) { opened.push_back(url); };
    // Called directly, so the announcement is tested without a server or a schedule.
    Frame()->OnUpdateAvailable(file);
    CString tip;
    tip.Format(static_cast<LPCWSTR>(LoadStringById(IDS_UPDATE_TRAY_TIP)), L"99.1");
    EXPECT_TRUE(Frame()->GetUpdateTrayIcon().IsShowing());
    EXPECT_EQ(tip, Frame()->GetUpdateTrayIcon().GetTooltipText());
    EXPECT_EQ(1u, Frame()->GetUpdateTrayIcon().GetNotifyID());
    // The balloon's links: the changelog, "close" and "install".
    std::vector<CString> targets;
    for (const PPHtmlLink& link : Frame()->GetBalloonTip().GetDrawer().GetLinks())
        targets.push_back(link.sLinkValue);
    EXPECT_NE(targets.end(), std::find(targets.begin(), targets.end(), GetChangelogUrl()));
    EXPECT_NE(targets.end(), std::find(targets.begin(), targets.end(), CString(L"close")));
    EXPECT_NE(targets.end(), std::find(targets.begin(), targets.end(), CString(L"install")));

    // "close" hides the icon; "install" of a version without a checksum opens the changelog.
    Frame()->SendMessage(WM_BALLOON_LINK, reinterpret_cast<WPARAM>(L"close"), 0);
    // The link text is passed as a pointer, which works with a literal because SendMessage returns
    // after the frame has handled it.
    EXPECT_FALSE(Frame()->GetUpdateTrayIcon().IsShowing());
    // "close" hid the icon, so the version is announced again to have a balloon for "install".
    Frame()->OnUpdateAvailable(file);
    EXPECT_TRUE(Frame()->GetUpdateTrayIcon().IsShowing());
    Frame()->SendMessage(WM_BALLOON_LINK, reinterpret_cast<WPARAM>(L"install"), 1);
    EXPECT_FALSE(Frame()->GetUpdateTrayIcon().IsShowing());
    // One address in all: "close" opened nothing and "install" opened the changelog.
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(GetChangelogUrl(), opened[0]);
}
TEST_F(UpdateDialogTest, TheBackgroundCheckAnnouncesEachVersionOnceWhenItIsDue)
{
    REQUIRE_URL_SERVERS();
    XTPSetShellNotifyIcon([](DWORD, PNOTIFYICONDATAW) -> BOOL { return TRUE; });
    HKEY machine = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Brasmoor\\Quilvern", 0, nullptr, 0,
                                               KEY_SET_VALUE, nullptr, &machine, nullptr));
    // Holds the open key as well as the duty to clean up: it deletes the address, closes the key
    // and restores the tray function, also after a failed ASSERT.
    struct Restore
    {
        HKEY key;
        ~Restore()
        {
            ::RegDeleteValueW(key, L"UpdateVersionUrl");
            ::RegCloseKey(key);
            XTPSetShellNotifyIcon(nullptr);
        }
    } restore{machine};
    const CString url = S().Http(L"files/background.txt");
    ::RegSetValueExW(machine, L"UpdateVersionUrl", 0, REG_SZ, reinterpret_cast<const BYTE*>(url.GetString()),
                     static_cast<DWORD>((url.GetLength() + 1) * sizeof(wchar_t)));
    // Setting 1 is the daily check.
    RememberSetting(AppSettings::CheckUpdate, 1);

    // The steps build on each other through the stored version: the second 99.1 is already known,
    // 99.2 is new again, and 0.0.1 is not newer than the installed program.
    const struct
    {
        const char* version;
        bool announced;
    } steps[] = {{"99.1", true}, {"99.1", false}, {"99.2", true}, {"0.0.1", false}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.version);
        Serve(L"background.txt", std::string(step.version) + "\r\n");
        // Hides the icon left by the step before, so what IsShowing says afterwards comes from
        // this step.
        Frame()->SendMessage(WM_BALLOON_LINK, reinterpret_cast<WPARAM>(L"close"), 0);
        // A last time of 0 makes the check due again at once.
        RememberSetting(AppSettings::LastCheckedVersion, 0);
        Frame()->ScheduleUpdateCheck();
        EXPECT_NE(0, ReadSetting(AppSettings::LastCheckedVersion)); // stored before the check
        // The messages must be pumped while waiting, since the frame takes the check's result on
        // this thread.
        ASSERT_TRUE(PumpUntil([&] { return !Frame()->IsUpdateCheckRunning(); }, 15000));
        EXPECT_EQ(step.announced, Frame()->GetUpdateTrayIcon().IsShowing() != FALSE);
    }
    // The last step found 0.0.1, which must not replace the version announced before it.
    EXPECT_EQ(CString(L"99.2"), ReadSettingText(AppSettings::CheckedVersion));

    // Checked a moment ago: not due.
    Frame()->ScheduleUpdateCheck();
    // The last step stored its time moments ago, far less than a day, so this call must not start
    // a check.
    EXPECT_FALSE(Frame()->IsUpdateCheckRunning());
}
}
}
