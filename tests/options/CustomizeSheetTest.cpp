// The program's customise sheet: categories of the text or hexadecimal editor's menu, the
// closing button and the buttons' pictures, and the "Code Templates" page: its defaults, no
// value written unless it was shown, the six written on "Close", and the templates bar that
// its auto-hide rule hides shown when auto-hide goes off.
#include "OptionsTestSupport.h"
#include "TestSupport.h"

#include "options/CustomizeSheet.h"
#include "options/TemplateListSettings.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "kit/res/CustomizeRes.h"
#include "res/AppRes.h"
#include "res/CustomizeRes.h"

#include <functional>

namespace
{
// Stands in for the program and records the order in which the sheet calls it. Showing the bar
// also clears autoHidden, so a later question gets the answer a real, now visible bar would give.
class TemplatesHost : public optest::RecordingHost
{
public:
    using RecordingHost::RecordingHost;
    BOOL IsTemplatesBarAutoHidden() override { return autoHidden; }
    void ShowTemplatesBar() override
    {
        calls.push_back(L"show");
        autoHidden = FALSE;
    }
    void RebuildTemplateLists() override { calls.push_back(L"rebuild"); }

    BOOL autoHidden = FALSE;
    std::vector<CString> calls;
};

// Points the application's settings at a scratch registry key for one test and puts the old key
// back afterwards. The order of the members matters: host is built from the scratch path and scope
// from host, so scratch comes before host and host before scope. The destructor's body runs while
// all of them still exist.
class CustomizeSheetTest : public ::testing::Test
{
protected:
    CustomizeSheetTest() : host(scratch.Path()), scope(&host)
    {
        m_oldKey = app.GetSettingsKey();
        app.SetSettingsKey(scratch.Path());
    }
    ~CustomizeSheetTest() override { app.SetSettingsKey(m_oldKey); }

    // Shows the sheet; act runs on it once it shows (page nPage active), then "Close".
    void RunSheet(UINT nIDMenu, int nPage, const std::function<void(CCustomizeSheet&)>& act)
    {
        CCustomizeSheet sheet(nullptr, nullptr, nIDMenu);
        bool ran = false;
        // Queued before DoModal, which does not return until the sheet closes; the sheet's own
        // message loop runs the callback. The references it captures stay valid because this
        // function is still waiting in DoModal.
        qvtest::After(50, [&] {
            ran = true;
            sheet.SetActivePage(nPage);
            act(sheet);
            // The cancel button is the one this sheet labels "Close", so pressing it takes the
            // path that saves.
            sheet.PressButton(PSBTN_CANCEL);
        });
        sheet.DoModal();
        // Catches a sheet that closed before the callback ran, where the checks inside act would
        // have been skipped unnoticed.
        EXPECT_TRUE(ran);
    }
    bool HasValue(LPCWSTR name) const
    {
        // Asks the registry directly whether the value exists, whatever its type; with no buffers
        // given, nothing is read. Reading the setting could not tell a missing value from one
        // equal to its default.
        return ::RegGetValueW(HKEY_CURRENT_USER, scratch / L"CodeTemplates", name, RRF_RT_ANY, nullptr, nullptr,
                              nullptr) == ERROR_SUCCESS;
    }
    // Collects the captions of the items that open a submenu, in menu order, as the expected
    // category names. If the menu fails to load the result is empty, which the caller has to
    // check, or two empty lists could compare as equal.
    static std::vector<CString> TopMenus(UINT nIDMenu)
    {
        std::vector<CString> names;
        CMenuHandle menu(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDMenu)));
        for (int i = 0; menu && i < ::GetMenuItemCount(menu.Get()); ++i)
        {
            wchar_t text[128] = {};
            ::GetMenuStringW(menu.Get(), static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            if (::GetSubMenu(menu.Get(), i))
                names.push_back(XTPPlainCaption(text));
        }
        return names;
    }

    qvtest::AnsweringApp app;
    qvtest::ScratchRegKey scratch;
    TemplatesHost host;
    COptionsHostScope scope;

private:
    CString m_oldKey;
};
}

TEST_F(CustomizeSheetTest, CategoriesComeFromTheEditorsMenuWithTheThreeExtrasLast)
{
    std::vector<std::vector<UINT>> commandsOf;
    for (UINT menu : {IDR_TEXT_DOC, IDR_BINARY_DOC})
    {
        SCOPED_TRACE(testing::Message() << "menu " << menu);
        // The sheet is only constructed, never shown: the categories are there without any window.
        CCustomizeSheet sheet(nullptr, nullptr, menu);
        commandsOf.emplace_back();
        for (const XTPCustomizeCategory& category : sheet.GetKeyboardPage().GetCategories())
            for (const XTPCustomizeCommand& command : category.commands)
                commandsOf.back().push_back(command.nId);
        std::vector<CString> expected = TopMenus(menu);
        ASSERT_FALSE(expected.empty());
        std::vector<CString> keyboard;
        for (const XTPCustomizeCategory& category : sheet.GetKeyboardPage().GetCategories())
            keyboard.push_back(category.strName);
        // The keyboard page has exactly the menus; the commands page, checked next, has the same
        // names followed by three more.
        EXPECT_EQ(expected, keyboard);
        expected.push_back(L"All Commands");
        expected.push_back(L"Built-in Menus");
        expected.push_back(L"New Menu");
        std::vector<CString> commands;
        for (const XTPCustomizeCategory& category : sheet.GetCommandsPage()->GetCategories())
            commands.push_back(category.strName);
        EXPECT_EQ(expected, commands);
    }
    // The two editors' menus have the same names but not the same commands.
    EXPECT_NE(commandsOf[0], commandsOf[1]);
}

