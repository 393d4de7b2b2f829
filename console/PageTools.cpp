/*
 * Fills a checkable list from the numbered subkeys under "Tools", lets the user edit it in memory,
 * and writes it back with a swap of registry keys. LoadSettings and the button handlers add rows
 * through InsertRow, which gives the tool to m_tools and leaves a plain pointer in the row's item
 * data, null for a separator. SaveTools runs WriteRows, then ReplaceToolsKey, then
 * FollowNewNumbers, and the last step needs m_storedNumbers to still hold the numbers from before
 * the save. Code that changes rows raises m_bFilling so that OnItemChanged does not take its
 * changes for the user's ticks.
 */
#include "console/PageTools.h"

#include "console/ToolHost.h"
#include "console/ToolSettings.h"
#include "options/ConfigPropertySheet.h"

#include "core/LocString.h"
#include "framework/dialogs/DataExchange.h"
#include "res/ConsoleRes.h"

#include <algorithm>

namespace
{
constexpr int kTreeIcon = 8;
constexpr int kDescriptionWidth = 150;
constexpr int kTypesWidth = 110;
constexpr int kIconSize = 16;
constexpr int kImagesInitial = 5;
constexpr int kImagesGrow = 5;
// Only shown in the list; in the registry a separator is an entry whose description is "-".
constexpr wchar_t kSeparatorText[] = L"----------------------";

// The key the new list is written to before it replaces "Tools", and the one the old list
// waits in meanwhile.
CString NewToolsKeyName()
{
    return CString(kToolsKeyName) + L".new";
}

CString OldToolsKeyName()
{
    return CString(kToolsKeyName) + L".old";
}

// Any failure to open the key counts as absent, whatever the error.
BOOL KeyExists(CRegKeyEx& parent, LPCWSTR name)
{
    CRegKeyEx key;
    return key.Open(parent, name, KEY_READ) == ERROR_SUCCESS;
}

// Puts the key written aside in the place of "Tools"; on a failure "Tools" is as before.
BOOL ReplaceToolsKey(CRegKeyEx& root)
{
    const CString fresh = NewToolsKeyName();
    const CString old = OldToolsKeyName();
    // Without a "Tools" key, as on a first save, there is nothing to set aside and nothing to
    // bring back if the second move fails.
    const BOOL bHadTools = KeyExists(root, kToolsKeyName);
    (void)root.RecurseDeleteKey(old); // a copy an earlier failed save may have left
    if (bHadTools && root.MoveKey(kToolsKeyName, old) != ERROR_SUCCESS)
    {
        (void)root.RecurseDeleteKey(old); // a part copy; "Tools" itself was not deleted
        return FALSE;
    }
    // The stored list now waits under the old name. If this move fails, whatever part of "Tools"
    // it made is deleted first, so that the old key returns to an empty place and the two lists do
    // not mix. The caller deletes the fresh key.
    if (root.MoveKey(fresh, kToolsKeyName) != ERROR_SUCCESS)
    {
        (void)root.RecurseDeleteKey(kToolsKeyName);
        if (bHadTools)
            (void)root.MoveKey(old, kToolsKeyName);
        return FALSE;
    }
    (void)root.RecurseDeleteKey(old); // what is left is no longer read
    return TRUE;
}
} // namespace

IMPLEMENT_DYNAMIC(CPageTools, COptionsPage)

BEGIN_MESSAGE_MAP(CPageTools, COptionsPage)
    ON_BN_CLICKED(IDC_PAGE_TOOLS_ADD, OnAddCommand)
    ON_BN_CLICKED(IDC_PAGE_TOOLS_ADD_SEPARATOR, OnAddSeparator)
    ON_BN_CLICKED(IDC_PAGE_TOOLS_PROPERTIES, OnProperties)
    ON_BN_CLICKED(IDC_PAGE_TOOLS_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_PAGE_TOOLS_UP, OnUp)
    ON_BN_CLICKED(IDC_PAGE_TOOLS_DOWN, OnDown)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_PAGE_TOOLS_LIST, OnItemChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_PAGE_TOOLS_LIST, OnDoubleClick)
