/*
 * Builds the find-in-files pane as a task panel holding three child dialogs, each in a group of
 * its own. Create makes the panel window, whose WM_CREATE reaches OnCreate; that creates the
 * dialogs, puts them into groups through Host and lays the panel out. The options group is looked
 * up again by id later: its caption is renewed on WM_LOCALIZE_SELF, and its open or folded state
 * is stored on destruction and read back at the next creation.
 */
#include "search/FindInFilesView.h"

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
    GroupDialog = 1,
    GroupSearchOptions = 2,
    GroupProgress = 3,
};
}

IMPLEMENT_DYNAMIC(CFindInFilesView, CXTPTaskPanel)

BEGIN_MESSAGE_MAP(CFindInFilesView, CXTPTaskPanel)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LOCALIZE_SELF, OnLocalizeSelf)
END_MESSAGE_MAP()

CFindInFilesView::CFindInFilesView() = default;
CFindInFilesView::~CFindInFilesView() = default;

BOOL CFindInFilesView::Create(CWnd* pParent, UINT nID, DWORD dwStyle)
{
    return CXTPTaskPanel::Create(dwStyle, CRect(0, 0, 0, 0), pParent, nID);
}

// The dialog's window must exist already, since its handle goes into the group's control item; an
// nCaption of 0 sets no caption.
CXTPTaskPanelGroup* CFindInFilesView::Host(CTaskPanelDlg& dialog, UINT nGroup, UINT nCaption)
{
    CXTPTaskPanelGroup* group = AddGroup(nGroup);
    if (nCaption)
        group->SetCaption(LoadStringById(nCaption));
    dialog.SetHostItem(group->AddControlItem(dialog.m_hWnd));
    return group;
}

int CFindInFilesView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CXTPTaskPanel::OnCreate(lpCreateStruct) == -1)
        return -1;
    try
    {
        if (!m_optionsDialog.Create(IDD_FIF_OPTIONS, this) || !m_progressPane.Create(IDD_FIF_PROGRESS, this))
            return -1;
        // The neighbours are created and handed over first, so m_dialog already has them while its
        // own window is being created.
        m_dialog.SetNeighbours(&m_optionsDialog, &m_progressPane);
        if (!m_dialog.Create(IDD_FIF_DIALOG, this))
            return -1;
        Host(m_dialog, GroupDialog, 0)->SetExpandable(FALSE);
        Host(m_optionsDialog, GroupSearchOptions, IDS_FIND_OPTIONS_GROUP)
            ->SetExpanded(!AfxGetApp() || ReadSetting(SearchSettings::FindInFilesOptionsExpanded) != 0);
        CXTPTaskPanelGroup* progress = Host(m_progressPane, GroupProgress, 0);
        progress->SetExpandable(FALSE);
        progress->SetExpanded(FALSE);
        m_progressPane.SetGroup(progress);
        for (CTaskPanelDlg* dialog : {static_cast<CTaskPanelDlg*>(&m_dialog),
                                      static_cast<CTaskPanelDlg*>(&m_optionsDialog),
                                      static_cast<CTaskPanelDlg*>(&m_progressPane)})
            dialog->ShowWindow(SW_SHOWNA);
        Reposition();
    }
    catch (...)
    {
        return -1;
    }
    return 0;
}

void CFindInFilesView::OnDestroy()
{
    // Done before the base handler, while the group can still be looked up; a panel whose creation
    // failed before the options were hosted has no such group and stores nothing.
    if (AfxGetApp())
        if (CXTPTaskPanelGroup* options = FindGroup(GroupSearchOptions))
            RememberSetting(SearchSettings::FindInFilesOptionsExpanded, options->IsExpanded() ? 1 : 0);
    CXTPTaskPanel::OnDestroy();
}

LRESULT CFindInFilesView::OnLocalizeSelf(WPARAM, LPARAM)
{
    if (CXTPTaskPanelGroup* options = FindGroup(GroupSearchOptions))
        options->SetCaption(LoadStringById(IDS_FIND_OPTIONS_GROUP));
    Reposition();
    return 1;
}

BOOL CFindInFilesView::FocusEntryControl()
{
    return m_dialog.IsWindowVisible() && m_dialog.FocusFindText();
}
