// The code templates page of the options: its rows, Remove of added and shipped files, Add
// with a file that is not one and a file added twice, Properties on the first selected
// row (and not on a file that cannot be read again), New, and what OK stores.
#include "TemplatesTestSupport.h"

#include "framework/dialogs/PropertySheet.h"
#include "templates/PageTemplates.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
// The name goes into the INFO block, and an empty one makes a file that Add refuses. The file type
// *.x is what Row expects in the third column.
std::string PageFileText(const char* name)
{
    return Bom(std::string("\r\n<INFO>\r\nName=") + name +
               "\r\nFileTypes=*.x\r\n</INFO>\r\n\r\n<TEMPLATE>\r\nName=t\r\n\r\nbody\r\n</TEMPLATE>\r\n");
}

class PageTemplatesTest : public testing::Test
{
protected:
    // Sets up one file of each kind before the page loads: a.qvm lies in the application's
    // template folder, c.qvm is outside it but listed, and d.qvm and blank.qvm are not listed and
    // wait for Add.
    PageTemplatesTest()
    {
        ::CreateDirectoryW(dir / L"templates", nullptr);
        ::CreateDirectoryW(dir / L"other", nullptr);
        WriteFile(dir / L"templates\\a.qvm", PageFileText("A"));
        WriteFile(dir / L"other\\c.qvm", PageFileText("C"));
        WriteFile(dir / L"other\\d.qvm", PageFileText("D"));
        WriteFile(dir / L"other\\blank.qvm", PageFileText(""));
        ListTemplateFiles(app, {dir / L"other\\c.qvm"});
    }
    ~PageTemplatesTest() override
    {
        // The window is destroyed here, while the page and the sheet are both still whole objects.
        if (sheet.m_hWnd)
            sheet.DestroyWindow();
    }
    void Open()
    {
        // The page window exists only once the sheet has been created, so the other helpers need
        // Open first.
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create());
        Pump();
        ASSERT_NE(nullptr, page.m_hWnd);
    }
    // Each row's name and path.
    std::vector<CString> Rows()
    {
        std::vector<CString> rows;
        CLocListCtrl& list = page.GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(list.GetItemText(i, 0) + L"|" + list.GetItemText(i, 1) + L"|" + list.GetItemText(i, 2));
        return rows;
    }
    CString Row(LPCWSTR name, const CString& path) { return CString(name) + L"|" + path + L"|*.x"; }
    void Select(std::initializer_list<int> rows)
    {
        CLocListCtrl& list = page.GetList();
        // Index -1 applies the change to every row, so earlier selections do not add to the new
        // one.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        Pump();
    }
    void Click(int id)
    {
        // Sends what a real button sends its parent: id and BN_CLICKED in wParam, the button's
        // handle in lParam. It reaches the page even when the button is disabled.
        page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id)));
        Pump();
    }
    std::vector<CString> Headings()
    {
        std::vector<CString> headings;
        // The loop has no bound of its own; it ends when asking for a column past the last one
        // fails.
        for (int i = 0;; ++i)
        {
            wchar_t text[64] = {};
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = 64;
            if (!ListView_GetColumn(page.GetList().m_hWnd, i, &column))
                return headings;
            headings.push_back(text);
        }
    }
    BOOL Enabled(int id) { return ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, id)); }

    // The order matters: host takes its folder from dir, and sheet comes after the page it refers
    // to, so it is destroyed first.
    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
    CPageTemplates page;
    CPropertySheet sheet{L"Options"};
};
}

TEST_F(PageTemplatesTest, RemoveTakesOutAddedFilesOnlyAndOkStoresTheList)
{
    Open();
    const CString a = dir / L"templates\\a.qvm", c = dir / L"other\\c.qvm";
    EXPECT_EQ((std::vector<CString>{Row(L"A", a), Row(L"C", c)}), Rows());
    EXPECT_EQ((std::vector<CString>{L"Name", L"File", L"File Types"}), Headings());
    // By what the tests do with them, 1043 removes, 1185 opens the properties, 1186 makes a new
    // file and 1161 adds one. The first two need a selected row.
    EXPECT_FALSE(Enabled(1043));
    EXPECT_FALSE(Enabled(1185));
    EXPECT_TRUE(Enabled(1186));
    EXPECT_TRUE(Enabled(1161));

    // A mixed selection: the file of the application folder is refused with one prompt, while the
    // added file is still removed.
    Select({0, 1});
    EXPECT_TRUE(Enabled(1043));
    EXPECT_TRUE(Enabled(1185));
    Click(1043);
    EXPECT_EQ((std::vector<CString>{a + L"\n\nCode templates into application folder cannot be removed."}), app.prompts);
    EXPECT_EQ((std::vector<CString>{Row(L"A", a)}), Rows());
    EXPECT_EQ(1, page.GetTemplates().GetCount());
    // Not stored before OK (a Cancel of the sheet keeps it), and the file stays on disk.
    EXPECT_EQ(std::vector<CString>{c}, ListedTemplateFiles(app));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(c));
    EXPECT_EQ(0, host.reloads);

    page.OnOK();
    // The stored list holds added files only, so it is empty although row A is still shown.
    EXPECT_TRUE(ListedTemplateFiles(app).empty());
    EXPECT_EQ(1, host.reloads);
}

