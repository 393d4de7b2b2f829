// Child processes on redirected streams: output, ends, stops, failures, two at once.
#include "ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using consoletest::ChildCommand;
using consoletest::CRecordingRedirect;

TEST(RedirectTest, ASilentChildEndsOnceWithNoOutput)
{
    CRecordingRedirect child;
    child.StopProcess(); // idle: nothing to do
    ASSERT_TRUE(child.StartProcess(ChildCommand(L"silent").c_str(), nullptr, FALSE));
    EXPECT_EQ(child.Starts(), 1);
    ASSERT_TRUE(child.WaitForEnd());
    EXPECT_NE(child.EndThread(), ::GetCurrentThreadId());
    EXPECT_FALSE(child.IsProcessRunning());
    child.StopProcess();
    EXPECT_EQ(child.Output(), L"");
    EXPECT_EQ(child.Ends(), 1);
    EXPECT_EQ(child.GetExitCode(), 0u);
}

TEST(RedirectTest, OutputErrorAndOemBytesArrive)
{
    CRecordingRedirect both;
    ASSERT_TRUE(both.StartProcess(ChildCommand(L"both").c_str(), nullptr, FALSE));
    ASSERT_TRUE(both.WaitForEnd());
    EXPECT_NE(both.Output().find(L"out\n"), std::wstring::npos);
    EXPECT_NE(both.Output().find(L"err\n"), std::wstring::npos);

    CRecordingRedirect oem;
    ASSERT_TRUE(oem.StartProcess(ChildCommand(L"oem").c_str(), nullptr, FALSE));
    ASSERT_TRUE(oem.WaitForEnd());
    EXPECT_EQ(oem.Output(), L"\x2500\n");
}

