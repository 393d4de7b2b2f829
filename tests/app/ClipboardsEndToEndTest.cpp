// The multiple clipboards in the real program: texts another program puts on the clipboard
// while the editor runs are kept from the start (the pane was never shown), and Paste Next
// Clipboard cycles through them in the active document, one undo step per press.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "framework/ole/Clipboard.h"
#include "framework/ole/Ole.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

namespace
{
class ClipboardsEndToEndTest : public testing::Test
{
protected:
    ClipboardsEndToEndTest() { qvtest::ClearProgramState(); }
    ~ClipboardsEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    qvtest::ScratchDir dir;
};

std::vector<CString> ClipboardTexts(const qvtest::ProbeReport& report)
{
    std::vector<CString> texts;
    for (const qvtest::ProbeRecord& record : report.OfKind(L"clipboard"))
        texts.push_back(record.Get(L"caption") + L":" + record.Get(L"text"));
    return texts;
}
}

TEST_F(ClipboardsEndToEndTest, TextsCopiedElsewhereAreKeptAndPasteNextCyclesThroughThem)
{
    const CString path = dir / L"notes.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "[x]"));
    // The program keeps what the clipboard holds when it starts: nothing here.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"notes.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    for (const wchar_t* text : {L"one", L"two", L"three"})
    {
        ASSERT_TRUE(AfxSetClipboardText(nullptr, text));
        // Each change reaches the program before the next one is made.
        const CString expected = text;
        ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
            const auto records = report.OfKind(L"clipboard");
            return !records.empty() && records.back().Get(L"text") == expected;
        }));
    }
    const std::vector<CString> expected = {L"Clipboard 1:one", L"Clipboard 2:two", L"Clipboard 3:three"};
    EXPECT_EQ(expected, ClipboardTexts(program.Probe()));

    for (int press = 0; press < 3; ++press)
        ::PostMessageW(window, WM_COMMAND, ID_EDIT_PASTE_NEXT_CLIPBOARD, 0);
    ::PostMessageW(window, WM_COMMAND, ID_EDIT_UNDO, 0);
    ::PostMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(path) != "[x]"; }));
    EXPECT_EQ("two[x]", qvtest::ReadBytes(path)) << "three presses, the last one undone";
    EXPECT_EQ(expected, ClipboardTexts(program.Probe())) << "pasting adds no record";

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
