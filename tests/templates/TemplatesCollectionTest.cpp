// The template collection: the template folders and the registry list, import and new files.
#include "TemplatesTestSupport.h"

#include "core/RegKeyEx.h"
#include "framework/base/Exception.h"
#include "templates/Templates.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
// The least a template file needs here: an INFO block with the name by which the tests tell the
// files apart, and one template.
std::string FileText(const char* name)
{
    return Bom(std::string("\r\n<INFO>\r\nName=") + name +
               "\r\n</INFO>\r\n\r\n<TEMPLATE>\r\nName=t\r\nShortcut=s\r\n\r\nbody\r\n</TEMPLATE>\r\n");
}

// Every test starts with empty folders and an empty registry list. The subfolder 1033 is named
// after the language that TestHost reports, and "other" lies outside the template folders.
class TemplatesCollectionTest : public testing::Test
{
protected:
    TemplatesCollectionTest()
    {
        ::CreateDirectoryW(dir / L"templates", nullptr);
        ::CreateDirectoryW(dir / L"templates\\1033", nullptr);
        ::CreateDirectoryW(dir / L"other", nullptr);
    }
    CString FilesKey() const { return app.SettingsKey() + L"\\CodeTemplates\\Files"; }
    // Writes Template0, Template1 and so on in the order given. It returns void because ASSERT_EQ
    // can only leave a void function.
    void List(std::initializer_list<CString> paths)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, FilesKey()));
        int n = 0;
        for (const CString& path : paths)
        {
            CString name;
            name.Format(L"Template%d", n++);
            EXPECT_EQ(ERROR_SUCCESS, key.SetStringValue(name, path));
        }
    }
    std::vector<CString> ListedPaths()
    {
        std::vector<CString> paths;
        CRegKeyEx key;
        if (key.Open(HKEY_CURRENT_USER, FilesKey(), KEY_READ) != ERROR_SUCCESS)
            return paths;
        // Only the number of values is taken from the enumeration; the values are then read by
        // number. With Template0 and Template2 stored it would ask for Template0 and Template1, so
        // a gap in the numbering shows in the result.
        std::vector<CString> names;
        key.EnumValues(names);
        for (size_t i = 0; i < names.size(); ++i)
        {
            CString name;
            name.Format(L"Template%d", static_cast<int>(i));
            paths.push_back(key.GetString(name));
        }
        return paths;
    }
    std::vector<CString> Names(const CTemplates& templates)
    {
        std::vector<CString> names;
        for (int i = 0; i < templates.GetCount(); ++i)
            names.push_back(templates.GetFile(i)->GetInfo(L"Name"));
        return names;
    }

    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
};
}

TEST_F(TemplatesCollectionTest, LoadAllReadsTheFoldersAndTheListOnceEach)
{
    WriteFile(dir / L"templates\\a.qvm", FileText("A"));
    WriteFile(dir / L"templates\\1033\\b.qvm", FileText("B"));
    WriteFile(dir / L"templates\\not.qvm", "no templates here");
    WriteFile(dir / L"other\\c.qvm", FileText("C"));
    WriteFile(dir / L"other\\d.qvm", FileText("D"));
    // A repeat, a path in a template folder, and a missing file.
    List({dir / L"other\\c.qvm", dir / L"OTHER\\C.qvm", dir / L"templates\\a.qvm", dir / L"other\\gone.qvm",
          dir / L"other\\d.qvm"});

    CTemplates templates;
    ASSERT_TRUE(templates.LoadAll());
    // The main folder comes first, then the language folder, then the list in its own order. C
    // counts once although it is listed twice in different case, and not.qvm, which holds no
    // templates, is left out.
    EXPECT_EQ((std::vector<CString>{L"A", L"B", L"C", L"D"}), Names(templates));
    EXPECT_EQ((std::vector<CString>{dir / L"templates", dir / L"templates\\1033"}), templates.GetFolders());
    // The missing file dropped out and the numbering closed up.
    EXPECT_EQ((std::vector<CString>{dir / L"other\\c.qvm", dir / L"other\\d.qvm"}), ListedPaths());
    // Index 1 is B from the language folder, index 2 is C from the list.
    EXPECT_TRUE(templates.IsInTemplateFolders(templates.GetFile(1)));
    EXPECT_FALSE(templates.IsInTemplateFolders(templates.GetFile(2)));

    // C goes and D moves down to index 2, so three files remain and index 3 below is the first
    // invalid one. The registry changes with SaveFileList, where D becomes Template0.
    templates.RemoveFileAt(2);
    EXPECT_TRUE(templates.SaveFileList());
    EXPECT_EQ((std::vector<CString>{dir / L"other\\d.qvm"}), ListedPaths());
    EXPECT_THROW(templates.GetFile(3), CInvalidArgException);
    EXPECT_THROW(templates.RemoveFileAt(-1), CInvalidArgException);
    // Neither the file without templates nor the missing one is reported when the folders and the
    // list are loaded.
    EXPECT_TRUE(app.prompts.empty());
}

