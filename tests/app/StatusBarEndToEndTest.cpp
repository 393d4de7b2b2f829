// The real program's status bar as the active window changes with no input at all (the test
// activates windows by messages sent to the program, which start no idle work): a text view,
// a hexadecimal view, a comparison and the quick view each show their own figures at once,
// and no pane keeps the figures of the window that was active before.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "res/resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The status bar's panes as the probe saw them shown, in pane order: the message pane, the
// position, the encoding, the line ends, OVR, CAP, NUM, SCRL, the elapsed time and the clock.
enum Pane
{
    kPosition = 1,
    kEncoding = 2,
    kLineEnds = 3,
    kElapsed = 8,
    kClock = 9,
    kPaneCount = 10,
};

std::vector<CString> Panes(const qvtest::ProbeReport& report)
{
    std::vector<CString> panes;
    const qvtest::ProbeRecord* bar = report.Find(L"statusbar", L"panes", L"10");
    if (!bar)
        return panes;
    const CString shown = bar->Get(L"shown");
    for (int start = 0;;)
    {
        const int end = shown.Find(L'|', start);
        panes.push_back(shown.Mid(start, (end < 0 ? shown.GetLength() : end) - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    return panes;
}

CString ActiveTitle(const qvtest::ProbeReport& report)
{
    const qvtest::ProbeRecord* active = report.Find(L"document", L"active", L"1");
    return active ? active->Get(L"title") : CString();
}

CString Describe(const std::vector<CString>& panes)
{
    CString text;
    for (const CString& pane : panes)
        text += L"[" + pane + L"]";
    return text;
}

class StatusBarEndToEndTest : public testing::Test
{
protected:
    StatusBarEndToEndTest() { qvtest::ClearProgramState(); }
    ~StatusBarEndToEndTest() override { qvtest::ClearProgramState(); }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};
}

TEST_F(StatusBarEndToEndTest, EveryPaneFollowsTheActiveWindowAtOnceWithoutInput)
{
    qvtest::WriteBytes(dir / L"a.txt", "alpha\r\nbeta\r\n");
    // Control bytes: the file opens in the hexadecimal editor.
    qvtest::WriteBytes(dir / L"b.bin", std::string("\x01\x02\x03\x04 binary", 11));
    ASSERT_TRUE(program.Start(L"a.txt b.bin", dir.Path()));
    HWND main = program.WaitUntilStarted();
    ASSERT_NE(nullptr, main);
    HWND client = ::FindWindowExW(main, nullptr, L"MDIClient", nullptr);
    ASSERT_NE(nullptr, client);

    // The hexadecimal view's figures: a position and a value, no line ends.
    std::vector<CString> hex;
    qvtest::ProbeReport report = qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& r) {
        hex = Panes(r);
        return ActiveTitle(r) == L"b.bin" && hex.size() == kPaneCount && !hex[kPosition].IsEmpty() &&
               !hex[kEncoding].IsEmpty();
    });
    ASSERT_EQ(CString(L"b.bin"), ActiveTitle(report)) << CStringA(Describe(hex)).GetString();
    EXPECT_EQ(CString(L""), hex[kLineEnds]) << CStringA(Describe(hex)).GetString();

    // Each activation is a message sent to the program, so no input follows it.
    const struct
    {
        const wchar_t* name;
        std::function<void()> activate;
        const wchar_t* title; // of the active window
        std::function<bool(const std::vector<CString>&)> shows;
    } steps[] = {
        {L"the text view", [&] { ::SendMessageW(client, WM_MDINEXT, 0, 0); }, L"a.txt",
         [](const std::vector<CString>& panes) {
             return panes[kPosition].Find(L"Ln 1 / 2, Col 1") == 0 && panes[kEncoding] == L"ANSI/ASCII" &&
                    CString(panes[kLineEnds]).Trim() == L"DOS" && panes[kElapsed] == L" 00:00" && !panes[kClock].IsEmpty();
         }},
        {L"the hexadecimal view", [&] { ::SendMessageW(client, WM_MDINEXT, 0, 0); }, L"b.bin",
         [&](const std::vector<CString>& panes) {
             return panes[kPosition] == hex[kPosition] && panes[kEncoding] == hex[kEncoding] &&
                    panes[kLineEnds].IsEmpty() && !panes[kClock].IsEmpty();
         }},
        // An empty comparison: whatever it shows, never the hexadecimal view's figures, and
        // the clock goes on.
        {L"a comparison", [&] { ::SendMessageW(main, WM_COMMAND, ID_COMPARE_FILES, 0); }, L"Compare Files",
         [&](const std::vector<CString>& panes) {
             return panes[kPosition] != hex[kPosition] && panes[kEncoding] != hex[kEncoding] &&
                    !panes[kClock].IsEmpty();
         }},
        // The quick view of no file: an empty read-only text.
        {L"the quick view", [&] { ::SendMessageW(main, WM_COMMAND, ID_VIEW_QUICK_VIEW, 0); }, L"Quick View",
         [](const std::vector<CString>& panes) {
             return panes[kPosition].Find(L"Ln 1 / 1, Col 1") == 0 && panes[kElapsed] == L" 00:00" &&
                    !panes[kClock].IsEmpty();
         }},
    };
    for (const auto& step : steps)
    {
        step.activate();
        std::vector<CString> panes;
        report = qvtest::WaitForMatchingReport(
            program,
            [&](const qvtest::ProbeReport& r) {
                panes = Panes(r);
                const CString active = ActiveTitle(r);
                const bool window = step.title ? active == step.title : active.IsEmpty();
                return window && panes.size() == kPaneCount && step.shows(panes);
            },
            5000);
        EXPECT_EQ(CString(step.title ? step.title : L""), ActiveTitle(report)) << CStringA(step.name).GetString();
        EXPECT_TRUE(panes.size() == kPaneCount && step.shows(panes))
            << CStringA(step.name).GetString() << ": " << CStringA(Describe(panes)).GetString();
    }
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