END_MESSAGE_MAP()

CPageTools::CPageTools() : COptionsPage(IDD_PAGE_TOOLS, kTreeIcon)
{
}

CPageTools::~CPageTools() = default;

void CPageTools::DoDataExchange(CDataExchange* pDX)
{
    COptionsPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_TOOLS_LIST, m_list);
    DDX_Control(pDX, IDC_PAGE_TOOLS_ADD, m_addButton);
    DDX_Control(pDX, IDC_PAGE_TOOLS_ADD_SEPARATOR, m_separatorButton);
    DDX_Control(pDX, IDC_PAGE_TOOLS_PROPERTIES, m_propertiesButton);
    DDX_Control(pDX, IDC_PAGE_TOOLS_DELETE, m_deleteButton);
    DDX_Control(pDX, IDC_PAGE_TOOLS_UP, m_upButton);
    DDX_Control(pDX, IDC_PAGE_TOOLS_DOWN, m_downButton);
}

BOOL CPageTools::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    m_images.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, kImagesInitial, kImagesGrow);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetImageList(&m_images, LVSIL_NORMAL);
    // The entries hold references, so the loop sets the icons on the page's own button members and
    // not on copies.
    const struct
    {
        CXButton& button;
        int nIcon;
    } buttons[] = {{m_addButton, 4},    {m_separatorButton, 12}, {m_propertiesButton, 6},
                   {m_deleteButton, 7}, {m_upButton, 8},         {m_downButton, 9}};
    for (const auto& entry : buttons)
        entry.button.SetIconByIndex(entry.nIcon);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_list.InsertColumn(0, IDS_TOOL_COLUMN_DESCRIPTION, LVCFMT_LEFT, kDescriptionWidth);
    m_list.InsertColumn(1, IDS_TOOL_COLUMN_FILE_TYPES, LVCFMT_LEFT, kTypesWidth);
    // Rows come last: InsertRow sets check boxes and FillRow writes column 1, so the check box
    // style and both columns must be in place by now.
    LoadSettings();
    return TRUE;
}

void CPageTools::LoadSettings()
{
    if (!m_hWnd)
        return;
    // The rows go before the tools they point to. The stored numbers are keyed by tool address, so
    // they are dropped together with the tools.
    m_list.DeleteAllItems();
    m_tools.clear();
    m_storedNumbers.clear();
    CRegKeyEx tools;
    if (tools.Open(HKEY_CURRENT_USER, SettingsRoot() + L"\\" + kToolsKeyName, KEY_READ) == ERROR_SUCCESS)
    {
        // The key number is also the row index, because each pass inserts exactly one row. With
        // keys 0, 1 and 3 present, the loop stops at 2 and shows two rows.
        for (UINT n = 0;; ++n)
        {
            CRegKeyEx key;
            if (key.Open(tools, ToolKeyName(n), KEY_READ) != ERROR_SUCCESS)
                break; // the entries are numbered without gaps
            if (ReadSettingText(ToolSettings::Description, key) == L"-")
            {
                InsertRow(static_cast<int>(n), nullptr, ReadSetting(ToolSettings::Enabled, key) != 0);
                continue;
            }
            auto tool = std::make_unique<CToolDlg>();
            tool->Load(key, n);
            m_storedNumbers[tool.get()] = n;
            // Read before the call: the order in which arguments are evaluated is not fixed, so
            // the pointer could already be moved from when m_bEnabled is read.
            const BOOL bEnabled = tool->m_bEnabled;
            InsertRow(static_cast<int>(n), std::move(tool), bEnabled);
        }
    }
    if (m_list.GetItemCount() > 0)
        SelectRow(0);
    // Needed for an empty list, where SelectRow, which also updates the buttons, is not called.
    UpdateButtons();
}

