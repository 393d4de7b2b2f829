// The project file: the "Tools" example byte for byte and back, the description's line
// breaks, reading by name (extra sections, gaps, missing "Expanded", other entries), an empty
// name refused, empty folders kept, ANSI and UTF-8, and a target that cannot be written.
#include "TestSupport.h"
#include "core/NameIndex.h"
#include "panes/ProjectFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// The folder tree as text: "name(expanded)[files]{subfolders}".
std::wstring Describe(const SProjectFolder& folder)
{
    // The files and subfolders keep their order in the text, so comparing two descriptions
    // compares the order too. A collapsed empty folder "Lib" gives "Lib(-)[]{}".
    std::wstring text = std::wstring(folder.name.GetString()) + (folder.expanded ? L"(+)" : L"(-)") + L"[";
    for (const CString& file : folder.files)
        text += std::wstring(file.GetString()) + L";";
    text += L"]{";
    for (const SProjectFolder& child : folder.folders)
        text += Describe(child);
    return text + L"}";
}

// The tree behind kToolsFile below: a change here needs the same change there. The top folder has
// no name, and Src and Lib leave "expanded" at its default, which the file shows as 0.
SProjectFile Tools()
{
    SProjectFile project;
    project.name = L"Tools";
    project.organization = L"Brasmoor";
    project.author = L"Ann";
    project.description = L"first\r\nsecond";
    project.top.expanded = true;
    project.top.files = {L"C:\\a\\x.txt"};
    SProjectFolder src{L"Src"};
    src.files = {L"C:\\a\\y.c"};
    src.folders.push_back(SProjectFolder{L"Lib"});
    project.top.folders.push_back(src);
    return project;
}

// Folders are numbered parent first and then depth first. The top folder has an empty path, the
// others start with a backslash, and a folder without files still gets its section. A blank line
// closes each section, the last one too.
const char kToolsFile[] = "[Main]\r\nProjectName=Tools\r\nOrganization=Brasmoor\r\nAuthor=Ann\r\n"
                          "Description=first|second\r\n\r\n"
                          "[Folder00]\r\nPath=\r\nExpanded=1\r\nFile00=C:\\a\\x.txt\r\n\r\n"
                          "[Folder01]\r\nPath=\\Src\r\nExpanded=0\r\nFile00=C:\\a\\y.c\r\n\r\n"
                          "[Folder02]\r\nPath=\\Src\\Lib\r\nExpanded=0\r\n\r\n";

class ProjectFileTest : public testing::Test
{
protected:
    CString Path(const wchar_t* name = L"p.qvp") const { return dir / name; }
    // A wrong result is recorded without stopping the test, and the project is returned however
    // the read went.
    SProjectFile ReadBack(const CString& path, ProjectReadResult expected = ProjectReadResult::Read)
    {
        SProjectFile project;
        EXPECT_EQ(expected, ReadProjectFile(path, project));
        return project;
    }

    qvtest::ScratchDir dir;
};
}

TEST_F(ProjectFileTest, TheToolsExampleIsWrittenByteForByteAndReadBackIntoTheSameTree)
{
    ASSERT_TRUE(WriteProjectFile(Path(), Tools()));
    EXPECT_EQ(kToolsFile, qvtest::ReadBytes(Path()));
    const SProjectFile back = ReadBack(Path());
    EXPECT_EQ(CString(L"Tools"), back.name);
    EXPECT_EQ(CString(L"Brasmoor"), back.organization);
    EXPECT_EQ(CString(L"Ann"), back.author);
    EXPECT_EQ(CString(L"first\r\nsecond"), back.description);
    EXPECT_EQ(Describe(Tools().top), Describe(back.top));
}

