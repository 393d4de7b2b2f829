// The template sheet: what OK refuses and takes, the markup menu's insertions and wrappers,
// the global variables submenu, and the default values page (global to local, stored under
// a new name).
#include "TemplatesTestSupport.h"

#include "core/LocMenu.h"
#include "templates/Template.h"
#include "templates/TemplateDlg.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
const wchar_t kCaption[] = L"Code Template Properties";

class TemplateDlgTest : public testing::Test
{
protected:
    TemplateDlgTest()
    {
        file.SetInfo(L"Name", L"File");
        for (LPCWSTR name : {L"a\\x", L"a\\y", L"top"})
        {
            CTemplate item;
            item.m_strName = name;
            item.m_strBody = L"body";
            file.SetTemplate(item);
        }
    }
    CTemplate& Template(LPCWSTR name) { return *file.FindTemplate(name); }
    // Runs the sheet on item; act runs once it shows, then OK is pressed; when the sheet
    // is still open after that, stillOpen is set and it is cancelled.
    INT_PTR Run(CTemplate& item, std::function<void(CTemplateDlg&)> act)
    {
        stillOpen = FALSE;
        CTemplateDlg dialog(item);
        WhenShown(kCaption, [&](HWND) {
            act(dialog);
            ::SendMessageW(dialog.m_hWnd, PSM_PRESSBUTTON, PSBTN_OK, 0);
            Pump();
            if (::IsWindow(dialog.m_hWnd) && ::IsWindowVisible(dialog.m_hWnd))
            {
                stillOpen = TRUE;
                activePage = dialog.GetActiveIndex();
                ::SendMessageW(dialog.m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            }
        });
        return dialog.DoModal();
    }
    static void SetText(CPropertyPage& page, int id, LPCWSTR text) { ::SetDlgItemTextW(page.m_hWnd, id, text); }

    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
    CTemplateFile file{dir / L"t.qvm"};
    BOOL stillOpen = FALSE;
    int activePage = -1;
};
}

TEST_F(TemplateDlgTest, OkRefusesWhatTheFileCannotHoldAndTakesTheRest)
{
    const struct
    {
        LPCWSTR name;
        LPCWSTR body;
        LPCWSTR prompt; // null: taken
        LPCWSTR stored; // the full name after OK
    } cases[] = {
        {L"  ", L"b", L"Code template name has not been specified.", nullptr},
        {L"p\\ \\q", L"b", L"Code template name has not been specified.", nullptr},
        {L"n", L"", L"Code template text has not been specified.", nullptr},
        {L"n", L"a\r\n </template> \r\nb", L"A line of the code template text holds only </TEMPLATE>, which would end "
                                           L"the code template in its file. Change that line.", nullptr},
        {L"Y", L"b", L"A code template already exists with name 'Y'.", nullptr},
        {L"X", L"b", nullptr, L"a\\X"}, // only its case changed: no clash with itself
        {L"  new  ", L"  kept  ", nullptr, L"a\\new"},
    };
    for (const auto& c : cases)
    {
        const CStringA label(c.name);
        CTemplate& item = Template(L"a\\x");
        item.m_strName = L"a\\x";
        item.m_strShortcut.Empty();
        app.prompts.clear();
        const INT_PTR result = Run(item, [&](CTemplateDlg& dialog) {
            SetText(dialog.m_pageTemplate, 1047, c.name);
            SetText(dialog.m_pageTemplate, 1184, c.body);
            SetText(dialog.m_pageTemplate, 1171, L"  sc ");
        });
        if (c.prompt)
        {
            EXPECT_EQ(IDCANCEL, result) << label;
            EXPECT_TRUE(stillOpen) << label;
            EXPECT_EQ(std::vector<CString>{c.prompt}, app.prompts) << label;
            EXPECT_EQ(CString(L"a\\x"), item.m_strName) << label;
            EXPECT_EQ(CString(L"body"), item.m_strBody) << label;
            continue;
        }
        EXPECT_EQ(IDOK, result) << label;
        EXPECT_TRUE(app.prompts.empty()) << label;
        EXPECT_EQ(CString(c.stored), item.m_strName) << label;
        EXPECT_EQ(CString(c.body), item.m_strBody) << label;
        EXPECT_EQ(CString(L"sc"), item.m_strShortcut) << label;
    }
}

TEST_F(TemplateDlgTest, AnEmptyBodyKeepsTheFirstPageInFront)
{
    CTemplate& item = Template(L"top");
    int pageAfterSwitch = -1;
    Run(item, [&](CTemplateDlg& dialog) {
        SetText(dialog.m_pageTemplate, 1184, L"");
        dialog.SetActivePage(1);
        Pump();
        pageAfterSwitch = dialog.GetActiveIndex();
    });
    EXPECT_EQ(0, pageAfterSwitch);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(0, activePage);
    EXPECT_EQ(2u, app.prompts.size()); // on leaving the page, and on OK
    EXPECT_EQ(CString(L"body"), item.m_strBody);
}

