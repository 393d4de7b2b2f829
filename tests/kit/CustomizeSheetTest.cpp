// The customise sheet on the test shell: the bars in customise mode while it shows, the
// toolbars page (show, hide, the user's own toolbars, reset), the commands page (categories
// of a menu resource, commands dropped on toolbars and into drop-down menus), the keyboard
// page (assign, the holder of a key, remove, reset all, keys that type characters) and the
// options page; and the user's toolbars in the state file, read strictly.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/CommandBarsState.h"
#include "kit/CustomizeKeyboardPage.h"
#include "kit/CustomizeOptionsPage.h"
#include "kit/CustomizeSheet.h"
#include "kit/DockBar.h"
#include "kit/MenuBar.h"
#include "kit/PopupBar.h"
#include "kit/ShortcutManager.h"
#include "kit/ToolBar.h"
#include "kit/res/CustomizeRes.h"

#include <commctrl.h>
#include <zlib.h>

#include <functional>

using kittest::Find;
using kittest::KitShellTest;

namespace
{
// The center of a shown control in screen coordinates; with bAfter a point in its right half.
CPoint PointOn(CXTPToolBar* pBar, CXTPControl* pControl, BOOL bAfter = FALSE)
{
    CRect rect = pBar->GetControlRect(pControl);
    CPoint point(bAfter ? rect.right - 2 : rect.CenterPoint().x, rect.CenterPoint().y);
    pBar->ClientToScreen(&point);
    return point;
}

void Click(CWnd* pPage, int nId)
{
    HWND button = ::GetDlgItem(pPage->m_hWnd, nId);
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

HWND FindNamePrompt()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            if (::IsWindowVisible(hWnd) && ::GetDlgItem(hWnd, XTP_IDC_TOOLBAR_NAME))
            {
                *reinterpret_cast<HWND*>(lParam) = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Answers the next toolbar name prompt with the name, from inside its modal run.
void AnswerNamePrompt(const CString& name, int nTries = static_cast<int>(qvtest::Patient(100)))
{
    qvtest::After(30, [name, nTries] {
        HWND prompt = FindNamePrompt();
        if (!prompt)
        {
            if (nTries > 0)
                AnswerNamePrompt(name, nTries - 1);
            return;
        }
        ::SetDlgItemTextW(prompt, XTP_IDC_TOOLBAR_NAME, name);
        ::SendMessageW(prompt, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
}

// The header of a state file fitted to its (changed) payload.
std::string WithHeaderFitted(std::string file)
{
    const std::string payload = file.substr(16);
    const DWORD length = static_cast<DWORD>(payload.size());
    const DWORD crc = static_cast<DWORD>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(length)));
    memcpy(&file[8], &length, 4);
    memcpy(&file[12], &crc, 4);
    return file;
}

CString TextOf(HWND hWnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hWnd, text, 256);
    return text;
}

int IconSizeOf(CXTPToolBar* pBar)
{
    auto images = reinterpret_cast<HIMAGELIST>(pBar->SendMessage(TB_GETIMAGELIST));
    int cx = 0, cy = 0;
    return images && ImageList_GetIconSize(images, &cx, &cy) ? cx : 0;
}
}

class KitCustomizeSheetTest : public KitShellTest
{
protected:
    // Shows the sheet (categories of the shell's text menu, the kit's four pages); act runs
    // once it shows, on the page of index nPage, and then the sheet closes with "Close".
    void RunSheet(int nPage, const std::function<void(CXTPCustomizeSheet&, CPropertyPage*)>& act)
    {
        CXTPCustomizeSheet sheet(Bars(), frame);
        CXTPCustomizeCommandsPage* commands = sheet.GetCommandsPage();
        commands->InsertCategories(IDR_KITSHELL_TEXT);
        commands->InsertAllCommandsCategory();
        commands->InsertBuiltInMenus(IDR_KITSHELL_TEXT);
        commands->InsertNewMenuCategory();
        CXTPCustomizeKeyboardPage keyboard;
        keyboard.AddCategories(IDR_KITSHELL_TEXT);
        CXTPCustomizeOptionsPage options;
        sheet.AddPage(&keyboard);
        sheet.AddPage(&options);
        bool ran = false;
        qvtest::After(50, [&] {
            ran = true;
            sheet.SetActivePage(nPage);
            act(sheet, sheet.CPropertySheet::GetPage(nPage));
            sheet.PressButton(PSBTN_CANCEL);
        });
        sheet.DoModal();
        EXPECT_TRUE(ran);
    }
};

TEST_F(KitCustomizeSheetTest, TheBarsAreCustomisedWhileTheSheetShowsAndTheFrameRunsNoCommand)
{
    CWnd* client = CWnd::FromHandle(frame->m_hWndMDIClient);
    RunSheet(0, [&](CXTPCustomizeSheet& sheet, CPropertyPage*) {
        EXPECT_TRUE(Bars()->IsCustomizeMode());
        EXPECT_FALSE(sheet.GetDlgItem(IDOK)->IsWindowVisible());
        CString close;
        sheet.GetDlgItem(IDCANCEL)->GetWindowText(close);
        EXPECT_EQ(L"Close", close);
        EXPECT_TRUE(frame->IsWindowEnabled());
        EXPECT_TRUE(Bars()->GetDockBar()->IsWindowEnabled());
        EXPECT_FALSE(client->IsWindowEnabled());
        kitshell::Events().clear();
        frame->SendMessage(WM_COMMAND, ID_KS_CUT);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_KS_BOLD, 1));
        EXPECT_TRUE(kitshell::Events().empty());
    });
    EXPECT_FALSE(Bars()->IsCustomizeMode());
    EXPECT_TRUE(client->IsWindowEnabled());
    frame->SendMessage(WM_COMMAND, ID_KS_CUT);
    EXPECT_FALSE(kitshell::Events().empty());
}

