// Projects in the real program: a project file on the command line opens into the Projects
// Manager pane, which shows with its folders and files; Add Active File and Save All
// Projects write the project file again. Open Project and Add Files through their file
// dialogs; Close All Projects and the program's close list a modified project in
// "Documents not saved", save it when asked, and a project file that cannot be written
// stops the close.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"
#include "core/RegKeyEx.h"
#include "res/LifecycleRes.h"
#include "res/ProjectsPaneRes.h"
#include "res/resource.h"
#include "SaveFilesDialogSupport.h"

#include <commctrl.h>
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

using apptest::kSaveFilesCaption;

// The probe's "project" lines once the condition holds for them (or the last seen).
template <typename F>
std::vector<qvtest::ProbeRecord> WaitForProjects(qvtest::QuilvernProcess& program, F condition)
{
    return qvtest::WaitForMatchingReport(program, [&](const qvtest::ProbeReport& r) {
               return condition(r.OfKind(L"project"));
           }).OfKind(L"project");
}

HWND TreeOf(const qvtest::ProbeRecord& project)
{
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(project.Get(L"tree"))));
}

// "Documents not saved" of the process: the number of its tree's items (a root and an item
// per listed file or project), then Save All clicked. -1 when the dialog did not come.
int SaveAllInSaveFilesDialog(DWORD processId)
{
    HWND dialog = qvtest::WaitForDialogOf(processId, kSaveFilesCaption, 15000);
    if (!dialog)
        return -1;
    const int items = static_cast<int>(::SendMessageW(::GetDlgItem(dialog, IDC_SAVE_FILES_TREE), TVM_GETCOUNT, 0, 0));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_SAVE_FILES_SAVE_ALL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDC_SAVE_FILES_SAVE_ALL)));
    return items;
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

TEST_F(ProjectsEndToEndTest, OpenProjectAndAddFilesGoThroughTheirFileDialogsAndCloseAllSavesTheProject)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"notes.txt", "notes"));
    const CString docs = dir / L"docs";
    ASSERT_TRUE(::CreateDirectoryW(docs, nullptr));
    ASSERT_TRUE(qvtest::WriteBytes(docs + L"\\a.txt", "a"));
    ASSERT_TRUE(qvtest::WriteBytes(docs + L"\\b.txt", "b"));
    const CString projectFile = dir / L"tools.qvp";
    const std::string head = "[Main]\r\nProjectName=Tools\r\nOrganization=\r\nAuthor=\r\nDescription=\r\n\r\n";
    ASSERT_TRUE(qvtest::WriteBytes(projectFile, head + "[Folder00]\r\nPath=\r\nExpanded=1\r\n\r\n"));

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"notes.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    const DWORD pid = ::GetProcessId(program.Process());

    // Open Project: the file dialog answered with the project file; the Projects Manager
    // comes to the front of the panes it shares its place with.
    ::PostMessageW(window, WM_COMMAND, ID_PROJECT_OPEN, 0);
    ASSERT_TRUE(qvtest::AnswerFileDialog(pid, L"Open", projectFile));
    const qvtest::ProbeReport opened = qvtest::WaitForMatchingReport(program, [](const qvtest::ProbeReport& r) {
        const qvtest::ProbeRecord* pane = r.Find(L"pane", L"id", L"33064");
        return r.OfKind(L"project").size() == 1 && pane && pane->Get(L"visible") == L"1";
    });
    const qvtest::ProbeRecord* projectsPane = opened.Find(L"pane", L"id", L"33064");
    ASSERT_TRUE(projectsPane);
    EXPECT_EQ(L"1", projectsPane->Get(L"visible"));
    std::vector<qvtest::ProbeRecord> projects = opened.OfKind(L"project");
    ASSERT_EQ(1u, projects.size());
    EXPECT_EQ(L"Tools", projects[0].Get(L"name"));
    EXPECT_EQ(L"1", projects[0].Get(L"selected"));
    EXPECT_EQ(L"0", projects[0].Get(L"modified"));

    // Add Files on the selected project: the dialog goes to the folder, then takes two names.
    const HWND tree = TreeOf(projects[0]);
    ASSERT_TRUE(::IsWindow(tree));
    ::PostMessageW(tree, WM_COMMAND, ID_PROJECT_ADD_FILES, 0);
    ASSERT_TRUE(qvtest::AnswerFileDialog(pid, L"Open", docs, false));
    ASSERT_TRUE(qvtest::AnswerFileDialog(pid, L"Open", L"\"a.txt\" \"b.txt\""));
    ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& r) {
        const auto lines = r.OfKind(L"project");
        return !lines.empty() && lines[0].Get(L"modified") == L"1" &&
               Items(r) == std::vector<CString>({L"file  " + docs + L"\\a.txt", L"file  " + docs + L"\\b.txt"});
    }));

    // Close All Projects: "Documents not saved" lists the project under its root; Save All.
    ::PostMessageW(window, WM_COMMAND, ID_PROJECT_CLOSE_ALL, 0);
    EXPECT_EQ(2, SaveAllInSaveFilesDialog(pid));
    projects = WaitForProjects(program, [](const std::vector<qvtest::ProbeRecord>& p) { return p.empty(); });
    EXPECT_TRUE(projects.empty());
    const std::string expected = head + "[Folder00]\r\nPath=\r\nExpanded=1\r\nFile00=" + Narrow(docs) +
                                 "\\a.txt\r\nFile01=" + Narrow(docs) + "\\b.txt\r\n\r\n";
    EXPECT_EQ(expected, qvtest::ReadBytes(projectFile));

    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}