TEST_F(TemplateDlgTest, TheMarkupMenuInsertsAndWraps)
{
    ASSERT_TRUE(SaveTemplateVariableDefault(&file, L"top", L"author", L"Ann & Bo", TRUE));
    CTemplate& item = Template(L"top");
    CString body;
    int start = -1, end = -1;
    std::vector<CString> globalItems;
    Run(item, [&](CTemplateDlg& dialog) {
        CPageTemplate& page = dialog.m_pageTemplate;
        CLocMenu menu;
        CMenu* popup = page.PrepareMarkupMenu(menu);
        ASSERT_NE(nullptr, popup);
        CMenu* globals = popup->GetSubMenu(2);
        ASSERT_NE(nullptr, globals);
        for (UINT i = 0; i < globals->GetMenuItemCount(); ++i)
        {
            CString text;
            globals->GetMenuString(i, text, MF_BYPOSITION);
            CString line;
            line.Format(L"%u:%s", globals->GetMenuItemID(i), text.GetString());
            globalItems.push_back(line);
        }
        CEdit& edit = page.GetBody();
        edit.SetWindowText(L"int word here");
        edit.SetSel(4, 8);
        page.OnMarkupCommand(33511); // Convert to Upper
        edit.GetSel(start, end);
        edit.SetSel(0, 0);
        page.OnMarkupCommand(32892); // Tab
        const int length = edit.GetWindowTextLength();
        edit.SetSel(length, length);
        page.OnMarkupCommand(34200); // the first global variable
        page.OnMarkupCommand(32890); // the caret mark
        edit.GetWindowText(body);
    });
    EXPECT_EQ((std::vector<CString>{L"34200:author = Ann && Bo"}), globalItems);
    EXPECT_EQ(8, start);
    EXPECT_EQ(12, end);
    EXPECT_EQ(CString(L"#%TAB%#int #<U word># here#@author@#^$"), body);
    EXPECT_EQ(body, item.m_strBody);
}

TEST_F(TemplateDlgTest, WithoutStoredValuesTheGlobalSubmenuSaysEmpty)
{
    Run(Template(L"top"), [&](CTemplateDlg& dialog) {
        CLocMenu menu;
        CMenu* popup = dialog.m_pageTemplate.PrepareMarkupMenu(menu);
        ASSERT_NE(nullptr, popup);
        ASSERT_EQ(1u, popup->GetSubMenu(2)->GetMenuItemCount());
        EXPECT_EQ(33359u, popup->GetSubMenu(2)->GetMenuItemID(0));
        EXPECT_EQ(5u, menu.GetMenuItemCount());
    });
}

TEST_F(TemplateDlgTest, DefaultValuesMoveBetweenGlobalAndLocalAndFollowANewName)
{
    ASSERT_TRUE(SaveTemplateVariableDefault(&file, L"a\\x", L"name", L"N", TRUE));
    CTemplate& item = Template(L"a\\x");
    item.m_strBody = L"old";
    std::vector<CString> globals, locals;
    BOOL globalTicked = FALSE, globalEnabledAtStart = TRUE;
    ASSERT_EQ(IDOK, Run(item, [&](CTemplateDlg& dialog) {
        // Typed, not yet stored: the page reads the body as it stands.
        SetText(dialog.m_pageTemplate, 1184, L"#@name@# #@name@# #@kind{a,[b]}@#");
        SetText(dialog.m_pageTemplate, 1047, L"z");
        dialog.SetActivePage(1);
        Pump();
        CPageTemplateVars& page = dialog.m_pageVars;
        globalEnabledAtStart = ::IsWindowEnabled(::GetDlgItem(page.m_hWnd, 1009));
        for (const auto& child : page.GetGlobals()->GetChilds())
            globals.push_back(child->GetCaption() + L"=" + child->GetValue());
        for (const auto& child : page.GetLocals()->GetChilds())
            locals.push_back(child->GetCaption() + L"=" + child->GetValue());
        page.GetGrid().SetSelectedItem(page.GetGlobals()->GetChilds().front().get());
        globalTicked = page.IsDlgButtonChecked(1009) == BST_CHECKED;
        page.SendMessage(WM_COMMAND, MAKEWPARAM(1009, BN_CLICKED), 0);
        page.CheckDlgButton(1423, BST_CHECKED);
    }));
    EXPECT_FALSE(globalEnabledAtStart);
    EXPECT_EQ(std::vector<CString>{L"name=N"}, globals);
    EXPECT_EQ(std::vector<CString>{L"kind{a,[b]}="}, locals);
    EXPECT_TRUE(globalTicked);

    EXPECT_EQ(CString(L"a\\z"), item.m_strName);
    BOOL shared = TRUE;
    EXPECT_EQ(CString(L"N"), GetTemplateVariableDefault(&file, L"a\\z", L"name", &shared));
    EXPECT_FALSE(shared);
    EXPECT_FALSE(ShouldPromptTemplateVariables(&file, L"a\\z"));
    EXPECT_TRUE(ShouldPromptTemplateVariables(&file, L"a\\x"));
}

TEST_F(TemplateDlgTest, CancelChangesNothingAndTheHostRunsTheSheet)
{
    CTemplate& item = Template(L"top");
    WhenShown(kCaption, [](HWND sheet) {
        HWND page = ::GetWindow(sheet, GW_CHILD);
        for (; page && !::GetDlgItem(page, 1047); page = ::GetWindow(page, GW_HWNDNEXT))
        {
        }
        ::SetDlgItemTextW(page, 1047, L"changed");
        ::SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    EXPECT_FALSE(item.Edit());
    EXPECT_EQ(CString(L"top"), item.m_strName);
}