// The frame stays enabled for drags, yet the sheet keeps the keyboard: a click on the frame
// does not activate it, and the frame activated anyway hands the activation on. A reset asks
// once; closing the sheet is not a reset and asks nothing. The frame is active again after.
TEST_F(KitCustomizeSheetTest, TheSheetKeepsTheActivationAndCloseAfterAResetAsksNothing)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    app->prompts.clear();
    RunSheet(0, [&](CXTPCustomizeSheet& sheet, CPropertyPage* page) {
        EXPECT_EQ(MA_NOACTIVATE, frame->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->m_hWnd),
                                                    MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
        frame->SetActiveWindow();
        EXPECT_EQ(sheet.m_hWnd, ::GetActiveWindow());
        sheet.GetToolbarsPage()->SelectBar(standard);
        Click(page, XTP_IDC_TOOLBAR_RESET);
        EXPECT_EQ(1u, app->prompts.size());
    });
    EXPECT_EQ(1u, app->prompts.size());
    EXPECT_EQ(frame->m_hWnd, ::GetActiveWindow());
}

TEST_F(KitCustomizeSheetTest, ToolbarsPageShowsHidesMakesRenamesDeletesAndResets)
{
    CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    standard->GetControls()->Remove(Find(standard, ID_KS_CUT));
    standard->SetCustomized(TRUE);
    RunSheet(0, [&](CXTPCustomizeSheet& sheet, CPropertyPage* page) {
        CXTPCustomizeToolbarsPage* toolbars = sheet.GetToolbarsPage();
        HWND list = ::GetDlgItem(page->m_hWnd, XTP_IDC_TOOLBAR_LIST);
        // The menu bar first, always shown; then the toolbars with their state.
        EXPECT_EQ(static_cast<CXTPCommandBar*>(Bars()->GetMenuBar()), toolbars->GetBarAt(0));
        EXPECT_EQ(5, ListView_GetItemCount(list));
        ListView_SetCheckState(list, 0, FALSE);
        EXPECT_TRUE(ListView_GetCheckState(list, 0));
        EXPECT_FALSE(ListView_GetCheckState(list, toolbars->FindBar(Bar(IDS_KS_EXTRAS_BAR))));
        ListView_SetCheckState(list, toolbars->FindBar(format), FALSE);
        EXPECT_FALSE(format->IsVisible());
        ListView_SetCheckState(list, toolbars->FindBar(format), TRUE);
        EXPECT_TRUE(format->IsVisible());

        // A program's toolbar can be reset, not renamed or deleted.
        toolbars->SelectBar(standard);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, XTP_IDC_TOOLBAR_DELETE)));
        Click(page, XTP_IDC_TOOLBAR_RESET);
        EXPECT_FALSE(standard->IsCustomized());
        EXPECT_NE(nullptr, Find(standard, ID_KS_CUT));

        AnswerNamePrompt(L"Mine");
        Click(page, XTP_IDC_TOOLBAR_NEW);
        auto* mine = dynamic_cast<CXTPToolBar*>(toolbars->GetSelectedBar());
        ASSERT_NE(nullptr, mine);
        EXPECT_EQ(L"Mine", mine->GetTitle());
        EXPECT_TRUE(Bars()->IsUserToolBar(mine));
        EXPECT_TRUE(mine->IsVisible());
        EXPECT_EQ(0, mine->GetControlCount());
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, XTP_IDC_TOOLBAR_DELETE)));

        AnswerNamePrompt(L"Yours");
        Click(page, XTP_IDC_TOOLBAR_RENAME);
        EXPECT_EQ(L"Yours", mine->GetTitle());
        const UINT id = mine->GetBarID();
        app->prompts.clear();
        Click(page, XTP_IDC_TOOLBAR_DELETE);
        EXPECT_EQ(1u, app->prompts.size()); // asked first
        EXPECT_EQ(nullptr, Bars()->GetToolBar(id));
        EXPECT_EQ(5, ListView_GetItemCount(list));
        // The id of the deleted toolbar is not given again.
        AnswerNamePrompt(L"Mine");
        Click(page, XTP_IDC_TOOLBAR_NEW);
        ASSERT_NE(nullptr, toolbars->GetSelectedBar());
        EXPECT_GT(toolbars->GetSelectedBar()->GetBarID(), id);
    });
}

