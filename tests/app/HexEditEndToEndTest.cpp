// The real program under Wine on a binary file, with keys through the system's input: bytes
// typed over and, after the insert question, into the data, saved by Ctrl+S and read back from
// the disk; Find All of a byte string listing its offsets, Show selecting the bytes, the find
// box's Enter giving the keyboard back to the bytes; and a results file whose binary row opens
// its file in the hexadecimal editor with the bytes selected.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using qvtest::ClickAt;
using qvtest::ClientCentre;
using qvtest::FindDescendant;
using qvtest::PressKeys;
using qvtest::ProbeRecord;
using qvtest::ProbeReport;
using qvtest::Type;
using qvtest::WaitFor;
using qvtest::WaitForDocument;
using qvtest::WaitForFrame;

// 00 FF 12 34 "ABC" 00 "ABC" 00: binary by its zeros, a byte string twice.
const std::string kData("\x00\xFF\x12\x34" "ABC\x00" "ABC\x00", 12);

class HexEditEndToEndTest : public testing::Test
{
protected:
    HexEditEndToEndTest() { qvtest::ClearProgramState(); }
    ~HexEditEndToEndTest() override { qvtest::ClearProgramState(); }

    HWND Start(const wchar_t* arguments)
    {
        if (!program.Start(arguments, dir.Path()))
            return nullptr;
        return program.WaitUntilStarted();
    }
    void Stop()
    {
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    // The list of Find Results 1, from the probe.
    HWND ResultList()
    {
        const ProbeReport report = program.Probe();
        const ProbeRecord* results = report.Find(L"results", L"pane", L"1");
        return results ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(results->Get(L"window"), nullptr, 10)))
                       : nullptr;
    }
    // Show on the row-th row of the list (0 the first below the group's caption).
    static void ShowRow(HWND list, int row)
    {
        ::SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
        for (int i = 0; i <= row; ++i)
            ::SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
        ::SendMessageW(list, WM_COMMAND, 33033, 0);
    }
    // The rows of Find Results 1 as "path|offset".
    std::vector<CString> Rows()
    {
        std::vector<CString> rows;
        for (const ProbeRecord& row : program.Probe().OfKind(L"result"))
            if (row.Get(L"pane") == L"1")
                rows.push_back(row.Get(L"path") + L"|" + row.Get(L"position"));
        return rows;
    }

    qvtest::ScratchDir dir;
    qvtest::QuilvernProcess program;
};
}

TEST_F(HexEditEndToEndTest, TypedBytesAreSavedAndFindAllListsTheirOffsets)
{
    const CString path = dir / L"data.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, kData));
    HWND window = Start(L"data.bin");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitForDocument(program, path, L"template", L"binary"));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));

    // "4", "1" over 00 in overwrite mode; Insert, the question answered Yes; "7", "7" inserted.
    Type(window, L"41");
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"1"));
    PressKeys(window, {VK_INSERT});
    HWND question = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    ::PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_TRUE(WaitForDocument(program, path, L"insert", L"1"));
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"view"));
    Type(window, L"77");
    ASSERT_TRUE(WaitForDocument(program, path, L"length", L"13"));
    ASSERT_TRUE(WaitForDocument(program, path, L"caret", L"2"));

    PressKeys(window, {VK_CONTROL, 'S'});
    ASSERT_TRUE(WaitForDocument(program, path, L"modified", L"0"));
    const std::string saved = "\x41\x77" + kData.substr(1);
    EXPECT_TRUE(WaitFor([&] { return qvtest::ReadBytes(path) == saved; }));

    // Find All of "ABC" through the find pane: one row per match, with its offset.
    PressKeys(window, {VK_CONTROL, 'F'});
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"pane:33067"));
    HWND findText = FindDescendant(window, L"ComboBox", IDC_FIND_TEXT);
    ASSERT_TRUE(WaitFor([&] { return ::IsChild(findText, qvtest::FocusForInput(window)) != FALSE; }));
    Type(window, L"ABC");
    HWND findAll = ::GetDlgItem(::GetParent(findText), IDC_FIND_ALL);
    ASSERT_NE(nullptr, findAll);
    ASSERT_TRUE(WaitFor([findAll] { return ::IsWindowEnabled(findAll) != FALSE; }));
    ClickAt(findAll, ClientCentre(findAll));
    HWND count = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 15000);
    ASSERT_NE(nullptr, count);
    PressKeys(count, {VK_RETURN});
    ASSERT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
    EXPECT_EQ((std::vector<CString>{path + L"|5", path + L"|9"}), Rows());

    // Show selects the second row's bytes.
    HWND list = ResultList();
    ASSERT_TRUE(::IsWindow(list));
    ShowRow(list, 1);
    EXPECT_TRUE(WaitForDocument(program, path, L"selection", L"9-12"));
    EXPECT_TRUE(WaitForDocument(program, path, L"caret", L"9"));

    // The Search bar's box: Enter searches and gives the keyboard back to the bytes.
    HWND box = FindDescendant(window, L"ComboBox", ID_FIND_BOX);
    ASSERT_NE(nullptr, box);
    ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ClickAt(box, POINT{8, ClientCentre(box).y});
    ASSERT_TRUE(WaitForFrame(program, L"focus", L"findbox"));
    Type(window, L"BC");
    PressKeys(window, {VK_RETURN});
    EXPECT_TRUE(WaitForFrame(program, L"focus", L"view"));
    EXPECT_TRUE(WaitFor([&] {
        const ProbeReport report = program.Probe();
        const ProbeRecord* doc = report.Find(L"document", L"path", path);
        return doc && (doc->Get(L"selection") == L"10-12" || doc->Get(L"selection") == L"6-8");
    }));
    EXPECT_TRUE(WaitForDocument(program, path, L"modified", L"0"));
    Stop();
    EXPECT_EQ(saved, qvtest::ReadBytes(path));
}

TEST_F(HexEditEndToEndTest, BinaryRowOfAResultsFileOpensItsFileWithTheBytesSelected)
{
    const CString path = dir / L"data.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, kData));
    const std::string file = CStringA(path).GetString();
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"hits.qvr", "[QUILVERN SEARCH RESULT]\r\n" + file + "|1|4|7||\r\n" + file +
                                                          "|1|8|11||\r\n"));
    HWND window = Start(L"hits.qvr");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return Rows().size() == 2; }));
    EXPECT_EQ((std::vector<CString>{path + L"|4", path + L"|8"}), Rows());
    const ProbeReport before = program.Probe();
    EXPECT_EQ(nullptr, before.Find(L"document", L"path", path)) << "not open before Show";

    HWND list = ResultList();
    ASSERT_TRUE(::IsWindow(list));
    ShowRow(list, 1);
    EXPECT_TRUE(WaitForDocument(program, path, L"template", L"binary"));
    EXPECT_TRUE(WaitForDocument(program, path, L"selection", L"8-11"));
    EXPECT_TRUE(WaitForDocument(program, path, L"active", L"1"));
    Stop();
}
