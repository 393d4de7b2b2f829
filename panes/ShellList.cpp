// The file list of the file browser: settings, filling from the folder, what the rows show,
// sorting, the mouse, keys and renaming in place. Its commands are in ShellListCommands.cpp.
#include "panes/ShellList.h"

#include "core/FileUtil.h"
#include "core/SettingsCatalogue.h"
#include "core/ShellIconLists.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "panes/FileBrowserRules.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "panes/QuickViewDoc.h"
#include "panes/ShellTree.h"
#include "res/FileBrowserRes.h"
#include "res/resource.h"

#include <oleauto.h>

#include <unordered_set>

IMPLEMENT_DYNAMIC(CShellListCtrl, CXTShellListCtrl)

BEGIN_MESSAGE_MAP(CShellListCtrl, CXTShellListCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_NOTIFY_REFLECT(LVN_GETDISPINFOW, OnGetDispInfo)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(LVN_KEYDOWN, OnKeyDownNotify)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, OnEndLabelEdit)
    ON_COMMAND(ID_PANE_ITEM_OPEN, OnOpen)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_OPEN, OnUpdateOneOrMore)
    ON_COMMAND(ID_PANE_ITEM_OPEN_HEX, OnOpenHex)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_OPEN_HEX, OnUpdateOneOrMore)
    ON_COMMAND(ID_BROWSER_COPY_TO, OnCopyTo)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_COPY_TO, OnUpdateOneOrMore)
    ON_COMMAND(ID_BROWSER_MOVE_TO, OnMoveTo)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_MOVE_TO, OnUpdateOneOrMore)
    ON_COMMAND(ID_BROWSER_DELETE, OnDeleteCommand)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_DELETE, OnUpdateOneOrMore)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateRename)
    ON_COMMAND(ID_FAVORITES_ADD, OnAddToFavorites)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_ADD, OnUpdateOneOrMore)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateAlways)
    ON_COMMAND(ID_PANE_ITEM_NEW_FOLDER, OnNewFolder)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_NEW_FOLDER, OnUpdateNewFolder)
    ON_COMMAND(ID_BROWSER_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_REFRESH, OnUpdateAlways)
    ON_COMMAND(ID_BROWSER_HIDDEN_FILES, OnHiddenFiles)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_HIDDEN_FILES, OnUpdateHiddenFiles)
    ON_COMMAND_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, OnViewStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, OnUpdateViewStyle)
    ON_COMMAND_RANGE(ID_BROWSER_SORT_NAME, ID_BROWSER_SORT_DATE, OnSortCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SORT_NAME, ID_BROWSER_SORT_DATE, OnUpdateSortCommand)
    ON_COMMAND_RANGE(ID_BROWSER_FILTER_TEXT, ID_BROWSER_FILTER_OTHER, OnFilterCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_FILTER_TEXT, ID_BROWSER_FILTER_OTHER, OnUpdateFilterCommand)
    ON_COMMAND_RANGE(ID_BROWSER_FILTER_VB, ID_BROWSER_FILTER_SQL, OnFilterCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_FILTER_VB, ID_BROWSER_FILTER_SQL, OnUpdateFilterCommand)
END_MESSAGE_MAP()

namespace
{
// In column order: name, size, type, modified.
const std::vector<int> kDefaultWidths = {140, 70, 100, 125};

// Shows a UTC file time as local time in the user's date format. The conversions run in a chain
// that stops at the first failure, and each failure gives the same fixed text.
CString TimeText(const FILETIME& time)
{
    FILETIME local{};
    SYSTEMTIME system{};
    DOUBLE date = 0;
    BSTR text = nullptr;
    if (!::FileTimeToLocalFileTime(&time, &local) || !::FileTimeToSystemTime(&local, &system) ||
        !::SystemTimeToVariantTime(&system, &date) || FAILED(::VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, &text)))
        return L"Invalid DateTime";
    CString result(text);
    ::SysFreeString(text);
    return result;
}

// Lower case makes "A.TXT" and "b.txt" share one entry in the caches for icons, types and hidden
// extensions.
CString ExtensionKey(const CString& name)
{
    CString extension = GetPathExtension(name);
    extension.MakeLower();
    return extension;
}

