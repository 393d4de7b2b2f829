// What the frame answers when the kit asks for controls, and where clicks, menu choices and
// notifications of the bars go: view, document, frame, application, with the update
// handlers' states on buttons and menu items.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/MenuBar.h"
#include "kit/PopupBar.h"
#include "kit/res/KitRes.h"
#include "framework/res/FrameworkRes.h"

#include <commctrl.h>

using kittest::KitShellTest;

using kittest::ButtonState;
using kittest::ClickButton;
using kittest::Find;
using kittest::ItemState;
using kittest::ItemText;
using kittest::MenuPopup;

TEST_F(KitShellTest, CreateControlAnswersGiveSplitButtonsOwnCombosAndDefaults)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPControl* split = Find(standard, ID_KS_NEW_SPLIT);
    ASSERT_NE(nullptr, split);
    EXPECT_EQ(xtpControlSplitButtonPopup, split->GetType());
    // The drop-down comes from the menu resource of the same id.
    ASSERT_NE(nullptr, split->GetCommandBar());
    EXPECT_EQ(2, split->GetCommandBar()->GetControlCount());
    EXPECT_EQ(static_cast<UINT>(ID_FILE_NEW), split->GetCommandBar()->GetControl(0)->GetID());
    EXPECT_EQ(xtpControlButtonPopup, Find(standard, ID_KS_BOOKMARKS)->GetType());

    auto* combo = dynamic_cast<CXTPControlComboBox*>(Find(Bar(IDS_KS_SEARCH_BAR), ID_KS_FIND_COMBO));
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(frame->m_pFindCombo, combo);
    EXPECT_NE(nullptr, combo->GetEditCtrl()); // a real combo box with its edit box
    EXPECT_EQ(L"alpha", combo->GetEditText());

    CXTPControl* plain = Find(standard, ID_KS_CUT);
    EXPECT_EQ(RUNTIME_CLASS(CXTPControlButton), plain->GetRuntimeClass());
    EXPECT_EQ(L"Cut", plain->GetCaption());
    EXPECT_EQ(L"Cuts the selection", plain->GetDescription());

    // Every control was asked for, with the toolbar flag only for toolbars.
    BOOL sawMenuCut = FALSE, sawToolBarCut = FALSE;
    for (const XTP_COMMANDBARS_CREATECONTROL& request : frame->m_createControlRequests)
    {
        if (request.nID != ID_KS_CUT)
            continue;
        if (request.bToolBar)
            sawToolBarCut = TRUE;
        else
            sawMenuCut = TRUE;
        EXPECT_EQ(request.bToolBar, dynamic_cast<CXTPToolBar*>(request.pCommandBar) != nullptr);
    }
    EXPECT_TRUE(sawToolBarCut);
    EXPECT_TRUE(sawMenuCut); // the document menu's Edit > Cut
    EXPECT_GT(frame->m_nCreateBarRequests, 4); // four toolbars and the menus' popups
}

TEST_F(KitShellTest, ClicksAndMenuChoicesReachViewDocumentFrameAndApplication)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    ClickButton(standard, Find(standard, ID_KS_CUT));
    ClickButton(standard, Find(standard, ID_KS_COPY));
    ClickButton(Bar(IDS_KS_SEARCH_BAR), Find(Bar(IDS_KS_SEARCH_BAR), ID_KS_FIND_NEXT));
    ClickButton(standard, Find(standard, ID_KS_NEW_SPLIT)); // the button part: its command

    // A menu choice by keyboard: Alt+E selects Edit, Down opens it, the mnemonic C chooses
    // Copy (the Escapes only end a menu left open by a failure).
    kittest::PostKeys(frame, {VK_DOWN});
    kittest::PostChar(frame, L'c');
    kittest::PostKeys(frame, {VK_ESCAPE, VK_ESCAPE});
    frame->SendMessage(WM_SYSCOMMAND, SC_KEYMENU, 'e');
    kittest::Pump();

    std::vector<CString> expected = {L"view:cut", L"doc:copy", L"frame:findnext", L"app:newsplit", L"doc:copy"};
    EXPECT_EQ(expected, kitshell::Events());
}

