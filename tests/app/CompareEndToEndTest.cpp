// The real program under Wine comparing two files: Compare Files or Folders opens the window,
// the two boxes are given the paths and F5 compares; the probe's "comparison" line tells the
// rows, the statuses, both views' carets and the texts the form shows. Alt+Down moves both
// carets to the first block, Line Numbers switches both sides, and Compare Changes shows a
// typed edit as a changed row, the saved file on the left and the document on the right.
// Paths typed or pasted into the boxes are taken with Enter and compared without F5, the form
// counts the changes and says what it does not compare.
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
                              {L"firstblockend", L"0"}, {L"lastblockstart", L"0"}, {L"leftlabel", L"Saved file"},
                              {L"rightlabel", L"Document in the editor"}});
    })) << CStringA(Describe(program.Probe())).GetString();
    // a.txt stays modified: the program is ended with the test, nothing is saved.
}

// The texts of a message box of the program, joined by "|".
CString DialogText(HWND dialog)
{
    CString text;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        wchar_t className[32] = {};
        ::GetClassNameW(child, className, 32);
        if (_wcsicmp(className, L"Static") != 0)
            continue;
        wchar_t line[512] = {};
        ::GetWindowTextW(child, line, 512);
        if (*line)
            text += (text.IsEmpty() ? L"" : L"|") + CString(line);
    }
    return text;
}

bool PutOnClipboard(const CString& text)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    const size_t bytes = (text.GetLength() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (void* data = memory ? ::GlobalLock(memory) : nullptr)
    {
        memcpy(data, text.GetString(), bytes);
        ::GlobalUnlock(memory);
        put = ::SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    }
    if (!put && memory)
        ::GlobalFree(memory);
    ::CloseClipboard();
    return put;
}

// A user in a new comparison window: a click into the left box and a typed path, Enter; a
// path pasted into the right box, Enter. The sides are compared at once, without F5; the form
// counts the changes and tells which one holds the caret while Alt+Down walks them.
TEST_F(CompareEndToEndTest, TypedAndPastedPathsAreComparedAtOnceAndTheChangesAreCounted)
{
    // b changes line 2, lacks line 5 and adds a line at the end: three changes in seven rows.
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "one\r\nTWO\r\nthree\r\nfour\r\nsix\r\nseven\r\n"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);

    ::SendMessageW(window, WM_COMMAND, ID_COMPARE_FILES, 0);
    ASSERT_TRUE(WaitForReport(program, [](const ProbeReport& r) {
        return HasComparison(r, L"Compare Files", {{L"rows", L"0"}, {L"rightbox", L"File 2"}});
    })) << CStringA(Describe(program.Probe())).GetString();
    EXPECT_TRUE(HasComparison(program.Probe(), L"Compare Files",
                              {{L"note", L"Trailing white space and line ends are ignored."}, {L"summary", L""}}))
        << CStringA(Describe(program.Probe())).GetString();

    HWND left = qvtest::FindDescendant(window, L"ComboBox", IDC_COMPARE_LEFT_BOX);
    HWND right = qvtest::FindDescendant(window, L"ComboBox", IDC_COMPARE_RIGHT_BOX);
    ASSERT_NE(nullptr, left);
    ASSERT_NE(nullptr, right);
    const CString a = dir / L"a.txt";
    const CString b = dir / L"b.txt";
    qvtest::ClickAt(left, POINT{20, qvtest::ClientCentre(left).y});
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsChild(left, qvtest::FocusOf(window)) != FALSE; }));
    qvtest::Type(window, a);
    // The typed characters are posted; the keys below come through the system's input, which
    // may be taken first.
    ASSERT_TRUE(qvtest::WaitFor([&] {
        wchar_t text[MAX_PATH] = {};
        ::SendMessageW(left, WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(text));
        return a == text;
    }));
    // Home and End move in the box; they are no commands of the sides.
    qvtest::PressKeys(window, {VK_HOME});
    qvtest::PressKeys(window, {VK_END});
    qvtest::PressKeys(window, {VK_RETURN});
    ASSERT_TRUE(WaitForReport(program, [&](const ProbeReport& r) {
        return HasComparison(r, L"Compare Files", {{L"leftbox", a}, {L"leftlabel", L"Saved file"}, {L"rightlabel", L""}});
    })) << CStringA(Describe(program.Probe())).GetString();

    ASSERT_TRUE(PutOnClipboard(b));
    qvtest::ClickAt(right, POINT{20, qvtest::ClientCentre(right).y});
    ASSERT_TRUE(qvtest::WaitFor([&] { return ::IsChild(right, qvtest::FocusOf(window)) != FALSE; }));
    qvtest::PressKeys(window, {VK_CONTROL, 'V'});
    qvtest::PressKeys(window, {VK_RETURN});
    ASSERT_TRUE(WaitForReport(program, [](const ProbeReport& r) {
        return HasComparison(r, L"a.txt <-> b.txt",
                             {{L"rows", L"7"}, {L"added", L"1"}, {L"changed", L"2"}, {L"deleted", L"1"},
                              {L"summary", L"3 changes"}, {L"rightlabel", L"Saved file"}});
    })) << CStringA(Describe(program.Probe())).GetString();

    const struct
    {
        const wchar_t* summary;
        const wchar_t* caret;
    } steps[] = {{L"Change 1 of 3", L"1"}, {L"Change 2 of 3", L"4"}, {L"Change 3 of 3", L"6"}};
    for (const auto& step : steps)
    {
        qvtest::PressKeys(window, {VK_MENU, VK_DOWN});
        EXPECT_TRUE(WaitForReport(program, [&](const ProbeReport& r) {
            return HasComparison(r, L"a.txt <-> b.txt", {{L"summary", step.summary}, {L"leftcaret", step.caret}});
        })) << CStringA(Describe(program.Probe())).GetString();
    }
}