// Files whose picture is their own, not their kind's.
bool HasOwnIcon(const CString& extension)
{
    return extension == L"exe" || extension == L"ico" || extension == L"lnk" || extension == L"cur" ||
           extension == L"ani" || extension == L"url";
}
}

CShellListCtrl::CShellListCtrl() = default;
CShellListCtrl::~CShellListCtrl() = default;

CShellTreeCtrl* CShellListCtrl::GetTree() const
{
    // The cast is unchecked: the associated tree must be a CShellTreeCtrl or null.
    return static_cast<CShellTreeCtrl*>(GetAssociatedTree());
}

// --- creation, settings and destruction

int CShellListCtrl::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTShellListCtrl::OnCreate(lpcs) == -1)
        return -1;
    // Keeps the selection visible while the focus is elsewhere, for example in the tree.
    ModifyStyle(0, LVS_SHOWSELALWAYS);
    ListView_SetExtendedListViewStyleEx(m_hWnd, LVS_EX_HEADERDRAGDROP | LVS_EX_LABELTIP,
                                        LVS_EX_HEADERDRAGDROP | LVS_EX_LABELTIP);
    // Set before registering, so the first drag already finds its list.
    m_dropTarget.m_pList = this;
    m_dropTarget.Register(this);
    LoadSettings();
    return 0;
}

// The column numbers are shared: GetRowText, SortList and the stored sort column all count on 0 to
// 3 in this order.
void CShellListCtrl::BuildColumns()
{
    InsertColumn(0, IDS_FILE_LIST_NAME, LVCFMT_LEFT, 200);
    InsertColumn(1, IDS_FILE_LIST_SIZE, LVCFMT_RIGHT, 100);
    InsertColumn(2, IDS_FILE_LIST_TYPE, LVCFMT_LEFT, 120);
    InsertColumn(3, IDS_FILE_LIST_MODIFIED, LVCFMT_LEFT, 120);
}

void CShellListCtrl::LoadSettings()
{
    const BOOL showHidden = ReadSetting(PanesSettings::ShowHidden, PanesSettingsRoot()) ? TRUE : FALSE;
    // Compared before the member is overwritten; a change makes the listed folder load again at
    // the end, once the other settings are in place.
    const bool hiddenChanged = showHidden != m_bShowHidden;
    m_bShowHidden = showHidden;
    m_rows.SetShowHidden(m_bShowHidden);
    // The catalogue gives the defaults for values out of range (settings packages carry them).
    SetViewStyle(ReadSetting(PanesSettings::ViewStyle, PanesSettingsRoot()));
    const int column = ReadSetting(PanesSettings::SortedCol, PanesSettingsRoot());
    const bool ascending = ReadSetting(PanesSettings::SortAscending, PanesSettingsRoot()) != 0;
    SetSortState(column, ascending);
    SortList(column, ascending);
    const std::vector<int> widths = ParseColumnWidths(ReadSettingText(PanesSettings::ShellListColumns, PanesSettingsRoot(), nullptr), kDefaultWidths);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        SetColumnWidth(i, widths[static_cast<size_t>(i)]);
    // Read again after a settings import: the listed folder's rows follow the hidden files.
    if (hiddenChanged && !m_rows.Folder().IsEmpty())
        Reload();
}

void CShellListCtrl::OnDestroy()
{
    // Only remembered for the next run: a registry that refuses them gives the defaults.
    if (GetViewStyle() == 3)
    {
        // Widths are stored from the details view alone; closing in another view leaves the stored
        // ones as they are.
        std::vector<int> widths;
        for (int i = 0; i < 4; ++i)
            widths.push_back(GetColumnWidth(i));
        static_cast<void>(WriteSettingText(PanesSettings::ShellListColumns, FormatColumnWidths(widths), PanesSettingsRoot()));
    }
    // The style is read from the window, so this comes before the base class handles the
    // destruction.
    const int style = GetViewStyle();
    CXTShellListCtrl::OnDestroy();
    m_dropTarget.Revoke();
    RememberSetting(PanesSettings::ViewStyle, style, PanesSettingsRoot());
    // A negative column means no sorting yet and is stored as 0, the name column.
    RememberSetting(PanesSettings::SortedCol, std::max(GetSortColumn(), 0), PanesSettingsRoot());
    RememberSetting(PanesSettings::SortAscending, IsSortAscending() ? 1 : 0, PanesSettingsRoot());
    RememberSetting(PanesSettings::ShowHidden, m_bShowHidden ? 1 : 0, PanesSettingsRoot());
}

