/*
 * Checks how a CSyntaxList finds, loads and removes syntax definitions, and whether the shipped
 * definitions colour sample files as expected. Constructing the list reads the definition folder,
 * so the folder tests create a ScratchSyntaxFolder first, write files into it through Store, and
 * construct the list last. The lookup test starts from an empty folder and fills the list by hand.
 * The sample test picks a definition by file name, carries the parse state down to the tested line
 * and compares the colours of a piece of it. The last test reads just the give-up count of long
 * lines.
 */
#include "SyntaxTestSupport.h"
#include "editor/syntax/SyntaxList.h"
#include "framework/base/Exception.h"

#include <gtest/gtest.h>

#include <memory>

using qvtest::Parse;
using qvtest::ScratchSyntaxFolder;
using qvtest::WriteBytes;

namespace
{
// Builds a definition in memory without writing a file. The caller owns the result until it hands
// the pointer to CSyntaxList::Add, which takes it over.
std::unique_ptr<CSyntaxColoring> Definition(const wchar_t* description, const wchar_t* extensions,
                                            const wchar_t* fileName = L"")
{
    auto definition = std::make_unique<CSyntaxColoring>();
    definition->m_strDescription = description;
    definition->m_strExtensions = extensions;
    definition->m_strFileName = fileName;
    return definition;
}

// Returns void because gtest's fatal assertions need that. A failed write therefore leaves this
// helper alone, and the calling test carries on to its own count check.
void Store(const wchar_t* fileName, const wchar_t* description, const wchar_t* extensions)
{
    auto definition = Definition(description, extensions, fileName);
    ASSERT_TRUE(definition->WriteToFile());
}

// Turns a failed lookup into the text "(none)", so that hits and misses fit in the same table and
// no null pointer is followed.
CString DescriptionFor(const CSyntaxList& list, const CString& path)
{
    CSyntaxColoring* found = list.FindByExtension(path);
    return found ? found->m_strDescription : CString(L"(none)");
}
}

TEST(SyntaxList, FindByExtensionMatchesWholeItemsInListOrder)
{
    ScratchSyntaxFolder folder;
    CSyntaxList list;
    // The list must start empty: the results below depend on the order of the three Add calls and
    // on index 0 being the C definition.
    ASSERT_EQ(0, list.GetCount());
    list.Add(Definition(L"C", L"c,h"));
    list.Add(Definition(L"C++", L"cpp,hpp,h"));
    // The trailing comma makes a second, empty item after "mak". That item is what matches a path
    // without an extension, including "dir.mak\README", where the dot belongs to the folder and
    // not to the file name.
    list.Add(Definition(L"Make", L"mak,"));
    const struct
    {
        const wchar_t* path;
        const wchar_t* description;
    } cases[] = {
        {L"x.h", L"C"}, // both claim it: the earlier one wins
        {L"D:\\src\\X.CPP", L"C++"},
        {L"a.b\\file.hpp", L"C++"},
        {L"x.cp", L"(none)"},   // part of an item is no match
        {L"x.pp", L"(none)"},
        {L"Makefile", L"Make"}, // no extension: the empty item
        {L"name.", L"Make"},
        {L"dir.mak\\README", L"Make"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.description), DescriptionFor(list, c.path)) << CStringA(c.path).GetString();

    // With the C definition gone, the later claim on "h" by C++ comes into effect.
    list.Remove(list.GetAt(0), TRUE);
    EXPECT_EQ(CString(L"C++"), DescriptionFor(list, L"x.h"));
}

