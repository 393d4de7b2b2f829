/*
 * Lists the visible MDI children of a frame in an owner-drawn list and runs window commands from
 * it. Each entry carries its child's HWND as item data, which links the list, the drawing and the
 * commands. Filling empties the list, so the order is fixed: fill, select the active child, then
 * set the buttons from the selection count. Commands work on the windows at once and finish with
 * Refill, except Activate, which ends the dialog. A window can close while its entry is still
 * listed, so a stored handle is tested before it is used.
 */
#include "kit/WindowList.h"

#include "kit/res/DockingRes.h"

#include "core/DpiScaler.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/docview/MDIFrame.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CXTWindowListBox, CListBox)
IMPLEMENT_DYNAMIC(CXTWindowList, CXTResizeDialog)

namespace
{
// Before scaling; it leaves one unit above and one below the 16-unit picture that DrawItem centres
// in the row.
const int kItemHeight = 18;

HICON SmallIconOf(HWND hWnd)
{
    // Tries the window's own small icon, then the small and the large icon of its class. The
    // handle still belongs to the window or class, so the caller must not destroy it; null means
    // there is no picture.
    auto icon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_SMALL, 0));
    if (!icon)
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWnd, GCLP_HICONSM));
    if (!icon)
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWnd, GCLP_HICON));
    return icon;
}
}

// --- the list

void CXTWindowListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An empty list that has the focus asks for item -1; there is no text or window to draw then.
    if (lpDrawItemStruct->itemID == static_cast<UINT>(-1))
        return;
    HDC dc = lpDrawItemStruct->hDC;
    CRect rc(lpDrawItemStruct->rcItem);
    const BOOL selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &rc, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    CDpiScaler scaler(m_hWnd);
    const int icon = scaler.Scale(16, FALSE), pad = scaler.Scale(2, FALSE);
    // If the window has closed since the list was filled, the entry is drawn with its text alone.
    auto child = reinterpret_cast<HWND>(lpDrawItemStruct->itemData);
    if (HICON picture = child && ::IsWindow(child) ? SmallIconOf(child) : nullptr)
        ::DrawIconEx(dc, rc.left + pad, rc.top + (rc.Height() - icon) / 2, picture, icon, icon, 0, nullptr, DI_NORMAL);
    CString text;
    GetText(static_cast<int>(lpDrawItemStruct->itemID), text);
    // Unscaled, the picture covers 2 to 18 from the left edge and the text starts at 2 * 3 + 16 =
    // 22. The place is the same without a picture, so the titles line up.
    CRect textRect(rc.left + pad * 3 + icon, rc.top, rc.right - pad, rc.bottom);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::DrawTextW(dc, text, text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    // Drawn last, because the background fill and the text would otherwise cover it.
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &rc);
}

// --- the dialog

const wchar_t CXTWindowList::kPlacementSection[] = L"WindowList";

BEGIN_MESSAGE_MAP(CXTWindowList, CXTResizeDialog)
    ON_LBN_SELCHANGE(XTP_IDC_WINDOWLIST_LIST, OnSelChange)
    ON_LBN_DBLCLK(XTP_IDC_WINDOWLIST_LIST, OnBtnActivate)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_ACTIVATE, OnBtnActivate)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_SAVE, OnBtnSave)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_CLOSE, OnBtnCloseWindow)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_CASCADE, OnBtnCascade)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_HTILE, OnBtnTileHorz)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_VTILE, OnBtnTileVert)
    ON_BN_CLICKED(XTP_IDC_WINDOWLIST_MINIMIZE, OnBtnMinimize)
END_MESSAGE_MAP()

CXTWindowList::CXTWindowList(CWnd* pParent) : CXTResizeDialog(XTP_IDD_WINDOWLIST, pParent)
{
}

CXTWindowList::CXTWindowList(UINT nIDTemplate, CWnd* pParent) : CXTResizeDialog(nIDTemplate, pParent)
{
}

