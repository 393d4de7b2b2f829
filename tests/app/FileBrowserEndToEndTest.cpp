// The real program's file browser: started with a folder it shows pane 33062 there and lists
// the folder's files, a file made meanwhile shows as a row within seconds, and with both
// select settings on, opening a file selects its row.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "core/RegKeyEx.h"

#include <gtest/gtest.h>

namespace
{
using qvtest::ProbeRecord;
using qvtest::ProbeReport;

class FileBrowserEndToEndTest : public testing::Test
{
protected:
    FileBrowserEndToEndTest() { qvtest::ClearProgramState(); }
    ~FileBrowserEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    // The rows' names and selection of the probe's list ("name" or "name*" when selected).
    static std::vector<CString> Rows(const ProbeReport& report)
    {
        std::vector<CString> rows;
        for (const ProbeRecord& record : report.OfKind(L"filerow"))
            rows.push_back(record.Get(L"name") + (record.Get(L"selected") == L"1" ? L"*" : L""));
        return rows;
    }
    // Probes until check holds or 30 seconds pass; the last report.
    static ProbeReport ProbeUntil(qvtest::QuilvernProcess& program, const std::function<bool(const ProbeReport&)>& check)
    {
        ProbeReport report;
        qvtest::WaitUntil([&] { return (report = program.Probe()).complete && check(report); }, 30000, false, 200);
        return report;
    }

    qvtest::ScratchDir dir;
};
}

TEST_F(FileBrowserEndToEndTest, AFolderFromTheCommandLineIsShownAndFollowsTheDisk)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "b"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "a"));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + dir.Path() + L"\"", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    ProbeReport report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r).size() == 2; });
    ASSERT_EQ(1u, report.OfKind(L"filebrowser").size());
    const ProbeRecord browser = report.OfKind(L"filebrowser").front();
    EXPECT_EQ(0, browser.Get(L"folder").CompareNoCase(dir.Path()));
    EXPECT_EQ(L"3", browser.Get(L"view"));
    EXPECT_EQ(L"0", browser.Get(L"sort"));
    EXPECT_EQ((std::vector<CString>{L"a.txt", L"b.txt"}), Rows(report));
    for (const ProbeRecord& pane : report.OfKind(L"pane"))
    {
        if (pane.Get(L"id") == L"33062")
        {
            EXPECT_EQ(L"1", pane.Get(L"visible"));
        }
    }

    ASSERT_TRUE(qvtest::WriteBytes(dir / L"0new.txt", "new"));
    report = ProbeUntil(program, [&](const ProbeReport& r) { return Rows(r).size() == 3; });
    EXPECT_EQ((std::vector<CString>{L"a.txt", L"b.txt", L"0new.txt"}), Rows(report));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(FileBrowserEndToEndTest, WithBothSelectSettingsOpeningAFileSelectsItsRow)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"one.txt", "1"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"two.txt", "2"));
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"SelectFolderOnOpen", 1));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"SelectFileOnOpen", 1));
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"\"" + dir.Path() + L"\" two.txt", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    ProbeReport report = ProbeUntil(program, [&](const ProbeReport& r) {
        return Rows(r) == std::vector<CString>{L"one.txt", L"two.txt*"};
    });
    EXPECT_EQ((std::vector<CString>{L"one.txt", L"two.txt*"}), Rows(report));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