// Turns the window style into the stored number: 0 small icons, 1 icons, 2 list, 3 details.
// SetViewStyle is the reverse and must keep the same order.
int CShellListCtrl::GetViewStyle() const
{
    switch (GetStyle() & LVS_TYPEMASK)
    {
    case LVS_REPORT: return 3;
    case LVS_SMALLICON: return 0;
    case LVS_LIST: return 2;
    default: return 1;
    }
}

void CShellListCtrl::SetViewStyle(int style)
{
    const DWORD types[] = {LVS_SMALLICON, LVS_ICON, LVS_LIST, LVS_REPORT};
    // The whole type mask is cleared first because the types are values, not separate flags:
    // LVS_LIST (3) has the bits of LVS_REPORT (1) and LVS_SMALLICON (2). A number out of range
    // gives icons.
    ModifyStyle(LVS_TYPEMASK, style >= 0 && style <= 3 ? types[style] : LVS_ICON);
}

// --- filling

LRESULT CShellListCtrl::OnShowFolder(WPARAM code, XT_TVITEMDATA* pFolder)
{
    CShellTreeCtrl* tree = GetTree();
    // The pointer is compared, not read, so a late report about another folder is dropped without
    // touching that folder's data.
    if (code == SHELLLIST_CHANGED && tree && pFolder != tree->GetItemDataEx(tree->GetSelectedItem()))
        return 0; // the user moved on before the change was reported
    SetRedraw(FALSE);
    CXTShellListCtrl::OnShowFolder(code, pFolder);
    SetRedraw(TRUE);
    // Nothing was painted while redrawing was off, so the whole list is painted now.
    Invalidate();
    return 0;
}

// Chooses between two row stores. A folder with a path fills m_rows; one without fills
// m_shellRows. The store not in use is cleared, because IsListing decides for every later lookup
// which of them a row number refers to.
BOOL CShellListCtrl::PopulateList(XT_TVITEMDATA* pFolder, IShellFolder* pShellFolder)
{
    CString folder;
    CShellTreeCtrl* tree = GetTree();
    // The root's path is taken from the tree; other folders get theirs from their item-id list.
    if (tree && pFolder && pFolder == tree->GetItemDataEx(tree->GetRootItem()))
        tree->GetItemPath(tree->GetRootItem(), folder);
    else if (pFolder)
        folder = ShellItems::PathOf(pFolder->absolute.Get());
    m_pLastFolder = pFolder;
    // Asked anew for each folder, so a changed shell setting for extensions shows after a refresh.
    // The icon and type caches are kept.
    m_hidesExtension.clear();
    if (folder.IsEmpty())
    {
        // A folder outside the file system: the shell lists its items.
        CWaitCursor wait;
        m_rows.Clear();
        // The selection goes by row number and would otherwise carry over to unrelated items.
        SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        const DWORD flags = SHCONTF_NONFOLDERS | (m_bShowHidden ? SHCONTF_INCLUDEHIDDEN : 0);
        CWnd* owner = GetParent();
        m_shellRows.Fill(pShellFolder, pFolder ? pFolder->absolute.Get() : nullptr, flags, m_strFilter,
                         owner ? owner->m_hWnd : m_hWnd);
        // The control holds no texts of its own: it is told the count and asks for the rows
        // through OnGetDispInfo.
        ListView_SetItemCountEx(m_hWnd, GetRowCount(), 0);
        return TRUE;
    }
    if (m_shellRows.IsListing())
    {
        m_shellRows.Clear();
        // The count drops to zero along with the rows, before FillRows sets the new one.
        ListView_SetItemCountEx(m_hWnd, 0, 0);
    }
    FillRows(folder);
    return TRUE;
}

int CShellListCtrl::GetRowCount() const
{
    return static_cast<int>(m_shellRows.IsListing() ? m_shellRows.Rows().size() : m_rows.Rows().size());
}

void CShellListCtrl::OnListRequest(WPARAM code, XT_TVITEMDATA*)
{
    // A change on disk leaves new rows at the end; every other request sorts.
    if (code != SHELLLIST_CHANGED)
        SortList(GetSortColumn() < 0 ? 0 : GetSortColumn(), GetSortColumn() < 0 ? true : IsSortAscending());
    Invalidate();
}