TEST_F(KitCustomizeSheetTest, CommandsPageListsTheMenusCategoriesAndDropsCommandsOnToolbars)
{
    CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
    RunSheet(1, [&](CXTPCustomizeSheet& sheet, CPropertyPage*) {
        CXTPCustomizeCommandsPage* page = sheet.GetCommandsPage();
        const std::vector<XTPCustomizeCategory>& categories = page->GetCategories();
        std::vector<CString> names;
        for (const XTPCustomizeCategory& category : categories)
            names.push_back(category.strName);
        const std::vector<CString> expected = {L"File", L"Edit", L"Format", L"View", L"Window", L"Help",
                                               L"All Commands", L"Built-in Menus", L"New Menu"};
        EXPECT_EQ(expected, names);
        // Sub-menu items belong to the category; no separators, nothing twice.
        std::vector<UINT> edit;
        for (const XTPCustomizeCommand& command : categories[1].commands)
            edit.push_back(command.nId);
        const std::vector<UINT> editIds = {ID_KS_UNDO, ID_KS_CUT, ID_KS_COPY, ID_KS_PASTE, ID_KS_GO_TOP,
                                           ID_KS_FIND_NEXT, 31210, 31211};
        EXPECT_EQ(editIds, edit);
        EXPECT_EQ(6u, categories[7].commands.size());

        // A command lands where it is dropped.
        const XTPCustomizeCommand copy = categories[1].commands[2];
        CXTPControl* bold = Find(format, ID_KS_BOLD);
        ASSERT_TRUE(page->DropCommand(copy, PointOn(format, bold)));
        EXPECT_EQ(ID_KS_COPY, format->GetControl(bold->GetIndex() - 1)->GetID());
        EXPECT_TRUE(format->IsCustomized());
        // Off every bar it goes nowhere.
        const int count = format->GetControlCount();
        EXPECT_FALSE(page->DropCommand(copy, CPoint(-5000, -5000)));
        EXPECT_EQ(count, format->GetControlCount());

        // A new menu, then a command into it.
        const XTPCustomizeCommand newMenu = categories.back().commands[0];
        CXTPControl* wrap = Find(format, ID_KS_WRAP);
        ASSERT_TRUE(page->DropCommand(newMenu, PointOn(format, wrap, TRUE)));
        CXTPControl* menu = format->GetControl(wrap->GetIndex() + 1);
        ASSERT_NE(nullptr, menu->GetCommandBar());
        EXPECT_EQ(L"New Menu", menu->GetCaption());
        format->RecalcLayout();
        ASSERT_TRUE(page->DropCommand(categories[2].commands[1], PointOn(format, menu)));
        ASSERT_EQ(1, menu->GetCommandBar()->GetControlCount());
        EXPECT_EQ(ID_KS_ITALIC, menu->GetCommandBar()->GetControl(0)->GetID());
    });
    // The new menu and its item are kept with the bar.
    frame->SaveLayout();
    DestroyFrame();
    MakeFrame();
    CXTPControl* menu = nullptr;
    for (int i = 0; i < Bar(IDS_KS_FORMAT_BAR)->GetControlCount(); ++i)
        if (Bar(IDS_KS_FORMAT_BAR)->GetControl(i)->GetCaption() == L"New Menu")
            menu = Bar(IDS_KS_FORMAT_BAR)->GetControl(i);
    ASSERT_NE(nullptr, menu);
    ASSERT_NE(nullptr, menu->GetCommandBar());
    ASSERT_EQ(1, menu->GetCommandBar()->GetControlCount());
    EXPECT_EQ(ID_KS_ITALIC, menu->GetCommandBar()->GetControl(0)->GetID());
    EXPECT_NE(nullptr, Find(Bar(IDS_KS_FORMAT_BAR), ID_KS_COPY));
}