void CPageTools::ReloadSettings()
{
    if (!m_hWnd)
        return;
    COptionsPage::ReloadSettings();
    SetModified(FALSE);
    CToolHost::Current().ToolsChanged();
}

// The pointer is borrowed from m_tools and is good only until the row's tool is deleted or the
// list is loaded again.
CToolDlg* CPageTools::GetTool(int row) const
{
    if (row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    return reinterpret_cast<CToolDlg*>(m_list.GetItemData(row));
}

// The search starts before the first row and gives -1 when nothing is selected; callers rely on
// that value.
int CPageTools::SelectedRow() const
{
    return m_list.GetNextItem(-1, LVNI_SELECTED);
}

// The plain pointer is taken before ownership moves into m_tools. The item data must be set before
// FillRow, which finds the tool through the row. A null tool makes a separator row and adds
// nothing to m_tools.
void CPageTools::InsertRow(int index, std::unique_ptr<CToolDlg> tool, BOOL bEnabled)
{
    CToolDlg* record = tool.get();
    if (tool)
        m_tools.push_back(std::move(tool));
    m_bFilling = TRUE;
    const int row = m_list.InsertItem(index, L"");
    m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(record));
    m_list.SetCheck(row, bEnabled);
    m_bFilling = FALSE;
    FillRow(row);
}

// Leaves the check box alone, so callers set it themselves. A tool without file types shows the
// "all files" text, and a separator or a tool without an icon keeps I_IMAGENONE.
void CPageTools::FillRow(int row)
{
    CToolDlg* tool = GetTool(row);
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = row;
    item.iImage = I_IMAGENONE;
    CString description = kSeparatorText;
    CString types;
    if (tool)
    {
        description = tool->m_strDescription;
        types = tool->m_strFileTypes.IsEmpty() ? CString(LoadStringById(IDS_TOOL_ALL_FILES)) : tool->m_strFileTypes;
        if (HICON icon = tool->GetToolIcon(ToolIconSize::Small))
            item.iImage = m_images.Add(icon);
    }
    // LVITEMW wants a writable pointer even though setting an item only reads the text;
    // description has to live until SetItem returns.
    item.pszText = const_cast<LPWSTR>(description.GetString());
    m_bFilling = TRUE;
    m_list.SetItem(&item);
    m_list.SetItemText(row, 1, types);
    m_bFilling = FALSE;
}

void CPageTools::SelectRow(int row)
{
    // Index -1 addresses all rows, so the earlier selection is cleared before the new row gets it.
    m_list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    UpdateButtons();
}

// With three rows, row 0 allows Down but not Up, and row 2 allows Up but not Down. With no
// selection, row is -1 and all four buttons are disabled; a separator disables only Properties.
void CPageTools::UpdateButtons()
{
    const int row = SelectedRow();
    const int count = m_list.GetItemCount();
    EnableControl(IDC_PAGE_TOOLS_PROPERTIES, GetTool(row) != nullptr);
    EnableControl(IDC_PAGE_TOOLS_DELETE, row >= 0);
    EnableControl(IDC_PAGE_TOOLS_UP, row > 0);
    EnableControl(IDC_PAGE_TOOLS_DOWN, row >= 0 && row < count - 1);
}

void CPageTools::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The check box is kept as a state image number in the item state: unticked is 0x1000 and
    // ticked is 0x2000. A tick therefore gives an XOR of 0x3000, which the mask lets through,
    // while a mere selection change gives 0 under the mask and only updates the buttons.
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    if (!m_bFilling && change->iItem >= 0 && (change->uChanged & LVIF_STATE) &&
        ((change->uNewState ^ change->uOldState) & LVIS_STATEIMAGEMASK))
    {
        // A tick is the tool's "Enabled" at once; a separator's is read when the list is saved.
        if (CToolDlg* tool = GetTool(change->iItem))
            tool->m_bEnabled = m_list.GetCheck(change->iItem);
    }
    UpdateButtons();
}

