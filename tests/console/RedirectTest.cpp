// Child processes on redirected streams: output, ends, stops, failures, two at once.
#include "ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <string>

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
            EXPECT_EQ(::WaitForSingleObject(spoken, 5000), WAIT_OBJECT_0);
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