namespace
{
// A point of the frame's menu bar: on the entry of that caption (in its right half with
// bAfter), or right of the last entry when the caption is empty.
CPoint MenuBarPoint(CFrameWnd* pFrame, const CString& caption, BOOL bAfter = FALSE)
{
    HMENU menu = ::GetMenu(pFrame->m_hWnd);
    CRect rect;
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i)
    {
        wchar_t text[128] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        CRect item;
        ::GetMenuItemRect(pFrame->m_hWnd, menu, static_cast<UINT>(i), &item);
        if (!caption.IsEmpty() && caption == text)
            return CPoint(bAfter ? item.right - 2 : item.CenterPoint().x, item.CenterPoint().y);
        // The buttons of a maximised document window have no text.
        if (text[0])
            rect = item;
    }
    return CPoint(rect.right + 20, rect.CenterPoint().y);
}

CXTPControl* MenuBarEntry(CXTPCommandBars* pBars, const CString& caption)
{
    CXTPMenuBar* bar = pBars->GetShownMenuBar();
    for (int i = 0; bar && i < bar->GetControlCount(); ++i)
        if (bar->GetControl(i)->GetCaption() == caption)
            return bar->GetControl(i);
    return nullptr;
}
}

// New menus on the menu bar: dropped after an entry or at the end, filled by dropping a
// command on them, renamed (a name no language changes) and deleted; the menu bar keeps
// them after a restart, and a toolbar takes a new menu as a drop-down button.
TEST_F(KitCustomizeSheetTest, NewMenusLandOnTheMenuBarAreFilledRenamedDeletedAndComeBack)
{
    RunSheet(1, [&](CXTPCustomizeSheet& sheet, CPropertyPage*) {
        CXTPCustomizeCommandsPage* page = sheet.GetCommandsPage();
        const std::vector<XTPCustomizeCategory>& categories = page->GetCategories();
        const XTPCustomizeCommand newMenu = categories.back().commands[0];
        CXTPMenuBar* menuBar = Bars()->GetShownMenuBar();
        ASSERT_NE(nullptr, menuBar);
        const int count = menuBar->GetControlCount();
        ASSERT_TRUE(page->DropCommand(newMenu, MenuBarPoint(frame, L"")));
        ASSERT_EQ(count + 1, menuBar->GetControlCount());
        CXTPControl* mine = menuBar->GetControl(count);
        EXPECT_EQ(L"New Menu", mine->GetCaption());
        ASSERT_NE(nullptr, mine->GetCommandBar());
        EXPECT_TRUE(menuBar->IsCustomized());
        // A command dropped on it joins it.
        ASSERT_TRUE(page->DropCommand(categories[2].commands[1], MenuBarPoint(frame, L"New Menu")));
        ASSERT_EQ(1, mine->GetCommandBar()->GetControlCount());
        EXPECT_EQ(ID_KS_ITALIC, mine->GetCommandBar()->GetControl(0)->GetID());
        EXPECT_TRUE(Bars()->RenameControl(mine, L"  &Mine "));
        EXPECT_FALSE(Bars()->RenameControl(mine, L"   "));
        EXPECT_EQ(mine, Bars()->MenuBarControlAt(MenuBarPoint(frame, L"&Mine")));
        // Another one right of the first entry, then taken away.
        const CString first = menuBar->GetControl(0)->GetCaption();
        ASSERT_TRUE(page->DropCommand(newMenu, MenuBarPoint(frame, first, TRUE)));
        EXPECT_EQ(L"New Menu", menuBar->GetControl(1)->GetCaption());
        Bars()->DeleteControl(menuBar->GetControl(1));
        EXPECT_EQ(count + 1, menuBar->GetControlCount());
        EXPECT_EQ(nullptr, MenuBarEntry(Bars(), L"New Menu"));
        // On a toolbar: a drop-down button.
        CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
        ASSERT_TRUE(page->DropCommand(newMenu, PointOn(format, Find(format, ID_KS_WRAP), TRUE)));
        CXTPControl* button = format->GetControl(Find(format, ID_KS_WRAP)->GetIndex() + 1);
        EXPECT_EQ(xtpControlButtonPopup, button->GetType());
        // Shown whole: the toolbar hides a button it clips.
        const CRect place = format->GetControlRect(button);
        CRect client;
        format->GetClientRect(&client);
        EXPECT_FALSE(place.IsRectEmpty());
        EXPECT_TRUE(client.PtInRect(place.TopLeft()) && place.bottom <= client.bottom && place.right <= client.right)
            << place.left << "," << place.top << "," << place.right << "," << place.bottom << " in " << client.right << "x"
            << client.bottom;
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        info.dwMask = TBIF_STATE | TBIF_BYINDEX;
        format->SendMessage(TB_GETBUTTONINFOW, static_cast<WPARAM>(button->GetIndex()), reinterpret_cast<LPARAM>(&info));
        EXPECT_FALSE(info.fsState & TBSTATE_HIDDEN);
    });
    frame->SaveLayout();
    DestroyFrame();
    MakeFrame();
    Bars()->Localize();
    CXTPControl* mine = MenuBarEntry(Bars(), L"&Mine");
    ASSERT_NE(nullptr, mine);
    EXPECT_NE(nullptr, Bars()->MenuBarControlAt(MenuBarPoint(frame, L"&Mine")));
    ASSERT_NE(nullptr, mine->GetCommandBar());
    ASSERT_EQ(1, mine->GetCommandBar()->GetControlCount());
    EXPECT_EQ(ID_KS_ITALIC, mine->GetCommandBar()->GetControl(0)->GetID());
    EXPECT_EQ(nullptr, MenuBarEntry(Bars(), L"New Menu"));

    // Reset on the menu bar asks, then brings the built-in menus back, also after a restart.
    app->prompts.clear();
    RunSheet(0, [&](CXTPCustomizeSheet& sheet, CPropertyPage* page) {
        sheet.GetToolbarsPage()->SelectBar(Bars()->GetMenuBar());
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(page->m_hWnd, XTP_IDC_TOOLBAR_RESET)));
        Click(page, XTP_IDC_TOOLBAR_RESET);
    });
    EXPECT_EQ(1u, app->prompts.size());
    EXPECT_EQ(nullptr, MenuBarEntry(Bars(), L"&Mine"));
    EXPECT_FALSE(Bars()->GetShownMenuBar()->IsCustomized());
    const int builtIn = Bars()->GetShownMenuBar()->GetControlCount();
    frame->SaveLayout();
    DestroyFrame();
    MakeFrame();
    EXPECT_EQ(nullptr, MenuBarEntry(Bars(), L"&Mine"));
    EXPECT_EQ(builtIn, Bars()->GetShownMenuBar()->GetControlCount());
}

