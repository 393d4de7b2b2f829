/*
 * Shows the command categories in a list box and the chosen category's commands in a list view,
 * from which the user drags a command onto a toolbar or menu. The categories are gathered in
 * m_categories before the dialog opens; OnInitDialog copies their names to the box, and from then
 * on positions in both lists serve as indexes into that data. A drag lives in m_nDragCommand
 * (negative when idle) from OnBeginDrag until the button is released or the capture is lost;
 * DropCommand then builds the control and hands it to the command bars.
 */
#include "kit/CustomizeCommandsPage.h"

#include "kit/CommandBars.h"
#include "kit/ControlButton.h"
#include "kit/CustomizeSheet.h"
#include "kit/ImageManager.h"
#include "kit/PopupBar.h"
#include "kit/ToolBar.h"
#include "kit/res/CustomizeRes.h"

#include "core/LocString.h"
#include "framework/win/WndMsgMap.h"
#include "framework/base/Handle.h"
#include "framework/win/WinApp.h"

#include <commctrl.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTPCustomizeCommandsPage, CLocPropertyPage)

BEGIN_MESSAGE_MAP(CXTPCustomizeCommandsPage, CLocPropertyPage)
    ON_LBN_SELCHANGE(XTP_IDC_CATEGORIES, OnCategoryChanged)
    ON_NOTIFY(LVN_ITEMCHANGED, XTP_IDC_COMMANDS, OnCommandChanged)
    ON_NOTIFY(LVN_BEGINDRAG, XTP_IDC_COMMANDS, OnBeginDrag)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CXTPCustomizeCommandsPage::CXTPCustomizeCommandsPage() : CLocPropertyPage(XTP_IDD_CUSTOMIZE_COMMANDS)
{
}

CXTPCommandBars* CXTPCustomizeCommandsPage::GetCommandBars() const
{
    CXTPCustomizeSheet* sheet = XTPCustomizeSheetOf(this);
    return sheet ? sheet->GetCommandBars() : nullptr;
}

// --- categories

void CXTPCustomizeCommandsPage::InsertCategories(UINT nIDMenu)
{
    m_nIDMenu = nIDMenu;
    std::vector<XTPCustomizeCategory> categories = XTPCategoriesOfMenu(nIDMenu);
    m_categories.insert(m_categories.end(), categories.begin(), categories.end());
}

// Gathers from the categories inserted so far, so it has to be called after them. Menu entries
// have id 0 and are left out; an id found in several categories is taken once, with its first
// caption.
void CXTPCustomizeCommandsPage::InsertAllCommandsCategory()
{
    XTPCustomizeCategory all;
    all.strName = LoadStringById(XTP_IDS_ALL_COMMANDS);
    for (const XTPCustomizeCategory& category : m_categories)
        for (const XTPCustomizeCommand& command : category.commands)
            if (command.nId != 0 && std::none_of(all.commands.begin(), all.commands.end(),
                                                 [&](const XTPCustomizeCommand& c) { return c.nId == command.nId; }))
                all.commands.push_back(command);
    // Captions are compared without '&' marks and case; the stable sort keeps equal ones in the
    // order they were gathered.
    std::stable_sort(all.commands.begin(), all.commands.end(), [](const XTPCustomizeCommand& a, const XTPCustomizeCommand& b) {
        return XTPPlainCaption(a.strCaption).CompareNoCase(XTPPlainCaption(b.strCaption)) < 0;
    });
    m_categories.push_back(all);
}

void CXTPCustomizeCommandsPage::InsertBuiltInMenus(UINT nIDMenu)
{
    // MakeControl looks the entries' positions up in m_nIDMenu, which InsertCategories sets too:
    // the last call must name the menu these positions come from.
    m_nIDMenu = nIDMenu;
    XTPCustomizeCategory menus;
    menus.strName = LoadStringById(XTP_IDS_BUILT_IN_MENUS);
    menus.commands = XTPBuiltInMenusOf(nIDMenu);
    m_categories.push_back(menus);
}

void CXTPCustomizeCommandsPage::InsertNewMenuCategory()
{
    XTPCustomizeCategory category;
    category.strName = LoadStringById(XTP_IDS_NEW_MENU);
    XTPCustomizeCommand entry;
    entry.strCaption = category.strName;
    entry.bNewMenu = TRUE;
    category.commands.push_back(entry);
    m_categories.push_back(category);
}

