// Placeholders (expanded at every menu opening and toolbar layout, never saved), customise
// mode (only the placeholders show), the drop test of a dragged control, and the bar
// area's context menu: toolbars with ticks, Add or Remove Buttons, Reset, Customize...
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/PopupBar.h"
#include "kit/res/KitRes.h"

#include <commctrl.h>
#include <cwchar>

using kittest::Find;
using kittest::KitShellTest;
using kittest::MenuPopup;

namespace
{
int CountItems(CXTPCommandBar* pBar, UINT nId)
{
    int count = 0;
    for (int i = 0; i < pBar->GetControlCount(); ++i)
        count += pBar->GetControl(i)->GetID() == nId ? 1 : 0;
    return count;
}

BOOL ButtonHidden(CXTPToolBar* pBar, UINT nId)
{
    return pBar->SendMessage(TB_ISBUTTONHIDDEN, pBar->ButtonIdOf(Find(pBar, nId))) != 0;
}

// A control that may go into menus but never onto a toolbar.
class CMenuOnlyControl : public CXTPControlButton
{
public:
    BOOL IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint, DROPEFFECT& dropEffect) override
    {
        if (pCommandBar->GetType() != xtpBarTypeNormal)
            return TRUE;
        dropEffect = DROPEFFECT_NONE;
        return FALSE;
    }
};
}

TEST_F(KitShellTest, PlaceholdersExpandAtEveryMenuOpeningAndLayout)
{
    app->OnFileNew(); // two documents
    CXTPCommandBar* window = MenuPopup(Bars(), L"&Window");
    ASSERT_NE(nullptr, window);
    auto* list = dynamic_cast<CKitShellDocList*>(Find(window, ID_KS_DOCLIST));
    ASSERT_NE(nullptr, list);
    int rebuilds = list->m_nRebuilds;
    kittest::OpenMenu(frame, window);
    kittest::OpenMenu(frame, window);
    EXPECT_EQ(rebuilds + 2, list->m_nRebuilds);
    EXPECT_FALSE(list->IsVisible());
    ASSERT_EQ(2, CountItems(window, ID_KS_DOCLIST_ITEM));
    CXTPControl* item = Find(window, ID_KS_DOCLIST_ITEM);
    EXPECT_TRUE(item->IsTemporary());
    EXPECT_EQ(list->GetIndex() + 1, item->GetIndex());
    EXPECT_NE(0xFFFFFFFF, kittest::ItemState(window, ID_KS_DOCLIST_ITEM));

    CXTPToolBar* extras = Bar(IDS_KS_EXTRAS_BAR);
    Bars()->ShowCommandBar(extras, TRUE);
    auto* barList = dynamic_cast<CKitShellDocList*>(Find(extras, ID_KS_DOCLIST));
    rebuilds = barList->m_nRebuilds;
    frame->RecalcLayout();
    frame->RecalcLayout();
    EXPECT_EQ(rebuilds + 2, barList->m_nRebuilds);
    EXPECT_EQ(2, CountItems(extras, ID_KS_DOCLIST_ITEM));
    EXPECT_TRUE(ButtonHidden(extras, ID_KS_DOCLIST));
}

TEST_F(KitShellTest, CustomizeModeShowsOnlyThePlaceholders)
{
    CXTPToolBar* extras = Bar(IDS_KS_EXTRAS_BAR);
    Bars()->ShowCommandBar(extras, TRUE);
    CXTPCommandBar* window = MenuPopup(Bars(), L"&Window");
    Bars()->SetCustomizeMode(TRUE);
    kittest::OpenMenu(frame, window);
    EXPECT_EQ(0, CountItems(window, ID_KS_DOCLIST_ITEM));
    EXPECT_TRUE(Find(window, ID_KS_DOCLIST)->IsVisible());
    EXPECT_EQ(L"Documents", kittest::ItemText(window, ID_KS_DOCLIST));
    EXPECT_EQ(0, CountItems(extras, ID_KS_DOCLIST_ITEM));
    EXPECT_FALSE(ButtonHidden(extras, ID_KS_DOCLIST));
    // Buttons do nothing while the user customises.
    kittest::ClickButton(Bar(IDS_KS_STANDARD_BAR), Find(Bar(IDS_KS_STANDARD_BAR), ID_KS_CUT));
    EXPECT_TRUE(kitshell::Events().empty());

    Bars()->SetCustomizeMode(FALSE);
    kittest::OpenMenu(frame, window);
    EXPECT_EQ(1, CountItems(window, ID_KS_DOCLIST_ITEM));
    EXPECT_EQ(1, CountItems(extras, ID_KS_DOCLIST_ITEM));
}

