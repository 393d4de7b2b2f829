// The program's own controls of the command bars (WM_CREATE_BAR_CONTROL): the split buttons
// of the Standard bar, the Search and Address boxes, the colour drop-down and the list
// placeholders.
#include "app/MainFrame.h"

#include "app/ControlPopupColorEx.h"
#include "app/FavoriteLists.h"
#include "app/LangList.h"
#include "app/NewFileList.h"
#include "app/ToolList.h"
#include "templates/TemplateLists.h"
#include "controls/ControlHistoryCombo.h"
#include "kit/KitMessages.h"
#include "kit/ToolBar.h"
#include "kit/res/DockingRes.h"
#include "res/resource.h"

namespace
{
// The kit's combo style of the toolbar boxes.
const int kToolbarComboStyle = 1;

CXTPControlHistoryCombo* MakeHistoryCombo(int width, LPCWSTR section, LPCWSTR keyPrefix)
{
    auto* combo = new CXTPControlHistoryCombo(FALSE);
    combo->SetDropDownListStyle(TRUE);
    combo->SetWidth(width);
    combo->SetComboStyle(kToolbarComboStyle);
    combo->LoadHistory(section, keyPrefix, FALSE);
    return combo;
}

CXTPControl* MakeColorPopup(CXTPCommandBars* commandBars)
{
    auto* control = new CXTPControlPopupColorEx;
    CXTPPopupColorBar* bar = CXTPPopupColorBar::CreatePopupColorBar(commandBars);
    bar->GetControls()->Add(new CXTPControlColorSelector, ID_HTML_COLOR_SELECTOR)->SetCaption(L"");
    bar->GetControls()->Add(new CXTPControlButtonColor, XTP_ID_MORE_COLORS)->SetCaption(L"");
    control->SetCommandBar(bar);
    bar->InternalRelease();
    return control;
}

// The control of a toolbar id, or nullptr (then the id is made as in any bar).
BOOL FillToolBarControl(XTP_COMMANDBARS_CREATECONTROL& cs)
{
    switch (cs.nID)
    {
    case ID_EDIT_TOGGLE_BOOKMARK:
    case ID_EDIT_GOTO_NEXT_BOOKMARK:
    case ID_FILE_NEW_SPLIT:
    case ID_FILE_OPEN_SPLIT:
        // The kit takes the drop-down from the menu of the same id.
        cs.controlType = xtpControlSplitButtonPopup;
        return TRUE;
    case ID_FIND_BOX:
        cs.pControl = MakeHistoryCombo(150, L"Find", L"FindHistory");
        return TRUE;
    case ID_ADDRESS_BOX:
        cs.pControl = MakeHistoryCombo(400, L"Address", L"History");
        return TRUE;
    default:
        return FALSE;
    }
}
}

LRESULT CMainFrame::OnCreateControl(WPARAM, LPARAM lParam)
{
    auto* cs = reinterpret_cast<XTP_COMMANDBARS_CREATECONTROL*>(lParam);
    if (!cs)
        return 0;
    if (cs->bToolBar)
    {
        if (!dynamic_cast<CXTPToolBar*>(cs->pCommandBar))
            return 0;
        if (FillToolBarControl(*cs))
            return TRUE;
    }
    CXTPControl* control = nullptr;
    switch (cs->nID)
    {
    case ID_EDIT_INSERT_HTML_COLOR:
        control = MakeColorPopup(cs->pCommandBar ? cs->pCommandBar->GetCommandBars() : GetCommandBars());
        break;
    case ID_LANGUAGE_LIST:
        control = new CXTPControlLangList;
        break;
    case ID_EXTERNAL_TOOLS_LIST:
        control = new CXTPControlToolList;
        break;
    case ID_FAVORITES_LIST:
        control = new CXTPControlFavoriteList;
        break;
    case ID_TEMPLATES_LIST:
    {
        auto* templates = new CXTPControlTemplateList;
        templates->m_bToolBar = cs->bToolBar;
        control = templates;
        break;
    }
    case ID_NEW_FILE_LIST:
        control = new CXTPControlNewFileList;
        break;
    case ID_RECENT_FILES_LIST:
        control = new CXTPControlRecentFileListEx;
        break;
    case ID_FILE_TYPES_LIST:
        control = new CXTPControlChangeTypeList;
        break;
    default:
        return 0;
    }
    cs->pControl = control;
    return TRUE;
}