TEST(SyntaxList, LoadsVisibleDefinitionFilesOfTheFolder)
{
    ScratchSyntaxFolder folder;
    Store(L"one.syn", L"One", L"txt");
    Store(L"two.syn", L"Two", L"txt,log");
    Store(L"hidden.syn", L"Hidden", L"log");
    // The file itself is a valid definition, so its absence from the list can only come from the
    // hidden attribute.
    ASSERT_TRUE(::SetFileAttributesW(folder / L"hidden.syn", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WriteBytes(folder / L"broken.syn", "not a definition"));
    ASSERT_TRUE(WriteBytes(folder / L"other.txt", "ignored"));
    // A directory whose name ends like a definition file must be passed over too.
    ASSERT_TRUE(::CreateDirectoryW(folder / L"folder.syn", nullptr));

    CSyntaxList list;
    // Six entries lie in the folder, and two count: the hidden file, the broken one, the one with
    // another extension and the directory drop out.
    ASSERT_EQ(2, list.GetCount());
    EXPECT_NE(nullptr, list.FindByDescription(L"One"));
    // Descriptions are compared with case, whereas file names are compared without case but in
    // full, extension included.
    EXPECT_EQ(nullptr, list.FindByDescription(L"one"));
    EXPECT_EQ(nullptr, list.FindByDescription(L"Hidden"));
    EXPECT_EQ(list.FindByDescription(L"Two"), list.FindByFileName(L"TWO.SYN"));
    EXPECT_EQ(nullptr, list.FindByFileName(L"two"));
    // The folder's order decides between the two claims of "txt".
    EXPECT_EQ(list.GetAt(0), list.FindByExtension(L"a.txt"));
    // With two definitions the valid indexes are 0 and 1, so these two calls probe just past
    // either end.
    EXPECT_THROW(list.GetAt(2), CInvalidArgException);
    EXPECT_THROW(list.GetAt(-1), CInvalidArgException);
}

TEST(SyntaxList, RemoveDeletesOrHidesTheFileAndIgnoresStrangers)
{
    ScratchSyntaxFolder folder;
    Store(L"keep.syn", L"Keep", L"k");
    Store(L"hide.syn", L"Hide", L"h");
    Store(L"drop.syn", L"Drop", L"d");
    CSyntaxList list;
    ASSERT_EQ(3, list.GetCount());

    // This object shares its file name with a listed definition but is not in the list. Remove
    // must go by the object and not by the name, or the file of the real entry would be deleted.
    CSyntaxColoring stranger;
    stranger.m_strFileName = L"keep.syn";
    list.Remove(&stranger, TRUE);
    EXPECT_EQ(3, list.GetCount());
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder / L"keep.syn"));

    // FALSE takes the definition out of the list and hides its file; TRUE deletes the file as
    // well.
    list.Remove(list.FindByDescription(L"Hide"), FALSE);
    list.Remove(list.FindByDescription(L"Drop"), TRUE);
    EXPECT_EQ(1, list.GetCount());
    EXPECT_TRUE(::GetFileAttributesW(folder / L"hide.syn") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder / L"drop.syn"));

    // Reloading replaces the contents of the list: if it appended, Keep would be there twice and
    // the count would be 2.
    list.LoadDefinitions(); // the hidden file stays away
    ASSERT_EQ(1, list.GetCount());
    EXPECT_EQ(CString(L"Keep"), list.GetAt(0)->m_strDescription);
}

namespace
{
// Reads a sample file as ASCII lines.
CSyntaxLinesSource LoadSample(const CString& name)
{
    std::string bytes = qvtest::ReadBytes(L"fixtures\\samples\\" + name);
    CSyntaxLinesSource source;
    size_t pos = 0;
    while (pos < bytes.size())
    {
        size_t end = bytes.find('\n', pos);
        // The last line may lack a newline. For "a\r\nb" the first round takes "a\r" and drops the
        // carriage return, and the second takes "b" up to the end. A newline at the very end adds
        // no empty line.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        source.AddLine(CString(line.c_str()));
        pos = end + 1;
    }
    return source;
}
}