TEST_F(TemplatesCollectionTest, ImportAsksForEachFileAndNewFileWritesOne)
{
    WriteFile(dir / L"other\\c.qvm", FileText("C"));
    WriteFile(dir / L"other\\d.qvm", FileText("D"));
    WriteFile(dir / L"other\\bad.qvm", "nothing");
    // 17 << 20 is 17,825,792 bytes, above the limit of 16 MB. The text starts as a valid file, so
    // only its size turns it down.
    WriteFile(dir / L"other\\big.qvm", FileText("Big") + std::string(17 << 20, ';'));
    CTemplates templates;
    templates.LoadAll();
    // openPaths is still empty, which TestHost answers as Cancel.
    EXPECT_EQ(-1, templates.ImportFiles()); // the open dialog cancelled

    // The first two are refused with a message before their properties are asked for, which is why
    // only C and D arrive in shown.
    host.openPaths = {dir / L"other\\bad.qvm", dir / L"other\\big.qvm", dir / L"other\\c.qvm", dir / L"other\\d.qvm"};
    std::vector<CString> shown;
    host.editProperties = [&](STemplateFileProperties& properties) {
        shown.push_back(properties.m_strName);
        return properties.m_strName == L"D"; // C cancelled
    };
    // C was cancelled, so D is the only file added and has index 0.
    EXPECT_EQ(0, templates.ImportFiles());
    EXPECT_EQ((std::vector<CString>{L"D"}), Names(templates));
    EXPECT_EQ((std::vector<CString>{L"C", L"D"}), shown);
    EXPECT_EQ((std::vector<CString>{L"The file does not contain code templates.",
                                    dir / L"other\\big.qvm" + CString(L" is larger than 16 MB and cannot be a code templates file.")}),
              app.prompts);

    host.newPath = dir / L"other\\new.qvm";
    host.editProperties = [&](STemplateFileProperties& properties) {
        // The host's language 1033 in hexadecimal: 4 * 256 + 9 = 1033, written as $0409.
        EXPECT_EQ(CString(L"$0409"), properties.m_strLanguageID);
        properties.m_strName = L"New";
        properties.m_strFileTypes = L"txt";
        properties.m_strIconFile = L"Z:\\x.ico";
        properties.m_nIconIndex = 4;
        return TRUE;
    };
    // The new file follows D, which holds index 0.
    EXPECT_EQ(1, templates.NewFile());
    // Loaded through a separate object, so the checks see what is on disk and not what the
    // collection holds in memory.
    CTemplateFile written(dir / L"other\\new.qvm");
    ASSERT_TRUE(written.Load());
    EXPECT_EQ(CString(L"txt"), written.GetInfo(L"FileTypes"));
    EXPECT_EQ(CString(L"Z:\\x.ico"), written.GetInfo(L"IconFile"));
    EXPECT_EQ(CString(L"4"), written.GetInfo(L"IconIndex"));
    // newPath is still set, so the path is given and it is the properties step that cancels.
    host.editProperties = nullptr;
    EXPECT_EQ(-1, templates.NewFile());
}