TEST_F(ProjectFileTest, EveryLineBreakOfTheDescriptionIsWrittenAsABar)
{
    // The first text has one break of each kind and becomes "a|b|c|d". The second mixes breaks
    // with bars of its own and becomes "a|b||c||d". Both therefore start with "a|b" and end with
    // "|d", which the two searches below look for.
    for (const wchar_t* description : {L"a\r\nb\rc\nd", L"a|b\r|c\n|d"})
    {
        SProjectFile project = Tools();
        project.description = description;
        ASSERT_TRUE(WriteProjectFile(Path(), project));
        const std::string bytes = qvtest::ReadBytes(Path());
        EXPECT_NE(std::string::npos, bytes.find("\r\nAuthor=Ann\r\nDescription=a|b"));
        EXPECT_NE(std::string::npos, bytes.find("|d\r\n\r\n[Folder00]")) << "no lone break splits the entry";
    }
    // Reading turns each bar into a CR LF pair, so the double bar gives an empty line. A bar the
    // user typed into a description thus comes back as a line break.
    ASSERT_TRUE(qvtest::WriteBytes(Path(), "[Main]\r\nProjectName=P\r\nDescription=x|y||z\r\n"));
    EXPECT_EQ(CString(L"x\r\ny\r\n\r\nz"), ReadBack(Path()).description);
}

TEST_F(ProjectFileTest, SectionsAndFilesAreReadByNameInNumberOrder)
{
    // An extra section, a folder without "Expanded", gaps in both numberings, entries of
    // other names, an empty file entry and a file listed twice in one folder.
    ASSERT_TRUE(qvtest::WriteBytes(Path(), "[Main]\r\nProjectName=P\r\n\r\n"
                                           "[Notes]\r\nText=x\r\n\r\n"
                                           "[Folder05]\r\nPath=\\B\r\nFile02=C:\\b2\r\nFile00=C:\\b0\r\n\r\n"
                                           "[Folder00]\r\nPath=\r\nExpanded=1\r\nFile10=C:\\t10\r\n"
                                           "Comment=c\r\nFile03=C:\\t3\r\nFile04=\r\nFile07=c:\\T3\r\n\r\n"
                                           "[Folder02]\r\nPath=\\A\\Deep\r\nExpanded=1\r\n\r\n"
                                           "[FolderX]\r\nPath=\\Ignored\r\n\r\n"));
    // The sections are taken as 00, 02, 05, so A comes before B although B stands first in the
    // file. A has no section and is made, collapsed, on the way to Deep. In the top folder File03
    // and File10 remain: File04 is empty, and File07 names the file of File03 in other letter
    // case. FolderX has no number and is passed over.
    const SProjectFile project = ReadBack(Path());
    EXPECT_EQ(L"(+)[C:\\t3;C:\\t10;]{A(-)[]{Deep(+)[]{}}B(-)[C:\\b0;C:\\b2;]{}}", Describe(project.top));
}

TEST_F(ProjectFileTest, AProjectWithoutANameOrAFileThatCannotBeReadIsRefused)
{
    // An empty name and a missing [Main] section give the same result, even though the folder
    // section is readable. Only a file that cannot be opened gives CannotRead.
    ASSERT_TRUE(qvtest::WriteBytes(Path(), "[Main]\r\nProjectName=\r\n\r\n[Folder00]\r\nPath=\r\nFile00=C:\\a\r\n"));
    ReadBack(Path(), ProjectReadResult::NoName);
    ASSERT_TRUE(qvtest::WriteBytes(Path(), "[Folder00]\r\nPath=\r\nFile00=C:\\a\r\n"));
    ReadBack(Path(), ProjectReadResult::NoName);
    ReadBack(Path(L"missing.qvp"), ProjectReadResult::CannotRead);
}

TEST_F(ProjectFileTest, EmptyFoldersAndTheFilesOrderAreKept)
{
    SProjectFile project = Tools();
    // Deliberately not in alphabetical order: the file layer keeps the order it is given, and
    // sorting is left to the pane.
    project.top.files = {L"C:\\z.txt", L"C:\\a.txt"};
    project.top.folders.push_back(SProjectFolder{L"Empty", true});
    ASSERT_TRUE(WriteProjectFile(Path(), project));
    // Section 03, because the top folder is 00, Src is 01 and its child Lib takes 02 before the
    // next sibling is reached.
    EXPECT_NE(std::string::npos, qvtest::ReadBytes(Path()).find("[Folder03]\r\nPath=\\Empty\r\nExpanded=1\r\n\r\n"));
    EXPECT_EQ(Describe(project.top), Describe(ReadBack(Path()).top));
}

