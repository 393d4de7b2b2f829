// The real program under Wine with a binary file on its command line: the probe's line of the
// binary document, New Binary File answered through its size question, the switch to the text
// editor and back with text typed in between, Ctrl+S writing the bytes, and the temporary copy
// of the switch gone once the document is saved.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "core/FileUtil.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using qvtest::ProbeRecord;
using qvtest::ProbeReport;
using qvtest::WaitFor;
using qvtest::WaitForReport;

// The temporary copies ("qvd...") the switches between the editors make.
std::vector<CString> SwitchCopies()
{
    CString folder = GetTempFolder();
    AddBackslash(folder);
    std::vector<CString> copies;
    ListFiles(folder + L"qvd*", copies, TRUE);
    std::sort(copies.begin(), copies.end());
    return copies;
}

// The copies that were not there before.
std::vector<CString> NewCopies(const std::vector<CString>& before)
{
    std::vector<CString> added;
    for (const CString& copy : SwitchCopies())
        if (std::find(before.begin(), before.end(), copy) == before.end())
            added.push_back(copy);
    return added;
}

bool HasFields(const ProbeRecord* record, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> fields)
{
    if (!record)
        return false;
    for (const auto& field : fields)
        if (record->Get(field.first) != field.second)
            return false;
    return true;
}

CString DescribeHexReport(const ProbeReport& report)
{
    CString text;
    for (const ProbeRecord& record : report.OfKind(L"document"))
    {
        text += L"document";
        for (const auto& field : record.fields)
            text += L" " + field.first + L"=" + field.second;
        text += L"\n";
    }
    return text;
}

class HexEndToEndTest : public testing::Test
{
protected:
    HexEndToEndTest() { qvtest::ClearProgramState(); }
    ~HexEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    qvtest::ScratchDir dir;
};

TEST_F(HexEndToEndTest, SwitchesABinaryFileToTextAndBackAndSavesTheTypedBytes)
{
    // Plain text to the text editor, but three control bytes make it binary on open.
    const std::string data = "alpha\x01\x02\x03\r\nbeta\r\n\x1bgamma\r\n";
    const CString path = dir / L"data.bin";
    ASSERT_TRUE(qvtest::WriteBytes(path, data));
    const CString length = [&] {
        CString text;
        text.Format(L"%u", static_cast<unsigned>(data.size()));
        return text;
    }();
    const std::vector<CString> copiesBefore = SwitchCopies();

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"data.bin", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ProbeReport report = program.Probe();
    ASSERT_TRUE(report.complete);
    ASSERT_EQ(1u, report.OfKind(L"document").size()) << CStringA(DescribeHexReport(report)).GetString();
    EXPECT_TRUE(HasFields(report.Find(L"document", L"path", path),
                          {{L"template", L"binary"}, {L"length", length.GetString()}, {L"top", L"0"},
                           {L"caret", L"0"}, {L"readonly", L"0"}, {L"modified", L"0"}, {L"active", L"1"}}))
        << CStringA(DescribeHexReport(report)).GetString();

    // Switch to Text Editor: the unmodified file opens in the text editor itself.
    ::SendMessageW(window, WM_COMMAND, ID_FILE_SWITCH_TO_TEXT, 0);
    ASSERT_TRUE(WaitForReport(program, [&](const ProbeReport& r) {
        return r.OfKind(L"document").size() == 1u &&
               HasFields(r.Find(L"document", L"path", path), {{L"template", L"text"}, {L"modified", L"0"}});
    })) << CStringA(DescribeHexReport(program.Probe())).GetString();
    EXPECT_TRUE(NewCopies(copiesBefore).empty());

    // A character typed at the text's start.
    HWND client = ::FindWindowExW(window, nullptr, L"MDIClient", nullptr);
    HWND child = client ? ::FindWindowExW(client, nullptr, nullptr, L"data.bin") : nullptr;
    HWND view = child ? ::GetDlgItem(child, 0xE900) : nullptr;
    ASSERT_NE(nullptr, view);
    ASSERT_EQ(1, ::SendMessageW(window, ::RegisterWindowMessageW(L"QuilvernProbeType"), L'x',
                                reinterpret_cast<LPARAM>(view)));
    ASSERT_TRUE(qvtest::WaitForDocument(program, path, L"modified", L"1"));

    // Back to the hexadecimal editor: a modified binary document of the typed bytes under the
    // file's path, read from a temporary copy while it is unsaved.
    ::SendMessageW(window, WM_COMMAND, ID_FILE_SWITCH_TO_HEX, 0);
    const std::string expected = "x" + data;
    CString expectedLength;
    expectedLength.Format(L"%u", static_cast<unsigned>(expected.size()));
    ASSERT_TRUE(WaitForReport(program, [&](const ProbeReport& r) {
        return r.OfKind(L"document").size() == 1u &&
               HasFields(r.Find(L"document", L"path", path),
                         {{L"template", L"binary"}, {L"length", expectedLength.GetString()}, {L"top", L"0"},
                          {L"readonly", L"0"}, {L"modified", L"1"}, {L"active", L"1"}});
    })) << CStringA(DescribeHexReport(program.Probe())).GetString();
    EXPECT_EQ(data, qvtest::ReadBytes(path)) << "the file is untouched until saved";
    EXPECT_EQ(1u, NewCopies(copiesBefore).size());

    // Ctrl+S writes the bytes to the file, and the temporary copy goes.
    qvtest::PressKeys(window, {VK_CONTROL, 'S'});
    EXPECT_TRUE(WaitFor([&] { return qvtest::ReadBytes(path) == expected; })) << qvtest::ReadBytes(path);
    EXPECT_TRUE(qvtest::WaitForDocument(program, path, L"modified", L"0"));
    EXPECT_TRUE(NewCopies(copiesBefore).empty());

    // New Binary File with its size question answered "16": an untitled 16-byte document.
    ::PostMessageW(window, WM_COMMAND, ID_FILE_NEW_BINARY, 0);
    HWND question = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", 10000);
    ASSERT_NE(nullptr, question);
    ASSERT_NE(nullptr, ::GetDlgItem(question, IDC_INPUT_VALUE));
    ASSERT_TRUE(::SetDlgItemTextW(question, IDC_INPUT_VALUE, L"16"));
    ::PostMessageW(question, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitForReport(program, [&](const ProbeReport& r) {
        return HasFields(r.Find(L"document", L"path", L""),
                         {{L"template", L"binary"}, {L"length", L"16"}, {L"top", L"0"}, {L"caret", L"0"},
                          {L"readonly", L"0"}, {L"modified", L"0"}, {L"active", L"1"}});
    })) << CStringA(DescribeHexReport(program.Probe())).GetString();
    EXPECT_EQ(2u, program.Probe().OfKind(L"document").size());

    // Nothing is left to ask about on the way out.
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_EQ(expected, qvtest::ReadBytes(path));
    EXPECT_TRUE(NewCopies(copiesBefore).empty());
}
}
