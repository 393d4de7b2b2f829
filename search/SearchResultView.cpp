// The find-results pane's window, its model operations and the list's notifications. The
// commands are in SearchResultCommands.cpp, marking in SearchResultMarks.cpp.
#include "search/SearchResultView.h"

#include "core/ShellIconLists.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/MenuAcceleratorText.h"
#include "controls/ContextMenu.h"
#include "core/LocMenu.h"
#include "res/resource.h"

namespace
{
// The list learns the new row count once a burst of added rows is over.
const UINT WM_RESULTS_REFRESH = WM_APP + 0x3B1;
const wchar_t kSection[] = L"SearchResult";
// This array and the two after it are indexed by column: 0 file, 1 position, 2 line, 3 replaced
// line, the same numbers that GetCellText and the model's Sort use.
const int kDefaultWidths[] = {350, 70, 400, 400};
const UINT kHeadings[] = {IDS_RESULT_COLUMN_FILE, IDS_RESULT_COLUMN_POSITION, IDS_RESULT_COLUMN_LINE,
                          IDS_RESULT_COLUMN_REPLACED};
const int kFormats[] = {LVCFMT_LEFT, LVCFMT_CENTER, LVCFMT_LEFT, LVCFMT_LEFT};
const int kShownTabSize = 4;

// The list control draws a tab as the font's box glyph: a row's line is shown with its tabs
// turned into spaces up to the next tab stop. Copies keep the line as it stands.
void CopyWithTabsExpanded(const CString& text, wchar_t* out, int room)
{
    // column counts characters written. For "a", tab, "b" the a goes to 0, spaces to 1 to 3 and b
    // to 4. A tab that stands on a stop gives four spaces, which is why the loop tests after
    // writing. The last place is kept for the closing 0, so room must be at least 1.
    int column = 0;
    for (int i = 0; i < text.GetLength() && column < room - 1; ++i)
    {
        if (text[i] != L'\t')
        {
            out[column++] = text[i];
            continue;
        }
        do
            out[column++] = L' ';
        while (column % kShownTabSize != 0 && column < room - 1);
    }
    out[column] = 0;
}
}

IMPLEMENT_DYNAMIC(CSearchResultView, CXTListCtrl)

BEGIN_MESSAGE_MAP(CSearchResultView, CXTListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, OnGetDispInfo)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(NM_RETURN, OnReturn)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, OnListKeyDown)
    ON_MESSAGE(WM_RESULTS_REFRESH, OnRefreshCount)
    ON_COMMAND(ID_RESULTS_SHOW, OnShow)
    ON_COMMAND(ID_RESULTS_NEXT, OnNext)
    ON_COMMAND(ID_RESULTS_PREVIOUS, OnPrevious)
    ON_COMMAND(ID_RESULTS_INCLUDE_LINES, OnIncludeLines)
    ON_COMMAND(ID_EDIT_COPY, OnCopy)
    ON_COMMAND(ID_FILE_COPY_PATH, OnCopyFilePath)
    ON_COMMAND(ID_RESULTS_COPY_ORIGIN_LINE, OnCopyOriginLine)
    ON_COMMAND(ID_RESULTS_COPY_REPLACED_LINE, OnCopyReplacedLine)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_COMMAND(ID_EDIT_CLEAR_ALL, OnClearAll)
    ON_COMMAND(ID_RESULTS_MARK_BLOCKS, OnMarkBlocks)
    ON_COMMAND(ID_RESULTS_MARK_LINES, OnMarkLines)
    ON_COMMAND(ID_RESULTS_TEXT_FONT, OnTextFont)
    ON_COMMAND(ID_FILE_OPEN, OnLoadList)
    ON_COMMAND(ID_FILE_SAVE, OnSaveList)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_SHOW, OnUpdateOneSelected)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_NEXT, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_PREVIOUS, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_INCLUDE_LINES, OnUpdateHasRows)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_FILE_COPY_PATH, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_COPY_ORIGIN_LINE, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_COPY_REPLACED_LINE, OnUpdateAnySelected)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR_ALL, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_MARK_BLOCKS, OnUpdateMarkBlocks)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_MARK_LINES, OnUpdateMarkLines)
    ON_UPDATE_COMMAND_UI(ID_RESULTS_TEXT_FONT, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateHasRows)