TEST_F(KitShellTest, UpdateHandlersEnableTickAndReTextButtonsAndItems)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPToolBar* format = Bar(IDS_KS_FORMAT_BAR);
    kittest::IdleUpdate(frame);
    EXPECT_FALSE(ButtonState(standard, ID_KS_PASTE) & TBSTATE_ENABLED);
    EXPECT_TRUE(ButtonState(standard, ID_KS_CUT) & TBSTATE_ENABLED);
    EXPECT_FALSE(ButtonState(format, ID_KS_BOLD) & TBSTATE_CHECKED);

    ActiveView()->m_bBold = TRUE;
    ActiveView()->m_bWrap = TRUE;
    kittest::IdleUpdate(frame);
    EXPECT_TRUE(ButtonState(format, ID_KS_BOLD) & TBSTATE_CHECKED);

    // Menus take the same states when they open.
    CXTPCommandBar* edit = MenuPopup(Bars(), L"&Edit");
    CXTPCommandBar* formatMenu = MenuPopup(Bars(), L"F&ormat");
    ASSERT_TRUE(edit && formatMenu);
    kittest::OpenMenu(frame, edit);
    kittest::OpenMenu(frame, formatMenu);
    EXPECT_TRUE(ItemState(edit, ID_KS_PASTE) & MF_GRAYED);
    EXPECT_FALSE(ItemState(edit, ID_KS_CUT) & MF_GRAYED);
    EXPECT_TRUE(ItemState(formatMenu, ID_KS_BOLD) & MF_CHECKED);
    EXPECT_EQ(L"Unwrap &Lines", ItemText(formatMenu, ID_KS_WRAP));
}

TEST_F(KitShellTest, WithoutAutoMenuEnableHandlerlessCommandsStayOn)
{
    CXTPToolBar* extras = Bar(IDS_KS_EXTRAS_BAR);
    Bars()->ShowCommandBar(extras, TRUE);
    kittest::IdleUpdate(frame);
    EXPECT_TRUE(ButtonState(extras, ID_KS_EXTRA2) & TBSTATE_ENABLED); // no handler anywhere

    frame->m_bAutoMenuEnable = TRUE;
    kittest::IdleUpdate(frame);
    EXPECT_FALSE(ButtonState(extras, ID_KS_EXTRA2) & TBSTATE_ENABLED);
    EXPECT_TRUE(ButtonState(extras, ID_KS_EXTRA1) & TBSTATE_ENABLED); // the frame handles it
}

TEST_F(KitShellTest, ComboEnterNotifiesTheViewFirstAndEscReturnsFocus)
{
    CXTPControlComboBox* combo = frame->m_pFindCombo;
    CEdit* edit = combo->GetEditCtrl();
    ASSERT_NE(nullptr, edit);
    edit->SetFocus();
    edit->SetWindowText(L"needle");
    MSG enter{edit->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(frame->m_hWnd, &enter));
    std::vector<CString> expected = {L"view:find needle"};
    EXPECT_EQ(expected, kitshell::Events());

    MSG esc{edit->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(frame->m_hWnd, &esc));
    EXPECT_EQ(ActiveView()->m_hWnd, ::GetFocus());
}

TEST_F(KitShellTest, ADropDownChoiceRunsItsCommandAndDisabledButtonsDoNothing)
{
    CXTPToolBar* standard = Bar(IDS_KS_STANDARD_BAR);
    CXTPControl* bookmarks = Find(standard, ID_KS_BOOKMARKS);
    // The drop-down opens below the button; Down Down Enter chooses Bookmark 1.
    kittest::PostKeys(frame, {VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_TRUE(static_cast<CXTPControlPopup*>(bookmarks)->ShowPopup());
    std::vector<CString> expected = {L"frame:bookmark 1"};
    EXPECT_EQ(expected, kitshell::Events());

    kittest::IdleUpdate(frame);
    EXPECT_FALSE(Find(standard, ID_KS_PASTE)->Execute());
}