TEST(ShippedDefinitions, EachLoadsAndColoursItsSample)
{
    CSyntaxList list; // the "syntax" folder beside the test program
    ASSERT_GE(list.GetCount(), 12);
    // Each sample, the definition it must pick, and some text of one line with its colours
    // (letters as in the parser tests).
    const struct
    {
        // Also serves as the path for FindByExtension, so each row tests the choice of the
        // definition as well as its colours.
        const wchar_t* sample;
        const wchar_t* description;
        // Counted from 0, as in the line source.
        int line;
        const wchar_t* probe;
        // One letter for each character of the probe, with a dot for the normal colour. The
        // lengths must agree, since the mask is compared with a piece as long as the probe.
        const char* mask;
    } cases[] = {
        {L"hello.cc", L"C/C++", 3, L"int main(int", "AAA......AAA"},
        {L"hello.cc", L"C/C++", 2, L"two lines. */", "CCCCCCCCCCCCC"},
        {L"hello.cc", L"C/C++", 5, L"\"Hello, \\\"world\\\"\\n\";", "SSSSSSSSSSSSSSSSSSSS."},
        {L"hello.cc", L"C/C++", 6, L"0x10", "NNNN"},
        {L"hello.cc", L"C/C++", 7, L"; // print it", "..CCCCCCCCCCC"},
        {L"Program.cs", L"C#", 0, L"#region Entry", "PPPPPPPPPPPPP"},
        {L"Program.cs", L"C#", 5, L"public static class", "AAAAAA.AAAAAA.AAAAA"},
        {L"Hello.java", L"Java", 5, L"int count = 42; // the", "AAA.........NN..CCCCCC"},
        {L"app.js", L"JavaScript", 2, L"export async function", "AAAAAA.AAAAA.AAAAAAAA"},
        {L"app.js", L"JavaScript", 4, L"/* no await here */", "CCCCCCCCCCCCCCCCCCC"},
        {L"tool.py", L"Python", 2, L"Spans two lines.\"\"\"", "CCCCCCCCCCCCCCCCCCC"},
        {L"tool.py", L"Python", 5, L"def main", "AAA....."},
        {L"tool.py", L"Python", 6, L"'world'  # default", "SSSSSSS..CCCCCCCCC"},
        {L"page.html", L"HTML", 3, L"<body class=\"main\">", ".AAAA.BBBBB.SSSSSS."},
        {L"page.html", L"HTML", 4, L"Don't panic &amp; carry", "......................."},
        {L"page.html", L"HTML", 2, L"<!-- the page -->", "CCCCCCCCCCCCCCCCC"},
        {L"data.xml", L"XML", 0, L"<?xml version", "CCCCCCCCCCCCC"},
        {L"data.xml", L"XML", 3, L"<item key=", ".AAAA.BBB."},
        {L"style.css", L"CSS", 2, L"font-size: 12px;", "AAAAAAAAA......."},
        {L"style.css", L"CSS", 4, L"none !important", "BBBB..BBBBBBBBB"},
        {L"query.sql", L"SQL", 1, L"SELECT c.name, COUNT(*) AS", "AAAAAA.........BBBBB....AA"},
        {L"query.sql", L"SQL", 0, L"-- Every", "CCCCCCCC"},
        {L"query.sql", L"SQL", 4, L"'Oslo'", "SSSSSS"},
        {L"settings.ini", L"INI", 1, L"[General]", "PPPPPPPPP"},
        {L"settings.ini", L"INI", 2, L"Name = Quilvern", "AAAA..........."},
        {L"settings.ini", L"INI", 0, L"; Settings", "CCCCCCCCCC"},
        {L"build.bat", L"Batch", 1, L"rem Builds", "CCCCCCCCCC"},
        {L"build.bat", L"Batch", 2, L":: the old way", "CCCCCCCCCCCCCC"},
        {L"build.bat", L"Batch", 4, L"if exist out goto", "AA.AAAAA.....AAAA"},
        {L"Makefile", L"Makefile", 3, L"ifeq", "AAAA"},
        {L"Makefile", L"Makefile", 2, L"$(wildcard", "..BBBBBBBB"},
        {L"Makefile", L"Makefile", 0, L"# Builds", "CCCCCCCC"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.sample).GetString() + std::string(" line ") + std::to_string(c.line));
        CSyntaxColoring* definition = list.FindByExtension(c.sample);
        ASSERT_NE(nullptr, definition);
        EXPECT_EQ(CString(c.description), definition->m_strDescription);
        CSyntaxLinesSource source = LoadSample(c.sample);
        ASSERT_GT(source.GetLineCount(), c.line);
        LineParseState state = 0;
        for (int line = 0; line < c.line; ++line)
            state = definition->ParseLine(state, line, -1, nullptr, nullptr, &source);
        auto result = Parse(*definition, source, c.line, state);
        // Takes the first occurrence in the line, so a probe must be long enough to hit the
        // intended place first.
        int at = source.GetLine(c.line).Find(c.probe);
        ASSERT_GE(at, 0) << CStringA(c.probe).GetString();
        EXPECT_EQ(std::string(c.mask), result.mask.substr(static_cast<size_t>(at), wcslen(c.probe)))
            << CStringA(c.probe).GetString();
    }
}

// Long lines of every shape stay within the work limit of one search over the line with
// every shipped definition: the patterns look for each match once instead of trying every
// character against the rest of the line (which gave the square of the line's length).
TEST(ShippedDefinitions, LongLinesStayWithinTheWorkLimit)
{
    CSyntaxList list;
    const wchar_t* const pieces[] = {L"a", L" ", L"a-", L"a a ", L"a=", L"<a ", L"&a", L"[", L">", L"</"};
    for (int index = 0; index < list.GetCount(); ++index)
    {
        CSyntaxColoring& definition = *list.GetAt(index);
        for (const wchar_t* piece : pieces)
        {
            // Whole pieces are added, so a line may run slightly past the limit: "<a " is added
            // 6667 times and gives 20001 characters.
            CString line;
            while (line.GetLength() < 20000)
                line += piece;
            CSyntaxLinesSource source({line});
            qvtest::Parse(definition, source, 0);
            // Each piece has its own source, so the count starts at 0. A definition reports just
            // its first give-up after loading, so a failure names the first piece that ran over,
            // and later pieces may stay silent.
            EXPECT_EQ(0, source.GetGiveUpReports())
                << CStringA(definition.m_strDescription).GetString() << " on " << CStringA(piece).GetString();
        }
    }
}