TEST_F(ProjectFileTest, TextsOutsideTheCodePageAreWrittenInUtf8WithByteOrderMark)
{
    SProjectFile ansi = Tools();
    // The expected byte E9 is this letter in code page 1252, so the test relies on an ANSI code
    // page that places it there.
    ansi.author = L"Ren\u00E9";
    ASSERT_TRUE(WriteProjectFile(Path(), ansi));
    const std::string ansiBytes = qvtest::ReadBytes(Path());
    EXPECT_EQ("[Main]", ansiBytes.substr(0, 6)) << "no byte-order mark";
    EXPECT_NE(std::string::npos, ansiBytes.find("Author=Ren\xE9\r\n"));
    EXPECT_EQ(CString(L"Ren\u00E9"), ReadBack(Path()).author);

    SProjectFile wide = Tools();
    // One path that the code page cannot hold switches the whole file to UTF-8. The nine bytes
    // compared below are the three of the byte-order mark and the six of "[Main]".
    wide.top.files = {L"C:\\\u65E5\u672C\\\u6587.txt"};
    ASSERT_TRUE(WriteProjectFile(Path(), wide));
    const std::string utf8 = qvtest::ReadBytes(Path());
    EXPECT_EQ("\xEF\xBB\xBF[Main]", utf8.substr(0, 9));
    EXPECT_EQ(Describe(wide.top), Describe(ReadBack(Path()).top));
}

TEST_F(ProjectFileTest, AFileThatCannotBeWrittenIsReportedAndKept)
{
    ASSERT_TRUE(qvtest::WriteBytes(Path(), kToolsFile));
    // Windows refuses to open a read-only file for writing, and also to delete it, so the
    // attribute is taken off again after the checks.
    ASSERT_TRUE(::SetFileAttributesW(Path(), FILE_ATTRIBUTE_READONLY));
    // A different name makes even a partly written file differ from the bytes compared below.
    SProjectFile changed = Tools();
    changed.name = L"Changed";
    EXPECT_FALSE(WriteProjectFile(Path(), changed));
    EXPECT_EQ(kToolsFile, qvtest::ReadBytes(Path()));
    ::SetFileAttributesW(Path(), FILE_ATTRIBUTE_NORMAL);

    // A folder where the file should be.
    ASSERT_TRUE(::CreateDirectoryW(Path(L"folder.qvp"), nullptr));
    EXPECT_FALSE(WriteProjectFile(Path(L"folder.qvp"), changed));
}

