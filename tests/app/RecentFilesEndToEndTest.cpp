// The real program records the files it opens: a text and a binary file from the command
// line land under "Recent" and "Recent\Binary Files" in the prefix's registry, a second run
// lists them in the File menu's list and the Recent Files tree, and Add To Favorites puts
// the active document under "Favorites".
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "core/RegKeyEx.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using qvtest::ProbeRecord;
using qvtest::ProbeReport;

std::vector<CString> ValueNames(const CString& sub)
{
    std::vector<CString> names;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\" + sub, KEY_READ) == ERROR_SUCCESS)
        key.EnumValues(names);
    std::sort(names.begin(), names.end());
    return names;
}

CString Lines(const std::vector<ProbeRecord>& records)
{
    CString text;
    for (const ProbeRecord& record : records)
    {
        for (const auto& field : record.fields)
            text += field.first + L"=" + field.second + L" ";
        text += L"\n";
    }
    return text;
}

class RecentFilesEndToEndTest : public testing::Test
{
protected:
    RecentFilesEndToEndTest() { qvtest::ClearProgramState(); }
    ~RecentFilesEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    qvtest::ScratchDir dir;
};
}

TEST_F(RecentFilesEndToEndTest, OpenedFilesAreListedInTheNextRunAndAddToFavoritesStoresTheActiveOne)
{
    const CString text = dir / L"notes.txt";
    const CString data = dir / L"data.bin";
    ASSERT_TRUE(qvtest::WriteBytes(text, "some notes\r\n"));
    ASSERT_TRUE(qvtest::WriteBytes(data, std::string("\x01\x02\x03\x00\x04", 5)));
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"notes.txt data.bin", dir.Path()));
        ASSERT_NE(nullptr, program.WaitUntilStarted());
        program.Close();
        ASSERT_EQ(0, program.WaitForExit());
    }
    EXPECT_EQ(std::vector<CString>({text}), ValueNames(L"Recent"));
    EXPECT_EQ(std::vector<CString>({data}), ValueNames(L"Recent\\Binary Files"));

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"notes.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ProbeReport report = program.Probe();
    ASSERT_TRUE(report.complete);

    // The File menu's list: the Binary Files folder first, then the text file.
    std::vector<ProbeRecord> recent;
    for (const ProbeRecord& record : report.OfKind(L"listitem"))
        if (record.Get(L"list") == L"34400")
            recent.push_back(record);
    ASSERT_EQ(2u, recent.size()) << CStringA(Lines(report.OfKind(L"listitem"))).GetString();
    EXPECT_EQ(L"Binary Files", recent[0].Get(L"text"));
    EXPECT_EQ(L"-1", recent[0].Get(L"kind"));
    EXPECT_EQ(L"notes.txt", recent[1].Get(L"text"));
    EXPECT_EQ(text, recent[1].Get(L"tooltip"));

    // The tree: root, Binary Files with the binary file, then the text file.
    std::vector<CString> tree;
    for (const ProbeRecord& record : report.OfKind(L"treeitem"))
        if (record.Get(L"pane") == L"33066")
            tree.push_back(record.Get(L"depth") + L":" + record.Get(L"text") + L":" + record.Get(L"path"));
    EXPECT_EQ(std::vector<CString>({L"0:Recent Files:", L"1:Binary Files:", L"2:data.bin:" + data, L"1:notes.txt:" + text}), tree)
        << CStringA(Lines(report.OfKind(L"treeitem"))).GetString();

    // Add To Favorites with the text document active.
    ::PostMessageW(window, WM_COMMAND, ID_FAVORITES_ADD, 0);
    EXPECT_TRUE(qvtest::WaitFor([&] { return ValueNames(L"Favorites") == std::vector<CString>({text}); }));
    report = program.Probe();
    const ProbeRecord* favorite = report.Find(L"listitem", L"text", L"notes.txt");
    ASSERT_NE(nullptr, favorite);
    EXPECT_EQ(L"34100", favorite->Get(L"list"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