END_MESSAGE_MAP()

CSearchResultView::CSearchResultView(int paneIndex) : m_nPane(paneIndex)
{
}

CSearchResultView::~CSearchResultView() = default;

// With LVS_OWNERDATA the control stores no items and asks for them through LVN_GETDISPINFO.
// LVS_SHAREIMAGELISTS keeps it from destroying the attached image lists along with the window.
BOOL CSearchResultView::Create(CWnd* pParent, UINT nID, DWORD dwStyle)
{
    const DWORD style = dwStyle | LVS_REPORT | LVS_OWNERDATA | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS;
    return CListCtrl::Create(style, CRect(0, 0, 0, 0), pParent, nID);
}

// Keeps the saved settings of several panes apart: pane 1 has its columns under
// SearchResult1_Columns.
CString CSearchResultView::ProfileName() const
{
    CString name;
    name.Format(L"SearchResult%d", m_nPane);
    return name;
}

int CSearchResultView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTListCtrl::OnCreate(lpcs) == -1)
        return -1;
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_DOUBLEBUFFER);
    for (int column = 0; column < 4; ++column)
        InsertColumn(column, kHeadings[column], kFormats[column], kDefaultWidths[column]);
    LoadColumnLayout(kSection, ProfileName() + L"_Columns");
    int widths = 0;
    for (int column = 0; column < 4; ++column)
        widths += GetColumnWidth(column);
    // Loaded widths that add up to 0 would leave no column to see, so the defaults come back. A
    // single column of width 0 stays as loaded.
    if (widths == 0)
        for (int column = 0; column < 4; ++column)
            SetColumnWidth(column, kDefaultWidths[column]);
    AttachShellImageLists(m_hWnd);
    m_hAccel = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_SEARCH_RESULT_ACCEL));
    LoadFontSettings();
    // The model can be filled while there is no window; this gives the new list the count of what
    // is already there.
    RefreshList();
    return 0;
}

void CSearchResultView::OnDestroy()
{
    // Done before the base class runs, while the columns can still be read from the window.
    SaveColumnLayout(kSection, ProfileName() + L"_Columns");
    // A table loaded from the resources is freed with the module.
    m_hAccel = nullptr;
    // A posted refresh is lost with the window. Were the flag left set, a window created later
    // would get no posted refresh.
    m_bRefreshPosted = false;
    CXTListCtrl::OnDestroy();
}

BOOL CSearchResultView::PreTranslateMessage(MSG* pMsg)
{
    // The pane's keys count only while the list itself has the focus.
    if (m_hAccel && pMsg->hwnd == m_hWnd && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg))
        return TRUE;
    return CXTListCtrl::PreTranslateMessage(pMsg);
}

// --- the list follows the model

void CSearchResultView::RefreshList(bool now)
{
    if (!m_hWnd)
        return;
    if (!now)
    {
        // One message stands for a whole burst: rows added before it is handled find the flag set
        // and post nothing. If posting fails the flag stays false, and the next row tries again.
        if (!m_bRefreshPosted)
            m_bRefreshPosted = PostMessage(WM_RESULTS_REFRESH) != FALSE;
        return;
    }
    // LVSICF_NOSCROLL keeps the scroll position. The repaint is needed because an unchanged count
    // can stand for different rows.
    SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(m_model.GetDisplayCount()), LVSICF_NOSCROLL);
    Invalidate();
}

LRESULT CSearchResultView::OnRefreshCount(WPARAM, LPARAM)
{
    // Cleared first, so that rows added from here on can post again.
    m_bRefreshPosted = false;
    RefreshList();
    return 0;
}