// Refills the rows from disk. For the same folder the selection and focus are noted by name
// beforehand and put back afterwards, because row numbers can shift: if "a.txt" in row 0 is
// deleted, a selected "b.txt" moves from row 1 to row 0.
void CShellListCtrl::FillRows(const CString& folder)
{
    CWaitCursor wait;
    std::unordered_set<std::wstring> selected;
    CString focused;
    const bool sameFolder = folder.CompareNoCase(m_rows.Folder()) == 0;
    if (sameFolder)
    {
        // Must run before Refill, while the selected row numbers still match the stored names.
        for (int row : GetSelectedRows())
            selected.insert(m_rows.Rows()[static_cast<size_t>(row)].name.GetString());
        const int focus = ListView_GetNextItem(m_hWnd, -1, LVNI_FOCUSED);
        if (focus >= 0 && focus < static_cast<int>(m_rows.Rows().size()))
            focused = m_rows.Rows()[static_cast<size_t>(focus)].name;
    }
    else
    {
        // The control keeps its selection by row number: left alone, the rows of another
        // folder would start out selected where the last folder's were, and a click on one
        // of them would begin renaming it.
        SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        // The mark is separate from the selection, and F2 renames the marked row, so it is cleared
        // as well.
        SetSelectionMark(-1);
    }
    // Filter and hidden files are set first because Refill applies them.
    m_rows.SetFilter(m_strFilter);
    m_rows.SetShowHidden(m_bShowHidden);
    const SRowChanges changes = m_rows.Refill(folder);
    // Rows merely updated keep the scroll position; a full refill lets the control scroll.
    ListView_SetItemCountEx(m_hWnd, static_cast<int>(m_rows.Rows().size()), changes.refilled ? 0 : LVSICF_NOSCROLL);
    if (changes.refilled)
        return;
    // The selection stays on the same files.
    SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    const auto& rows = m_rows.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        if (selected.count(rows[i].name.GetString()))
            SetItemState(static_cast<int>(i), LVIS_SELECTED, LVIS_SELECTED);
        // If the focused file is gone, no row gets the focus.
        if (!focused.IsEmpty() && rows[i].name == focused)
            SetItemState(static_cast<int>(i), LVIS_FOCUSED, LVIS_FOCUSED);
    }
}

// Empties both stores before filling again, so nothing of the old rows or selection is carried
// over. RefreshList alone keeps the selection when the folder is the same.
void CShellListCtrl::Reload()
{
    m_rows.Clear();
    m_shellRows.Clear();
    ListView_SetItemCountEx(m_hWnd, 0, 0);
    RefreshList();
}

void CShellListCtrl::RefreshList()
{
    CShellTreeCtrl* tree = GetTree();
    if (!tree || !tree->IsKindOf(RUNTIME_CLASS(CTreeCtrl)))
        return;
    HTREEITEM selected = tree->GetSelectedItem();
    // Sent, not posted: the list has been filled when this method returns. A tree without a
    // selected item's data leaves the rows unchanged.
    if (XT_TVITEMDATA* data = tree->GetItemDataEx(selected))
        SendMessage(WM_SHELLLIST_SHOWFOLDER, SHELLLIST_SHOW, reinterpret_cast<LPARAM>(data));
}

void CShellListCtrl::SortList(int column, bool ascending)
{
    // The selection stays on the same names (a shell item's name is its row's text).
    auto nameOf = [this](int row) {
        return m_shellRows.IsListing() ? m_shellRows.Rows()[static_cast<size_t>(row)].name
                                       : m_rows.Rows()[static_cast<size_t>(row)].name;
    };
    std::unordered_set<std::wstring> selected;
    if (m_hWnd)
        for (int row : GetSelectedRows())
            if (row < GetRowCount())
                selected.insert(nameOf(row).GetString());
    const FileColumn columns[] = {FileColumn::Name, FileColumn::Size, FileColumn::Type, FileColumn::Modified};
    // A column outside 0 to 3 sorts by name.
    const FileColumn sortColumn = columns[column >= 0 && column <= 3 ? column : 0];
    if (m_shellRows.IsListing())
        m_shellRows.Sort(sortColumn, ascending);
    else
        m_rows.Sort(sortColumn, ascending);
    // The rows are in order even without a window; the selection and painting need one.
    if (!m_hWnd)
        return;
    if (!selected.empty())
    {
        // All rows are deselected, then the names found again: "a.txt" selected in row 0 of three
        // is selected in row 2 after a descending sort. The focus is not touched.
        SetItemState(-1, 0, LVIS_SELECTED);
        for (int row = 0; row < GetRowCount(); ++row)
            if (selected.count(nameOf(row).GetString()))
                SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    }
    Invalidate();
}

