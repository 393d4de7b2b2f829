/*
 * Keeps a check list of the titled bars in step with the command bars and carries out New, Rename,
 * Delete and Reset on the selected one. Rows hold bar pointers, which GetBarAt checks against the
 * live bars before handing them out; the selection and the buttons' state build on that. New,
 * Rename and Delete change the bars first and then refill the list. While the code itself changes
 * rows it sets m_bFilling, so that OnItemChanged does not take those changes for the user's.
 */
#include "kit/CustomizeToolbarsPage.h"

#include "kit/CommandBars.h"
#include "kit/CustomizeSheet.h"
#include "kit/MenuBar.h"
#include "kit/ToolBar.h"
#include "kit/res/CustomizeRes.h"

#include "core/LocString.h"
#include "framework/dialogs/DataExchange.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CXTPCustomizeToolbarsPage, CLocPropertyPage)
IMPLEMENT_DYNAMIC(CXTPToolBarNameDialog, CLocDialog)

BEGIN_MESSAGE_MAP(CXTPCustomizeToolbarsPage, CLocPropertyPage)
    ON_BN_CLICKED(XTP_IDC_TOOLBAR_NEW, OnNew)
    ON_BN_CLICKED(XTP_IDC_TOOLBAR_RENAME, OnRename)
    ON_BN_CLICKED(XTP_IDC_TOOLBAR_DELETE, OnDelete)
    ON_BN_CLICKED(XTP_IDC_TOOLBAR_RESET, OnResetToolBar)
    ON_NOTIFY(LVN_ITEMCHANGED, XTP_IDC_TOOLBAR_LIST, OnItemChanged)
END_MESSAGE_MAP()

namespace
{
// Names are kept short: the state file refuses longer ones.
const int kMaxNameLength = 255;
}

CXTPCustomizeToolbarsPage::CXTPCustomizeToolbarsPage() : CLocPropertyPage(XTP_IDD_CUSTOMIZE_TOOLBARS)
{
}

CXTPCommandBars* CXTPCustomizeToolbarsPage::GetCommandBars() const
{
    CXTPCustomizeSheet* sheet = XTPCustomizeSheetOf(this);
    return sheet ? sheet->GetCommandBars() : nullptr;
}

HWND CXTPCustomizeToolbarsPage::List() const
{
    return ::GetDlgItem(m_hWnd, XTP_IDC_TOOLBAR_LIST);
}

// The four button IDs must be consecutive, New first and Reset last, because the offset from New
// is the index into m_buttons. The result is null for another ID or before OnInitDialog has
// attached the button.
CXTButton* CXTPCustomizeToolbarsPage::GetButton(UINT nId)
{
    if (nId < XTP_IDC_TOOLBAR_NEW || nId > XTP_IDC_TOOLBAR_RESET)
        return nullptr;
    CXTButton* button = &m_buttons[nId - XTP_IDC_TOOLBAR_NEW];
    return button->m_hWnd ? button : nullptr;
}

BOOL CXTPCustomizeToolbarsPage::OnInitDialog()
{
    CLocPropertyPage::OnInitDialog();
    for (UINT id = XTP_IDC_TOOLBAR_NEW; id <= XTP_IDC_TOOLBAR_RESET; ++id)
        m_buttons[id - XTP_IDC_TOOLBAR_NEW].SubclassDlgItem(id, this);
    HWND list = List();
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    CRect rect;
    ::GetClientRect(list, &rect);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // Room for a vertical scroll bar is left free, so a long list does not need a horizontal one:
    // a client width of 200 with a bar of 17 gives a column of 183.
    column.cx = rect.Width() - ::GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(list, 0, &column);
    RefillList();
    return TRUE;
}

void CXTPCustomizeToolbarsPage::RefillList()
{
    CXTPCommandBars* bars = GetCommandBars();
    HWND list = List();
    if (!bars || !list)
        return;
    // The selection is read before the rows go. A bar that no longer exists comes back as null,
    // and the first bar is chosen instead.
    CXTPCommandBar* selected = GetSelectedBar();
    // Inserting rows and setting their ticks sends LVN_ITEMCHANGED, which would otherwise show or
    // hide bars during the refill.
    m_bFilling = TRUE;
    ListView_DeleteAllItems(list);
    int item = 0;
    for (int i = 0; i < bars->GetCount(); ++i)
    {
        CXTPCommandBar* bar = bars->GetAt(i);
        if (bar->GetTitle().IsEmpty())
            continue;
        LVITEMW lvi{};
        lvi.mask = LVIF_TEXT | LVIF_PARAM;
        // Rows are counted apart from bars because untitled bars are skipped: if the second of
        // three bars has no title, the third is row 1.
        lvi.iItem = item++;
        CString title = bar->GetTitle();
        lvi.pszText = title.GetBuffer();
        lvi.lParam = reinterpret_cast<LPARAM>(bar);
        int index = ListView_InsertItem(list, &lvi);
        title.ReleaseBuffer();
        // The menu bar is ticked whatever its visibility, in line with OnItemChanged, which does
        // not let it be unticked.
        ListView_SetCheckState(list, index, bar->GetType() == xtpBarTypeMenuBar || bar->IsVisible());
    }
    m_bFilling = FALSE;
    SelectBar(selected ? selected : (bars->GetCount() > 0 ? bars->GetAt(0) : nullptr));
}