BOOL CXTPCustomizeCommandsPage::SelectCategory(const CString& name)
{
    for (size_t i = 0; i < m_categories.size(); ++i)
    {
        if (m_categories[i].strName == name)
        {
            // Before the window exists only the index is kept, and OnInitDialog applies it.
            // LB_SETCURSEL sends no LBN_SELCHANGE, so the commands are filled in here.
            m_nCategory = static_cast<int>(i);
            if (m_hWnd)
            {
                ::SendDlgItemMessageW(m_hWnd, XTP_IDC_CATEGORIES, LB_SETCURSEL, i, 0);
                FillCommands();
            }
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CXTPCustomizeCommandsPage::OnInitDialog()
{
    CLocPropertyPage::OnInitDialog();
    // The box's positions are used as indexes into m_categories, so it must keep the order of
    // insertion and not sort.
    for (const XTPCustomizeCategory& category : m_categories)
        ::SendDlgItemMessageW(m_hWnd, XTP_IDC_CATEGORIES, LB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(category.strName.GetString()));
    HWND list = ::GetDlgItem(m_hWnd, XTP_IDC_COMMANDS);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT);
    const int size = XTPGetIconSize(m_hWnd);
    m_images.Attach(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 16, 16));
    ListView_SetImageList(list, m_images.GetSafeHandle(), LVSIL_SMALL);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = 100;
    ListView_InsertColumn(list, 0, &column);
    // A category chosen by SelectCategory beforehand is kept; otherwise the first one is shown.
    if (m_nCategory < 0 && !m_categories.empty())
        m_nCategory = 0;
    ::SendDlgItemMessageW(m_hWnd, XTP_IDC_CATEGORIES, LB_SETCURSEL, static_cast<WPARAM>(m_nCategory), 0);
    FillCommands();
    return TRUE;
}

void CXTPCustomizeCommandsPage::OnCategoryChanged()
{
    m_nCategory = static_cast<int>(::SendDlgItemMessageW(m_hWnd, XTP_IDC_CATEGORIES, LB_GETCURSEL, 0, 0));
    FillCommands();
}

void CXTPCustomizeCommandsPage::FillCommands()
{
    HWND list = ::GetDlgItem(m_hWnd, XTP_IDC_COMMANDS);
    ListView_DeleteAllItems(list);
    // The images go with the items: each fill adds its icons again from index 0.
    ImageList_RemoveAll(m_images.GetSafeHandle());
    ::SetDlgItemTextW(m_hWnd, XTP_IDC_DESCRIPTION, L"");
    if (m_nCategory < 0 || m_nCategory >= static_cast<int>(m_categories.size()))
        return;
    const int size = XTPGetIconSize(m_hWnd);
    const std::vector<XTPCustomizeCommand>& commands = m_categories[static_cast<size_t>(m_nCategory)].commands;
    for (size_t i = 0; i < commands.size(); ++i)
    {
        CString text = XTPPlainCaption(commands[i].strCaption);
        LVITEMW lvi{};
        lvi.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        // The item's position equals the command's index. SelectedCommand and the drag rely on
        // this, so the list must not be sorted.
        lvi.iItem = static_cast<int>(i);
        lvi.pszText = text.GetBuffer();
        lvi.lParam = static_cast<LPARAM>(i);
        HICON icon = commands[i].nId ? XTPImageManager()->GetIcon(commands[i].nId, size) : nullptr;
        // Index -1 appends the icon and returns its new image index; a command without an icon
        // shows none.
        lvi.iImage = icon ? ImageList_ReplaceIcon(m_images.GetSafeHandle(), -1, icon) : I_IMAGENONE;
        ListView_InsertItem(list, &lvi);
        text.ReleaseBuffer();
    }
    // The one column takes the list's width.
    ListView_SetColumnWidth(list, 0, LVSCW_AUTOSIZE_USEHEADER);
}

// The pointer refers into m_categories and holds only until the categories change. Null when
// nothing is selected.
const XTPCustomizeCommand* CXTPCustomizeCommandsPage::SelectedCommand() const
{
    if (m_nCategory < 0 || m_nCategory >= static_cast<int>(m_categories.size()))
        return nullptr;
    int item = ListView_GetNextItem(::GetDlgItem(m_hWnd, XTP_IDC_COMMANDS), -1, LVNI_SELECTED);
    const std::vector<XTPCustomizeCommand>& commands = m_categories[static_cast<size_t>(m_nCategory)].commands;
    return item >= 0 && item < static_cast<int>(commands.size()) ? &commands[static_cast<size_t>(item)] : nullptr;
}

void CXTPCustomizeCommandsPage::OnCommandChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The notification comes for the item losing the selection as well as the one gaining it, so
    // the current selection is read afresh. Menu entries have id 0 and show no description.
    const XTPCustomizeCommand* command = SelectedCommand();
    ::SetDlgItemTextW(m_hWnd, XTP_IDC_DESCRIPTION, command ? XTPCommandDescription(command->nId).GetString() : L"");
}

// --- dragging a command onto a toolbar

void CXTPCustomizeCommandsPage::OnBeginDrag(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = 0;
    m_nDragCommand = reinterpret_cast<NMLISTVIEW*>(pNotify)->iItem;
    // With the capture, the page gets the mouse moves and the button release even over the
    // toolbars of other windows.
    SetCapture();
}

void CXTPCustomizeCommandsPage::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nDragCommand < 0)
    {
        CLocPropertyPage::OnMouseMove(nFlags, point);
        return;
    }
    ClientToScreen(&point);
    // Windows sends no WM_SETCURSOR while the mouse is captured, so each move sets the cursor
    // itself. DropCommand asks the same DropTargetAt, so the arrow shows where a bar would be
    // found.
    int index = -1;
    CXTPCommandBars* bars = GetCommandBars();
    ::SetCursor(AfxGetSystemCursor(bars && bars->DropTargetAt(point, &index) ? IDC_ARROW : IDC_NO));
}