// count is the number of matches, without notes. A finished group keeps its zero, as after a run
// that gave notes and no match.
CString CSearchResultView::CaptionOf(const CSearchResultModel::SGroup& group, int count, bool ended) const
{
    CLocString caption;
    caption.Format(IDS_SEARCH_GROUP_CAPTION, group.key.GetString(), count);
    // A running group shows its text without a count.
    if (count == 0 && !ended)
        caption.Replace(L" (0)", L"");
    return caption;
}

void CSearchResultView::RemoveGroupOf(const CString& key)
{
    if (m_model.RemoveGroup(key) && m_hWnd)
    {
        // The control keeps its selection by display index; with the group gone, the same indexes
        // would stand for other rows.
        SetItemState(-1, 0, LVIS_SELECTED);
        RefreshList();
    }
}

// --- what the searches call

void CSearchResultView::BeginGroup(const CString& key)
{
    // Starts a run: the counters cover the rows added until EndGroup or EndRunGroup resets them.
    // Old results under the key go at once, and the new group is made when it is first asked for,
    // usually by its first row.
    m_nRunCount = 0;
    m_nRunNotes = 0;
    RemoveGroupOf(key);
}

int CSearchResultView::GetGroup(const CString& key)
{
    return GroupOf(key).id;
}

// Finds the group or creates it, with a caption that has no count yet. A new group goes in at the
// top and moves the display indexes of the others, so the selection is dropped.
CSearchResultModel::SGroup& CSearchResultView::GroupOf(const CString& key)
{
    bool created = false;
    CSearchResultModel::SGroup& group = m_model.GetOrAddGroup(key, &created);
    if (created)
    {
        group.caption = CaptionOf(group, 0);
        if (m_hWnd)
        {
            SetItemState(-1, 0, LVIS_SELECTED);
            RefreshList();
        }
    }
    return group;
}

// Common path of the three Add methods. The flat index it returns is what SetTextResultReplaced
// and SetBinaryResultEnd take; sorting, or a change in the size of a group above, makes it stand
// for another row.
int CSearchResultView::AppendRow(const CString& key, const CString& path, const SearchResultItem& item,
                                 SResultTextArg line, SResultTextArg replacedLine, SResultTextArg inserted)
{
    CSearchResultModel::SGroup& group = GroupOf(key);
    const int row = m_model.AddRow(group, path, item, line, replacedLine, inserted);
    // The first row of a run is scrolled into view; the rest reach the list in one go.
    if (m_nRunCount++ == 0 && m_hWnd)
    {
        // EnsureVisible can reach the new row only if the list already knows the new count, so
        // this refresh is not put off.
        RefreshList();
        EnsureVisible(m_model.GetDisplayIndex(&group, static_cast<int>(group.rows.size()) - 1), FALSE);
    }
    else
        RefreshList(false);
    return row;
}

// Positions count from 0, with the line in y and the character in x; GetCellText adds 1 for
// display.
int CSearchResultView::AddTextResult(const CString& key, const CString& path, POINT start, POINT end,
                                     SResultTextArg line, SResultTextArg replacedLine, SResultTextArg inserted)
{
    SearchResultItem item;
    item.kind = SearchResultKind::Text;
    item.start = start;
    item.end = end;
    return AppendRow(key, path, item, line, replacedLine, inserted);
}

int CSearchResultView::AddBinaryResult(const CString& key, const CString& path, UINT startOffset, UINT endOffset,
                                       LPCWSTR text)
{
    SearchResultItem item;
    item.kind = SearchResultKind::Binary;
    item.startOffset = startOffset;
    item.endOffset = endOffset;
    return AppendRow(key, path, item, text, nullptr);
}

// The row is counted in m_nRunCount by AppendRow and in m_nRunNotes here, so the end of the run
// can subtract: 12 rows with 2 notes make 10 matches.
int CSearchResultView::AddNoteResult(const CString& key, const CString& path, const CString& text)
{
    SearchResultItem item;
    item.kind = SearchResultKind::Note;
    const int row = AppendRow(key, path, item, text, nullptr);
    ++m_nRunNotes;
    return row;
}

