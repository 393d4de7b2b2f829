// The real program under Wine comparing two files: Compare Files or Folders opens the window,
// the two boxes are given the paths and F5 compares; the probe's "comparison" line tells the
// rows, the statuses and both views' carets. Alt+Down moves both carets to the first block,
// Line Numbers switches both sides, and Compare Changes shows a typed edit as a changed row.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/resource.h"

#include <gtest/gtest.h>

namespace
{
using qvtest::ProbeRecord;
using qvtest::ProbeReport;
using qvtest::WaitForReport;

CString Describe(const ProbeReport& report)
{
    CString text;
    for (const ProbeRecord& record : report.OfKind(L"comparison"))
    {
        text += L"comparison";
        for (const auto& field : record.fields)
            text += L" " + field.first + L"=" + field.second;
        text += L"\n";
    }
    return text;
}

// The comparison line with that tab text holds the fields.
bool HasComparison(const ProbeReport& report, const wchar_t* tab,
                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> fields)
{
    const ProbeRecord* record = report.Find(L"comparison", L"tab", tab);
    if (!record)
        return false;
    for (const auto& field : fields)
        if (record->Get(field.first) != field.second)
            return false;
    return true;
}

class CompareEndToEndTest : public testing::Test
{
protected:
    CompareEndToEndTest() { qvtest::ClearProgramState(); }
    ~CompareEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    qvtest::ScratchDir dir;
};

TEST_F(CompareEndToEndTest, ComparesTwoFilesNavigatesAndShowsTheUnsavedChangesOfADocument)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "alpha\r\nbeta\r\ngamma\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "alpha\r\nBETA\r\ngamma\r\ndelta\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    ::SendMessageW(window, WM_COMMAND, ID_COMPARE_FILES, 0);
    ASSERT_TRUE(WaitForReport(program, [](const ProbeReport& r) {
        return HasComparison(r, L"Compare Files", {{L"rows", L"0"}});
    })) << CStringA(Describe(program.Probe())).GetString();
    HWND left = qvtest::FindDescendant(window, L"ComboBox", IDC_COMPARE_LEFT_BOX);
    HWND right = qvtest::FindDescendant(window, L"ComboBox", IDC_COMPARE_RIGHT_BOX);
    ASSERT_NE(nullptr, left);
    ASSERT_NE(nullptr, right);
    const CString a = dir / L"a.txt";
    const CString b = dir / L"b.txt";
    ::SendMessageW(left, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a.GetString()));
    ::SendMessageW(right, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(b.GetString()));
    qvtest::PressKeys(window, {VK_F5});
    ASSERT_TRUE(WaitForReport(program, [](const ProbeReport& r) {
        return HasComparison(r, L"a.txt <-> b.txt",
                             {{L"rows", L"4"}, {L"added", L"1"}, {L"changed", L"2"}, {L"deleted", L"0"},
                              {L"firstblockend", L"1"}, {L"lastblockstart", L"3"}, {L"leftcaret", L"0"},
                              {L"rightcaret", L"0"}});
    })) << CStringA(Describe(program.Probe())).GetString();

    qvtest::PressKeys(window, {VK_MENU, VK_DOWN});
    ASSERT_TRUE(WaitForReport(program, [](const ProbeReport& r) {
        return HasComparison(r, L"a.txt <-> b.txt", {{L"leftcaret", L"1"}, {L"rightcaret", L"1"}});
    })) << CStringA(Describe(program.Probe())).GetString();

    // A side has the focus now: Line Numbers switches both sides.
    const ProbeRecord* before = program.Probe().Find(L"comparison", L"tab", L"a.txt <-> b.txt");
    ASSERT_NE(nullptr, before);
    const CString numbers = before->Get(L"leftnumbers") == L"1" ? L"0" : L"1";
    ::SendMessageW(window, WM_COMMAND, ID_VIEW_LINE_NUMBERS, 0);
    EXPECT_TRUE(WaitForReport(program, [&](const ProbeReport& r) {
        return HasComparison(r, L"a.txt <-> b.txt", {{L"leftnumbers", numbers}, {L"rightnumbers", numbers}});
    })) << CStringA(Describe(program.Probe())).GetString();

    // A character typed into a.txt, then Compare Changes with a.txt active.
    HWND client = ::FindWindowExW(window, nullptr, L"MDIClient", nullptr);
    HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, L"a.txt") : nullptr;
    HWND view = child ? ::GetDlgItem(child, 0xE900) : nullptr;
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(1, ::SendMessageW(window, ::RegisterWindowMessageW(L"QuilvernProbeType"), L'x',
                                reinterpret_cast<LPARAM>(view)));
    ASSERT_TRUE(qvtest::WaitForDocument(program, a, L"modified", L"1"));
    ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    ASSERT_TRUE(qvtest::WaitForDocument(program, a, L"active", L"1"));
    ::SendMessageW(window, WM_COMMAND, ID_COMPARE_CHANGES, 0);
    EXPECT_TRUE(WaitForReport(program, [](const ProbeReport& r) {
        return HasComparison(r, L"a.txt <-> a.txt",
                             {{L"rows", L"3"}, {L"changed", L"2"}, {L"added", L"0"}, {L"deleted", L"0"},
                              {L"firstblockend", L"0"}, {L"lastblockstart", L"0"}});
    })) << CStringA(Describe(program.Probe())).GetString();
    // a.txt stays modified: the program is ended with the test, nothing is saved.
}
}