void CPageTools::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnProperties();
}

void CPageTools::OnAddCommand()
{
    auto tool = std::make_unique<CToolDlg>();
    if (tool->DoModal() != IDOK)
        return;
    // The new row takes the selected row's place and pushes that one down: with row 2 selected it
    // becomes row 2. Without a selection it goes to the end. The tool has no entry in
    // m_storedNumbers until the list is saved.
    const int selected = SelectedRow();
    const int index = selected >= 0 ? selected : m_list.GetItemCount();
    const BOOL bEnabled = tool->m_bEnabled;
    InsertRow(index, std::move(tool), bEnabled);
    SelectRow(index);
    SetModified(TRUE);
}

void CPageTools::OnAddSeparator()
{
    const int selected = SelectedRow();
    const int index = selected >= 0 ? selected : m_list.GetItemCount();
    InsertRow(index, nullptr, TRUE);
    SelectRow(index);
    SetModified(TRUE);
}

void CPageTools::OnProperties()
{
    const int row = SelectedRow();
    CToolDlg* tool = GetTool(row);
    if (!tool)
        return;
    // The dialog works on a copy: Cancel leaves the tool as it was, Change Icon included.
    CToolDlg edited(*tool);
    if (edited.DoModal() != IDOK)
        return;
    *tool = edited;
    // The edit was assigned into the existing object, so its address, which the row's item data
    // and m_storedNumbers both use, is still valid. Only the tick and the texts need to be shown
    // again.
    m_bFilling = TRUE;
    m_list.SetCheck(row, tool->m_bEnabled);
    m_bFilling = FALSE;
    FillRow(row);
    SetModified(TRUE);
}

void CPageTools::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CToolDlg* tool = GetTool(row);
    // The row goes first, so that no row points to the tool when m_tools destroys it.
    m_list.DeleteItem(row);
    // A later tool could be allocated at the same address and would then pass for the deleted one,
    // taking over its number and process. For a separator the key is null and nothing is erased.
    m_storedNumbers.erase(tool);
    if (tool)
        m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                     [tool](const std::unique_ptr<CToolDlg>& owned) { return owned.get() == tool; }),
                      m_tools.end());
    const int count = m_list.GetItemCount();
    // Selects the row that moved up into the gap, or the new last row: deleting row 3 of four
    // leaves three rows and selects min(3, 2) = 2.
    if (count > 0)
        SelectRow(std::min(row, count - 1));
    UpdateButtons();
    SetModified(TRUE);
}

void CPageTools::OnUp()
{
    MoveSelected(-1);
}

void CPageTools::OnDown()
{
    MoveSelected(1);
}

// Deletes the row and inserts it again at target. Moving row 2 down gives target 3; after the
// deletion the former row 3 is row 2, so inserting at 3 lands just behind it. The tool stays in
// m_tools throughout, so only the pointer and the tick have to be carried over.
void CPageTools::MoveSelected(int offset)
{
    const int row = SelectedRow();
    const int target = row + offset;
    if (row < 0 || target < 0 || target >= m_list.GetItemCount())
        return;
    auto* tool = reinterpret_cast<CToolDlg*>(m_list.GetItemData(row));
    const BOOL bEnabled = m_list.GetCheck(row);
    m_bFilling = TRUE;
    m_list.DeleteItem(row);
    const int moved = m_list.InsertItem(target, L"");
    m_list.SetItemData(moved, reinterpret_cast<DWORD_PTR>(tool));
    m_list.SetCheck(moved, bEnabled);
    m_bFilling = FALSE;
    FillRow(moved);
    SelectRow(moved);
    SetModified(TRUE);
}