void CXTPCustomizeCommandsPage::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nDragCommand < 0)
    {
        CLocPropertyPage::OnLButtonUp(nFlags, point);
        return;
    }
    // ReleaseCapture sends WM_CAPTURECHANGED at once, and OnCaptureChanged clears the drag; the
    // index is therefore saved first.
    const int dragged = m_nDragCommand;
    m_nDragCommand = -1;
    ::ReleaseCapture();
    if (m_nCategory < 0 || m_nCategory >= static_cast<int>(m_categories.size()))
        return;
    const std::vector<XTPCustomizeCommand>& commands = m_categories[static_cast<size_t>(m_nCategory)].commands;
    if (dragged >= static_cast<int>(commands.size()))
        return;
    ClientToScreen(&point);
    // A copy, so that the drop does not depend on a reference into m_categories.
    XTPCustomizeCommand command = commands[static_cast<size_t>(dragged)];
    DropCommand(command, point);
}

void CXTPCustomizeCommandsPage::OnCaptureChanged(CWnd* pWnd)
{
    // Another window, or none, has taken the capture: the drag ends without a drop.
    if (!pWnd || pWnd->m_hWnd != m_hWnd)
        m_nDragCommand = -1;
    CLocPropertyPage::OnCaptureChanged(pWnd);
}

// The caller gets a reference to release, whichever branch made the control. Null when no control
// could be made for the id.
CXTPControl* CXTPCustomizeCommandsPage::MakeControl(const XTPCustomizeCommand& command, CXTPCommandBar* pTarget) const
{
    CXTPCommandBars* bars = GetCommandBars();
    const BOOL toolBar = pTarget->GetType() == xtpBarTypeNormal;
    if (command.bNewMenu || command.nBuiltInMenu >= 0)
    {
        auto* popup = new CXTPControlPopup;
        // A menu bar's entries are submenus; a toolbar shows a button with the caption.
        popup->SetType(toolBar ? xtpControlButtonPopup : xtpControlPopup);
        popup->SetStyle(toolBar ? xtpButtonCaption : xtpButtonAutomatic);
        popup->SetCaption(command.strCaption);
        // A new menu keeps this bar empty; a built-in one is filled from the resource, found by
        // its top-level position.
        CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(bars);
        if (command.nBuiltInMenu >= 0)
        {
            CMenuHandle menu(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDMenu)));
            HMENU sub = menu ? ::GetSubMenu(menu.Get(), command.nBuiltInMenu) : nullptr;
            if (sub)
                bar->LoadMenu(sub);
        }
        popup->SetCommandBar(bar);
        // The popup control has the bar now, so the creation reference is given up.
        bar->InternalRelease();
        return popup;
    }
    CXTPControl* control =
        pTarget->CreateControlForId(command.nId, xtpControlButton, toolBar, -1, XTPPlainCaption(command.strCaption));
    // A control that comes back without a caption gets the menu's, with its '&' marks.
    if (control && control->GetCaption().IsEmpty())
        control->SetCaption(command.strCaption);
    return control;
}

// FALSE when no bar lies under the point, no control could be made or the bars refuse it.
BOOL CXTPCustomizeCommandsPage::DropCommand(const XTPCustomizeCommand& command, CPoint ptScreen)
{
    CXTPCommandBars* bars = GetCommandBars();
    int index = -1;
    CXTPCommandBar* target = bars ? bars->DropTargetAt(ptScreen, &index) : nullptr;
    if (!target)
        return FALSE;
    // Over a button or menu bar entry that drops a menu down, a command joins that menu.
    CXTPCommandBar* destination = target;
    CXTPControl* hit = nullptr;
    // A toolbar is hit-tested in its own client coordinates; for another target the command bars
    // look the entry up by screen point.
    if (auto* toolBar = dynamic_cast<CXTPToolBar*>(target))
    {
        CPoint client = ptScreen;
        toolBar->ScreenToClient(&client);
        hit = toolBar->HitTest(client);
    }
    else
        hit = bars->MenuBarControlAt(ptScreen);
    // New and built-in menus are kept out of this, so they land on the bar itself, beside the
    // entry that was hit.
    if (hit && hit->GetCommandBar() && hit->GetType() != xtpControlComboBox && !command.bNewMenu &&
        command.nBuiltInMenu < 0)
    {
        destination = hit->GetCommandBar();
        // The index counted places on the bar under the mouse and means nothing in the menu.
        index = -1;
    }
    CXTPControl* control = MakeControl(command, destination);
    if (!control)
        return FALSE;
    // DropControl marks the bars that hold the menu as changed: they keep its new item.
    BOOL dropped = bars->DropControl(control, destination, index, TRUE, ptScreen);
    // Gives up the reference from MakeControl, whether or not the drop succeeded.
    control->InternalRelease();
    return dropped;
}
