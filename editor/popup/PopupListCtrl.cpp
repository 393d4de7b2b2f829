/*
 * Runs a suggestion list in a popup window that holds the keyboard focus while the owner goes on
 * receiving the typing. CreatePopup comes first, then the owner adds items and calls ShowPopup,
 * which sizes and places the window, takes the focus and selects a match. From then on
 * PreTranslateMessage sorts the keys: some are posted on to the owner, some change the typed text
 * and so the selection, some close the popup. Accepting hides the popup before telling the owner,
 * and hiding keeps items and selection, so the owner can still read the choice.
 */
#include "editor/popup/PopupListCtrl.h"

#include "core/StringHelpers.h"
#include "editor/EditorSettings.h"
#include "editor/view/TextViewHost.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/FocusOwner.h"

#include <commctrl.h>

IMPLEMENT_DYNAMIC(CPopupListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CPopupListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_KILLFOCUS()
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
END_MESSAGE_MAP()

namespace
{
// Item texts are compared up to this many characters.
constexpr int kMaxItemText = 1024;

// Without WS_VISIBLE the popup stays hidden until ShowPopup places it.
const DWORD kPopupStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_DLGFRAME | DS_CONTROL;
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                         LVS_SORTASCENDING | LVS_NOLABELWRAP | LVS_ALIGNLEFT | LVS_NOCOLUMNHEADER;
}

CPopupListCtrl::~CPopupListCtrl()
{
    if (m_hWnd)
        DestroyWindow();
    if (m_wndPopup.m_hWnd)
        m_wndPopup.DestroyWindow();
}

BOOL CPopupListCtrl::CreatePopup(CWnd* pOwner, int nNotifyId)
{
    CWnd* mainWnd = AfxGetMainWnd();
    if (!m_wndPopup.CreateEx(0, L"#32770", L"", kPopupStyle, 0, 0, 0, 0, mainWnd ? mainWnd->m_hWnd : nullptr,
                             nullptr))
        return FALSE;
    if (!Create(kListStyle, CRect(0, 0, 0, 0), &m_wndPopup, 0))
    {
        // A failed call leaves no popup window behind, and the owner is not yet recorded.
        m_wndPopup.DestroyWindow();
        return FALSE;
    }
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT);
    // While the list has the focus it has it for the owner (a slid-out pane stays out).
    XTPSetFocusOwner(m_wndPopup.m_hWnd, pOwner ? pOwner->m_hWnd : nullptr);
    m_pOwner = pOwner;
    m_nNotifyId = nNotifyId;
    return TRUE;
}

int CPopupListCtrl::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CListCtrl::OnCreate(lpcs) == -1)
        return -1;
    // Report view shows items only through a column; it starts at width 0 and ShowPopup sizes it.
    InsertColumn(0, L"", LVCFMT_LEFT, 0);
    SetExtendedStyle((GetExtendedStyle() | LVS_EX_FULLROWSELECT) & ~LVS_EX_GRIDLINES);
    return 0;
}

BOOL CPopupListCtrl::LoadImageList(UINT nBitmapId, COLORREF crMask)
{
    m_imageList.DeleteImageList();
    if (!m_imageList.Create(16, 16, ILC_COLOR32 | ILC_MASK, 5, 1))
        return FALSE;
    CBitmap bitmap;
    if (!bitmap.Attach(::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nBitmapId))))
        return FALSE;
    m_imageList.Add(&bitmap, crMask);
    if (m_hWnd)
        SetImageList(&m_imageList, LVSIL_SMALL);
    return TRUE;
}

void CPopupListCtrl::SetSorted(BOOL bSorted)
{
    if (m_hWnd)
        ModifyStyle(bSorted ? 0 : LVS_SORTASCENDING, bSorted ? LVS_SORTASCENDING : 0);
}

int CPopupListCtrl::AddItem(LPCTSTR lpszText, int nImage, DWORD_PTR dwData)
{
    // A sorted list picks the place itself, so the data must go to the returned index: "alpha"
    // added to "beta" and "gamma" asks for 2 and gets 0. Later insertions can shift that index.
    const int index = InsertItem(GetItemCount(), lpszText, nImage);
    if (index >= 0)
        SetItemData(index, dwData);
    return index;
}