// Separators use up a number too: a tool, a separator and a tool become 0, 1 and 2, which keeps
// the numbering free of gaps as LoadSettings needs. It stops at the first failure, leaving a
// partial key for SaveTools to delete.
BOOL CPageTools::WriteRows(CRegKeyEx& tools) const
{
    for (int row = 0; row < m_list.GetItemCount(); ++row)
    {
        CRegKeyEx key;
        if (key.Create(tools, ToolKeyName(static_cast<UINT>(row))) != ERROR_SUCCESS)
            return FALSE;
        if (CToolDlg* tool = GetTool(row))
        {
            tool->m_nTool = static_cast<UINT>(row);
            if (!tool->Save(key))
                return FALSE;
            continue;
        }
        // A separator has no record to hold its tick, so the tick is read from the list here.
        if (WriteSettingText(ToolSettings::Description, L"-", key) != ERROR_SUCCESS ||
            WriteSetting(ToolSettings::Enabled, m_list.GetCheck(row) ? 1 : 0, key) != ERROR_SUCCESS)
            return FALSE;
    }
    return TRUE;
}

void CPageTools::FollowNewNumbers()
{
    // A tool that still keeps its process takes it to its row's number; the processes of
    // deleted tools, and of tools that no longer keep one, are let go.
    std::map<UINT, UINT> numbers;
    std::map<const CToolDlg*, UINT> stored;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
    {
        const CToolDlg* tool = GetTool(row);
        if (!tool)
            continue;
        // If tools stored as 0, 1 and 2 lose the first, the others are now rows 0 and 1, and
        // numbers becomes 1 to 0 and 2 to 1 for those that keep a process. A tool added since the
        // last save is not found here and only enters stored.
        const auto before = m_storedNumbers.find(tool);
        if (before != m_storedNumbers.end() && tool->KeepsProcess())
            numbers[before->second] = static_cast<UINT>(row);
        stored[tool] = static_cast<UINT>(row);
    }
    // From here on the numbers just written are the stored ones, which the next save compares
    // against.
    m_storedNumbers = std::move(stored);
    const std::vector<UINT> before = g_mapToolProcesses.Renumber(numbers);
    CToolHost::Current().ToolsRenumbered(before, numbers);
}

BOOL CPageTools::SaveTools()
{
    // The new list is written beside the stored one, which it replaces only when whole: a
    // gap would end the list there and hide every tool after it.
    CRegKeyEx root;
    BOOL bStored = OpenForWrite(root);
    if (bStored)
    {
        // The running tools' processes stay as they are while the records are written.
        std::map<UINT, CObjectHandle> kept = g_mapToolProcesses.TakeAll();
        const CString fresh = NewToolsKeyName();
        (void)root.RecurseDeleteKey(fresh); // a copy an earlier failed save may have left
        {
            // The inner block ends the life of this key object before ReplaceToolsKey moves the
            // key it had open.
            CRegKeyEx tools;
            bStored = tools.Create(root, fresh) == ERROR_SUCCESS && WriteRows(tools);
        }
        bStored = bStored && ReplaceToolsKey(root);
        if (!bStored)
            (void)root.RecurseDeleteKey(fresh);
        // The processes go back on failure as well, and before FollowNewNumbers, since Renumber
        // works on the entries under their old numbers.
        g_mapToolProcesses.PutBack(std::move(kept));
        if (bStored)
            FollowNewNumbers();
    }
    if (!bStored)
        CToolHost::Current().ShowMessage(LoadStringById(IDS_TOOLS_NOT_STORED), MB_OK | MB_ICONWARNING);
    CToolHost::Current().ToolsChanged();
    return bStored;
}

void CPageTools::OnOK()
{
    (void)SaveTools(); // a failure was told, and the stored tools stay as they were
    SetModified(FALSE);
}

// Registers only a factory; each call of it makes a new page.
void RegisterToolsOptionsPage()
{
    RegisterOptionsPage(OptionsPageSlot::ExternalTools, kTreeIcon, [] { return std::make_unique<CPageTools>(); });
}
