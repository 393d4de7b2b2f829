/*
 * Holds the table of mark colours and hands its entries out to search keys in the order the keys
 * arrive. The names and the table run in parallel, so the key at row n owns colour n, while a
 * separate map answers which colour a key shows at present. The dialog lists the same names, each
 * row painted in its colour; a click on a label changes the colour, and OK rebuilds the map from
 * the ticked rows and writes the table to the registry. The constructor reads that table back and
 * keeps the defaults whenever it can't be used.
 */
#include "search/ConfigFindMarkColorsDlg.h"

#include "core/RegKeyEx.h"
#include "editor/document/DocumentHost.h"
#include "framework/win/WndMsgMap.h"
#include "kit/ColorDialog.h"
#include "res/resource.h"

namespace
{
const wchar_t kColorsValue[] = L"FindMarkColors";
const UINT kDeselectDelayMs = 100;

// The map is keyed by std::wstring, for which the standard library supplies a hash. Passing the
// length keeps a key whole even if it holds a NUL.
std::wstring MapKey(const CString& key)
{
    return std::wstring(key.GetString(), key.GetLength());
}
}

IMPLEMENT_DYNAMIC(CConfigFindMarkColorsDlg, CLocDialog)

BEGIN_MESSAGE_MAP(CConfigFindMarkColorsDlg, CLocDialog)
    ON_NOTIFY(NM_CLICK, IDC_MARK_COLORS_LIST, OnListClick)
    ON_NOTIFY(NM_CUSTOMDRAW, IDC_MARK_COLORS_LIST, OnListCustomDraw)
    ON_WM_TIMER()
END_MESSAGE_MAP()

std::vector<COLORREF> CConfigFindMarkColorsDlg::DefaultColors()
{
    // Light green, red, blue, cyan, yellow, magenta, green again, sky blue, lime, lilac.
    return {0xCCFFCC, 0xCCCCFF, 0xFFCCCC, 0xFFFFCC, 0xCCFFFF, 0xFFCCFF, 0xCCFFCC, 0xFFCC99, 0x99FFCC, 0xFF99CC};
}

CConfigFindMarkColorsDlg::CConfigFindMarkColorsDlg(CWnd* pParent)
    : CLocDialog(IDD_FIND_MARK_COLORS, pParent), m_colors(DefaultColors())
{
    // Every early return below leaves the defaults from the initializer list in place, so the
    // table is never empty.
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CDocumentHost::Current().GetSettingsKey(), KEY_READ) != ERROR_SUCCESS)
        return;
    ULONG size = 0;
    // Asked without a buffer first, to learn how many bytes to reserve.
    if (key.QueryValue(kColorsValue, nullptr, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return;
    std::vector<BYTE> data(size);
    if (key.QueryValue(kColorsValue, nullptr, data.data(), &size) != ERROR_SUCCESS)
        return;
    // Parsed into a separate vector, so that a refused value can't disturb the defaults.
    std::vector<COLORREF> stored;
    if (ParseColorTable(data.data(), size, stored))
        m_colors.swap(stored);
}

// One colour 0xCCFFCC gives the six bytes 01 00 CC FF CC 00. ParseColorTable reads this same
// layout, so the two must change together.
std::vector<BYTE> CConfigFindMarkColorsDlg::FormatColorTable(const std::vector<COLORREF>& colors)
{
    std::vector<BYTE> data;
    // Writes the lowest byte first, whatever the size of the number.
    auto put = [&](DWORD value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            data.push_back(static_cast<BYTE>(value >> (8 * i)));
    };
    const DWORD count = static_cast<DWORD>(colors.size());
    if (count < 0xFFFF)
        put(count, 2);
    else
    {
        // 0xFFFF is the sign that a 32-bit count follows, so a count of exactly 65535 has to take
        // this long form too.
        put(0xFFFF, 2);
        put(count, 4);
    }
    for (COLORREF color : colors)
        put(color, 4);
    return data;
}

// Leaves colors untouched when it answers false. Bytes after the last announced colour are
// ignored. The ten defaults take 42 bytes: (42 - 2) / 4 = 10 is enough for a count of 10, while 41
// bytes give 9 and are refused. Dividing the size, rather than multiplying the count by four,
// keeps a huge count from overflowing.
bool CConfigFindMarkColorsDlg::ParseColorTable(const BYTE* data, size_t size, std::vector<COLORREF>& colors)
{
    // Does no bounds check of its own: the size must be tested before each call.
    auto get = [&](size_t at, int bytes) {
        DWORD value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<DWORD>(data[at + i]) << (8 * i);
        return value;
    };
    if (size < 2)
        return false;
    size_t at = 2;
    size_t count = get(0, 2);
    if (count == 0xFFFF)
    {
        if (size < 6)
            return false;
        count = get(2, 4);
        at = 6;
    }
    // A table without colours would leave new groups nothing to take.
    if (count == 0 || (size - at) / 4 < count)
        return false;
    colors.resize(count);
    for (size_t i = 0; i < count; ++i)
        colors[i] = get(at + 4 * i, 4);
    return true;
}

// A key that is already known keeps its row and is not put back into the map, so one unticked in
// the dialog stays unmarked until RemoveAllNames.
void CConfigFindMarkColorsDlg::AssignColor(const CString& key)
{
    for (const CString& name : m_names)
        if (name == key)
            return;
    const size_t index = m_names.size();
    m_names.push_back(key);
    // Names grow by one at a time, so the index can be at most one past the table. With ten
    // colours the eleventh key adds a copy of the first.
    if (index == m_colors.size())
        m_colors.push_back(m_colors.front());
    m_map[MapKey(key)] = m_colors[index];
}

COLORREF CConfigFindMarkColorsDlg::GetColor(const CString& key) const
{
    auto found = m_map.find(MapKey(key));
    return found == m_map.end() ? 0 : found->second;
}

// The colours stay, so the next key assigned takes the first colour again.
void CConfigFindMarkColorsDlg::RemoveAllNames()
{
    m_names.clear();
    m_map.clear();
}

BOOL CConfigFindMarkColorsDlg::OnInitDialog()
{
    CLocDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_MARK_COLORS_LIST, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, L"", LVCFMT_LEFT, client.Width());
    // Rows go in by index in the order of m_names; painting, clicks and OnOK all use the row
    // number as an index into names and colours.
    for (size_t row = 0; row < m_names.size(); ++row)
    {
        m_list.InsertItem(static_cast<int>(row), m_names[row]);
        m_list.SetCheck(static_cast<int>(row), TRUE);
    }
    return TRUE;
}