void CShellListCtrl::SortByColumn(int column)
{
    // Takes the same path as a click on the heading, so both ways of sorting behave alike.
    OnColumnHeadingClick(column);
}

// --- what the rows show

int CShellListCtrl::IconOf(const SFileRow& row) const
{
    // A file with a picture of its own is asked for by full path and not cached. The others, and
    // those whose own picture cannot be had, share one icon per extension.
    const CString extension = ExtensionKey(row.name);
    if (HasOwnIcon(extension))
    {
        CString path = m_rows.Folder();
        AddBackslash(path);
        path += row.name;
        if (const int own = GetShellIconIndex(path, FALSE); own >= 0)
            return own;
    }
    const auto found = m_icons.find(extension.GetString());
    if (found != m_icons.end())
        return found->second;
    // A sample name such as "file.txt" stands for all files of the extension.
    const int icon = GetShellIconIndex(L"file." + extension, TRUE);
    // A failure is cached as icon 0, so it is not asked for again at each paint.
    m_icons.emplace(extension.GetString(), icon >= 0 ? icon : 0);
    return icon >= 0 ? icon : 0;
}

CString CShellListCtrl::TypeOf(const SFileRow& row) const
{
    const CString extension = ExtensionKey(row.name);
    const auto found = m_types.find(extension.GetString());
    if (found != m_types.end())
        return found->second;
    SHFILEINFOW info{};
    // With SHGFI_USEFILEATTRIBUTES the shell goes by the name alone, so the sample file need not
    // exist.
    const CString sample = extension.IsEmpty() ? CString(L"file") : L"file." + extension;
    ::SHGetFileInfoW(sample, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME);
    CString type(info.szTypeName);
    m_types.emplace(extension.GetString(), type);
    return type;
}

CString CShellListCtrl::ShownName(const SFileRow& row) const
{
    const int dot = row.name.ReverseFind(L'.');
    // ".profile" has its dot at 0 and "notes." has it at the end; both are shown whole.
    if (dot <= 0 || dot == row.name.GetLength() - 1)
        return row.name; // no extension, or a name that is all extension
    const CString extension = ExtensionKey(row.name);
    auto found = m_hidesExtension.find(extension.GetString());
    if (found == m_hidesExtension.end())
    {
        // The shell's rule (the user's setting, types that always or never show theirs) is
        // the same for every file of an extension: one question per extension.
        CString path = m_rows.Folder();
        AddBackslash(path);
        path += row.name;
        SHFILEINFOW info{};
        // The shell is asked for its display name: if "report.txt" comes back as "report", the
        // extension is hidden. If the call fails, the extension is shown.
        const bool hides = ::SHGetFileInfoW(path, 0, &info, sizeof(info), SHGFI_DISPLAYNAME) &&
                           row.name.Left(dot).CompareNoCase(info.szDisplayName) == 0;
        found = m_hidesExtension.emplace(extension.GetString(), hides).first;
    }
    return found->second ? row.name.Left(dot) : row.name;
}

CString CShellListCtrl::GetRowText(int row, int column) const
{
    if (row < 0 || row >= GetRowCount())
        return CString();
    if (m_shellRows.IsListing())
    {
        const SShellRow& item = m_shellRows.Rows()[static_cast<size_t>(row)];
        // Shell items have a name and a type; the size and date columns stay empty.
        return column == 0 ? item.name : column == 2 ? item.type : CString();
    }
    const SFileRow& file = m_rows.Rows()[static_cast<size_t>(row)];
    switch (column)
    {
    case 0: return ShownName(file);
    case 1: return FileSizeText(file.size);
    case 2: return TypeOf(file);
    case 3: return TimeText(file.modified);
    default: return CString();
    }
}

