// Template files: writing and reading back, the reading rules with their edge cases, and
// hostile files.
#include "TemplatesTestSupport.h"

#include "templates/Template.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
class TemplateFileTest : public testing::Test
{
protected:
    TemplateFileTest() { ::CreateDirectoryW(dir / L"templates", nullptr); }

    // Loads a file of the given UTF-8 bytes (with byte-order mark).
    BOOL LoadText(CTemplateFile& file, const std::string& utf8)
    {
        WriteFile(dir / L"t.qvm", Bom(utf8));
        file.SetPath(dir / L"t.qvm");
        return file.Load();
    }
    std::vector<CString> Names(const CTemplateFile& file)
    {
        std::vector<CString> names;
        for (const CTemplate& item : file.GetTemplates())
            names.push_back(item.m_strName);
        return names;
    }

    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
};

CTemplate Make(LPCWSTR name, LPCWSTR shortcut, LPCWSTR body)
{
    CTemplate item;
    item.m_strName = name;
    item.m_strShortcut = shortcut;
    item.m_strBody = body;
    return item;
}
}

TEST_F(TemplateFileTest, SaveThenLoadKeepsInfoTemplatesBodiesAndIcons)
{
    CTemplateFile file(dir / L"round.qvm");
    file.SetInfo(L"Name", L"Round");
    file.SetInfo(L"Description", L"d");
    file.SetInfo(L"FileTypes", L"c;cpp");
    file.SetInfo(L"LanguageID", L"$0409");
    file.SetInfo(L"Language", L"English");
    file.SetInfo(L"IconFile", dir / L"templates\\icons,1.dll"); // a ',' in the path
    file.SetInfo(L"IconIndex", L"3");
    std::vector<CTemplate> items = {
        Make(L"Empty", L"", L""),
        Make(L"Loops\\for", L"for", L"for (;;)\r\n{\r\n\r\n\t^$\r\n}"),
        Make(L"Trailing", L"tr", L"line\r\n"),
        Make(L"Comments", L"", L";not a comment\r\n# nor this"),
        Make(L"Wide", L"w", L"\xD83D\xDE00 smile"),
    };
    items[1].m_strIconFile = dir / L"templates\\sub\\a.ico";
    items[1].m_nIconIndex = 2;
    items[2].m_strIconFile = L"Z:\\elsewhere\\b.ico";
    for (CTemplate& item : items)
        file.SetTemplate(item);
    ASSERT_TRUE(file.Save());

    const std::string bytes = qvtest::ReadBytes(dir / L"round.qvm");
    EXPECT_EQ(0u, bytes.find("\xEF\xBB\xBF\r\n<INFO>\r\nName=Round\r\n"));
    EXPECT_NE(std::string::npos, bytes.find("Icon=.\\icons,1.dll,3\r\n")) << bytes;
    EXPECT_NE(std::string::npos, bytes.find("Icon=.\\sub\\a.ico,2\r\n\r\nfor (;;)\n{\n\n\t^$\n}\r\n</TEMPLATE>"));
    EXPECT_NE(std::string::npos, bytes.find("Name=Empty\r\n\r\n\r\n</TEMPLATE>"));

    CTemplateFile back(dir / L"round.qvm");
    ASSERT_TRUE(back.Load());
    for (LPCWSTR key : {L"Name", L"Description", L"FileTypes", L"LanguageID", L"Language", L"IconIndex"})
        EXPECT_EQ(file.GetInfo(key), back.GetInfo(key)) << key;
    EXPECT_EQ(CString(dir / L"templates\\icons,1.dll"), back.GetInfo(L"IconFile"));
    EXPECT_EQ(L"", back.GetInfo(L"Icon"));
    ASSERT_EQ(items.size(), back.GetTemplates().size());
    auto read = back.GetTemplates().begin();
    for (const CTemplate& item : items)
    {
        EXPECT_EQ(item.m_strName, read->m_strName);
        EXPECT_EQ(item.m_strShortcut, read->m_strShortcut);
        EXPECT_EQ(item.m_strBody, read->m_strBody) << item.m_strName;
        EXPECT_EQ(item.m_strIconFile, read->m_strIconFile);
        EXPECT_EQ(item.m_strIconFile.IsEmpty() ? 0 : item.m_nIconIndex, read->m_nIconIndex);
        EXPECT_EQ(&back, read->m_pOwner);
        ++read;
    }
}