// Closes a run and removes the group if the run added no row. A run of notes alone keeps its group
// but gets no mark colour.
void CSearchResultView::EndGroup(const CString& key)
{
    // Creates the group if it is missing, so that FindGroup on the next line does not return null.
    GetGroup(key);
    CSearchResultModel::SGroup& group = *m_model.FindGroup(key);
    const int matches = m_nRunCount - m_nRunNotes;
    // The removal destroys the group, so the reference must not be used after this branch.
    if (m_nRunCount <= 0)
        RemoveGroupOf(key);
    else
    {
        group.caption = CaptionOf(group, matches, true);
        if (matches > 0)
            m_markColors.AssignColor(key);
    }
    m_nRunCount = 0;
    m_nRunNotes = 0;
    RefreshList();
}

// Closes a run like EndGroup, but keeps the group even without rows and puts remark behind the
// count.
void CSearchResultView::EndRunGroup(const CString& key, const CString& remark)
{
    CSearchResultModel::SGroup& group = GroupOf(key);
    const int matches = m_nRunCount - m_nRunNotes;
    group.caption = CaptionOf(group, matches, true) + remark;
    if (matches > 0)
        m_markColors.AssignColor(key);
    const bool empty = m_nRunCount == 0;
    m_nRunCount = 0;
    m_nRunNotes = 0;
    RefreshList();
    // A run without rows still shows that it happened: its caption is brought into view.
    if (empty && m_hWnd)
        EnsureVisible(m_model.GetDisplayIndex(&group, -1), FALSE);
}

// Completes a row added earlier: a text row gets its new end position, and a replaced line is
// stored if one is given. An index outside the rows is ignored.
void CSearchResultView::SetTextResultReplaced(int row, POINT end, LPCWSTR replacedLine)
{
    CSearchResultModel::SGroup* group = nullptr;
    CSearchResultModel::SRow* found = m_model.GetRow(row, &group);
    if (!found)
        return;
    if (found->item.kind == SearchResultKind::Text)
        found->item.end = end;
    if (replacedLine)
    {
        found->replaced = group->texts.Add(replacedLine, static_cast<int>(::wcslen(replacedLine)));
        // ReplacedOf looks at inserted first; an index left here would make it build a line from
        // the former inserted text and the new length.
        found->inserted = -1;
    }
    // Replace All sets one row after another: the list repaints once they are in.
    RefreshList(false);
}

// The list shows the start offset alone, so nothing is repainted; the end gives MarkBinaryDocument
// the length of its mark.
void CSearchResultView::SetBinaryResultEnd(int row, UINT endOffset)
{
    CSearchResultModel::SRow* found = m_model.GetRow(row);
    if (found && found->item.kind == SearchResultKind::Binary)
        found->item.endOffset = endOffset;
}