TEST_F(KitCustomizeSheetTest, KeyboardPageAssignsNamesTheHolderRemovesAndResetsAll)
{
    CXTPShortcutManager* shortcuts = Bars()->GetShortcutManager();
    const BYTE ctrlAlt = FVIRTKEY | FCONTROL | FALT;
    RunSheet(2, [&](CXTPCustomizeSheet&, CPropertyPage* page) {
        auto* keyboard = dynamic_cast<CXTPCustomizeKeyboardPage*>(page);
        ASSERT_NE(nullptr, keyboard);
        ASSERT_TRUE(keyboard->SelectCategory(L"Format"));
        ASSERT_TRUE(keyboard->SelectCommand(ID_KS_ITALIC));
        CXTPShortcutKeyEdit& box = keyboard->GetKeyBox();
        ASSERT_TRUE(box.SetKey(FCONTROL | FALT, 'K'));
        CString text;
        box.GetWindowText(text);
        EXPECT_EQ(L"Ctrl+Alt+K", text);
        Click(keyboard, XTP_IDC_KEY_ASSIGN);
        EXPECT_EQ(ID_KS_ITALIC, shortcuts->FindCommand(ctrlAlt, 'K'));
        EXPECT_EQ(L"Ctrl+Alt+K", shortcuts->GetShortcutText(ID_KS_ITALIC));
        // The frame's table has it.
        HACCEL table = frame->GetDefaultAccelerator();
        std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTableW(table, nullptr, 0)));
        ::CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const ACCEL& a) {
            return a.cmd == ID_KS_ITALIC && a.key == 'K' && (a.fVirt & (FCONTROL | FALT)) == (FCONTROL | FALT);
        }));

        // A used key names its holder.
        box.SetKey(FCONTROL, 'B');
        EXPECT_EQ(L"Bold", CString(TextOf(::GetDlgItem(page->m_hWnd, XTP_IDC_KEY_ASSIGNED))));
        box.SetKey(FCONTROL | FSHIFT, VK_F12);
        EXPECT_EQ(L"", CString(TextOf(::GetDlgItem(page->m_hWnd, XTP_IDC_KEY_ASSIGNED))));

        // Remove takes the listed key away.
        EXPECT_EQ(1, ::SendDlgItemMessageW(page->m_hWnd, XTP_IDC_KEY_CURRENT, LB_GETCOUNT, 0, 0));
        Click(keyboard, XTP_IDC_KEY_REMOVE);
        EXPECT_EQ(0u, shortcuts->FindCommand(ctrlAlt, 'K'));

        // Reset All: the frame's own table and the Insert rule.
        shortcuts->SetShortcut(FVIRTKEY | FCONTROL, 'B', ID_KS_ITALIC);
        shortcuts->RemoveShortcut(FVIRTKEY, VK_INSERT);
        app->prompts.clear();
        Click(keyboard, XTP_IDC_KEY_RESET_ALL);
        EXPECT_EQ(1u, app->prompts.size());
        EXPECT_EQ(ID_KS_BOLD, shortcuts->FindCommand(FVIRTKEY | FCONTROL, 'B'));
        EXPECT_EQ(ID_KS_INSERT_MODE, shortcuts->FindCommand(FVIRTKEY, VK_INSERT));
    });
}