TEST_F(CustomizeSheetTest, CloseInsteadOfOkAndTheButtonsPictures)
{
    // Compares icon handles, so the button must hold the shared icon itself and not a copy of the
    // picture. A failed ASSERT leaves only this lambda; the remaining checks still run and the
    // sheet is still closed.
    auto expectIcon = [](CXTButton* button, int index) {
        ASSERT_NE(nullptr, button);
        CSize size;
        EXPECT_EQ(CXButton::GetSharedIcon(index, &size, button), button->GetIconHandle()) << "picture " << index;
    };
    RunSheet(IDR_TEXT_DOC, 2, [&](CCustomizeSheet& sheet) {
        EXPECT_FALSE(sheet.GetDlgItem(IDOK)->IsWindowVisible());
        CString close;
        sheet.GetDlgItem(IDCANCEL)->GetWindowText(close);
        EXPECT_EQ(L"Close", close);
        expectIcon(&sheet.GetCloseButton(), 1);
        expectIcon(sheet.GetToolbarsPage()->GetButton(XTP_IDC_TOOLBAR_NEW), 4);
        expectIcon(sheet.GetToolbarsPage()->GetButton(XTP_IDC_TOOLBAR_RENAME), 29);
        expectIcon(sheet.GetToolbarsPage()->GetButton(XTP_IDC_TOOLBAR_DELETE), 7);
        expectIcon(sheet.GetToolbarsPage()->GetButton(XTP_IDC_TOOLBAR_RESET), 3);
        expectIcon(&sheet.GetKeyboardPage().m_btnAssign, 0);
        expectIcon(&sheet.GetKeyboardPage().m_btnRemove, 7);
        // The options page is activated before its button is checked, since a property page
        // normally gets its window when it is first shown.
        sheet.SetActivePage(3);
        expectIcon(&sheet.GetOptionsPage().m_btnResetUsage, 3);
    });
}

// Covers both sides of the rule: a run that stays on page 0 must leave the registry and the host
// untouched, and a run that visits page 4 must write all six values, including those nobody
// changed.
TEST_F(CustomizeSheetTest, TemplatesPageWritesItsSixValuesOnlyWhenShown)
{
    // The order here is the order of the expected values further down.
    const SSetting* settings[] = {&TemplateSettings::BarShowPlain, &TemplateSettings::BarOnlyDocument,
                                  &TemplateSettings::BarAutoHide,  &TemplateSettings::BarOnlyIcon,
                                  &TemplateSettings::MenuShowPlain, &TemplateSettings::MenuOnlyDocument};
    // Closing without visiting the page writes nothing.
    RunSheet(IDR_TEXT_DOC, 0, [](CCustomizeSheet&) {});
    for (const SSetting* setting : settings)
        EXPECT_FALSE(HasValue(setting->name)) << setting->name;
    EXPECT_TRUE(host.calls.empty());

    RunSheet(IDR_TEXT_DOC, 4, [](CCustomizeSheet& sheet) {
        CCustomizeTemplatesPage& page = sheet.GetTemplatesPage();
        // The defaults: the bar shows the templates plain, the menu in their folders.
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(page.m_hWnd, IDC_CT_BAR_SHOW_PLAIN));
        EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(page.m_hWnd, IDC_CT_MENU_SHOW_PLAIN));
        ::CheckDlgButton(page.m_hWnd, IDC_CT_BAR_ONLY_DOCUMENT, BST_UNCHECKED);
        ::CheckDlgButton(page.m_hWnd, IDC_CT_MENU_ONLY_DOCUMENT, BST_CHECKED);
    });
    // Two values come from the boxes changed above: the second, BarOnlyDocument, was unticked to 0
    // and the last, MenuOnlyDocument, was ticked to 1. The other four, 1, 1, 1 and 0, are defaults
    // that get written all the same.
    const int expected[] = {1, 0, 1, 1, 0, 1};
    for (size_t i = 0; i < std::size(settings); ++i)
    {
        EXPECT_TRUE(HasValue(settings[i]->name)) << settings[i]->name;
        EXPECT_EQ(expected[i], ReadSetting(*settings[i])) << settings[i]->name;
    }
    // One rebuild and no "show", because the host never reported the bar as auto-hidden.
    EXPECT_EQ(std::vector<CString>{L"rebuild"}, host.calls);
}

TEST_F(CustomizeSheetTest, UntickingAutoHideShowsTheAutoHiddenBarOnClose)
{
    // The host says the bar is hidden by its rule; without this there would be nothing to show on
    // closing.
    host.autoHidden = TRUE;
    RunSheet(IDR_TEXT_DOC, 4, [](CCustomizeSheet& sheet) {
        ::CheckDlgButton(sheet.GetTemplatesPage().m_hWnd, IDC_CT_BAR_AUTO_HIDE, BST_UNCHECKED);
    });
    EXPECT_EQ(0, ReadSetting(TemplateSettings::BarAutoHide));
    // Shown before the lists rebuild (which would only forget why it was hidden).
    EXPECT_EQ((std::vector<CString>{L"show", L"rebuild"}), host.calls);

    // With auto-hide kept on, the bar stays as its rule has it.
    host.calls.clear();
    // Set again because the "show" of the first run cleared it. The box has to be ticked
    // explicitly too, as that run stored auto-hide as 0.
    host.autoHidden = TRUE;
    RunSheet(IDR_TEXT_DOC, 4, [](CCustomizeSheet& sheet) {
        ::CheckDlgButton(sheet.GetTemplatesPage().m_hWnd, IDC_CT_BAR_AUTO_HIDE, BST_CHECKED);
    });
    EXPECT_EQ(std::vector<CString>{L"rebuild"}, host.calls);
}
