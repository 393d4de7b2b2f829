/*
 * Keeps an ordered list of description and pattern pairs in a list control and stores it as one
 * bar-separated text per language. The control is the only copy of the pairs: LoadSettings parses
 * the text into rows, the buttons edit the rows, and OnOK joins them again. The two edits are a
 * workspace whose content reaches the list only through TakeEdits, on Insert or Replace. Each
 * handler that alters a row marks the page modified itself.
 */
#include "options/PageFilters.h"

#include "options/OptionsHost.h"
#include "options/OptionsSettings.h"

#include "core/LocString.h"
#include "framework/win/WndMsgMap.h"
#include "res/OptionsAppearanceRes.h"
#include "res/resource.h"

namespace
{
constexpr int kDescriptionWidth = 200;
constexpr int kPatternWidth = 100;
// OnInitDialog attaches entry i to m_buttons[i], an array of five in the class, so a further entry
// needs a larger array.
const struct
{
    int nID;
    int nIcon;
} kFilterButtons[] = {
    {IDC_FILTERS_INSERT, 4}, {IDC_FILTERS_REPLACE, 3}, {IDC_FILTERS_DELETE, 7}, {IDC_FILTERS_UP, 8}, {IDC_FILTERS_DOWN, 9},
};

// Takes out inner blanks too: "*.c; *.h" becomes "*.c;*.h".
CString WithoutBlanks(CString text)
{
    text.Remove(L' ');
    text.Remove(L'\t');
    return text;
}
}

IMPLEMENT_DYNAMIC(CPageFilters, COptionsPage)

BEGIN_MESSAGE_MAP(CPageFilters, COptionsPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_FILTERS_LIST, OnItemChanged)
    ON_BN_CLICKED(IDC_FILTERS_INSERT, OnInsert)
    ON_BN_CLICKED(IDC_FILTERS_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_FILTERS_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_FILTERS_UP, OnUp)
    ON_BN_CLICKED(IDC_FILTERS_DOWN, OnDown)
END_MESSAGE_MAP()

CPageFilters::CPageFilters() : COptionsPage(IDD_PAGE_FILTERS, 6)
{
}

// Walks the text two bars at a time. In "C files|*.c|Text|*.txt||" the first bars are at 7 and 11,
// giving "C files" and "*.c"; reading goes on at 12 and finds "Text" and "*.txt" with bars at 16
// and 22. At 23 stands the closing bar, an empty description that is stepped over, and the search
// for another bar ends the loop.
std::vector<CPageFilters::SPair> CPageFilters::ParsePairs(const CString& text)
{
    std::vector<SPair> pairs;
    int pos = 0;
    for (;;)
    {
        const int bar = text.Find(L'|', pos);
        if (bar < 0)
            break;
        const CString description = text.Mid(pos, bar - pos);
        if (description.IsEmpty())
        {
            pos = bar + 1;
            continue;
        }
        const int end = text.Find(L'|', bar + 1);
        if (end < 0)
            break;
        pairs.emplace_back(description, text.Mid(bar + 1, end - bar - 1));
        pos = end + 1;
    }
    return pairs;
}

// No pairs give "|", which ParsePairs reads back as no pairs. A list the user emptied thus stays
// empty instead of turning into the built-in one.
CString CPageFilters::JoinPairs(const std::vector<SPair>& pairs)
{
    CString text;
    for (const SPair& pair : pairs)
        text += pair.first + L"|" + pair.second + L"|";
    return text + L"|";
}

// Built anew on each call, so loading and storing use the language current at that moment.
CString CPageFilters::ValueName()
{
    CString name;
    name.Format(L"%s%d", OptionsSettings::FiltersOfLanguage.name, OptionsHost().GetLanguageId());
    return name;
}