TEST_F(TemplateFileTest, ReadingRules)
{
    struct SCase
    {
        const char* text;
        BOOL loads;
        std::vector<CString> names;
    };
    const SCase cases[] = {
        // Header keys are taken as written: blanks or another case do not set Name.
        {"<INFO>\r\nName = x\r\n</INFO>\r\n", FALSE, {}},
        {"<INFO>\r\nNAME=x\r\n</INFO>\r\n", FALSE, {}},
        {"no info at all\r\n", FALSE, {}},
        // The byte-order mark before "<INFO>" on the first line is ignored.
        {"<INFO>\r\nName=f\r\n</INFO>\r\n", TRUE, {}},
        // Inside a template the key is compared trimmed and in any case; the value is not trimmed.
        {"\r\n<INFO>\r\nName=f\r\n</INFO>\r\n<TEMPLATE>\r\nNAME=x\r\n\r\nb\r\n</TEMPLATE>\r\n"
         "<TEMPLATE>\r\nName = y\r\n\r\nb\r\n</TEMPLATE>\r\n",
         TRUE, {L"x", L" y"}},
        // One leading '\' is dropped; '/' reads as '\'.
        {"\r\n<INFO>\r\nName=f\r\n</INFO>\r\n<TEMPLATE>\r\nName=\\Loops\\for\r\n\r\nb\r\n</TEMPLATE>\r\n"
         "<TEMPLATE>\r\nName=/Loops/while\r\n\r\nb\r\n</TEMPLATE>\r\n",
         TRUE, {L"Loops\\for", L"Loops\\while"}},
        // A template without a name is dropped; an unterminated body ends the file.
        {"\r\n<INFO>\r\nName=f\r\n</INFO>\r\n<TEMPLATE>\r\nShortcut=s\r\n\r\nb\r\n</TEMPLATE>\r\n"
         "<TEMPLATE>\r\nName=a\r\n\r\nb\r\n</TEMPLATE>\r\n<TEMPLATE>\r\nName=open\r\n\r\nbody\r\n",
         TRUE, {L"a"}},
        // A "</TEMPLATE>" line inside a body ends it there; the rest is skipped to the next tag.
        {"\r\n<INFO>\r\nName=f\r\n</INFO>\r\n<template>\r\nName=a\r\n\r\none\r\n  </Template>  \r\ntwo\r\n</TEMPLATE>\r\n",
         TRUE, {L"a"}},
        // Lone CR and LF line ends read like CR LF.
        {"\r<INFO>\rName=f\r</INFO>\r<TEMPLATE>\nName=a\n\nb\n</TEMPLATE>\n", TRUE, {L"a"}},
    };
    for (const SCase& test : cases)
    {
        CTemplateFile file;
        EXPECT_EQ(test.loads, LoadText(file, test.text)) << test.text;
        EXPECT_EQ(test.names, Names(file)) << test.text;
    }
    CTemplateFile file;
    ASSERT_TRUE(LoadText(file, "<INFO>\r\nName=f\r\n</INFO>\r\n<TEMPLATE>\r\nName=a\r\n\r\none\r\n</TEMPLATE>\r\n\r\n"
                               "<TEMPLATE>\r\nName=b\r\nIcon=x.ico\r\n\r\nl1\r\n;l2\r\n\r\n</TEMPLATE>\r\n"));
    EXPECT_EQ(CString(L"one"), file.GetTemplates().front().m_strBody);
    EXPECT_EQ(CString(L"l1\r\n;l2\r\n"), file.GetTemplates().back().m_strBody);
    EXPECT_EQ(CString(dir / L"templates\\x.ico"), file.GetTemplates().back().m_strIconFile);
}

TEST_F(TemplateFileTest, FileTypesMatchExtensions)
{
    struct SCase
    {
        LPCWSTR types;
        LPCWSTR path;
        BOOL matches;
    };
    const SCase cases[] = {
        {L"c, cpp;h", L"x.CPP", TRUE}, {L"c, cpp;h", L"x.h", TRUE},  {L"c, cpp;h", L"x.hpp", FALSE},
        {L"c, cpp;h", L"x", FALSE},    {L"", L"x", TRUE},             {L"c; ;h", L"x", TRUE},
        {L";;", L"x.c", FALSE},
    };
    for (const SCase& test : cases)
    {
        CTemplateFile file;
        file.SetInfo(L"FileTypes", test.types);
        EXPECT_EQ(test.matches, file.MatchesFileType(test.path)) << test.types << L" " << test.path;
    }
}