TEST(RedirectTest, InputReachesTheChild)
{
    CRecordingRedirect child;
    ASSERT_TRUE(child.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
    child.WriteProcessInput(L"");
    child.WriteProcessInput(L"hello \x2500\r\n");
    EXPECT_TRUE(child.WaitForOutput(L"hello \x2500\r\n"));
    child.StopProcess(); // the end of its input ends it
    EXPECT_EQ(child.Ends(), 1);
    EXPECT_EQ(child.GetExitCode(), 0u);
}

TEST(RedirectTest, InputMoreThanThePipeHoldsNeverHoldsTheCaller)
{
    // 4 MB for a child that never reads: the pipe holds 1 MB. The writes run on a thread of
    // the test's, so that a write that waits fails the test instead of hanging it.
    CRecordingRedirect child;
    ASSERT_TRUE(child.StartProcess(ChildCommand(L"ignore").c_str(), nullptr, FALSE));
    ASSERT_TRUE(child.WaitForOutput(L"\n"));
    const std::wstring big(4 * 1024 * 1024, L'x');
    std::atomic<bool> bReturned{false};
    std::thread caller([&] {
        child.WriteProcessInput(big + L"\r\n");
        child.WriteProcessInput(L"behind it\r\n");
        bReturned = true;
    });
    // A message posted meanwhile is answered while the child still reads nothing.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 7, 0, 0);
    bool bAnswered = false;
    EXPECT_TRUE(consoletest::PumpUntil([&] {
        MSG msg;
        bAnswered = bAnswered || ::PeekMessageW(&msg, nullptr, WM_APP + 7, WM_APP + 7, PM_REMOVE);
        return bAnswered && bReturned;
    }, 10000));
    // The stop ends the child while the writer still waits for room: the grace for the end
    // of its input, then the job (a stop that hung would never return).
    child.StopProcess();
    caller.join();
    EXPECT_EQ(child.Ends(), 1);
    EXPECT_EQ(child.GetExitCode(), 1u);
    EXPECT_FALSE(child.IsProcessRunning());
}

TEST(RedirectTest, InputQueuedWhenTheChildEndsIsDroppedAndLaterInputIgnored)
{
    CRecordingRedirect child;
    ASSERT_TRUE(child.StartProcess(ChildCommand(L"ignore").c_str(), nullptr, FALSE));
    ASSERT_TRUE(child.WaitForOutput(L"\n"));
    const DWORD pid = std::wcstoul(child.Output().c_str() + wcslen(L"ready "), nullptr, 10);
    for (int i = 0; i < 4; ++i)
        child.WriteProcessInput(std::wstring(1024 * 1024, L'y'));
    // Ended from outside, the writer waiting for room.
    HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    ASSERT_NE(process, nullptr);
    ::TerminateProcess(process, 5);
    ::CloseHandle(process);
    ASSERT_TRUE(child.WaitForEnd());
    child.WriteProcessInput(L"too late\r\n");
    child.StopProcess();
    EXPECT_EQ(child.Ends(), 1);
    EXPECT_EQ(child.GetExitCode(), 5u);
}

TEST(RedirectTest, LinesToAnEchoingChildArriveWholeAndInOrder)
{
    // Small lines and ones larger than the pipe, so that later lines queue behind a write
    // that waits for the child to read.
    CRecordingRedirect child;
    ASSERT_TRUE(child.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
    std::wstring expected;
    for (int i = 0; i < 200; ++i)
    {
        std::wstring line = L"line " + std::to_wstring(i) + L" ";
        line.append(i % 50 == 7 ? 1536 * 1024 : i % 13, static_cast<wchar_t>(L'a' + i % 26));
        line += L"\r\n";
        child.WriteProcessInput(line);
        expected += line;
    }
    child.WriteProcessInput(L"end\r\n");
    expected += L"end\r\n";
    ASSERT_TRUE(child.WaitForOutput(L"end\r\n", 30000));
    EXPECT_TRUE(child.Output() == expected) << "got " << child.Output().size() << " of " << expected.size();
    child.StopProcess();
    EXPECT_EQ(child.Ends(), 1);
    EXPECT_EQ(child.GetExitCode(), 0u);
}

TEST(RedirectTest, AProgramThatCannotStartSaysSoAndDoesNotStart)
{
    CRecordingRedirect child;
    const wchar_t* line = L"C:\\no such folder\\missing.exe /x";
    EXPECT_FALSE(child.StartProcess(line, nullptr, FALSE));
    EXPECT_EQ(child.Output(), std::wstring(L"Unable to start ") + line + L"\n");
    EXPECT_EQ(child.Starts(), 0);
    EXPECT_FALSE(child.IsProcessRunning());
    child.StopProcess();
    EXPECT_EQ(child.Ends(), 0);
}

TEST(RedirectTest, StopEndsAChildThatIgnoresItsInputAndEverythingItStarted)
{
    for (const wchar_t* mode : {L"ignore", L"grandchild"})
    {
        SCOPED_TRACE(CStringA(mode).GetString());
        CRecordingRedirect child;
        ASSERT_TRUE(child.StartProcess(ChildCommand(mode).c_str(), nullptr, FALSE));
        const wchar_t* said = wcscmp(mode, L"ignore") == 0 ? L"ready " : L"grandchild ";
        ASSERT_TRUE(child.WaitForOutput(said));
        ASSERT_TRUE(child.WaitForOutput(L"\n"));
        DWORD spokenPid = std::wcstoul(child.Output().c_str() + wcslen(said), nullptr, 10);
        HANDLE spoken = ::OpenProcess(SYNCHRONIZE, FALSE, spokenPid);
        child.StopProcess();
        EXPECT_EQ(child.Ends(), 1);
        EXPECT_EQ(child.GetExitCode(), 1u);
        EXPECT_FALSE(child.IsProcessRunning());
        if (spoken)
        {
            EXPECT_EQ(::WaitForSingleObject(spoken, qvtest::Patient(5000)), WAIT_OBJECT_0);
            ::CloseHandle(spoken);
        }
    }
}

TEST(RedirectTest, AStopRacingTheChildsEndNeverHangsAndEndsOnce)
{
    // Each start costs Wine a few hundred milliseconds; the stops land at different points
    // around the child's own end (a silent child ends within some tens of milliseconds).
    CRecordingRedirect child;
    for (int i = 0; i < 60; ++i)
    {
        ASSERT_TRUE(child.StartProcess(ChildCommand(L"silent").c_str(), nullptr, FALSE));
        if (i % 3)
            ::Sleep(static_cast<DWORD>(i % 40));
        child.StopProcess();
        ASSERT_EQ(child.Ends(), i + 1) << "run " << i;
    }
}

TEST(RedirectTest, TwoObjectsStopApart)
{
    CRecordingRedirect first, second;
    ASSERT_TRUE(first.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
    ASSERT_TRUE(second.StartProcess(ChildCommand(L"echo").c_str(), nullptr, FALSE));
    first.StopProcess();
    EXPECT_EQ(first.Ends(), 1);
    EXPECT_TRUE(second.IsProcessRunning());
    second.WriteProcessInput(L"still here\r\n");
    EXPECT_TRUE(second.WaitForOutput(L"still here"));
    EXPECT_EQ(second.Ends(), 0);
    second.StopProcess();
    EXPECT_EQ(second.Ends(), 1);
}

TEST(RedirectTest, FindCommandShellFindsCmd)
{
    CString shell = CRedirect::FindCommandShell();
    EXPECT_NE(shell.MakeLower().Find(L"cmd.exe"), -1);
}