TEST_F(ProjectsEndToEndTest, TheProgramsCloseListsAModifiedProjectAndStopsWhenItsFileCannotBeWritten)
{
    const CString notes = dir / L"notes.txt";
    ASSERT_TRUE(qvtest::WriteBytes(notes, "notes"));
    const CString projectFile = dir / L"tools.qvp";
    const std::string before = "[Main]\r\nProjectName=Tools\r\nOrganization=\r\nAuthor=\r\nDescription=\r\n\r\n"
                               "[Folder00]\r\nPath=\r\nExpanded=1\r\n\r\n";
    ASSERT_TRUE(qvtest::WriteBytes(projectFile, before));

    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"tools.qvp notes.txt", dir.Path()));
    HWND window = program.WaitUntilStarted();
    ASSERT_NE(nullptr, window);
    const DWORD pid = ::GetProcessId(program.Process());
    std::vector<qvtest::ProbeRecord> projects = WaitForProjects(program, [](const std::vector<qvtest::ProbeRecord>& p) {
        return p.size() == 1 && p[0].Get(L"selected") == L"1";
    });
    ASSERT_EQ(1u, projects.size());
    ASSERT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& r) {
        for (const qvtest::ProbeRecord& doc : r.OfKind(L"document"))
            if (doc.Get(L"active") == L"1" && doc.Get(L"path").Right(9) == L"notes.txt")
                return true;
        return false;
    }));
    ::PostMessageW(TreeOf(projects[0]), WM_COMMAND, ID_PROJECT_ADD_ACTIVE_FILE, 0);
    ASSERT_FALSE(WaitForProjects(program, [](const std::vector<qvtest::ProbeRecord>& p) {
                     return !p.empty() && p[0].Get(L"modified") == L"1";
                 }).empty());

    // The file cannot be written: the close lists the project, says so and stops.
    ASSERT_TRUE(::SetFileAttributesW(projectFile, FILE_ATTRIBUTE_READONLY));
    program.Close();
    EXPECT_EQ(2, SaveAllInSaveFilesDialog(pid));
    HWND message = qvtest::WaitForDialogOf(pid, L"Quilvern", 15000);
    ASSERT_NE(nullptr, message);
    ::PostMessageW(message, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(message, IDOK)));
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(message); }));
    // The program answers the probe once the close has returned to its message loop.
    EXPECT_TRUE(program.Probe().complete) << "the close stopped";
    EXPECT_TRUE(::IsWindow(window)) << "the close stopped";
    EXPECT_EQ(before, qvtest::ReadBytes(projectFile));
    projects = program.Probe().OfKind(L"project");
    ASSERT_EQ(1u, projects.size());
    EXPECT_EQ(L"1", projects[0].Get(L"modified"));

    // Writable again: the close saves it and the program ends.
    ASSERT_TRUE(::SetFileAttributesW(projectFile, FILE_ATTRIBUTE_NORMAL));
    program.Close();
    EXPECT_EQ(2, SaveAllInSaveFilesDialog(pid));
    EXPECT_EQ(0, program.WaitForExit());
    EXPECT_NE(std::string::npos, qvtest::ReadBytes(projectFile).find("File00=")) << qvtest::ReadBytes(projectFile);
}

TEST_F(ProjectsEndToEndTest, WithReopenSetTheProjectsOfTheLastRunOpenAgainAtTheNextStart)
{
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"notes.txt", "notes"));
    const std::string head = "[Main]\r\nProjectName=Tools\r\nOrganization=\r\nAuthor=\r\nDescription=\r\n\r\n";
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"tools.qvp", head + "[Folder00]\r\nPath=\r\nExpanded=1\r\n\r\n"));
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, qvtest::kProgramSettingsKey));
    ASSERT_EQ(ERROR_SUCCESS, key.SetDWORDValue(L"OpenProjectsOnInit", 1));
    key.Close();
    {
        // Opened through File > Open Project, the pane never shown before.
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"notes.txt", dir.Path()));
        HWND window = program.WaitUntilStarted();
        ASSERT_NE(nullptr, window);
        ::PostMessageW(window, WM_COMMAND, ID_PROJECT_OPEN, 0);
        ASSERT_TRUE(qvtest::AnswerFileDialog(::GetProcessId(program.Process()), L"Open", dir / L"tools.qvp"));
        const auto opened = [](const std::vector<qvtest::ProbeRecord>& p) { return p.size() == 1; };
        ASSERT_EQ(1u, WaitForProjects(program, opened).size());
        program.Close();
        ASSERT_EQ(0, program.WaitForExit());
    }
    qvtest::QuilvernProcess program;
    ASSERT_TRUE(program.Start(L"notes.txt", dir.Path()));
    ASSERT_NE(nullptr, program.WaitUntilStarted());
    const std::vector<qvtest::ProbeRecord> projects =
        WaitForProjects(program, [](const std::vector<qvtest::ProbeRecord>& p) { return p.size() == 1; });
    ASSERT_EQ(1u, projects.size());
    EXPECT_EQ(L"Tools", projects[0].Get(L"name"));
    EXPECT_EQ(L"1", projects[0].Get(L"active"));
    program.Close();
    EXPECT_EQ(0, program.WaitForExit());
}