void CXTWindowList::DoDataExchange(CDataExchange* pDX)
{
    CXTResizeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_LIST, m_lboxWindows);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_ACTIVATE, m_btnActivate);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_SAVE, m_btnSave);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_CLOSE, m_btnCloseWindow);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_CASCADE, m_btnCascade);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_HTILE, m_btnTileHorz);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_VTILE, m_btnTileVert);
    DDX_Control(pDX, XTP_IDC_WINDOWLIST_MINIMIZE, m_btnMinimize);
}

BOOL CXTWindowList::OnInitDialog()
{
    CXTResizeDialog::OnInitDialog();
    m_lboxWindows.SetItemHeight(0, static_cast<UINT>(CDpiScaler(m_hWnd).Scale(kItemHeight, FALSE)));
    FillMDIWindowList();
    SelectMDIActive();
    SetButtonStates();
    AddAnchor(XTP_IDC_WINDOWLIST_LIST, TOP_LEFT, BOTTOM_RIGHT);
    for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(XTP_IDC_WINDOWLIST_ACTIVATE),
                    static_cast<UINT>(XTP_IDC_WINDOWLIST_SAVE), static_cast<UINT>(XTP_IDC_WINDOWLIST_CLOSE),
                    static_cast<UINT>(XTP_IDC_WINDOWLIST_CASCADE), static_cast<UINT>(XTP_IDC_WINDOWLIST_HTILE),
                    static_cast<UINT>(XTP_IDC_WINDOWLIST_VTILE), static_cast<UINT>(XTP_IDC_WINDOWLIST_MINIMIZE)})
        AddAnchor(id, TOP_RIGHT, TOP_RIGHT);
    // Comes after the anchors, so that a restored size moves and stretches the controls with the
    // dialog.
    AutoLoadPlacement(kPlacementSection);
    return TRUE;
}

CMDIFrameWnd* CXTWindowList::GetMDIFrame() const
{
    // Tries the parent itself, then the parent's top-level frame if the parent has a window, then
    // the main window. The result is null when none of them is an MDI frame, and the callers check
    // for that.
    CWnd* parent = m_pParentWnd;
    if (auto* frame = dynamic_cast<CMDIFrameWnd*>(parent))
        return frame;
    if (parent && parent->m_hWnd)
        if (auto* frame = dynamic_cast<CMDIFrameWnd*>(parent->GetTopLevelFrame()))
            return frame;
    return dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
}

void CXTWindowList::FillMDIWindowList()
{
    m_lboxWindows.ResetContent();
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame || !frame->m_hWndMDIClient)
        return;
    for (HWND child = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        // The style test passes over other windows the MDI client may hold. Minimised children are
        // listed, since they still count as visible.
        if (!(::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_MDICHILD) || !::IsWindowVisible(child))
            continue;
        CString text = CWnd::FromHandle(child)->GetWindowText();
        // In a sorted list the new entry need not be the last, so the handle is attached at the
        // index returned; a negative index means the entry was not added.
        int index = m_lboxWindows.AddString(text);
        if (index >= 0)
            m_lboxWindows.SetItemData(index, reinterpret_cast<DWORD_PTR>(child));
    }
}

void CXTWindowList::SelectMDIActive()
{
    // Index -1 clears every entry of a multiple-selection list. If there is no active child, or it
    // is hidden and so not listed, nothing is selected afterwards.
    m_lboxWindows.SetSel(-1, FALSE);
    CMDIFrameWnd* frame = GetMDIFrame();
    CMDIChildWnd* active = frame ? frame->MDIGetActive() : nullptr;
    for (int i = 0; active && i < m_lboxWindows.GetCount(); ++i)
        if (reinterpret_cast<HWND>(m_lboxWindows.GetItemData(i)) == active->m_hWnd)
        {
            m_lboxWindows.SetSel(i, TRUE);
            m_lboxWindows.SetCaretIndex(i);
        }
}

