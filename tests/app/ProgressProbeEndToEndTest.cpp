// The progress window in the real program, opened through the probe: modal over the main
// window, cancelled by Escape, its place kept in the settings and used by the next start.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "core/RegKeyEx.h"
#include "framework/gdi/Types.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace
{
// The probe's "progress" line once it satisfies the condition; an empty record otherwise.
template <typename F>
qvtest::ProbeRecord WaitForProgress(qvtest::QuilvernProcess& program, F condition, DWORD timeoutMs = 20000)
{
    const DWORD end = ::GetTickCount() + qvtest::Patient(timeoutMs);
    // The body runs before the clock is checked, so the program is probed at least once even with
    // a timeout of 0.
    do
    {
        const qvtest::ProbeReport report = program.Probe();
        const std::vector<qvtest::ProbeRecord> lines = report.OfKind(L"progress");
        // An incomplete report, or one with no progress line or several, counts as not ready and
        // is polled again, so the condition only ever sees a single whole record.
        if (report.complete && lines.size() == 1 && condition(lines[0]))
            return lines[0];
        ::Sleep(100);
    } while (::GetTickCount() < end);
    return qvtest::ProbeRecord();
}

bool Running(const qvtest::ProbeRecord& line)
{
    // An existing window is not enough: the position must also have left "0", so the test acts on
    // a run that has made progress.
    return line.Get(L"exists") == L"1" && line.Get(L"position").GetLength() > 0 && line.Get(L"position") != L"0";
}

bool Gone(const qvtest::ProbeRecord& line)
{
    // Waiting for both values keeps a report taken between the window's end and the main window's
    // re-enabling from being accepted.
    return line.Get(L"exists") == L"0" && line.Get(L"mainenabled") == L"1";
}

HWND WindowOf(const qvtest::ProbeRecord& line)
{
    // The probe gives the handle as decimal text. Window handles are valid across processes, so
    // the test can pass it to window functions itself.
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(line.Get(L"window"), nullptr, 10)));
}

// Starts the program and asks it for a slow run of 50 steps (a second a step).
HWND StartRun(qvtest::QuilvernProcess& program, const CString& folder)
{
    if (!program.Start(L"", folder))
        return nullptr;
    HWND main = program.WaitUntilStarted();
    if (!main)
        return nullptr;
    // Registering the same string gives the same message number in both processes.
    const UINT message = ::RegisterWindowMessageW(L"QuilvernProbeProgress");
    // 50 steps of 1000 ms last about 50 seconds, so Escape arrives long before the run would end
    // by itself. Any answer but 1 means the run was not accepted, and the caller gets null.
    return ::SendMessageW(main, message, 50, 1000) == 1 ? main : nullptr;
}

class ProgressProbeEndToEndTest : public testing::Test
{
protected:
    // Cleared on both sides: a window place left by an earlier run would affect this one, and the
    // destructor also runs when an ASSERT leaves the test early.
    ProgressProbeEndToEndTest() { qvtest::ClearProgramState(); }
    ~ProgressProbeEndToEndTest() override { qvtest::ClearProgramState(); }

    qvtest::ScratchDir dir;
};
}

TEST_F(ProgressProbeEndToEndTest, EscapeCancelsTheModalRunAndTheNextStartPutsTheWindowWhereItWas)
{
    {
        // The inner scope ends the first program object before the second start, which must find
        // the settings it left.
        qvtest::QuilvernProcess program;
        ASSERT_NE(nullptr, StartRun(program, dir.Path()));
        const qvtest::ProbeRecord running = WaitForProgress(program, Running);
        ASSERT_EQ(CString(L"1"), running.Get(L"exists"));
        EXPECT_EQ(CString(L"1"), running.Get(L"visible"));
        EXPECT_EQ(CString(L"Progress"), running.Get(L"title"));
        EXPECT_EQ(0, running.Get(L"text").Find(L"Step "));
        EXPECT_EQ(CString(L"0"), running.Get(L"mainenabled"));
        EXPECT_EQ(CString(L"0"), running.Get(L"cancelled"));

        HWND progress = WindowOf(running);
        ASSERT_TRUE(::IsWindow(progress));
        ::SetWindowPos(progress, nullptr, 37, 41, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::PostMessageW(progress, WM_CHAR, VK_ESCAPE, 0);
        const qvtest::ProbeRecord gone = WaitForProgress(program, Gone);
        EXPECT_EQ(CString(L"0"), gone.Get(L"exists"));
        EXPECT_EQ(CString(L"1"), gone.Get(L"cancelled"));
        EXPECT_EQ(CString(L"1"), gone.Get(L"mainenabled"));
        EXPECT_FALSE(::IsWindow(progress));

        // Read while the program is still running, which shows the place is stored when the
        // progress window closes, not at exit.
        CRegKeyEx settings;
        ASSERT_EQ(ERROR_SUCCESS, settings.Open(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\Settings",
                                               KEY_READ));
        // The default of 0 differs from 37 and 41, so a missing value fails here.
        EXPECT_EQ(37u, settings.GetDword(L"X", 0));
        EXPECT_EQ(41u, settings.GetDword(L"Y", 0));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit());
    }

    qvtest::QuilvernProcess again;
    ASSERT_NE(nullptr, StartRun(again, dir.Path()));
    const qvtest::ProbeRecord running = WaitForProgress(again, Running);
    HWND progress = WindowOf(running);
    ASSERT_TRUE(::IsWindow(progress));
    CRect place;
    ::GetWindowRect(progress, &place);
    EXPECT_EQ(CPoint(37, 41), place.TopLeft());
    ::PostMessageW(progress, WM_CHAR, VK_ESCAPE, 0);
    // The run is cancelled before the close because the main window stays disabled while it lasts.
    EXPECT_EQ(CString(L"0"), WaitForProgress(again, Gone).Get(L"exists"));
    again.Close();
    EXPECT_EQ(0, again.WaitForExit());
}
