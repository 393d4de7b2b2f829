/*
 * Shows records as the rows of an owner-drawn list box under an optional header strip. The records
 * live in m_records while the list box holds just row numbers, so rows and records agree only
 * after Populate has rebuilt the rows. The list box asks for heights (OnMeasureItem) as rows are
 * added and for pixels (OnDrawItem) as they show; both rely on PreviewLineCount, which keeps space
 * and text in step. The focus is kept as a record pointer, m_pFocused, so it survives a rebuild in
 * which row numbers shift.
 */
#include "kit/ReportControl.h"

#include "kit/KitDraw.h"

#include "framework/controls/ImageList.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/WndMsgMap.h"

#include <algorithm>

namespace
{
// The message map and OnMeasureItem recognise the list box by this number, so m_list must be
// created with it.
const UINT kListId = 1;
const int kPad = 2;
const int kImageSize = 16;
const int kPreviewIndent = 20;

// The lines of a text, a final line break ending the last line rather than starting one.
std::vector<CString> SplitLines(const CString& text)
{
    // The text a, CR, LF, b, LF gives two lines, a and b: CR LF counts as one break and nothing is
    // left after the last one. Two breaks in a row give an empty line between them; an empty text
    // gives no lines.
    std::vector<CString> lines;
    int start = 0;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i)
    {
        if (text[i] != L'\r' && text[i] != L'\n')
            continue;
        lines.push_back(text.Mid(start, i - start));
        if (text[i] == L'\r' && i + 1 < length && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    if (start < length)
        lines.push_back(text.Mid(start));
    return lines;
}

// A stock object, so it is not deleted as m_hBold is. Heights are measured with the same font that
// draws the preview lines.
HFONT GuiFont()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}
}

// --- records

int CXTPReportRecord::AddItem(std::unique_ptr<CXTPReportRecordItemText> item)
{
    m_items.push_back(std::move(item));
    return static_cast<int>(m_items.size()) - 1;
}

CXTPReportRecordItemText* CXTPReportRecord::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

// --- the control

IMPLEMENT_DYNAMIC(CXTPReportControl, CWnd)

BEGIN_MESSAGE_MAP(CXTPReportControl, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_VKEYTOITEM, OnVKeyToItem)
    ON_LBN_DBLCLK(kListId, OnListDblClick)
    ON_LBN_SELCHANGE(kListId, OnListSelChange)
END_MESSAGE_MAP()

CXTPReportControl::CXTPReportControl() = default;

CXTPReportControl::~CXTPReportControl()
{
    if (m_hBold)
        ::DeleteObject(m_hBold);
}

BOOL CXTPReportControl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID)
{
    if (!pParent || m_hWnd)
        return FALSE;
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, AfxGetSystemCursor(IDC_ARROW));
    return CreateEx(0, cls, L"", dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParent, nID);
}

int CXTPReportControl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    LOGFONTW bold{};
    ::GetObjectW(GuiFont(), sizeof(bold), &bold);
    bold.lfWeight = FW_BOLD;
    m_hBold = ::CreateFontIndirectW(&bold);
    // LBS_OWNERDRAWVARIABLE makes the list box ask for a height per row, and LBS_WANTKEYBOARDINPUT
    // makes it send the WM_VKEYTOITEM that OnVKeyToItem answers. Without LBS_HASSTRINGS a row
    // stores a number, not a text.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWVARIABLE | LBS_NOTIFY |
                        LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;
    // Created with no size; AdjustLayout below places it. Returning -1 makes the creation of the
    // whole window fail.
    if (!m_list.Create(style, CRect(0, 0, 0, 0), this, kListId))
        return -1;
    m_list.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GuiFont()), FALSE);
    AdjustLayout();
    return 0;
}

void CXTPReportControl::AddColumn(const CString& heading, int width)
{
    m_strHeading = heading;
    m_nColumnWidth = width;
}

void CXTPReportControl::ShowHeader(BOOL show)
{
    m_bHeader = show;
    AdjustLayout();
}

void CXTPReportControl::EnablePreviewMode(BOOL on)
{
    // Row heights are taken when rows are added, so existing rows keep their old height until the
    // next Populate.
    m_bPreview = on;
}

int CXTPReportControl::HeaderHeight() const
{
    return m_bHeader && m_hWnd ? XTPFontHeight(GuiFont()) + 2 * kPad : 0;
}

