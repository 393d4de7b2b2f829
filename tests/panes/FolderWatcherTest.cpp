// The file browser's folder watcher: changes in the listed folder and below a watched place
// reach the window as one posted message with the paths merged, the listed folder is free
// for renames as soon as StopWatchingListedFolder returns, and stopping while changes pour
// in neither hangs nor posts to a window that is gone.
#include "TestSupport.h"

#include "panes/FolderWatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace
{
const UINT kChanged = WM_APP + 17;

// A message-only window that counts the watcher's messages.
class NoticeWindow
{
public:
    NoticeWindow()
    {
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~NoticeWindow()
    {
        if (m_hWnd)
            ::DestroyWindow(m_hWnd);
    }
    HWND Get() const { return m_hWnd; }
    void Destroy()
    {
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    // Pumps until the watcher's message arrives or timeoutMs pass; the messages counted.
    int WaitForNotice(DWORD timeoutMs)
    {
        int notices = 0;
        const DWORD start = ::GetTickCount();
        while (notices == 0 && ::GetTickCount() - start < timeoutMs)
        {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            {
                if (msg.message == kChanged && msg.hwnd == m_hWnd)
                    ++notices;
                ::DispatchMessageW(&msg);
            }
        }
        return notices;
    }

private:
    HWND m_hWnd = nullptr;
};

bool Contains(const std::vector<SFolderChange>& changes, const SFolderChange& change)
{
    return std::find(changes.begin(), changes.end(), change) != changes.end();
}

void WaitUntilSetUp(const CFolderWatcher& watcher)
{
    qvtest::WaitUntil([&] { return watcher.SetupMilliseconds() >= 0; }, 5000);
    ASSERT_GE(watcher.SetupMilliseconds(), 0);
}

// Wine sets a folder's watch up a moment after the call that asks for it has returned, and
// changes made meanwhile go unreported: probe files are made until one is reported.
void WaitUntilWatched(NoticeWindow& window, CFolderWatcher& watcher, const CString& folder)
{
    bool reported = false;
    const ULONGLONG end = ::GetTickCount64() + qvtest::Patient(10000);
    for (int i = 0; !reported && ::GetTickCount64() < end; ++i)
    {
        CString name;
        name.Format(L"\\watched%d.txt", i);
        ASSERT_TRUE(qvtest::WriteBytes(folder + name, "x"));
        reported = window.WaitForNotice(200) > 0;
    }
    ASSERT_TRUE(reported);
    while (window.WaitForNotice(300) > 0)
    {
    }
    watcher.TakeChanges();
}
}

TEST(FolderWatcher, ChangesInTheListedFolderAndBelowAPlaceArePostedOnceAndMerged)
{
    qvtest::ScratchDir dir;
    const CString listed = dir / L"listed";
    ASSERT_TRUE(::CreateDirectoryW(listed, nullptr));
    NoticeWindow window;
    CFolderWatcher watcher;
    ASSERT_TRUE(watcher.Start(window.Get(), kChanged, {{dir.Path(), TRUE}}));
    WaitUntilSetUp(watcher);
    watcher.WatchListedFolder(listed);
    watcher.StopWatchingListedFolder(); // a stop right after a watch request...
    watcher.WatchListedFolder(listed);  // ...and the watch again: the latest request holds
    ASSERT_TRUE(watcher.WaitForListedFolder(qvtest::Patient(5000)));
    WaitUntilWatched(window, watcher, listed);

    // Two files: one message, one merged change of the listed folder.
    ASSERT_TRUE(qvtest::WriteBytes(listed + L"\\one.txt", "1"));
    ASSERT_TRUE(qvtest::WriteBytes(listed + L"\\two.txt", "2"));
    EXPECT_EQ(1, window.WaitForNotice(qvtest::Patient(5000)));
    std::vector<SFolderChange> changes = watcher.TakeChanges();
    EXPECT_EQ(1, std::count(changes.begin(), changes.end(), SFolderChange{listed, TRUE}));

    // A folder made deep below the watched place names the place. The listed folder's own
    // watch sees the new folder too, before or after: notices are taken until the place's.
    ASSERT_TRUE(::CreateDirectoryW(listed + L"\\sub", nullptr));
    changes.clear();
    const DWORD start = ::GetTickCount();
    while (!Contains(changes, {dir.Path(), FALSE}) && ::GetTickCount() - start < qvtest::Patient(5000))
    {
        window.WaitForNotice(500);
        const std::vector<SFolderChange> later = watcher.TakeChanges();
        changes.insert(changes.end(), later.begin(), later.end());
    }
    EXPECT_TRUE(Contains(changes, {dir.Path(), FALSE}));
    while (window.WaitForNotice(500) > 0)
        watcher.TakeChanges();

    // Without a listed folder, new files are not reported.
    watcher.StopWatchingListedFolder();
    watcher.TakeChanges();
    ASSERT_TRUE(qvtest::WriteBytes(listed + L"\\three.txt", "3"));
    EXPECT_EQ(0, window.WaitForNotice(500));
    EXPECT_FALSE(Contains(watcher.TakeChanges(), {listed, TRUE}));
}

TEST(FolderWatcher, AfterStopWatchingTheListedFolderIsFreeEveryTime)
{
    // Once StopWatchingListedFolder returns, the thread holds no handle on the folder: it can
    // be renamed, and files made in it are reported by nobody.
    qvtest::ScratchDir dir;
    CString a = dir / L"a";
    CString b = dir / L"b";
    ASSERT_TRUE(::CreateDirectoryW(a, nullptr));
    NoticeWindow window;
    CFolderWatcher watcher;
    ASSERT_TRUE(watcher.Start(window.Get(), kChanged, {}));
    int failures = 0;
    for (int i = 0; i < 100; ++i)
    {
        // The folder is watched for sure: a file made in it has been reported.
        watcher.WatchListedFolder(a);
        ASSERT_TRUE(watcher.WaitForListedFolder(qvtest::Patient(5000)));
        CString name;
        name.Format(L"\\probe%d.txt", i);
        ASSERT_TRUE(qvtest::WriteBytes(a + name, "x"));
        ASSERT_EQ(1, window.WaitForNotice(qvtest::Patient(5000))) << i;
        watcher.StopWatchingListedFolder();
        watcher.TakeChanges(); // what came before the stop returned
        name.Format(L"\\after%d.txt", i);
        ASSERT_TRUE(qvtest::WriteBytes(a + name, "x"));
        if (!::MoveFileW(a, b))
            ++failures;
        else
            std::swap(a, b);
    }
    EXPECT_EQ(0, failures);
    window.WaitForNotice(300);
    for (const SFolderChange& change : watcher.TakeChanges())
        EXPECT_FALSE(change.bListed) << change.path;
}

TEST(FolderWatcher, StopWatchingReturnsAtOnceWhenTheThreadHasEnded)
{
    qvtest::ScratchDir dir;
    NoticeWindow window;
    CFolderWatcher watcher;
    watcher.StopWatchingListedFolder(); // never started: nothing to wait for
    ASSERT_TRUE(watcher.Start(window.Get(), kChanged, {}));
    EXPECT_FALSE(watcher.Start(window.Get(), kChanged, {}));
    watcher.WatchListedFolder(dir.Path());
    EXPECT_TRUE(watcher.WaitForListedFolder(qvtest::Patient(5000)));
    watcher.Stop();
    EXPECT_FALSE(watcher.IsRunning());
    EXPECT_FALSE(watcher.WaitForListedFolder(0));
    watcher.StopWatchingListedFolder();
    watcher.WatchListedFolder(dir.Path());
}

TEST(FolderWatcher, StoppingWhileChangesPourInNeitherHangsNorPostsToTheGoneWindow)
{
    qvtest::ScratchDir dir;
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; writing; ++i)
        {
            CString name;
            name.Format(L"f%d.txt", i % 50);
            const CString path = dir / name.GetString();
            qvtest::WriteBytes(path, "x");
            ::DeleteFileW(path);
        }
    });
    for (int round = 0; round < 5; ++round)
    {
        NoticeWindow window;
        auto watcher = std::make_unique<CFolderWatcher>();
        ASSERT_TRUE(watcher->Start(window.Get(), kChanged, {{dir.Path(), TRUE}}));
        watcher->WatchListedFolder(dir.Path());
        window.WaitForNotice(2000);
        watcher.reset(); // returns: the watcher's thread ended
        // Nothing arrives any more for the window.
        MSG msg;
        EXPECT_EQ(0, window.WaitForNotice(100));
        EXPECT_FALSE(::PeekMessageW(&msg, window.Get(), kChanged, kChanged, PM_NOREMOVE));
    }
    writing = false;
    writer.join();
}