TEST_F(KitCustomizeSheetTest, AKeyThatTypesACharacterIsTakenOnlyWithCtrlOrAlt)
{
    struct Case
    {
        BYTE fVirt;
        WORD key;
        BOOL taken;
    };
    const Case cases[] = {
        {0, 'K', FALSE},           {FSHIFT, 'K', FALSE},     {0, '7', FALSE},        {0, VK_SPACE, FALSE},
        {0, VK_RETURN, FALSE},     {0, VK_TAB, FALSE},       {0, VK_BACK, FALSE},    {0, VK_OEM_COMMA, FALSE},
        {FSHIFT, VK_OEM_2, FALSE}, {0, VK_NUMPAD5, FALSE},   {0, VK_CONTROL, FALSE}, {FCONTROL, 'K', TRUE},
        {FALT, VK_RETURN, TRUE},   {0, VK_F5, TRUE},         {FSHIFT, VK_DELETE, TRUE}, {0, VK_ESCAPE, TRUE},
    };
    CXTPShortcutKeyEdit box;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " flags " << int(c.fVirt));
        EXPECT_EQ(c.taken, box.SetKey(c.fVirt, c.key));
        EXPECT_EQ(c.taken, box.HasKey());
    }
    // Typed into the box: a plain letter shows nothing, a function key its name.
    RunSheet(2, [&](CXTPCustomizeSheet&, CPropertyPage* page) {
        HWND edit = ::GetDlgItem(page->m_hWnd, XTP_IDC_KEY_NEW);
        EXPECT_EQ(DLGC_WANTALLKEYS, ::SendMessageW(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
        ::SendMessageW(edit, WM_KEYDOWN, 'K', 0);
        ::SendMessageW(edit, WM_CHAR, 'k', 0);
        EXPECT_EQ(L"", CString(TextOf(edit)));
        ::SendMessageW(edit, WM_KEYDOWN, VK_F6, 0);
        EXPECT_EQ(L"F6", CString(TextOf(edit)));
    });
}

TEST_F(KitCustomizeSheetTest, OptionsApplyAtOnceAndUsageDataGoesBack)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPCommandBarsOptions* options = Bars()->GetCommandBarsOptions();
    const int small = IconSizeOf(standard);
    options->RemoveHiddenCommand(ID_KS_EXTRA2);
    RunSheet(3, [&](CXTPCustomizeSheet&, CPropertyPage* page) {
        ::CheckDlgButton(page->m_hWnd, XTP_IDC_LARGE_ICONS, BST_CHECKED);
        Click(page, XTP_IDC_LARGE_ICONS);
        EXPECT_TRUE(options->bLargeIcons);
        EXPECT_EQ(2 * small, IconSizeOf(standard));
        EXPECT_NE(L"", kittest::TooltipOf(standard, ID_KS_CUT));
        ::CheckDlgButton(page->m_hWnd, XTP_IDC_SCREEN_TIPS, BST_UNCHECKED);
        Click(page, XTP_IDC_SCREEN_TIPS);
        EXPECT_FALSE(options->bToolBarScreenTips);
        EXPECT_EQ(L"", kittest::TooltipOf(standard, ID_KS_CUT));
        Click(page, XTP_IDC_RESET_USAGE);
        EXPECT_TRUE(options->IsHiddenCommand(ID_KS_EXTRA2));
    });
}