void CXTPReportControl::AdjustLayout()
{
    // ShowHeader may be called before the window exists; OnCreate then does the layout with the
    // flag already set.
    if (!m_hWnd || !m_list.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    client.top += HeaderHeight();
    m_list.MoveWindow(&client);
    Invalidate();
}

void CXTPReportControl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CXTPReportControl::OnSetFocus(CWnd*)
{
    if (m_list.m_hWnd)
        m_list.SetFocus();
}

BOOL CXTPReportControl::OnEraseBkgnd(CDC* pDC)
{
    // Only the header strip shows; the list box covers the rest.
    const int header = HeaderHeight();
    if (header <= 0)
        return TRUE;
    CRect strip;
    GetClientRect(&strip);
    strip.bottom = header;
    ::FillRect(pDC->m_hDC, &strip, ::GetSysColorBrush(COLOR_BTNFACE));
    CSelectObject font(pDC->m_hDC, GuiFont());
    ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    strip.left += kPad;
    ::DrawTextW(pDC->m_hDC, m_strHeading, m_strHeading.GetLength(), &strip,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    return TRUE;
}

// --- records and rows

void CXTPReportControl::AddRecord(std::unique_ptr<CXTPReportRecord> record)
{
    if (record)
        m_records.push_back(std::move(record));
}

void CXTPReportControl::RemoveRecordAt(int index)
{
    if (index < 0 || index >= GetRecordCount())
        return;
    // Compared before the erase, which destroys the record and would leave m_pFocused dangling.
    // Later records move down one index, so the rows are out of step until Populate.
    if (m_pFocused == m_records[static_cast<size_t>(index)].get())
        m_pFocused = nullptr;
    m_records.erase(m_records.begin() + index);
}

CXTPReportRecord* CXTPReportControl::GetRecord(int index) const
{
    return index >= 0 && index < GetRecordCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

void CXTPReportControl::Populate()
{
    if (!m_list.m_hWnd)
        return;
    // Redrawing is off while the rows are rebuilt, so the half-filled list is not painted row by
    // row.
    m_list.SetRedraw(FALSE);
    m_list.ResetContent();
    int focusedRow = -1;
    for (int row = 0; row < GetRecordCount(); ++row)
    {
        // The last argument is stored as the row's data. Adding it also triggers the height
        // request, so the record must already be in m_records.
        m_list.SendMessage(LB_ADDSTRING, 0, static_cast<LPARAM>(row));
        if (m_records[static_cast<size_t>(row)].get() == m_pFocused)
            focusedRow = row;
    }
    // Emptying the list lost selection and caret. If the focused record was row 3 and record 1 has
    // been removed, it is found again here as row 2.
    if (focusedRow >= 0)
    {
        m_list.SetSel(focusedRow, TRUE);
        m_list.SetCaretIndex(focusedRow, FALSE);
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

void CXTPReportControl::RedrawRows()
{
    if (m_list.m_hWnd)
        m_list.Invalidate();
}

std::vector<int> CXTPReportControl::GetSelectedRows() const
{
    std::vector<int> rows;
    if (!m_list.m_hWnd)
        return rows;
    const int count = m_list.GetSelCount();
    if (count <= 0)
        return rows;
    rows.resize(static_cast<size_t>(count));
    // Trimmed to the number of rows really copied; an error result of -1 becomes an empty list.
    rows.resize(static_cast<size_t>(std::max(0, m_list.GetSelItems(count, rows.data()))));
    std::sort(rows.begin(), rows.end());
    return rows;
}

BOOL CXTPReportControl::IsRowSelected(int row) const
{
    // GetSel answers -1 for a row that does not exist, which must not count as selected.
    return m_list.m_hWnd && m_list.GetSel(row) > 0;
}

void CXTPReportControl::SelectOnlyRow(int row)
{
    if (!m_list.m_hWnd)
        return;
    // An index of -1 clears the selection of all rows. The list box sends no LBN_SELCHANGE for
    // changes made by code, so m_pFocused is set here directly.
    m_list.SetSel(-1, FALSE);
    m_pFocused = GetRecord(row);
    if (!m_pFocused)
        return;
    m_list.SetSel(row, TRUE);
    m_list.SetCaretIndex(row, TRUE);
}

int CXTPReportControl::HitTest(CPoint point) const
{
    if (!m_list.m_hWnd)
        return -1;
    CPoint inList = point;
    ::MapWindowPoints(m_hWnd, m_list.m_hWnd, &inList, 1);
    const LRESULT hit = m_list.SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(inList.x, inList.y));
    // The low word is a row index and the high word is set for a point outside the list box. The
    // comparison with the record count covers an empty list.
    const int row = LOWORD(hit);
    return HIWORD(hit) || row >= GetRecordCount() ? -1 : row;
}

void CXTPReportControl::RememberFocus()
{
    m_pFocused = GetRecord(m_list.GetCaretIndex());
}

// --- the list box's messages

void CXTPReportControl::OnListSelChange()
{
    RememberFocus();
}

void CXTPReportControl::OnListDblClick()
{
    // The notification carries no position, so the row is found from where the cursor is now.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    OnRowDblClick(HitTest(cursor));
}

LRESULT CXTPReportControl::OnVKeyToItem(WPARAM wParam, LPARAM)
{
    // Asked before the list box acts on the key: -2 says the key is dealt with, -1 leaves it to
    // the list box. Enter and Delete are thus the keys that reach OnRowKeyDown.
    const UINT key = LOWORD(wParam);
    if (key == VK_RETURN || key == VK_DELETE)
    {
        OnRowKeyDown(key);
        return -2;
    }
    return -1;
}

int CXTPReportControl::PreviewLineCount(const CXTPReportRecord& record) const
{
    if (!m_bPreview || record.GetPreviewText().IsEmpty())
        return 0;
    // Never more than the lines SplitLines returns, so OnDrawItem can index them up to this count.
    return std::min(static_cast<int>(SplitLines(record.GetPreviewText()).size()), m_nPreviewMaxLines);
}

int CXTPReportControl::RowHeight(int row) const
{
    const CXTPReportRecord* record = GetRecord(row);
    const int line = XTPFontHeight(GuiFont());
    const int caption = std::max(line, kImageSize) + 2 * kPad;
    // With a font height of 13 the caption part is 16 + 4 = 20 pixels; two preview lines make it
    // 20 + 26 + 2 = 48.
    return record ? caption + PreviewLineCount(*record) * line + (PreviewLineCount(*record) ? kPad : 0) : caption;
}

void CXTPReportControl::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    if (lpMeasureItemStruct->CtlType != ODT_LISTBOX || nIDCtl != static_cast<int>(kListId))
    {
        CWnd::OnMeasureItem(nIDCtl, lpMeasureItemStruct);
        return;
    }
    // A list box row can be at most 255 pixels high.
    lpMeasureItemStruct->itemHeight = static_cast<UINT>(std::min(RowHeight(static_cast<int>(lpMeasureItemStruct->itemID)), 255));
}

void CXTPReportControl::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType != ODT_LISTBOX || lpDrawItemStruct->hwndItem != m_list.m_hWnd)
    {
        CWnd::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    const HDC dc = lpDrawItemStruct->hDC;
    CRect rc(lpDrawItemStruct->rcItem);
    // For an empty list box with the focus the item is -1, so there is no record and just
    // background and focus frame are drawn.
    const CXTPReportRecord* record = GetRecord(static_cast<int>(lpDrawItemStruct->itemID));
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    ::FillRect(dc, &rc, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (record)
    {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        const int line = XTPFontHeight(GuiFont());
        CRect caption(rc.left + kPad, rc.top + kPad, rc.right - kPad, rc.top + kPad + std::max(line, kImageSize));
        if (const CXTPReportRecordItemText* item = record->GetItem(0))
        {
            if (m_pImages && item->GetIconIndex() >= 0)
                m_pImages->Draw(CDC::FromHandle(dc), item->GetIconIndex(),
                                CPoint(caption.left, caption.top + (caption.Height() - kImageSize) / 2), ILD_TRANSPARENT);
            CRect text = caption;
            // Indented even without an image, so that all captions start at the same place.
            text.left += kImageSize + kPad * 2;
            CSelectObject font(dc, item->IsBold() && m_hBold ? m_hBold : GuiFont());
            ::DrawTextW(dc, item->GetCaption(), item->GetCaption().GetLength(), &text,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if (const int count = PreviewLineCount(*record))
        {
            if (!selected)
                ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
            CSelectObject font(dc, GuiFont());
            const std::vector<CString> lines = SplitLines(record->GetPreviewText());
            // Starts where the caption ends and moves down one line height per turn, the spacing
            // RowHeight counted on.
            CRect text(rc.left + kPreviewIndent, caption.bottom, rc.right - kPad, caption.bottom + line);
            for (int i = 0; i < count; ++i, text.OffsetRect(0, line))
                ::DrawTextW(dc, lines[static_cast<size_t>(i)], lines[static_cast<size_t>(i)].GetLength(), &text,
                            DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_EXPANDTABS);
        }
    }
    if (lpDrawItemStruct->itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &rc);
}