void CShellListCtrl::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item;
    if (item.iItem < 0 || item.iItem >= GetRowCount())
        return;
    if (item.mask & LVIF_TEXT)
    {
        // Full text goes to a member first; the control's buffer gets at most cchTextMax - 1
        // characters and a terminator.
        m_strDispText = GetRowText(item.iItem, item.iSubItem);
        if (item.pszText && item.cchTextMax > 0)
            lstrcpynW(item.pszText, m_strDispText, item.cchTextMax);
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = m_shellRows.IsListing() ? m_shellRows.Rows()[static_cast<size_t>(item.iItem)].icon
                                              : IconOf(m_rows.Rows()[static_cast<size_t>(item.iItem)]);
}

// Gives the path built from the real file name, with the extension that GetRowText may hide. On
// FALSE the path is empty, as for a shell item with no file behind it.
BOOL CShellListCtrl::GetItemPath(int nItem, CString& path) const
{
    path.Empty();
    if (m_shellRows.IsListing())
    {
        if (nItem >= 0 && nItem < GetRowCount())
            path = m_shellRows.Rows()[static_cast<size_t>(nItem)].path;
        return !path.IsEmpty();
    }
    if (nItem < 0 || nItem >= static_cast<int>(m_rows.Rows().size()) || m_rows.Folder().IsEmpty())
        return FALSE;
    path = m_rows.Folder();
    AddBackslash(path);
    path += m_rows.Rows()[static_cast<size_t>(nItem)].name;
    return TRUE;
}

int CShellListCtrl::FindRowByName(const CString& name) const
{
    if (m_shellRows.IsListing())
        return m_shellRows.Find(name);
    const int row = m_rows.Find(name);
    // Names must match in case too: a row "ReadMe.txt" found for "readme.txt" gives -1, the same
    // rule as for shell rows.
    return row >= 0 && m_rows.Rows()[static_cast<size_t>(row)].name == name ? row : -1;
}

void CShellListCtrl::SelectRow(int row)
{
    if (row < 0)
        return;
    // F2 renames the marked row, so the mark has to follow the selection.
    SetSelectionMark(row);
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, FALSE);
}

bool CShellListCtrl::HasSelectedPath() const
{
    // Every row of a file folder has a path, so the count is enough; shell rows must be tried one
    // by one.
    if (!m_shellRows.IsListing())
        return GetSelectedCount() > 0;
    CString path;
    for (int row : GetSelectedRows())
        if (GetItemPath(row, path))
            return true;
    return false;
}

// Rows without a path are left out, so the result can be shorter than the selection.
std::vector<CString> CShellListCtrl::SelectedPaths() const
{
    std::vector<CString> paths;
    for (int row : GetSelectedRows())
    {
        CString path;
        if (GetItemPath(row, path))
            paths.push_back(path);
    }
    return paths;
}

// --- mouse and keys

void CShellListCtrl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* notice = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
    // Goes on when a single row has just become selected. Changes to all rows at once, such as
    // SetItemState(-1, ...), arrive with iItem -1 and stop here.
    if (notice->iItem < 0 || !(notice->uNewState & LVIS_SELECTED) || GetSelectedCount() != 1)
        return;
    CQuickViewDoc* quickView = CPanesHost::Current().GetActiveQuickView();
    CString path;
    // The preview is replaced only if a quick view is active and the row is a file.
    if (quickView && GetItemPath(notice->iItem, path) && !IsFolder(path) && !IsDriveRoot(path))
        quickView->ShowFile(path);
}

void CShellListCtrl::OnDblClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    CString path;
    if (!GetItemPath(reinterpret_cast<NMITEMACTIVATE*>(pNMHDR)->iItem, path))
        return;
    if (IsFolder(path) || IsDriveRoot(path))
    {
        // A folder is opened by moving the tree to it, not by the editor.
        if (CShellTreeCtrl* tree = GetTree())
            tree->GoToFolder(path);
        return;
    }
    CPanesHost::Current().OpenFile(path, FALSE);
}