void CPopupListCtrl::AddStringList(const std::vector<CString>& strings, int nImage)
{
    for (const CString& text : strings)
        AddItem(text, nImage);
}

BOOL CPopupListCtrl::ShowPopup(const CRect& rcCaret, LPCTSTR lpszTyped, LPCTSTR lpszLine, int nInsertPos)
{
    if (!m_hWnd)
        return FALSE;
    SetColumnWidth(0, LVSCW_AUTOSIZE);
    int width = GetColumnWidth(0) + 30;
    const int count = GetItemCount();
    if (count == 0)
        return FALSE;

    CRect bounds;
    GetItemRect(0, &bounds, LVIR_BOUNDS);
    // One spare row is added. With rows of 18 pixels, 10 items need 198 and fit; 11 need 216, so
    // the height is cut to 200 and the width grows by the scroll bar.
    int height = bounds.Height() * (count + 1);
    if (height >= kMaxHeight)
    {
        height = kMaxHeight;
        width += ::GetSystemMetrics(SM_CXVSCROLL);
    }

    // The item texts start under the caret.
    CRect label;
    GetItemRect(0, &label, LVIR_LABEL);
    int x = rcCaret.left;
    if (x >= label.left)
        x -= label.left;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    if (x + width > screenWidth)
        x = screenWidth - width;
    // Five pixels below the caret, or above it when the bottom would leave the screen: caret 1000
    // to 1016, height 200 and screen 1080 give 1221, so y becomes 795.
    int y = rcCaret.bottom + 5;
    if (y + height > ::GetSystemMetrics(SM_CYSCREEN))
        y = rcCaret.top - height - 5;

    CTextViewHost::Current().SetWindowTransparency(m_wndPopup.m_hWnd,
                                                   CTextViewHost::Current().ReadIntelliSenseInt(EditorSettings::Transparency));
    ::SetWindowPos(m_wndPopup.m_hWnd, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    CRect client;
    m_wndPopup.GetClientRect(&client);
    MoveWindow(&client);
    // Read again after the move: the list's client area now leaves out a vertical scroll bar, so
    // the column fits beside it.
    GetClientRect(&client);
    SetColumnWidth(0, client.Width());
    SetFocus();

    m_strLine = lpszLine ? lpszLine : L"";
    m_nInsertPos = nInsertPos;
    m_strTyped = lpszTyped ? lpszTyped : L"";
    SelectBestMatch(m_strTyped);
    return TRUE;
}

// Each pass compares one character position only and never moves back up. With "char", "class",
// "const" and the prefix "con", C finds item 0, O moves to item 2 and N stays there. Earlier
// positions are not checked again, so "ac" over "ab", "bc" ends on "bc".
void CPopupListCtrl::SelectBestMatch(LPCTSTR lpszPrefix)
{
    const CString prefix = lpszPrefix ? lpszPrefix : L"";
    const int count = GetItemCount();
    int best = 0;
    // An empty prefix looks for its terminator, which no item holds at any position.
    for (int i = 0; i == 0 || i < prefix.GetLength(); ++i)
    {
        const wchar_t c = ToUpperAccented(i < prefix.GetLength() ? prefix[i] : L'\0');
        int found = -1;
        for (int item = best; item < count && found < 0; ++item)
        {
            const CString text = GetItemText(item, 0).Left(kMaxItemText);
            if (text.GetLength() > i && ToUpperAccented(text[i]) == c)
                found = item;
        }
        // A character without a match ends the search and keeps the best item so far: "cox" stays
        // on "const".
        if (found < 0)
            break;
        best = found;
    }
    if (count == 0)
        return;
    // The list moves Up and Down from its focused item, not from the selected one: both go to
    // the match, or the first Up would start from nowhere and the first Down from the top.
    SetItemState(best, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(best, FALSE);
}

BOOL CPopupListCtrl::IsPopupVisible() const
{
    return m_wndPopup.m_hWnd && m_wndPopup.IsWindowVisible();
}

void CPopupListCtrl::HidePopup()
{
    // Focus is handed over only if the list still has it, so a window the user has moved to keeps
    // it. The change runs OnKillFocus, which already empties and hides; the steps below serve the
    // other cases.
    if (m_hWnd && ::GetFocus() == m_hWnd && m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->SetFocus();
    m_strTyped.Empty();
    if (m_wndPopup.m_hWnd)
        m_wndPopup.ShowWindow(SW_HIDE);
}

CLocString CPopupListCtrl::GetSelectedText() const
{
    const int index = m_hWnd ? GetSelectedIndex() : -1;
    return index >= 0 ? CLocString(GetItemText(index, 0)) : CLocString();
}

DWORD_PTR CPopupListCtrl::GetSelectedItemData() const
{
    const int index = m_hWnd ? GetSelectedIndex() : -1;
    return index >= 0 ? GetItemData(index) : 0;
}

void CPopupListCtrl::ApplySelection(CString& strLine, int& nCaretPos) const
{
    const CString item = GetSelectedText();
    // The position is clamped to the line stored by ShowPopup; text typed since then is not in
    // that line. "x = ;" with position 4 and item "foo" gives "x = foo;" and caret 7. Without a
    // selection the line comes back unchanged.
    const int at = std::min(std::max(m_nInsertPos, 0), m_strLine.GetLength());
    strLine = m_strLine.Left(at) + item + m_strLine.Mid(at);
    nCaretPos = at + item.GetLength();
}

void CPopupListCtrl::Accept()
{
    // Hiding also empties the typed text, so GetTypedText is already empty when the owner handles
    // the message. The message is sent, not posted: the owner's handler has finished when this
    // returns.
    HidePopup();
    if (GetSelectedIndex() >= 0 && m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->SendMessage(WM_POPUPLIST_SELECTED, static_cast<WPARAM>(m_nNotifyId), 0);
}

BOOL CPopupListCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->hwnd != m_hWnd || !IsPopupVisible())
        return CListCtrl::PreTranslateMessage(pMsg);
    CWnd* owner = m_pOwner && m_pOwner->m_hWnd ? m_pOwner : nullptr;
    if (pMsg->message == WM_KEYDOWN)
    {
        switch (pMsg->wParam)
        {
        case VK_BACK:
            // The owner deletes its own character while the list shortens its copy. After "ab",
            // two Backspaces empty the copy and a third closes the popup.
            if (owner)
                owner->PostMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            if (m_strTyped.IsEmpty())
                HidePopup();
            else
            {
                m_strTyped.Truncate(m_strTyped.GetLength() - 1);
                SelectBestMatch(m_strTyped);
            }
            break;
        case VK_ESCAPE:
            HidePopup();
            break;
        case VK_TAB:
        case VK_RETURN:
            Accept();
            break;
        case VK_SPACE:
        case VK_LEFT:
        case VK_RIGHT:
            // These keys end the suggestion, and the owner still gets them to type the space or
            // move its caret.
            HidePopup();
            if (owner)
                owner->PostMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
            break;
        }
    }
    else if (pMsg->message == WM_CHAR)
    {
        // Characters stop here, so the list control's own search by typing cannot move the
        // selection against SelectBestMatch.
        const wchar_t c = static_cast<wchar_t>(pMsg->wParam);
        if (c >= 32)
        {
            if (owner)
                owner->PostMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
            m_strTyped += c;
            SelectBestMatch(m_strTyped);
        }
        // Below 32 (Enter, Tab...) nothing is typed into the owner.
        return TRUE;
    }
    return CListCtrl::PreTranslateMessage(pMsg);
}

// Any loss of focus closes the popup. Focus is not passed to the owner here, since another window
// may just have received it.
void CPopupListCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CListCtrl::OnKillFocus(pNewWnd);
    m_strTyped.Empty();
    if (m_wndPopup.m_hWnd)
        m_wndPopup.ShowWindow(SW_HIDE);
}

void CPopupListCtrl::OnDblClick(NMHDR*, LRESULT* pResult)
{
    Accept();
    *pResult = 0;
}
