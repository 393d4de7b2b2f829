/*
 * Shows a table of characters with their codes and puts a chosen one into the active view.
 * OnCreate fills the list once, with the row index tied to the code; a double click and the Enter
 * key both find a row and end in InsertRowCharacter, which asks the panes host for the view to
 * write to.
 */
#include "panes/ASCIITableView.h"

#include "core/DpiScaler.h"
#include "editor/view/CrystalEditView.h"
#include "framework/win/WndMsgMap.h"
#include "panes/PanesHost.h"
#include "res/ClipboardsPaneRes.h"

namespace
{
// Negative, so that CreateFont takes it as the height of the characters and not of the whole cell.
const int kFontHeight = -14;
// Room beside a heading's text for the header's own padding.
const int kHeadingMargin = 16;

// The widths are for 100 % scaling and are a minimum: OnCreate scales them and widens a column
// whose heading needs more.
struct SColumn
{
    UINT nHeading;
    int nWidth;
};
const SColumn kColumns[] = {{IDS_ASCII_CHAR, 40}, {IDS_ASCII_DEC, 50}, {IDS_ASCII_HEX, 50}};
}

IMPLEMENT_DYNAMIC(CASCIITableView, CLocListCtrl)

BEGIN_MESSAGE_MAP(CASCIITableView, CLocListCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, OnKeyDown)
END_MESSAGE_MAP()

BOOL CASCIITableView::Create(CWnd* pParent, UINT nID, DWORD dwStyle)
{
    // A second call while the window exists is refused, since one object holds one window.
    if (!pParent || m_hWnd)
        return FALSE;
    return CWnd::Create(WC_LISTVIEWW, nullptr, dwStyle | WS_CHILD | LVS_REPORT | LVS_SHOWSELALWAYS,
                        CRect(0, 0, 0, 0), pParent, nID);
}

int CASCIITableView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CLocListCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const CDpiScaler scale(m_hWnd);
    // When the font cannot be made, the list keeps the one it has and the pane still opens.
    if (m_font.CreateFont(scale.Scale(kFontHeight, FALSE), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, OEM_CHARSET,
                          OUT_STRING_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY, FIXED_PITCH, L"Terminal"))
        SetFont(&m_font, TRUE);
    int column = 0;
    for (const SColumn& spec : kColumns)
    {
        InsertColumn(column, spec.nHeading, LVCFMT_CENTER, scale.Scale(spec.nWidth, FALSE));
        // The heading is drawn in the table's wide font: the column keeps room for all of it.
        wchar_t heading[64] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT;
        info.pszText = heading;
        info.cchTextMax = _countof(heading);
        if (GetColumn(column, &info))
        {
            // At 100 % a heading 38 pixels wide needs 38 + 16 = 54, so a column of 50 grows to 54;
            // one that is wide enough is left alone.
            const int needed = ListView_GetStringWidth(m_hWnd, heading) + scale.Scale(kHeadingMargin, FALSE);
            if (needed > GetColumnWidth(column))
                SetColumnWidth(column, needed);
        }
        ++column;
    }
    // Code 65 goes to row 33 as "A", "65" and "41". InsertRowCharacter reads the character back
    // from the first column, so that cell must hold the character alone.
    for (int code = kFirstCode; code <= kLastCode; ++code)
    {
        CString text;
        text.Format(L"%c", static_cast<wchar_t>(code));
        const int row = InsertItem(code - kFirstCode, text);
        text.Format(L"%02d", code);
        SetItemText(row, 1, text);
        text.Format(L"%02X", code);
        SetItemText(row, 2, text);
    }
    return 0;
}

BOOL CASCIITableView::InsertRowCharacter(int row)
{
    if (row < 0 || row >= GetItemCount())
        return FALSE;
    const CString character = GetItemText(row, 0);
    CPanesHost& host = CPanesHost::Current();
    // A text view takes precedence; the hexadecimal view is tried when there is none. The text
    // view gets the focus back, so that typing goes on there after a double click in the table.
    if (CCrystalEditView* view = host.GetActiveTextView())
    {
        const BOOL inserted = view->InsertTextAtCursor(character, EditActionTyping);
        view->SetFocus();
        return inserted;
    }
    return host.InsertIntoHexView(character);
}

void CASCIITableView::OnDblClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVHITTESTINFO hit{};
    hit.pt = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->ptAction;
    // The row comes from the point of the click, not from the selection, so a double click on the
    // empty area inserts nothing.
    const int row = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row >= 0 && (hit.flags & LVHT_ONITEM))
        static_cast<void>(InsertRowCharacter(row));
}

void CASCIITableView::OnKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey != VK_RETURN)
        return;
    // Starting at -1 searches from the top: with several rows selected, the uppermost is inserted.
    const int row = GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0)
        static_cast<void>(InsertRowCharacter(row));
}