// --- the user's toolbars in the state file

class KitUserToolBarStateTest : public KitShellTest
{
protected:
    // A state file with one user toolbar holding one button, as the kit writes it.
    CXTPCommandBarsState StateWithUserBar(UINT nId, const CString& name)
    {
        CXTPCommandBarsState state;
        state.strProfileName = CKitShellFrame::kBarsSection;
        CXTPBarState bar;
        bar.nBarId = nId;
        bar.strTitle = name;
        bar.bCustomized = TRUE;
        CXTPControlState control;
        control.className = "CXTPControlButton";
        control.nId = ID_KS_CUT;
        bar.controls.push_back(control);
        state.bars.push_back(bar);
        state.nNextUserBarId = nId + 1;
        state.userBars.push_back(CXTPUserBarState{nId, name});
        return state;
    }
    static std::string Bytes(const CXTPCommandBarsState& state)
    {
        std::vector<BYTE> bytes = SerializeBarState(state);
        return std::string(bytes.begin(), bytes.end());
    }
    void ExpectOnlyTheProgramsBars()
    {
        EXPECT_EQ(5, Bars()->GetCount());
        for (int i = 1; i < Bars()->GetCount(); ++i)
            EXPECT_FALSE(Bars()->IsUserToolBar(dynamic_cast<CXTPToolBar*>(Bars()->GetAt(i))));
    }
};