BOOL CShellListCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The window test lets keys typed into the edit box of a rename pass, since that box is a
    // window of its own.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd)
    {
        if (pMsg->wParam == VK_F2)
        {
            const int mark = GetSelectionMark();
            if (mark >= 0)
                EditLabel(mark);
            // F2 is consumed even when no row is marked.
            return TRUE;
        }
        if (pMsg->wParam == VK_F5)
        {
            RefreshList();
            return TRUE;
        }
    }
    return CXTShellListCtrl::PreTranslateMessage(pMsg);
}

void CShellListCtrl::OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // For Enter, SelectedPaths copies all paths before the first file opens, so the loop does not
    // depend on the selection staying the same.
    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey;
    if (key == VK_DELETE)
        DeleteSelected();
    else if (key == VK_RETURN)
        for (const CString& path : SelectedPaths())
            CPanesHost::Current().OpenFile(path, FALSE);
}

// --- renaming in place

void CShellListCtrl::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Cleared first, so an extension left from an earlier edit cannot be added to this name.
    m_strHiddenExtension.Empty();
    const int row = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item.iItem;
    CString path;
    if (!GetItemPath(row, path))
    {
        *pResult = TRUE; // a shell item without a file has no name to change here
        return;
    }
    const CString extension = GetPathExtension(path);
    // Detects a hidden extension: for "report.txt" shown as "report", "report" + ".txt" equals the
    // file name and ".txt" is kept for OnEndLabelEdit. Shown in full it would be "report.txt.txt",
    // which does not match.
    if (!extension.IsEmpty() && GetPathFileName(path).CompareNoCase(GetRowText(row, 0) + L"." + extension) == 0)
        m_strHiddenExtension = L"." + extension;
}

void CShellListCtrl::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const LVITEMW& edited = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item;
    CString oldPath;
    // The text is null when the edit was cancelled; text equal to what the row shows changes
    // nothing.
    if (!edited.pszText || !GetItemPath(edited.iItem, oldPath) || CString(edited.pszText) == GetRowText(edited.iItem, 0))
    {
        m_strHiddenExtension.Empty();
        return;
    }
    const CString hiddenExtension = m_strHiddenExtension;
    m_strHiddenExtension.Empty();
    // The user saw and edited the name without its hidden extension, so "summary" becomes
    // "summary.txt" again.
    const CString newName = CString(edited.pszText) + hiddenExtension;
    // The name is checked before the shell sees it: nothing existing is ever replaced.
    const CString refusal = CheckRename(oldPath, edited.pszText, hiddenExtension);
    if (!refusal.IsEmpty())
    {
        CPanesHost::Current().ShowMessage(refusal, MB_ICONEXCLAMATION);
        return;
    }
    CShellTreeCtrl* tree = GetTree();
    // The watch on the folder is off during the rename, so this change is not also reported as one
    // from outside. It is resumed below whether or not the rename worked.
    if (tree)
        tree->StopWatchingListedFolder();
    CString newPath = GetPathFolder(oldPath);
    AddBackslash(newPath);
    newPath += newName;
    if (ShellRenameFiles(oldPath, newPath, ShellFileFlags::Confirm | ShellFileFlags::ShowErrors))
    {
        // The control takes its text from the rows, so the stored name is changed and the row
        // redrawn; *pResult stays 0.
        m_rows.Rename(GetPathFileName(oldPath), newName);
        RedrawItems(edited.iItem, edited.iItem);
    }
    if (tree)
        tree->WatchListedFolder();
}

// --- the view

IMPLEMENT_DYNCREATE(CShellListView, CView)

BEGIN_MESSAGE_MAP(CShellListView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CShellListView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.dwExStyle |= WS_EX_STATICEDGE;
    // WS_CLIPCHILDREN keeps the view from painting over the list that fills it.
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CView::PreCreateWindow(cs);
}

int CShellListView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // Created with no size; OnSize fits it to the view. Returning -1 makes the view's creation
    // fail too.
    if (!m_wndList.Create(CShellListCtrl::kStyle, CRect(0, 0, 0, 0), this, 0))
        return -1;
    return 0;
}

void CShellListView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    // A size message can arrive before the list has been created.
    if (m_wndList.m_hWnd)
        m_wndList.MoveWindow(0, 0, cx, cy);
}

void CShellListView::OnSetFocus(CWnd*)
{
    // The view hands the focus on, so that keys reach the list.
    if (m_wndList.m_hWnd)
        m_wndList.SetFocus();
}