// A file against its copy with other line ends, and against a copy with a blank at the end of
// one line: the comparison says "Files are identical." as it always did, and the form says why
// where the user looks.
TEST_F(CompareEndToEndTest, IdenticalUnderTheRulesTellsWhatIsNotCompared)
{
    std::string lf;
    std::string crlf;
    std::string blank;
    for (int i = 1; i <= 200; ++i)
    {
        const std::string line = "line " + std::to_string(i);
        lf += line + "\n";
        crlf += line + "\r\n";
        blank += line + (i == 100 ? " " : "") + "\n";
    }
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"lf.txt", lf));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"crlf.txt", crlf));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"blank.txt", blank));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ::SendMessageW(window, WM_COMMAND, ID_COMPARE_FILES, 0);
    ASSERT_TRUE(WaitForReport(program, [](const ProbeReport& r) { return HasComparison(r, L"Compare Files", {}); }));
    HWND left = qvtest::FindDescendant(window, L"ComboBox", IDC_COMPARE_LEFT_BOX);
    HWND right = qvtest::FindDescendant(window, L"ComboBox", IDC_COMPARE_RIGHT_BOX);
    ASSERT_NE(nullptr, left);
    ASSERT_NE(nullptr, right);
    const CString lfPath = dir / L"lf.txt";
    ::SendMessageW(left, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lfPath.GetString()));
    for (const wchar_t* copy : {L"crlf.txt", L"blank.txt"})
    {
        const CString path = dir / copy;
        ::SendMessageW(right, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.GetString()));
        qvtest::PressKeys(window, {VK_F5});
        HWND answer = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 15000);
        ASSERT_NE(nullptr, answer) << CStringA(copy).GetString();
        EXPECT_EQ(CString(L"Files are identical."), DialogText(answer)) << CStringA(copy).GetString();
        qvtest::PressKeys(answer, {VK_RETURN});
        ASSERT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(answer); }));
        const CString tab = CString(L"lf.txt <-> ") + copy;
        EXPECT_TRUE(WaitForReport(program, [&](const ProbeReport& r) {
            return HasComparison(r, tab,
                                 {{L"summary", L"Files are identical."},
                                  {L"note", L"Trailing white space and line ends are ignored."}});
        })) << CStringA(Describe(program.Probe())).GetString();
    }
}
}