TEST_F(KitUserToolBarStateTest, AUserToolbarComesBackWithItsButtonsAndIdsAreNotReused)
{
    CXTPToolBar* mine = Bars()->AddUserToolBar(L"Mine");
    ASSERT_NE(nullptr, mine);
    const UINT mineId = mine->GetBarID();
    CXTPToolBar* gone = Bars()->AddUserToolBar(L"Gone");
    ASSERT_NE(nullptr, gone);
    const UINT goneId = gone->GetBarID();
    ASSERT_TRUE(Bars()->DropControl(Find(Bar(IDS_KS_STANDARD_BAR), ID_KS_CUT), mine, -1, TRUE));
    ASSERT_TRUE(Bars()->RemoveToolBar(gone));
    EXPECT_FALSE(Bars()->RemoveToolBar(Bar(IDS_KS_STANDARD_BAR)));
    frame->SaveLayout();
    DestroyFrame();
    MakeFrame();
    CXTPToolBar* again = Bars()->GetToolBar(mineId);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(L"Mine", again->GetTitle());
    EXPECT_TRUE(Bars()->IsUserToolBar(again));
    ASSERT_EQ(1, again->GetControlCount());
    EXPECT_EQ(ID_KS_CUT, again->GetControl(0)->GetID());
    EXPECT_EQ(nullptr, Bars()->GetToolBar(goneId));
    CXTPToolBar* next = Bars()->AddUserToolBar(L"Next");
    ASSERT_NE(nullptr, next);
    EXPECT_GT(next->GetBarID(), goneId);
    // Loading again makes nothing twice; a file without the user's bars takes them away.
    EXPECT_TRUE(Bars()->LoadBarState(CKitShellFrame::kBarsSection));
    EXPECT_EQ(6, Bars()->GetCount());
}

TEST_F(KitUserToolBarStateTest, BadUserToolbarsRefuseTheWholeFile)
{
    const UINT id = CXTPCommandBars::kFirstUserBarId;
    CXTPCommandBarsState longName = StateWithUserBar(id, CString(L'x', 10000));
    longName.bars[0].strTitle = L"x";
    CXTPCommandBarsState unknownClass = StateWithUserBar(id, L"Mine");
    unknownClass.bars[0].controls[0].className = "CNoSuchControl";
    CXTPCommandBarsState repeated = StateWithUserBar(id, L"Mine");
    repeated.userBars.push_back(CXTPUserBarState{id, L"Again"});
    CXTPCommandBarsState repeatedRecord = StateWithUserBar(id, L"Mine");
    repeatedRecord.bars.push_back(repeatedRecord.bars[0]);
    CXTPCommandBarsState programId = StateWithUserBar(id, L"Mine");
    programId.userBars[0].nBarId = IDS_KS_STANDARD_BAR;
    CXTPCommandBarsState notBelowNext = StateWithUserBar(id, L"Mine");
    notBelowNext.nNextUserBarId = id;
    const std::string valid = Bytes(StateWithUserBar(id, L"Mine"));
    const std::string cases[] = {
        WithHeaderFitted(valid.substr(0, valid.size() - 3)), // cut short inside the user's bars
        WithHeaderFitted(valid.substr(0, valid.size() - 9)),
        Bytes(longName),
        Bytes(unknownClass),
        Bytes(repeated),
        Bytes(repeatedRecord),
        Bytes(programId),
        Bytes(notBelowNext),
    };
    CXTPCommandBarsState parsed;
    EXPECT_TRUE(ParseBarState(reinterpret_cast<const BYTE*>(valid.data()), valid.size(), parsed));
    DestroyFrame();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "case " << i);
        ASSERT_TRUE(qvtest::WriteBytes(app->StateFile(), cases[i]));
        MakeFrame();
        ExpectOnlyTheProgramsBars();
        EXPECT_FALSE(Bars()->LoadBarState(CKitShellFrame::kBarsSection));
        ExpectOnlyTheProgramsBars();
        DestroyFrame();
    }
    ASSERT_TRUE(qvtest::WriteBytes(app->StateFile(), valid));
    MakeFrame();
    ASSERT_NE(nullptr, Bars()->GetToolBar(id));
    EXPECT_EQ(ID_KS_CUT, Bars()->GetToolBar(id)->GetControl(0)->GetID());
}