void CSearchResultView::ExpandGroup(const CString& key, bool expand)
{
    CSearchResultModel::SGroup* group = m_model.FindGroup(key);
    if (!group || group->expanded == expand)
        return;
    group->expanded = expand;
    if (m_hWnd)
    {
        // The rows below the caption move, so a selection by index no longer fits. The caption
        // then takes selection and focus, and the Left and Right keys go on working on the same
        // group.
        SetItemState(-1, 0, LVIS_SELECTED);
        RefreshList();
        const int caption = m_model.GetDisplayIndex(group, -1);
        SetItemState(caption, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CSearchResultView::SortList(int column, bool ascending)
{
    m_model.Sort(column, ascending);
    if (m_hWnd)
    {
        // Sorting leaves the number of rows as it was, so a repaint is enough, but the selected
        // indexes now stand for other rows.
        SetItemState(-1, 0, LVIS_SELECTED);
        Invalidate();
    }
}

// --- cells and selection

CString CSearchResultView::GetCellText(int row, int column) const
{
    CSearchResultModel::SGroup* group = nullptr;
    const CSearchResultModel::SRow* found = m_model.GetRow(row, &group);
    if (!found)
        return CString();
    CString text;
    switch (column)
    {
    case 0: return group->PathOf(*found);
    // Text positions are shown counting from 1: y 11 and x 4 give 12,5. A binary row shows its
    // start offset in decimal, and a note shows nothing.
    case 1:
        if (found->item.kind == SearchResultKind::Text)
            text.Format(L"%d,%d", found->item.start.y + 1, found->item.start.x + 1);
        else if (found->item.kind == SearchResultKind::Binary)
            text.Format(L"%u", found->item.startOffset);
        return text;
    case 2: return found->line;
    default: return group->ReplacedOf(*found);
    }
}

// Gives flat indexes from the top of the list down. Selected captions are left out, so the result
// can be empty while the list has a selection.
std::vector<int> CSearchResultView::GetSelectedRows() const
{
    std::vector<int> rows;
    if (!m_hWnd)
        return rows;
    for (int index = GetNextItem(-1, LVNI_SELECTED); index >= 0; index = GetNextItem(index, LVNI_SELECTED))
    {
        CSearchResultModel::SGroup* group = nullptr;
        int row = -1;
        if (m_model.Locate(index, group, row) && row >= 0)
            rows.push_back(m_model.GetFlatIndex(group, row));
    }
    return rows;
}

void CSearchResultView::SelectRows(const std::vector<int>& rows)
{
    if (!m_hWnd)
        return;
    SetItemState(-1, 0, LVIS_SELECTED);
    bool first = true;
    for (int flat : rows)
    {
        CSearchResultModel::SGroup* group = nullptr;
        if (!m_model.GetRow(flat, &group))
            continue;
        // The flat index of row 0 is the group's base: with groups of 3 and 5 rows, flat index 4
        // has base 3 and is row 1.
        const int row = flat - m_model.GetFlatIndex(group, 0);
        if (!group->expanded)
        {
            // Rows of a collapsed group have display index -1, which SetItemState takes to mean
            // all items. The group is therefore opened, and the list told its new count, before
            // the index is asked for.
            group->expanded = true;
            RefreshList();
        }
        const int index = m_model.GetDisplayIndex(group, row);
        // The first row found also gets the focus and becomes the anchor for extending the
        // selection with Shift.
        const UINT state = first ? LVIS_SELECTED | LVIS_FOCUSED : LVIS_SELECTED;
        SetItemState(index, state, state);
        if (first)
            SetSelectionMark(index);
        first = false;
    }
}

// --- the list's notifications

void CSearchResultView::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item;
    CSearchResultModel::SGroup* group = nullptr;
    int row = -1;
    if (!m_model.Locate(item.iItem, group, row))
        return;
    if (item.mask & LVIF_IMAGE)
    {
        item.iImage = -1;
        if (row >= 0 && item.iSubItem == 0)
        {
            // A reference into the group's icons, so the answer is kept: the shell is asked when a
            // path is first drawn, not again for the path's other rows.
            int& icon = group->icons[group->rows[row].path];
            if (icon == -2)
                icon = GetShellIconIndex(group->paths[group->rows[row].path], TRUE);
            item.iImage = icon;
        }
    }
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
    {
        if (row < 0)
        {
            // An expanded group starts with a minus sign, a collapsed one with a plus; the
            // caption's other columns stay empty. lstrcpynW cuts the text to the buffer and ends
            // it with a 0.
            const CString caption =
                item.iSubItem == 0 ? CString(group->expanded ? L"\x2212 " : L"+ ") + group->caption : CString();
            ::lstrcpynW(item.pszText, caption, item.cchTextMax);
        }
        else
        {
            // The list asks by display index, which counts captions, while GetCellText takes a
            // flat index.
            CopyWithTabsExpanded(GetCellText(m_model.GetFlatIndex(group, row), item.iSubItem), item.pszText,
                                 item.cchTextMax);
        }
    }
}

void CSearchResultView::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Without this answer the control sends no notification for single items, and captions and
    // rows would be drawn plain.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
    {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return;
    CSearchResultModel::SGroup* group = nullptr;
    int row = -1;
    if (!m_model.Locate(static_cast<int>(draw->nmcd.dwItemSpec), group, row))
        return;
    if (row < 0)
    {
        // A caption: bold, on the colour of window frames.
        draw->clrTextBk = ::GetSysColor(COLOR_BTNFACE);
        draw->clrText = ::GetSysColor(COLOR_BTNTEXT);
        if (m_captionFont.m_hObject)
        {
            ::SelectObject(draw->nmcd.hdc, m_captionFont.m_hObject);
            *pResult = CDRF_NEWFONT;
        }
        return;
    }
    // Taking the marks away leaves rowColor set, so m_bShowColors has to be tested as well.
    if (m_bShowColors && group->rowColor != 0)
    {
        draw->clrText = ListView_GetTextColor(m_hWnd);
        draw->clrTextBk = group->rowColor;
    }
}

// A click on a caption toggles its group. A click on empty space comes with item -1, which Locate
// refuses.
void CSearchResultView::OnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CSearchResultModel::SGroup* group = nullptr;
    int row = -1;
    if (m_model.Locate(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem, group, row) && row < 0)
        ExpandGroup(group->key, !group->expanded);
}

void CSearchResultView::OnDblClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CSearchResultModel::SGroup* group = nullptr;
    int row = -1;
    if (m_model.Locate(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem, group, row) && row >= 0)
        OnShow();
}