std::vector<HWND> CXTWindowList::GetSelectedWindows() const
{
    std::vector<HWND> windows;
    // Zero means no selection and a negative count an error; both give an empty result.
    const int count = m_lboxWindows.GetSelCount();
    if (count <= 0)
        return windows;
    std::vector<int> items(static_cast<size_t>(count));
    const int got = m_lboxWindows.GetSelItems(count, items.data());
    // Entries whose window has closed are dropped, so the result can be shorter than the
    // selection.
    for (int i = 0; i < got; ++i)
        if (auto child = reinterpret_cast<HWND>(m_lboxWindows.GetItemData(items[i])); child && ::IsWindow(child))
            windows.push_back(child);
    return windows;
}

void CXTWindowList::SetButtonStates()
{
    const int count = std::max(0, m_lboxWindows.GetSelCount());
    // With nothing selected all seven buttons are disabled, with one entry all are enabled, and
    // with three only Activate is disabled. OK is left alone.
    m_btnActivate.EnableWindow(count == 1);
    for (CXTButton* button : {&m_btnSave, &m_btnCloseWindow, &m_btnCascade, &m_btnTileHorz, &m_btnTileVert, &m_btnMinimize})
        button->EnableWindow(count > 0);
}

void CXTWindowList::Refill()
{
    FillMDIWindowList();
    SelectMDIActive();
    SetButtonStates();
}

void CXTWindowList::OnSelChange()
{
    SetButtonStates();
}

void CXTWindowList::OnBtnActivate()
{
    std::vector<HWND> selected = GetSelectedWindows();
    CMDIFrameWnd* frame = GetMDIFrame();
    // A double click comes here too, whatever state the button is in, so the count is tested
    // again.
    if (selected.size() != 1 || !frame)
        return;
    // The entry with the focus (which the one selected entry is, unless the keys moved on).
    const int caret = m_lboxWindows.GetCaretIndex();
    // With the focus on entry 3 but only entry 1 selected, entry 1 is the one activated.
    HWND child = caret >= 0 && m_lboxWindows.GetSel(caret) > 0 ? reinterpret_cast<HWND>(m_lboxWindows.GetItemData(caret))
                                                                 : selected.front();
    if (!::IsWindow(child))
        return;
    // Activating alone would leave a minimised child as an icon, so it is restored first.
    if (::IsIconic(child))
        ::SendMessageW(frame->m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
    ::SendMessageW(frame->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
    EndDialog(IDOK);
}

void CXTWindowList::OnBtnSave()
{
    // Each selected window saves its document its own way (its Save command).
    for (HWND child : GetSelectedWindows())
        ::SendMessageW(child, WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE, 0), 0);
    // Saving can change a window's title, so the texts are read again.
    Refill();
}

void CXTWindowList::OnBtnCloseWindow()
{
    // The loop runs over a copy of the handles, so closing windows does not disturb it. Closing
    // one may take another with it, hence the test before each message. WM_CLOSE is sent, not
    // posted, so each window has dealt with it before Refill looks.
    for (HWND child : GetSelectedWindows())
        if (::IsWindow(child))
            ::SendMessageW(child, WM_CLOSE, 0, 0);
    Refill();
}

void CXTWindowList::OnBtnCascade()
{
    // Arranges the frame's children as a whole; the selection only decides whether the button is
    // enabled. The two tile commands work the same way.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDICascade();
    Refill();
}

void CXTWindowList::OnBtnTileHorz()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDITile(MDITILE_HORIZONTAL);
    Refill();
}

void CXTWindowList::OnBtnTileVert()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDITile(MDITILE_VERTICAL);
    Refill();
}

void CXTWindowList::OnBtnMinimize()
{
    for (HWND child : GetSelectedWindows())
        ::ShowWindow(child, SW_MINIMIZE);
    // Minimising can make another child the active one, and Refill then selects that child's
    // entry.
    Refill();
}