BOOL CPageFilters::OnInitDialog()
{
    m_list.SubclassDlgItem(IDC_FILTERS_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The starting widths last only until SizeColumns first runs. Both columns must exist before
    // LoadSettings inserts rows, as the pattern goes into column 1.
    m_list.InsertColumn(0, IDS_FILTERS_DESCRIPTION, LVCFMT_LEFT, kDescriptionWidth);
    m_list.InsertColumn(1, IDS_FILTERS_EXTENSIONS, LVCFMT_LEFT, kPatternWidth);
    for (size_t i = 0; i < _countof(kFilterButtons); ++i)
    {
        m_buttons[i].SubclassDlgItem(kFilterButtons[i].nID, this);
        m_buttons[i].SetIconByIndex(kFilterButtons[i].nIcon);
    }
    return COptionsPage::OnInitDialog();
}

void CPageFilters::LoadSettings()
{
    if (!m_hWnd || !m_list.m_hWnd)
        return;
    // The built-in list is the fallback: it stays when the key or the value cannot be read, while
    // a stored text replaces it whole, even an empty one.
    CString text = LoadStringById(IDS_DOC_FILE_FILTERS);
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, SettingsRoot(), KEY_READ) == ERROR_SUCCESS)
    {
        CString stored;
        if (key.QueryString(ValueName(), stored) == ERROR_SUCCESS)
            text = stored;
    }
    m_list.DeleteAllItems();
    const std::vector<SPair> pairs = ParsePairs(text);
    for (size_t i = 0; i < pairs.size(); ++i)
        InsertRow(static_cast<int>(i), pairs[i]);
    SizeColumns();
    SelectRow(0);
    SetModified(FALSE);
}

std::vector<CPageFilters::SPair> CPageFilters::GetPairs() const
{
    std::vector<SPair> pairs;
    for (int i = 0; m_list.m_hWnd && i < m_list.GetItemCount(); ++i)
        pairs.emplace_back(m_list.GetItemText(i, 0), m_list.GetItemText(i, 1));
    return pairs;
}

void CPageFilters::InsertRow(int row, const SPair& pair)
{
    // The control returns the row it really used, or -1 on failure, in which case there is no row
    // to give a pattern.
    row = m_list.InsertItem(row, pair.first);
    if (row >= 0)
        m_list.SetItemText(row, 1, pair.second);
}

void CPageFilters::SizeColumns()
{
    // This width fits both the heading and the contents, and lets the last column take the
    // remaining room; hence column 0 is sized first.
    m_list.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
    m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

int CPageFilters::SelectedRow() const
{
    return m_list.m_hWnd ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
}

// A row outside the list selects nothing but still refreshes the buttons. OnDelete relies on this
// when it passes -1 for an emptied list.
void CPageFilters::SelectRow(int row)
{
    if (row >= 0 && row < m_list.GetItemCount())
    {
        m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(row, FALSE);
        SetDlgItemText(IDC_FILTERS_DESCRIPTION, m_list.GetItemText(row, 0));
        SetDlgItemText(IDC_FILTERS_PATTERN, m_list.GetItemText(row, 1));
    }
    UpdateButtons();
}

// Insert depends on the edits alone, the other buttons on the selected row. With row 0 of three
// selected, Down is enabled and Up is not; with no selection the row is -1 and all four are
// disabled.
void CPageFilters::UpdateButtons()
{
    const int row = SelectedRow();
    const int count = m_list.GetItemCount();
    CString description, pattern;
    GetDlgItemText(IDC_FILTERS_DESCRIPTION, description);
    GetDlgItemText(IDC_FILTERS_PATTERN, pattern);
    EnableControl(IDC_FILTERS_INSERT, !description.IsEmpty() && !pattern.IsEmpty());
    EnableControl(IDC_FILTERS_REPLACE, row >= 0);
    EnableControl(IDC_FILTERS_DELETE, row >= 0);
    EnableControl(IDC_FILTERS_UP, row > 0);
    EnableControl(IDC_FILTERS_DOWN, row >= 0 && row < count - 1);
}

BOOL CPageFilters::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Typing in the edits only changes what the buttons may do; the list is the value.
    if (HIWORD(wParam) == EN_CHANGE)
    {
        UpdateButtons();
        return TRUE;
    }
    // Passes by COptionsPage::OnCommand; the handlers call SetModified(TRUE) only after a row has
    // changed.
    return CLocPropertyPage::OnCommand(wParam, lParam);
}

