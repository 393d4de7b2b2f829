/*
 * Stacks three dialogs in a task panel and restores which groups were open. Create makes the
 * panel's window; OnCreate then makes the dialogs, wires the find dialog to the other two, puts
 * them into groups and lays the panel out. The groups are not kept in members: OnDestroy and
 * SetCaptions look them up again by the numbers they were added with.
 */
#include "search/FindView.h"

#include "core/LangPack.h"
#include "core/LocString.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "res/resource.h"
#include "search/SearchSettings.h"

namespace
{
enum : UINT
{
    GroupFind = 1,
    GroupOptions = 2,
    GroupScope = 3,
};
}

IMPLEMENT_DYNAMIC(CFindView, CXTPTaskPanel)

BEGIN_MESSAGE_MAP(CFindView, CXTPTaskPanel)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

CFindView::CFindView() : m_scopeDialog(IDD_FIND_SCOPE, nullptr) {}
CFindView::~CFindView() = default;

BOOL CFindView::Create(CWnd* pParent, UINT nID, DWORD dwStyle)
{
    return CXTPTaskPanel::Create(dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

// The dialog's window must already exist, because the group item is built from its handle. The
// item is then handed to the dialog; a caption id of 0 sets no caption.
CXTPTaskPanelGroup* CFindView::Host(CTaskPanelDlg& dialog, UINT nGroup, UINT nCaption)
{
    CXTPTaskPanelGroup* group = AddGroup(nGroup);
    if (nCaption)
        group->SetCaption(LoadStringById(nCaption));
    dialog.SetHostItem(group->AddControlItem(dialog.m_hWnd));
    return group;
}

int CFindView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CXTPTaskPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    try
    {
        if (!m_optionsDialog.Create(IDD_FIND_OPTIONS, this) || !m_scopeDialog.Create(IDD_FIND_SCOPE, this))
            return -1;
        // Set before the find dialog's window is made, so both neighbours are already known when
        // its creation code runs.
        m_findDialog.SetNeighbours(&m_optionsDialog, &m_scopeDialog);
        if (!m_findDialog.Create(IDD_FIND_DIALOG, this))
            return -1;
        CXTPTaskPanelGroup* find = Host(m_findDialog, GroupFind, 0);
        find->SetExpandable(FALSE);
        CWinApp* app = AfxGetApp();
        // Any stored value but 0 opens the group; without an application object it opens without
        // asking the settings.
        Host(m_optionsDialog, GroupOptions, IDS_FIND_OPTIONS_GROUP)
            ->SetExpanded(!app || ReadSetting(SearchSettings::FindOptionsExpanded) != 0);
        Host(m_scopeDialog, GroupScope, IDS_FIND_SCOPE_GROUP)
            ->SetExpanded(!app || ReadSetting(SearchSettings::FindScopeExpanded) != 0);
        for (CTaskPanelDlg* dialog : {static_cast<CTaskPanelDlg*>(&m_findDialog),
                                      static_cast<CTaskPanelDlg*>(&m_optionsDialog), &m_scopeDialog})
            dialog->ShowWindow(SW_SHOWNA);
        m_findDialog.SetScope(ScopeActiveDocument);
        Reposition();
    }
    catch (...)
    {
        // An exception counts as failed creation: -1 makes Windows destroy the new window, and
        // nothing escapes into the window procedure.
        return -1;
    }
    return 0;
}

void CFindView::OnDestroy()
{
    if (AfxGetApp())
    {
        // Read before the base class handles the destruction; a group that is not found leaves its
        // stored setting alone.
        if (CXTPTaskPanelGroup* options = FindGroup(GroupOptions))
            RememberSetting(SearchSettings::FindOptionsExpanded, options->IsExpanded() ? 1 : 0);
        if (CXTPTaskPanelGroup* scope = FindGroup(GroupScope))
            RememberSetting(SearchSettings::FindScopeExpanded, scope->IsExpanded() ? 1 : 0);
    }
    CXTPTaskPanel::OnDestroy();
}

void CFindView::SetCaptions()
{
    if (CXTPTaskPanelGroup* options = FindGroup(GroupOptions))
        options->SetCaption(LoadStringById(IDS_FIND_OPTIONS_GROUP));
    if (CXTPTaskPanelGroup* scope = FindGroup(GroupScope))
        scope->SetCaption(LoadStringById(IDS_FIND_SCOPE_GROUP));
    Reposition();
}

LRESULT CFindView::OnLocalizeSelf(WPARAM, LPARAM)
{
    SetCaptions();
    return 1;
}

BOOL CFindView::FocusEntryControl()
{
    if (!m_findDialog.m_hWnd || !m_findDialog.IsWindowVisible())
        return FALSE;
    m_findDialog.FocusFindText();
    return TRUE;
}