TEST_F(TemplateFileTest, LookupsAndChangesByName)
{
    CTemplateFile file;
    for (LPCWSTR name : {L"x", L"x\\a", L"X\\b", L"xy\\c", L"y"})
    {
        CTemplate item = Make(name, name, L"body");
        file.SetTemplate(item);
    }
    EXPECT_EQ(CString(L"x\\a"), file.FindTemplate(L"X\\A")->m_strName);
    EXPECT_EQ(nullptr, file.FindTemplateByShortcut(L"X\\A"));
    EXPECT_EQ(nullptr, file.FindTemplateByShortcut(L""));
    CTemplate replaced = Make(L"Y", L"new", L"other");
    file.SetTemplate(replaced);
    EXPECT_EQ(5u, file.GetTemplates().size());
    EXPECT_EQ(CString(L"other"), file.FindTemplateByShortcut(L"new")->m_strBody);

    // The folder x holds x\a and X\b (the tree groups folders in any case), not xy\c.
    EXPECT_TRUE(file.RenameTemplates(L"x", L"z", TRUE));
    EXPECT_EQ((std::vector<CString>{L"x", L"z\\a", L"z\\b", L"xy\\c", L"Y"}), Names(file));
    // Deleting the template x leaves the folder of the same name.
    file.RemoveTemplates(L"x", FALSE);
    EXPECT_EQ((std::vector<CString>{L"z\\a", L"z\\b", L"xy\\c", L"Y"}), Names(file));
    file.RemoveTemplates(L"Z", TRUE);
    EXPECT_EQ((std::vector<CString>{L"xy\\c", L"Y"}), Names(file));
}

TEST_F(TemplateFileTest, HostileFilesLoadOrAreRefused)
{
    const std::string header = "<INFO>\r\nName=f\r\n</INFO>\r\n";
    std::string many = header;
    for (int i = 0; i < 100000; ++i)
        many += "<TEMPLATE>\r\nName=t" + std::to_string(i) + "\r\n\r\nb\r\n</TEMPLATE>\r\n";
    std::string deep = header + "<TEMPLATE>\r\nName=";
    for (int i = 0; i < 10000; ++i)
        deep += "a\\";
    deep += "leaf\r\n\r\nb\r\n</TEMPLATE>\r\n";
    const char withNuls[] = "<TEMPLATE>\r\nName=n\r\n\r\na\0b\xC3\x28\xFF\r\n</TEMPLATE>\r\n";
    const std::string endless = header + "<TEMPLATE>\r\nName=e\r\n\r\n" + std::string(8 << 20, 'x');
    struct SCase
    {
        const char* what;
        std::string bytes;
        BOOL loads;
        size_t count;
    };
    const SCase cases[] = {
        {"NULs and bad UTF-8", header + std::string(withNuls, sizeof(withNuls) - 1), TRUE, 1},
        {"100,000 templates", many, TRUE, 100000},
        {"names 10,000 levels deep", deep, TRUE, 1},
        {"an endless body", endless, TRUE, 0},
        {"a long line", header + "x=" + std::string(4 << 20, 'y') + "\r\n", TRUE, 0},
    };
    for (const SCase& test : cases)
    {
        CTemplateFile file;
        EXPECT_EQ(test.loads, LoadText(file, test.bytes)) << test.what;
        EXPECT_EQ(test.count, file.GetTemplates().size()) << test.what;
    }
    // Over 16 MB: refused unread.
    CTemplateFile big;
    EXPECT_FALSE(LoadText(big, header + std::string((16 << 20) + 1, ';')));
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(TemplateFileTest, AFailedSaveSaysSoOnceAndKeepsTheOldFile)
{
    const CString path = dir / L"ro.qvm";
    WriteFile(path, Bom("<INFO>\r\nName=old\r\n</INFO>\r\n"));
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    CTemplateFile file(path);
    ASSERT_TRUE(file.Load());
    file.SetInfo(L"Name", L"new");
    EXPECT_FALSE(file.Save());
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_NE(-1, app.prompts[0].Find(L"ro.qvm"));
    EXPECT_EQ(Bom("<INFO>\r\nName=old\r\n</INFO>\r\n"), qvtest::ReadBytes(path));
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(dir / L"*", &found);
    int files = 0;
    do
        files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (::FindNextFileW(find, &found));
    ::FindClose(find);
    EXPECT_EQ(1, files); // no temporary file left
}