void CPageFilters::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
        SelectRow(change->iItem);
    else
        UpdateButtons();
    *pResult = 0;
}

BOOL CPageFilters::TakeEdits(SPair& pair)
{
    GetDlgItemText(IDC_FILTERS_DESCRIPTION, pair.first);
    CString pattern;
    GetDlgItemText(IDC_FILTERS_PATTERN, pattern);
    pair.second = WithoutBlanks(pattern);
    // Holds the control to return to, or 0 when neither text has a bar. The description is looked
    // at first, so it gets the focus if both are wrong.
    const int bad = pair.first.Find(L'|') >= 0 ? IDC_FILTERS_DESCRIPTION
                    : pair.second.Find(L'|') >= 0 ? IDC_FILTERS_PATTERN
                                                  : 0;
    if (bad)
    {
        LocMessageBox(IDS_FILTERS_NO_BAR, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(bad));
        return FALSE;
    }
    // Tested after the blanks are removed, so a pattern of spaces alone counts as empty.
    if (pair.first.IsEmpty() || pair.second.IsEmpty())
    {
        LocMessageBox(IDS_FILTERS_NO_PATTERN, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(pair.first.IsEmpty() ? IDC_FILTERS_DESCRIPTION : IDC_FILTERS_PATTERN));
        return FALSE;
    }
    return TRUE;
}

void CPageFilters::OnInsert()
{
    SPair pair;
    if (!TakeEdits(pair))
        return;
    // The new pair goes in front of the selected row, or at the end when none is selected.
    int row = SelectedRow();
    if (row < 0)
        row = m_list.GetItemCount();
    InsertRow(row, pair);
    SizeColumns();
    SelectRow(row);
    SetModified(TRUE);
}

void CPageFilters::OnReplace()
{
    const int row = SelectedRow();
    SPair pair;
    // The row is tested first, so without a selection no message about the edits appears.
    if (row < 0 || !TakeEdits(pair))
        return;
    m_list.SetItemText(row, 0, pair.first);
    m_list.SetItemText(row, 1, pair.second);
    SizeColumns();
    // Selecting the row copies its texts back into the edits, which then show the pattern without
    // blanks.
    SelectRow(row);
    SetModified(TRUE);
}

void CPageFilters::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    SizeColumns();
    // The row that moved up is selected, or the new last one: deleting row 2 of three selects row
    // 1. When the list becomes empty the edits keep the deleted texts, ready to be inserted again.
    SelectRow(row < count ? row : count - 1);
    SetModified(TRUE);
}

// The target is the row's final position, valid because the row is deleted before it is inserted
// again: moving row 1 of three down deletes it and inserts at 2, the end of the two left. The
// selection test is needed beside the range test, since -1 plus 1 would pass as row 0.
void CPageFilters::MoveSelected(int offset)
{
    const int row = SelectedRow();
    const int target = row + offset;
    if (row < 0 || target < 0 || target >= m_list.GetItemCount())
        return;
    // Copied before the deletion, after which the row's texts are gone.
    const SPair pair(m_list.GetItemText(row, 0), m_list.GetItemText(row, 1));
    m_list.DeleteItem(row);
    InsertRow(target, pair);
    SelectRow(target);
    SetModified(TRUE);
}

void CPageFilters::OnUp()
{
    MoveSelected(-1);
}

void CPageFilters::OnDown()
{
    MoveSelected(1);
}

void CPageFilters::OnOK()
{
    if (!m_list.m_hWnd)
        return;
    {
        CRegKeyEx key;
        if (OpenForWrite(key))
            CheckWritten(key.SetStringValue(ValueName(), JoinPairs(GetPairs())));
    }
    ReportWriteFailures();
    SetModified(FALSE);
}