TEST_F(KitShellTest, TheDropTestDecidesWhereADraggedControlMayGo)
{
    CXTPCommandBar* edit = MenuPopup(Bars(), L"&Edit");
    CXTPCommandBar* format = MenuPopup(Bars(), L"F&ormat");
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPControl* menuOnly = edit->GetControls()->Add(new CMenuOnlyControl, ID_KS_EXTRA1);
    Bars()->SetCustomizeMode(TRUE);

    EXPECT_FALSE(Bars()->DropControl(menuOnly, standard, 0, FALSE));
    EXPECT_EQ(edit, menuOnly->GetParent());
    EXPECT_FALSE(standard->IsCustomized());
    EXPECT_TRUE(Bars()->DropControl(menuOnly, format, 0, FALSE));
    EXPECT_EQ(format, menuOnly->GetParent());
    EXPECT_EQ(0, menuOnly->GetIndex());

    // A plain button may go anywhere; copying keeps the original.
    CXTPControl* cut = Find(standard, ID_KS_CUT);
    int count = standard->GetControlCount();
    EXPECT_TRUE(Bars()->DropControl(cut, Bar(IDS_KS_FORMAT_BAR), -1, TRUE));
    EXPECT_EQ(count, standard->GetControlCount());
    EXPECT_NE(nullptr, Find(Bar(IDS_KS_FORMAT_BAR), ID_KS_CUT));
    EXPECT_TRUE(Bar(IDS_KS_FORMAT_BAR)->IsCustomized());
}

TEST_F(KitShellTest, TheBarAreaMenuListsToolbarsAndCustomizes)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPPopupBar* menu = Bars()->CreateContextMenuBar(standard);
    ASSERT_NE(nullptr, menu);
    // The toolbars with ticks, Add or Remove Buttons, Customize...
    ASSERT_EQ(6, menu->GetControlCount());
    std::vector<CString> titles;
    std::vector<int> ticks;
    for (int i = 0; i < 4; ++i)
    {
        titles.push_back(menu->GetControl(i)->GetCaption());
        ticks.push_back(menu->GetControl(i)->GetCheckState());
    }
    EXPECT_EQ((std::vector<CString>{L"Standard", L"Search", L"Format", L"Extras"}), titles);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 0}), ticks);
    CXTPControl* addRemove = menu->GetControl(4);
    EXPECT_EQ(L"Add or &Remove Buttons", addRemove->GetCaption());
    CXTPControl* customize = menu->GetControl(5);
    EXPECT_EQ(static_cast<UINT>(XTP_ID_CUSTOMIZE), customize->GetID());
    EXPECT_EQ(L"&Customize...", customize->GetCaption());

    // Ticking Extras shows it; Add or Remove Buttons hides a button; Reset brings it back.
    menu->GetControl(3)->Execute();
    EXPECT_TRUE(Bar(IDS_KS_EXTRAS_BAR)->IsVisible());
    CXTPCommandBar* buttons = addRemove->GetCommandBar();
    CXTPControl* cutToggle = Find(buttons, ID_KS_CUT);
    ASSERT_NE(nullptr, cutToggle);
    EXPECT_EQ(1, cutToggle->GetCheckState());
    cutToggle->Execute();
    EXPECT_TRUE(Find(standard, ID_KS_CUT)->GetHideFlags() & xtpHideCustomize);
    EXPECT_TRUE(ButtonHidden(standard, ID_KS_CUT));
    Find(buttons, XTP_ID_CUSTOMIZE_RESET)->Execute();
    EXPECT_TRUE(Find(standard, ID_KS_CUT)->IsVisible());
    EXPECT_FALSE(ButtonHidden(standard, ID_KS_CUT));

    // Customize... is a command of the frame: the shell shows the kit's sheet, and the bars
    // are customised while it shows.
    bool customising = false;
    qvtest::After(50, [&] {
        customising = Bars()->IsCustomizeMode() != FALSE;
        // The sheet: this thread's top-level dialog window titled "Customize".
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM) -> BOOL {
                wchar_t title[32] = {}, cls[16] = {};
                ::GetWindowTextW(hWnd, title, 32);
                ::GetClassNameW(hWnd, cls, 16);
                if (wcscmp(cls, L"#32770") != 0 || wcscmp(title, L"Customize") != 0)
                    return TRUE;
                ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
                return FALSE;
            },
            0);
    });
    customize->Execute();
    EXPECT_TRUE(customising);
    EXPECT_FALSE(Bars()->IsCustomizeMode());
    menu->InternalRelease();

    // A right click on a toolbar shows the menu; Esc closes it.
    kittest::PostKeys(frame, {VK_ESCAPE, VK_ESCAPE});
    CRect rect = standard->GetControlRect(Find(standard, ID_KS_COPY));
    standard->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(rect.left + 2, rect.top + 2));
    EXPECT_EQ(nullptr, CXTPPopupBar::GetTrackingBar());
}

TEST_F(KitShellTest, InCustomizeModeAButtonDraggedOntoAnotherToolbarMovesThere)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
    CXTPControl* cut = Find(standard, ID_KS_CUT);
    CRect from = standard->GetControlRect(cut);
    CRect to = format->GetControlRect(Find(format, ID_KS_BOLD));
    format->ClientToScreen(&to);
    standard->ScreenToClient(&to); // the drag is the Standard bar's (it has the capture)
    Bars()->SetCustomizeMode(TRUE);
    standard->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.CenterPoint().x, from.CenterPoint().y));
    standard->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.left + 1, to.CenterPoint().y));
    standard->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.left + 1, to.CenterPoint().y));
    EXPECT_EQ(nullptr, Find(standard, ID_KS_CUT));
    ASSERT_EQ(format, cut->GetParent());
    EXPECT_EQ(0, cut->GetIndex()); // before Bold, where it was dropped
    EXPECT_TRUE(standard->IsCustomized());
    EXPECT_TRUE(format->IsCustomized());
}
