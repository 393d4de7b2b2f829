// The real program under Wine with a large file on its command line: the document shows
// while the rest of the file still arrives; typing and saving then keep every byte of it;
// closing the program before the file has arrived leaves the file as it was.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "framework/res/FrameworkRes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int kLargeLines = 2400000; // about 50 MB: seconds to load, its first piece a tenth of one

class LargeFileEndToEndTest : public testing::Test
{
protected:
    LargeFileEndToEndTest() { qvtest::ClearProgramState(); }
    ~LargeFileEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    // Starts the program on the file and waits until its document shows: the first report
    // that has it.
    qvtest::ProbeReport StartOnReport(qvtest::QuilvernProcess& program, const CString& path)
    {
        EXPECT_TRUE(program.Start(L"large.txt", dir.Path()));
        EXPECT_NE(nullptr, program.WaitUntilStarted());
        return qvtest::WaitForMatchingReport(
            program, [&](const qvtest::ProbeReport& r) { return r.Find(L"document", L"path", path) != nullptr; }, 60000);
    }
    // The same, giving the document's record.
    qvtest::ProbeRecord StartOn(qvtest::QuilvernProcess& program, const CString& path)
    {
        const qvtest::ProbeReport report = StartOnReport(program, path);
        const qvtest::ProbeRecord* document = report.Find(L"document", L"path", path);
        return document ? *document : qvtest::ProbeRecord();
    }

    qvtest::ScratchDir dir;
    const std::string text = qvtest::NumberedLines(kLargeLines);
};

// The line count the status bar's position pane shows ("Ln 1 / 40, Col ..."); -1 without one.
int StatusLineCount(const qvtest::ProbeReport& report)
{
    const qvtest::ProbeRecord* bar = report.Find(L"statusbar", L"visible", L"1");
    const CString position = bar ? bar->Get(L"position") : CString();
    const int slash = position.Find(L" / ");
    return position.Left(2) == L"Ln" && slash > 0 ? _wtoi(position.Mid(slash + 3)) : -1;
}

HWND LargeViewOf(HWND mainWindow, const wchar_t* title)
{
    HWND client = ::FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, title) : nullptr;
    return child ? ::GetDlgItem(child, 0xE900) : nullptr;
}
}

TEST_F(LargeFileEndToEndTest, ShowsBeforeTheFileHasArrivedAndAnEditThenSaveKeepsAllOfIt)
{
    const CString path = dir / L"large.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, text));
    qvtest::QuilvernProcess program;
    const qvtest::ProbeRecord shown = StartOn(program, path);
    EXPECT_EQ(CString(L"1"), shown.Get(L"loading"));
    EXPECT_LT(_wtoi(shown.Get(L"lines")), kLargeLines);

    HWND window = program.MainWindow();
    HWND view = LargeViewOf(window, L"large.txt");
    ASSERT_NE(nullptr, view);
    // The character goes in through the buffer as typing does: the rest of the file first.
    ASSERT_EQ(1, ::SendMessageW(window, ::RegisterWindowMessageW(L"QuilvernProbeType"), L'x',
                                reinterpret_cast<LPARAM>(view)));
    qvtest::ProbeReport report = program.Probe();
    const qvtest::ProbeRecord* document = report.Find(L"document", L"path", path);
    ASSERT_NE(nullptr, document);
    EXPECT_EQ(CString(L"0"), document->Get(L"loading"));
    EXPECT_EQ(kLargeLines, _wtoi(document->Get(L"lines")));
    EXPECT_EQ(CString(L"1"), document->Get(L"modified"));

    ::SendMessageW(window, WM_COMMAND, ID_FILE_SAVE, 0);
    EXPECT_TRUE(qvtest::ReadBytes(path) == "x" + text);
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

// No input comes while the file arrives: the status bar's line count follows the pieces (the
// first piece, and any part seen arriving after it), and shows all the lines once the last
// has arrived. The rest may arrive in one step: its parts are read at once.
TEST_F(LargeFileEndToEndTest, TheStatusBarsLineCountFollowsTheLoad)
{
    const CString path = dir / L"large.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, text));
    qvtest::QuilvernProcess program;
    int seenWhileLoading = 0;
    const auto followsTheLoad = [&](const qvtest::ProbeReport& report) {
        const qvtest::ProbeRecord* document = report.Find(L"document", L"path", path);
        if (!document)
            return false;
        if (document->Get(L"loading") == L"0")
            return true;
        ++seenWhileLoading;
        EXPECT_EQ(_wtoi(document->Get(L"lines")), StatusLineCount(report)) << "while loading";
        return false;
    };
    followsTheLoad(StartOnReport(program, path));
    const qvtest::ProbeReport done = qvtest::WaitForMatchingReport(program, followsTheLoad, 60000);
    const qvtest::ProbeRecord* document = done.Find(L"document", L"path", path);
    ASSERT_NE(nullptr, document);
    ASSERT_EQ(CString(L"0"), document->Get(L"loading"));
    EXPECT_GT(seenWhileLoading, 0);
    EXPECT_EQ(kLargeLines, StatusLineCount(done));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(LargeFileEndToEndTest, ClosingBeforeTheFileHasArrivedLeavesItAsItWas)
{
    const CString path = dir / L"large.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, text));
    qvtest::QuilvernProcess program;
    EXPECT_EQ(CString(L"1"), StartOn(program, path).Get(L"loading"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_TRUE(qvtest::ReadBytes(path) == text);
}
