// The project file: the "Tools" example byte for byte and back, the description's line
// breaks, reading by name (extra sections, gaps, missing "Expanded", other entries), an empty
// name refused, empty folders kept, ANSI and UTF-8, and a target that cannot be written.
#include "TestSupport.h"
#include "panes/ProjectFile.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The folder tree as text: "name(expanded)[files]{subfolders}".
std::wstring Describe(const SProjectFolder& folder)
{
    std::wstring text = std::wstring(folder.name.GetString()) + (folder.expanded ? L"(+)" : L"(-)") + L"[";
    for (const CString& file : folder.files)
        text += std::wstring(file.GetString()) + L";";
    text += L"]{";
    for (const SProjectFolder& child : folder.folders)
        text += Describe(child);
    return text + L"}";
}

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

const char kToolsFile[] = "[Main]\r\nProjectName=Tools\r\nOrganization=Brasmoor\r\nAuthor=Ann\r\n"
                          "Description=first|second\r\n\r\n"
                          "[Folder00]\r\nPath=\r\nExpanded=1\r\nFile00=C:\\a\\x.txt\r\n\r\n"
                          "[Folder01]\r\nPath=\\Src\r\nExpanded=0\r\nFile00=C:\\a\\y.c\r\n\r\n"
                          "[Folder02]\r\nPath=\\Src\\Lib\r\nExpanded=0\r\n\r\n";

class ProjectFileTest : public testing::Test
{
protected:
    CString Path(const wchar_t* name = L"p.qvp") const { return dir / name; }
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
    for (const wchar_t* description : {L"a\r\nb\rc\nd", L"a|b\r|c\n|d"})
    {
        SProjectFile project = Tools();
        project.description = description;
        ASSERT_TRUE(WriteProjectFile(Path(), project));
        const std::string bytes = qvtest::ReadBytes(Path());
        EXPECT_NE(std::string::npos, bytes.find("\r\nAuthor=Ann\r\nDescription=a|b"));
        EXPECT_NE(std::string::npos, bytes.find("|d\r\n\r\n[Folder00]")) << "no lone break splits the entry";
    }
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
    const SProjectFile project = ReadBack(Path());
    EXPECT_EQ(L"(+)[C:\\t3;C:\\t10;]{A(-)[]{Deep(+)[]{}}B(-)[C:\\b0;C:\\b2;]{}}", Describe(project.top));
}

TEST_F(ProjectFileTest, AProjectWithoutANameOrAFileThatCannotBeReadIsRefused)
{
    ASSERT_TRUE(qvtest::WriteBytes(Path(), "[Main]\r\nProjectName=\r\n\r\n[Folder00]\r\nPath=\r\nFile00=C:\\a\r\n"));
    ReadBack(Path(), ProjectReadResult::NoName);
    ASSERT_TRUE(qvtest::WriteBytes(Path(), "[Folder00]\r\nPath=\r\nFile00=C:\\a\r\n"));
    ReadBack(Path(), ProjectReadResult::NoName);
    ReadBack(Path(L"missing.qvp"), ProjectReadResult::CannotRead);
}

TEST_F(ProjectFileTest, EmptyFoldersAndTheFilesOrderAreKept)
{
    SProjectFile project = Tools();
    project.top.files = {L"C:\\z.txt", L"C:\\a.txt"};
    project.top.folders.push_back(SProjectFolder{L"Empty", true});
    ASSERT_TRUE(WriteProjectFile(Path(), project));
    EXPECT_NE(std::string::npos, qvtest::ReadBytes(Path()).find("[Folder03]\r\nPath=\\Empty\r\nExpanded=1\r\n\r\n"));
    EXPECT_EQ(Describe(project.top), Describe(ReadBack(Path()).top));
}

// Written in the code page where that reads back as written, else in UTF-8 with a
// byte-order mark: also texts whose code-page bytes happen to be valid UTF-8.
TEST_F(ProjectFileTest, EveryTextReadsBackAsWritten)
{
    const struct
    {
        const wchar_t* file;
        const char* bytes; // how the file holds it
        bool byteOrderMark;
    } cases[] = {
        {L"C:\\Ren\u00E9.txt", "File00=C:\\Ren\xE9.txt\r\n", false},
        {L"C:\\\u65E5\u672C\\\u6587.txt", "File00=C:\\\xE6\x97\xA5\xE6\x9C\xAC\\\xE6\x96\x87.txt\r\n", true},
        // The code page's bytes of these are UTF-8: in the code page they would read as U+FEFF
        // and as "\u00E9".
        {L"C:\\\u00EF\u00BB\u00BF.txt", "File00=C:\\\xC3\xAF\xC2\xBB\xC2\xBF.txt\r\n", true},
        {L"C:\\\u00C3\u00A9.txt", "File00=C:\\\xC3\x83\xC2\xA9.txt\r\n", true},
    };
    for (const auto& c : cases)
    {
        SProjectFile project = Tools();
        project.top.files = {c.file};
        ASSERT_TRUE(WriteProjectFile(Path(), project));
        const std::string bytes = qvtest::ReadBytes(Path());
        EXPECT_EQ(c.byteOrderMark, bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) << CStringA(c.file).GetString();
        EXPECT_NE(std::string::npos, bytes.find(c.bytes)) << CStringA(c.file).GetString();
        EXPECT_EQ(Describe(project.top), Describe(ReadBack(Path()).top));
    }
}

TEST_F(ProjectFileTest, AFileThatCannotBeWrittenIsReportedAndKept)
{
    ASSERT_TRUE(qvtest::WriteBytes(Path(), kToolsFile));
    ASSERT_TRUE(::SetFileAttributesW(Path(), FILE_ATTRIBUTE_READONLY));
    SProjectFile changed = Tools();
    changed.name = L"Changed";
    EXPECT_FALSE(WriteProjectFile(Path(), changed));
    EXPECT_EQ(kToolsFile, qvtest::ReadBytes(Path()));
    ::SetFileAttributesW(Path(), FILE_ATTRIBUTE_NORMAL);

    // A folder where the file should be.
    ASSERT_TRUE(::CreateDirectoryW(Path(L"folder.qvp"), nullptr));
    EXPECT_FALSE(WriteProjectFile(Path(L"folder.qvp"), changed));
}

TEST(ProjectNamesTest, FolderNamesAndTheProjectExtension)
{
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
    for (const auto& row : cases)
        EXPECT_EQ(CString(row.path), WithProjectExtension(row.typed)) << row.typed;
}