TEST_F(PageTemplatesTest, AddRefusesAFileWithoutANameAndTakesARepeat)
{
    Open();
    const CString d = dir / L"other\\d.qvm";
    // One refused path does not stop the rest: two rows at the start plus two for d.qvm make four.
    host.openPaths = {dir / L"other\\blank.qvm", d, d};
    Click(1161);
    EXPECT_EQ((std::vector<CString>{L"The file does not contain code templates."}), app.prompts);
    const std::vector<CString> rows = Rows();
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ(Row(L"D", d), rows[2]);
    EXPECT_EQ(Row(L"D", d), rows[3]);
    // The search from -1 finds the first selected row, so 3 also shows that no earlier row is
    // selected.
    EXPECT_EQ(3, page.GetList().GetNextItem(-1, LVNI_SELECTED));

    page.OnOK();
    // OK stores the repeat as it stands; it is the next LoadAll that drops it and rewrites the
    // list. The three files then are a, c and d.
    EXPECT_EQ((std::vector<CString>{dir / L"other\\c.qvm", d, d}), ListedTemplateFiles(app));
    // The next load reads it once and lists it once.
    CTemplates again;
    again.LoadAll();
    EXPECT_EQ(3, again.GetCount());
    EXPECT_EQ((std::vector<CString>{dir / L"other\\c.qvm", d}), ListedTemplateFiles(app));
}

TEST_F(PageTemplatesTest, PropertiesEditTheFirstSelectedFileFromDisk)
{
    Open();
    const CString c = dir / L"other\\c.qvm";
    std::vector<CString> edited;
    host.editProperties = [&](STemplateFileProperties& properties) {
        // Records what the dialog was given before changing it, so the test can tell the name read
        // from disk from the new one.
        edited.push_back(properties.m_strPath + L"=" + properties.m_strName);
        properties.m_strName = L"Renamed";
        return TRUE;
    };
    // Changed on disk since the page loaded: the dialog shows what is there now.
    WriteFile(c, PageFileText("C2"));
    // Row 1 is selected before row 0, yet row 0 is edited: "first" goes by position in the list,
    // not by order of selection.
    Select({1, 0});
    Click(1185);
    EXPECT_EQ((std::vector<CString>{dir / L"templates\\a.qvm=A"}), edited);
    EXPECT_EQ(Row(L"Renamed", dir / L"templates\\a.qvm"), Rows()[0]);
    // Read again from disk before any OnOK, which shows that Properties writes the file at once.
    CTemplateFile reread(dir / L"templates\\a.qvm");
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(CString(L"Renamed"), reread.GetInfo(L"Name"));

    Select({1});
    // 1187 is the list's control id. A double click on a row does the same as the Properties
    // button.
    NMHDR doubleClick{page.GetList().m_hWnd, 1187, static_cast<UINT>(NM_DBLCLK)};
    page.SendMessage(WM_NOTIFY, 1187, reinterpret_cast<LPARAM>(&doubleClick));
    Pump();
    // The page had loaded this file as "C", so "C2" can only come from reading it again.
    EXPECT_EQ(c + L"=C2", edited.back());

    // A file that no longer reads is left alone: no dialog, nothing written over it.
    edited.clear();
    WriteFile(c, "not a template file any more");
    Click(1185);
    EXPECT_TRUE(edited.empty());
    // The row keeps the name from the double click's edit, because the failed read changes
    // nothing.
    EXPECT_EQ(Row(L"Renamed", c), Rows()[1]);
    CTemplateFile broken(c);
    // Still unreadable, so no valid template file was written over it.
    EXPECT_FALSE(broken.Load());
}

TEST_F(PageTemplatesTest, NewWritesTheFileAndSelectsItsRow)
{
    Open();
    const CString e = dir / L"other\\e.qvm";
    host.newPath = e;
    host.editProperties = [](STemplateFileProperties& properties) {
        properties.m_strName = L"E";
        properties.m_strFileTypes = L"*.x";
        return TRUE;
    };
    Click(1186);
    ASSERT_EQ(3u, Rows().size());
    EXPECT_EQ(Row(L"E", e), Rows()[2]);
    // Rows 0 and 1 are the files from the start; only the new row is selected.
    EXPECT_EQ(2, page.GetList().GetNextItem(-1, LVNI_SELECTED));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(e));

    host.newPath.Empty(); // Cancel: nothing changes
    Click(1186);
    // An empty path leaves the list alone, although the properties callback would still answer.
    EXPECT_EQ(3u, Rows().size());
}
