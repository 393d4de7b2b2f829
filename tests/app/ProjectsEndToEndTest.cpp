// Projects in the real program: a project file on the command line opens into the Projects
// Manager pane, which shows with its folders and files; Add Active File and Save All
// Projects write the project file again.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "res/ProjectsPaneRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

namespace
{
class ProjectsEndToEndTest : public testing::Test
{
protected:
    ProjectsEndToEndTest() { qvtest::ClearProgramState(); }
    ~ProjectsEndToEndTest() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey); }

    qvtest::ScratchDir dir;
};

std::string Narrow(const CString& text)
{
    return std::string(CStringA(text).GetString());
}

std::vector<CString> Items(const qvtest::ProbeReport& report)
{
    std::vector<CString> items;
    for (const qvtest::ProbeRecord& record : report.OfKind(L"projectitem"))
        items.push_back(record.Get(L"kind") + L" " + record.Get(L"place") + L" " + record.Get(L"path"));
    return items;
}
}

TEST_F(ProjectsEndToEndTest, AProjectFileOpensIntoThePaneAndIsSavedWithTheActiveFile)
{
    const CString x = dir / L"x.txt";
    const CString notes = dir / L"notes.txt";
    ASSERT_TRUE(qvtest::WriteBytes(x, "x"));
    ASSERT_TRUE(qvtest::WriteBytes(notes, "notes"));
    const std::string head = "[Main]\r\nProjectName=Tools\r\nOrganization=Brasmoor\r\nAuthor=Ann\r\n"
                             "Description=first|second\r\n\r\n";
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"tools.qvp",
                                   head + "[Folder00]\r\nPath=\r\nExpanded=1\r\nFile00=" + Narrow(x) +
                                       "\r\n\r\n[Folder01]\r\nPath=\\Src\r\nExpanded=0\r\n\r\n"));

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"tools.qvp notes.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
        const qvtest::ProbeRecord* pane = report.Find(L"pane", L"id", L"33064");
        bool notesActive = false;
        for (const qvtest::ProbeRecord& doc : report.OfKind(L"document"))
            notesActive = notesActive || (doc.Get(L"active") == L"1" && doc.Get(L"path").Right(9) == L"notes.txt");
        return !report.OfKind(L"project").empty() && pane && pane->Get(L"visible") == L"1" && notesActive;
    }));
    qvtest::ProbeReport report = program.Probe();
    // The document's path as the program holds it is what Add Active File adds.
    CString activePath;
    for (const qvtest::ProbeRecord& doc : report.OfKind(L"document"))
        if (doc.Get(L"active") == L"1")
            activePath = doc.Get(L"path");
    const std::vector<qvtest::ProbeRecord> projects = report.OfKind(L"project");
    ASSERT_EQ(1u, projects.size());
    EXPECT_EQ(L"Tools", projects[0].Get(L"name"));
    EXPECT_EQ(L"1", projects[0].Get(L"active"));
    EXPECT_EQ(L"1", projects[0].Get(L"selected"));
    EXPECT_EQ(std::vector<CString>({L"folder \\Src ", L"file  " + x}), Items(report));

    // Add Active File goes to the pane's own window; Save All Projects to the main window.
    const HWND tree = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(projects[0].Get(L"tree"))));
    ASSERT_TRUE(::IsWindow(tree));
    ::PostMessageW(tree, WM_COMMAND, ID_PROJECT_ADD_ACTIVE_FILE, 0);
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& r) {
        const auto lines = r.OfKind(L"project");
        return !lines.empty() && lines[0].Get(L"modified") == L"1";
    }));
    ::PostMessageW(window, WM_COMMAND, ID_PROJECT_SAVE_ALL, 0);
    const std::string expected = head + "[Folder00]\r\nPath=\r\nExpanded=1\r\nFile00=" + Narrow(activePath) +
                                 "\r\nFile01=" + Narrow(x) + "\r\n\r\n[Folder01]\r\nPath=\\Src\r\nExpanded=0\r\n\r\n";
    EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(dir / L"tools.qvp") == expected; }))
        << qvtest::ReadBytes(dir / L"tools.qvp");

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