void CSearchResultView::OnReturn(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnShow();
}

// Left collapses and Right expands the group of the focused item, whether that is the caption or
// one of its rows. Without a focused item GetNextItem gives -1 and nothing happens.
void CSearchResultView::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    if (key != VK_LEFT && key != VK_RIGHT)
        return;
    CSearchResultModel::SGroup* group = nullptr;
    int row = -1;
    if (m_model.Locate(GetNextItem(-1, LVNI_FOCUSED), group, row))
        ExpandGroup(group->key, key == VK_RIGHT);
}

void CSearchResultView::OnContextMenu(CWnd*, CPoint pos)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_SEARCH_RESULT_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Uses the same table as PreTranslateMessage, so the menu and the keyboard follow one set of
    // keys.
    AddAcceleratorTextsToMenu(popup->m_hMenu, m_hAccel);
    CXTPContextMenu::TrackContextMenu(popup, this);
}

// --- command states

void CSearchResultView::OnUpdateOneSelected(CCmdUI* pCmdUI)
{
    // The count is tested first, so GetSelectedRows has a single item to look at; its size then
    // tells a row from a caption.
    pCmdUI->Enable(m_hWnd && GetSelectedCount() == 1 && GetSelectedRows().size() == 1);
}

void CSearchResultView::OnUpdateAnySelected(CCmdUI* pCmdUI)
{
    // The list's count: a caption counts too, and a million rows are not walked at idle.
    pCmdUI->Enable(m_hWnd && GetSelectedCount() > 0);
}

void CSearchResultView::OnUpdateHasRows(CCmdUI* pCmdUI)
{
    // Rows of collapsed groups count too, and GetRowCount adds up group sizes without visiting
    // rows, which keeps this cheap at idle.
    pCmdUI->Enable(m_model.GetRowCount() > 0);
}

void CSearchResultView::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CSearchResultView::OnUpdateMarkBlocks(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_model.GetRowCount() > 0);
    // MarkMatches sets 1 for matched blocks and 2 for whole lines, so at most one of the two mark
    // commands is checked.
    pCmdUI->SetCheck(m_nMarkState == 1);
}

void CSearchResultView::OnUpdateMarkLines(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_model.GetRowCount() > 0);
    pCmdUI->SetCheck(m_nMarkState == 2);
}