void CConfigFindMarkColorsDlg::OnListCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Without this answer to the first stage the list would not send the stage for each item,
    // where the colours are set.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
        *pResult = CDRF_NOTIFYITEMDRAW;
    else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
    {
        const size_t row = draw->nmcd.dwItemSpec;
        if (row < m_names.size())
        {
            draw->clrText = ListView_GetTextColor(m_list.m_hWnd);
            draw->clrTextBk = m_colors[row];
        }
    }
}

BOOL CConfigFindMarkColorsDlg::PickColor(COLORREF current, COLORREF& chosen)
{
    CXTColorDialog dialog(current, current, 0, this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    chosen = dialog.GetColor();
    return TRUE;
}

void CConfigFindMarkColorsDlg::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVHITTESTINFO hit{};
    hit.pt = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->ptAction;
    const int row = m_list.SubItemHitTest(&hit);
    // The check box ticks; only the label opens the colours.
    if (row < 0 || static_cast<size_t>(row) >= m_names.size() || (hit.flags & LVHT_ONITEMSTATEICON))
        return;
    COLORREF chosen = 0;
    if (PickColor(m_colors[row], chosen))
    {
        // The new colour counts at once for the table and the map; only the ticks and the registry
        // wait for OK.
        m_colors[row] = chosen;
        m_map[MapKey(m_names[row])] = chosen;
        m_list.RedrawItems(row, row);
    }
    // The selection would hide the row's own colour.
    SetTimer(static_cast<UINT_PTR>(row) + 1, kDeselectDelayMs, nullptr);
}

void CConfigFindMarkColorsDlg::OnTimer(UINT_PTR nIDEvent)
{
    // A window timer repeats until it is killed, and this one is wanted once. Its id is the row
    // plus one, so id 1 clears the selection of row 0.
    KillTimer(nIDEvent);
    m_list.SetItemState(static_cast<int>(nIDEvent) - 1, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void CConfigFindMarkColorsDlg::OnOK()
{
    // Built anew from the ticks: an unticked key drops out and GetColor answers 0 for it, though
    // its name and its colour in the table remain.
    m_map.clear();
    for (size_t row = 0; row < m_names.size(); ++row)
        if (m_list.GetCheck(static_cast<int>(row)))
            m_map[MapKey(m_names[row])] = m_colors[row];
    StoreColorTable();
    CLocDialog::OnOK();
}

void CConfigFindMarkColorsDlg::StoreColorTable() const
{
    CRegKeyEx key;
    if (key.Create(HKEY_CURRENT_USER, CDocumentHost::Current().GetSettingsKey()) != ERROR_SUCCESS)
        return;
    const std::vector<BYTE> data = FormatColorTable(m_colors);
    // Silent by design (see the header): the colours still apply for this session.
    static_cast<void>(key.SetBinary(data.data(), static_cast<ULONG>(data.size()), kColorsValue));
}
