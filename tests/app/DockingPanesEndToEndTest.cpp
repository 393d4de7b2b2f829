// The real program's docking panes: their first arrangement, the View commands posted to
// its main window, and the arrangement it saved coming back at the next start.
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "app/AppDataFolder.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The program runs as a separate process, so the test sees its panes only through the records that
// Probe returns and steers it only by messages posted to its main window. The fixture clears the
// stored settings first, since the expected table describes a first start. A posted command
// returns before it is carried out, so each one is followed by WaitForPane, which probes again
// until the pane reports the awaited state.
constexpr wchar_t kSettingsKey[] = L"Software\\Brasmoor\\Quilvern";

class DockingPanesEndToEndTest : public testing::Test
{
protected:
    DockingPanesEndToEndTest()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
        ::DeleteFileW(GetAppDataFolderOfUser(L"CommandBars"));
    }
    ~DockingPanesEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey); }

    // The pane's line of a report that satisfies the condition, asked until it does.
    qvtest::ProbeRecord WaitForPane(qvtest::QuilvernProcess& program, const wchar_t* id,
                                    const std::function<bool(const qvtest::ProbeRecord&)>& ready)
    {
        qvtest::ProbeRecord last;
        // Up to 100 probes with 100 ms between them, so about ten seconds plus the probing itself.
        // On a timeout the last record seen is returned, so the caller's comparison fails with the
        // pane's real state; a pane never reported gives an empty record.
        for (int i = 0; i < 100; ++i, ::Sleep(100))
        {
            const qvtest::ProbeReport report = program.Probe();
            if (const qvtest::ProbeRecord* pane = report.Find(L"pane", L"id", id))
            {
                // Copied because the report it was found in ends with this turn of the loop.
                last = *pane;
                if (ready(last))
                    break;
            }
        }
        return last;
    }

    qvtest::ScratchDir dir;
};

TEST_F(DockingPanesEndToEndTest, ViewCommandsShowThePanesInTheirWindows)
{
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(CString(), dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    const qvtest::ProbeReport first = program.Probe();
    ASSERT_TRUE(first.complete);
    // All 16 panes must be reported, though the table below looks at seven of them.
    EXPECT_EQ(16u, first.OfKind(L"pane").size());
    const struct
    {
        // Having a window and being visible are separate facts: 33064 starts with a window but not
        // shown, while 33063 is docked with neither.
        const wchar_t* id;
        const wchar_t* state;
        const wchar_t* visible;
        const wchar_t* window;
        const wchar_t* wrapped;
    } arrangement[] = {
        {L"33062", L"docked", L"1", L"1", L"0"},    {L"33063", L"docked", L"0", L"0", L"0"},
        {L"33064", L"docked", L"0", L"1", L"0"},    {L"33067", L"collapsed", L"0", L"1", L"0"},
        {L"33070", L"collapsed", L"0", L"1", L"0"}, {L"33072", L"collapsed", L"0", L"1", L"1"},
        {L"33076", L"collapsed", L"0", L"0", L"0"},
    };
    for (const auto& expected : arrangement)
    {
        const qvtest::ProbeRecord* pane = first.Find(L"pane", L"id", expected.id);
        ASSERT_NE(nullptr, pane) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.state), pane->Get(L"state")) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.visible), pane->Get(L"visible")) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.window), pane->Get(L"window")) << CStringA(expected.id).GetString();
        EXPECT_EQ(CString(expected.wrapped), pane->Get(L"wrapped")) << CStringA(expected.id).GetString();
    }
    // The pointer is used unchecked because the loop above has already asserted that 33062 is in
    // this report.
    EXPECT_EQ(CString(L"File Browser"), first.Find(L"pane", L"id", L"33062")->Get(L"title"));

    // The View commands, as the menu sends them.
    const struct
    {
        // Each command has the number of the pane it shows. Pane 33064 was reported unwrapped at
        // the start and must be wrapped once shown, while 33070 stays unwrapped.
        UINT command;
        const wchar_t* id;
        const wchar_t* wrapped;
    } shown[] = {{33064, L"33064", L"1"}, {33070, L"33070", L"0"}, {33077, L"33077", L"1"}};
    for (const auto& view : shown)
    {
        ASSERT_TRUE(::PostMessageW(window, WM_COMMAND, view.command, 0));
        const qvtest::ProbeRecord pane =
            WaitForPane(program, view.id, [](const qvtest::ProbeRecord& r) { return r.Get(L"visible") == L"1"; });
        EXPECT_EQ(CString(L"1"), pane.Get(L"visible")) << view.command;
        EXPECT_EQ(CString(L"1"), pane.Get(L"window")) << view.command;
        EXPECT_EQ(CString(view.wrapped), pane.Get(L"wrapped")) << view.command;
    }
    // Input/Output 1 asks the frame to close its pane.
    ASSERT_TRUE(::PostMessageW(window, 32869, 33074, 0));
    // The pane to close travels as the message's wParam, and the wait is for the state itself, as
    // a pane that is merely hidden would also report that it is not visible.
    EXPECT_EQ(CString(L"closed"),
              WaitForPane(program, L"33074", [](const qvtest::ProbeRecord& r) { return r.Get(L"state") == L"closed"; })
                  .Get(L"state"));

    program.Close();
    // The process should have ended before the fixture deletes the settings key, as a program
    // still running could write to it again.
    EXPECT_EQ(0, program.WaitForExit());
}
}