CXTPCommandBar* CXTPCustomizeToolbarsPage::GetBarAt(int nItem) const
{
    LVITEMW lvi{};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = nItem;
    // ListView_GetNextItem gives -1 when nothing is selected, so GetSelectedBar ends here with
    // null.
    if (nItem < 0 || !ListView_GetItem(List(), &lvi))
        return nullptr;
    auto* bar = reinterpret_cast<CXTPCommandBar*>(lvi.lParam);
    // Only bars that still exist: the list may lag behind a deletion.
    CXTPCommandBars* bars = GetCommandBars();
    for (int i = 0; bars && i < bars->GetCount(); ++i)
        if (bars->GetAt(i) == bar)
            return bar;
    return nullptr;
}

int CXTPCustomizeToolbarsPage::FindBar(const CXTPCommandBar* pBar) const
{
    const int count = ListView_GetItemCount(List());
    for (int i = 0; i < count; ++i)
        if (GetBarAt(i) == pBar)
            return i;
    return -1;
}

CXTPCommandBar* CXTPCustomizeToolbarsPage::GetSelectedBar() const
{
    return GetBarAt(ListView_GetNextItem(List(), -1, LVNI_SELECTED));
}

void CXTPCustomizeToolbarsPage::SelectBar(const CXTPCommandBar* pBar)
{
    int item = FindBar(pBar);
    if (item >= 0)
    {
        ListView_SetItemState(List(), item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(List(), item, FALSE);
    }
    // Runs even when the bar is not listed, so the buttons still match the selection that remains.
    UpdateButtons();
}

// A user's toolbar can be renamed and deleted but not reset; a built-in toolbar and the menu bar
// can be reset. With no selection the casts give null and all three buttons are disabled.
void CXTPCustomizeToolbarsPage::UpdateButtons()
{
    CXTPCommandBars* bars = GetCommandBars();
    auto* toolBar = dynamic_cast<CXTPToolBar*>(GetSelectedBar());
    const BOOL user = bars && toolBar && bars->IsUserToolBar(toolBar);
    ::EnableWindow(::GetDlgItem(m_hWnd, XTP_IDC_TOOLBAR_RENAME), user);
    ::EnableWindow(::GetDlgItem(m_hWnd, XTP_IDC_TOOLBAR_DELETE), user);
    const BOOL menuBar = dynamic_cast<CXTPMenuBar*>(GetSelectedBar()) != nullptr;
    ::EnableWindow(::GetDlgItem(m_hWnd, XTP_IDC_TOOLBAR_RESET), (toolBar && !user) || menuBar);
}

void CXTPCustomizeToolbarsPage::OnItemChanged(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    auto* change = reinterpret_cast<NMLISTVIEW*>(pNotify);
    if (m_bFilling || !(change->uChanged & LVIF_STATE))
        return;
    if ((change->uNewState ^ change->uOldState) & LVIS_SELECTED)
        UpdateButtons();
    // The tick is kept in the state image bits: 0x1000 is unticked and 0x2000 ticked. A change
    // between the two is handled, but one from 0 is a row getting its first box, not a click.
    if (!((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK) || (change->uOldState & LVIS_STATEIMAGEMASK) == 0)
        return;
    CXTPCommandBar* bar = GetBarAt(change->iItem);
    const BOOL checked = ListView_GetCheckState(List(), change->iItem);
    if (auto* toolBar = dynamic_cast<CXTPToolBar*>(bar))
    {
        // A tick that already agrees with the bar needs no action.
        if (toolBar->IsVisible() != checked)
            GetCommandBars()->ShowCommandBar(toolBar, checked);
    }
    else if (bar && !checked)
    {
        // The menu bar always shows.
        m_bFilling = TRUE;
        // Setting the tick back sends the same notification again, which the flag makes the nested
        // call ignore.
        ListView_SetCheckState(List(), change->iItem, TRUE);
        m_bFilling = FALSE;
    }
}

// Case is ignored, and all bars count, the menu bar included. pExcept lets a bar being renamed
// keep its name or change just its case.
BOOL CXTPCustomizeToolbarsPage::IsNameTaken(const CString& name, const CXTPCommandBar* pExcept) const
{
    CXTPCommandBars* bars = GetCommandBars();
    for (int i = 0; bars && i < bars->GetCount(); ++i)
        if (bars->GetAt(i) != pExcept && bars->GetAt(i)->GetTitle().CompareNoCase(name) == 0)
            return TRUE;
    return FALSE;
}

BOOL CXTPCustomizeToolbarsPage::PromptName(UINT nIDCaption, CString& name)
{
    // Asked again until the name is new or the user gives up.
    for (;;)
    {
        CXTPToolBarNameDialog dialog(nIDCaption, this);
        // The caller's name fills the box at first, and after a clash the rejected name does, so
        // the user can edit it.
        dialog.m_strName = name;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        name = dialog.m_strName.Trim().Left(kMaxNameLength);
        // A name of nothing but spaces is empty after trimming and counts as giving up.
        if (name.IsEmpty())
            return FALSE;
        if (!IsNameTaken(name, nIDCaption == XTP_IDS_RENAME_TOOLBAR ? GetSelectedBar() : nullptr))
            return TRUE;
        CLocString message;
        message.Format(XTP_IDS_TOOLBAR_EXISTS, name.GetString());
        LocMessageBoxString(message, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CXTPCustomizeToolbarsPage::OnNew()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (!bars)
        return;
    CString name;
    // Finds the first free number: if the names for 1 and 2 are taken, it offers 3. The resource
    // string must have a place for n, or a taken name would repeat without end.
    for (int n = 1; name.IsEmpty() || IsNameTaken(name, nullptr); ++n)
        name.Format(LoadStringById(XTP_IDS_CUSTOM_TOOLBAR), n);
    if (!PromptName(XTP_IDS_NEW_TOOLBAR, name))
        return;
    if (CXTPToolBar* bar = bars->AddUserToolBar(name))
    {
        RefillList();
        // RefillList puts the former selection back, so the new bar is selected after it.
        SelectBar(bar);
    }
}

void CXTPCustomizeToolbarsPage::OnRename()
{
    CXTPCommandBars* bars = GetCommandBars();
    auto* bar = dynamic_cast<CXTPToolBar*>(GetSelectedBar());
    if (!bars || !bars->IsUserToolBar(bar))
        return;
    CString name = bar->GetTitle();
    if (!PromptName(XTP_IDS_RENAME_TOOLBAR, name))
        return;
    bar->SetTitle(name);
    // Renaming keeps the same bar object, so the refill shows the new title and finds the
    // selection again.
    RefillList();
}

void CXTPCustomizeToolbarsPage::OnDelete()
{
    CXTPCommandBars* bars = GetCommandBars();
    auto* bar = dynamic_cast<CXTPToolBar*>(GetSelectedBar());
    if (!bars || !bars->IsUserToolBar(bar))
        return;
    CLocString message;
    message.Format(XTP_IDS_CONFIRM_DELETE_TOOLBAR, bar->GetTitle().GetString());
    if (LocMessageBoxString(message, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    bars->RemoveToolBar(bar);
    // The old row still holds the removed bar's pointer. RefillList looks it up among the live
    // bars before clearing the rows.
    RefillList();
}

void CXTPCustomizeToolbarsPage::OnResetToolBar()
{
    CXTPCommandBars* bars = GetCommandBars();
    if (bars && dynamic_cast<CXTPMenuBar*>(GetSelectedBar()))
    {
        if (LocMessageBoxString(LoadStringById(XTP_IDS_CONFIRM_RESET_MENUBAR), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
        // The frame's own menu bar and the one it shows (a document's) get their built-in
        // menus back; not being changed any more, they are saved without the user's menus.
        CXTPMenuBar* own = bars->GetMenuBar();
        CXTPMenuBar* shown = bars->GetShownMenuBar();
        if (own)
            own->Reset();
        // When the frame shows its own menu bar both pointers are equal, and it is reset just
        // once.
        if (shown && shown != own)
            shown->Reset();
        bars->RecalcFrameLayout();
        return;
    }
    auto* bar = dynamic_cast<CXTPToolBar*>(GetSelectedBar());
    // A toolbar the user made is turned away here, as it is by the disabled button.
    if (!bars || !bar || bars->IsUserToolBar(bar))
        return;
    CLocString message;
    message.Format(XTP_IDS_CONFIRM_RESET_TOOLBAR, bar->GetTitle().GetString());
    if (LocMessageBoxString(message, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    bar->Reset();
    bars->RecalcFrameLayout();
}

// --- the name prompt

CXTPToolBarNameDialog::CXTPToolBarNameDialog(UINT nIDCaption, CWnd* pParent, UINT nIDTemplate)
    : CLocDialog(nIDTemplate, pParent), m_nIDCaption(nIDCaption)
{
}

BOOL CXTPToolBarNameDialog::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    // PromptName uses the same caption ID to tell renaming from creating.
    SetWindowText(LoadStringById(m_nIDCaption));
    ::SendDlgItemMessageW(m_hWnd, XTP_IDC_TOOLBAR_NAME, EM_LIMITTEXT, kMaxNameLength, 0);
    return TRUE;
}

void CXTPToolBarNameDialog::DoDataExchange(CDataExchange* pDX)
{
    CLocDialog::DoDataExchange(pDX);
    // Fills the box from m_strName when the dialog opens and reads it back on OK, so the caller
    // sets the name before DoModal.
    DDX_Text(pDX, XTP_IDC_TOOLBAR_NAME, m_strName);
}