// Hostile shapes: many sibling folders or files read and write in work linear in the file
// (names compared, not time), and a folder nested deeper than the limit refuses the file at
// once, before any folder is made.
TEST_F(ProjectFileTest, LargeAndDeepProjectsReadInLinearWorkOrAreRefused)
{
    // Has the entries the writer produces, empty ones included, so that the sibling case can be
    // compared byte for byte after writing back.
    const std::string head = "[Main]\r\nProjectName=P\r\nOrganization=\r\nAuthor=\r\nDescription=\r\n\r\n";
    // Also marks the sibling case in the checks below, so it must differ from the depth limit.
    const int n = 20000;
    std::string siblings = head + "[Folder00]\r\nPath=\r\nExpanded=1\r\n\r\n";
    std::string files = head + "[Folder00]\r\nPath=\r\nExpanded=1\r\n";
    for (int i = 0; i < n; ++i)
    {
        char number[16];
        // At least two digits, more when needed: i = 0 gives "01" and i = 99 gives "100".
        // Subfolder sections start at 01 because the top folder holds 00, while files start at 00.
        std::snprintf(number, sizeof(number), "%02d", i + 1);
        siblings += "[Folder" + std::string(number) + "]\r\nPath=\\f" + std::to_string(i) + "\r\nExpanded=0\r\n\r\n";
        std::snprintf(number, sizeof(number), "%02d", i);
        files += "File" + std::string(number) + "=C:\\f" + std::to_string(i) + ".c\r\n";
    }
    // Entry 20,001, under the first unused number. It must be dropped as a duplicate, so 20,000
    // files are expected.
    files += "File" + std::to_string(n) + "=c:\\F0.C\r\n\r\n"; // the first file again, in other case
    // Puts the whole chain into the path of one section, for example "\a\a" for two levels, so the
    // reader has to make the folders in between itself.
    auto nested = [&](int levels) {
        std::string path;
        for (int i = 0; i < levels; ++i)
            path += "\\a";
        return head + "[Folder00]\r\nPath=" + path + "\r\nExpanded=0\r\n\r\n";
    };
    struct SCase
    {
        const char* what;
        std::string text;
        ProjectReadResult result;
        size_t folders; // of the top (the depth for a chain of one folder)
        size_t files;
    };
    const SCase cases[] = {
        {"20,000 sibling folders", siblings, ProjectReadResult::Read, static_cast<size_t>(n), 0},
        {"20,000 files in one folder and one twice", files, ProjectReadResult::Read, 0, static_cast<size_t>(n)},
        {"a folder at the deepest place", nested(kMaxProjectFolderDepth), ProjectReadResult::Read,
         static_cast<size_t>(kMaxProjectFolderDepth), 0},
        {"a folder one level deeper", nested(kMaxProjectFolderDepth + 1), ProjectReadResult::TooDeep, 0, 0},
        {"4,500 levels", nested(4500), ProjectReadResult::TooDeep, 0, 0},
        {"100,000 levels", nested(100000), ProjectReadResult::TooDeep, 0, 0},
    };
    for (const SCase& test : cases)
    {
        ASSERT_TRUE(qvtest::WriteBytes(Path(), test.text));
        // Lines measure the size of the input. The sibling file has 80,010 of them, which allows
        // 320,040 comparisons; comparing each name with all earlier ones would take about 200
        // million.
        const size_t lines = static_cast<size_t>(std::count(test.text.begin(), test.text.end(), '\n'));
        // The counter keeps running across calls, so only the difference belongs to this read.
        size_t before = NameIndexComparisons();
        SProjectFile project;
        ASSERT_EQ(test.result, ReadProjectFile(Path(), project)) << test.what;
        EXPECT_LE(NameIndexComparisons() - before, 4 * lines) << test.what;
        if (test.result != ProjectReadResult::Read)
            continue;
        size_t depth = 0;
        // Follows the first child down. This gives the full depth for a chain and 0 for the case
        // with files only; the sibling case counts the top folder's children instead.
        for (const SProjectFolder* folder = &project.top; !folder->folders.empty(); folder = &folder->folders[0])
            ++depth;
        EXPECT_EQ(test.folders, test.folders == static_cast<size_t>(n) ? project.top.folders.size() : depth)
            << test.what;
        EXPECT_EQ(test.files, project.top.files.size()) << test.what;

        // Written back in work linear in what is read and written; the siblings byte for byte.
        before = NameIndexComparisons();
        ASSERT_TRUE(WriteProjectFile(Path(L"back.qvp"), project)) << test.what;
        const std::string written = qvtest::ReadBytes(Path(L"back.qvp"));
        const size_t writtenLines = static_cast<size_t>(std::count(written.begin(), written.end(), '\n'));
        // A chain read from one section is written with a section for each folder, so the written
        // lines count towards the bound as well.
        EXPECT_LE(NameIndexComparisons() - before, 4 * (lines + writtenLines)) << test.what;
        // The other inputs are not in the writer's own form: one lists a file twice, and the
        // nested one leaves out the folders in between.
        if (test.folders == static_cast<size_t>(n))
        {
            EXPECT_EQ(test.text, written) << test.what;
        }
    }
}

TEST(ProjectNamesTest, FolderNamesAndTheProjectExtension)
{
    // A backslash separates the levels of a folder path, so a name containing one would read back
    // as two folders.
    EXPECT_TRUE(IsValidProjectFolderName(L"Src"));
    EXPECT_FALSE(IsValidProjectFolderName(L""));
    EXPECT_FALSE(IsValidProjectFolderName(L"Src\\Lib"));
    const struct
    {
        const wchar_t* typed;
        const wchar_t* path;
    } cases[] = {{L"p", L"p.qvp"},
                 {L"p.QVP", L"p.QVP"},
                 {L"p.qvp", L"p.qvp"},
                 {L"p.txt", L"p.txt.qvp"},
                 {L"C:\\x.qvp\\p", L"C:\\x.qvp\\p.qvp"}};
    // The extension is recognized in any letter case and then left as typed. Another extension is
    // kept and followed by ours, and one on a parent folder does not count.
    for (const auto& row : cases)
        EXPECT_EQ(CString(row.path), WithProjectExtension(row.typed)) << row.typed;
}
