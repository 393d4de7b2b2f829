/*
 * Fills a list control with one server folder's files and turns the user's commands on them into
 * transfers, deletions, renames and uploads. Listings arrive through ShowEntries, which sorts them
 * and has AddRow copy those that pass the filter into m_entries; a row's item data is its index
 * there, so sorting moves rows but leaves the entries in place. The tree supplies the folder and
 * the server record for commands. Delete and rename change rows only once RunFtpOperation has
 * succeeded and the window is found still to exist. Filter changes and Refresh ask the tree for a
 * new listing.
 */
#include "ftp/FtpListView.h"

#include "controls/ContextMenu.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "core/SettingsCatalogue.h"
#include "core/ShellIconLists.h"
#include "editor/document/DocumentHost.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/WndMsgMap.h"
#include "ftp/FtpOperations.h"
#include "ftp/FtpServerDlg.h"
#include "ftp/FtpSettings.h"
#include "ftp/FtpThread.h"
#include "ftp/FtpTransfers.h"
#include "ftp/FtpTreeView.h"
#include "panes/FileBrowserRules.h"
#include "panes/FileRows.h"
#include "panes/FilterDlg.h"
#include "panes/PanesHost.h"

#include "res/FileBrowserRes.h"
#include "res/FindInFilesRes.h"
#include "res/FtpRes.h"
#include "res/resource.h"

#include <shellapi.h>

#include <algorithm>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CFtpListView, CXTListView)

BEGIN_MESSAGE_MAP(CFtpListView, CXTListView)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_KEYDOWN()
    ON_WM_CONTEXTMENU()
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, OnEndLabelEdit)
    ON_COMMAND(ID_PANE_ITEM_OPEN, OnOpen)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_OPEN, OnUpdateHasSelection)
    ON_COMMAND(ID_PANE_ITEM_OPEN_HEX, OnOpenHex)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_OPEN_HEX, OnUpdateHasSelection)
    ON_COMMAND(ID_BROWSER_COPY_TO, OnCopyTo)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_COPY_TO, OnUpdateHasSelection)
    ON_COMMAND(ID_BROWSER_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_DELETE, OnUpdateHasSelection)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateRename)
    ON_COMMAND(ID_FTP_COPY_URL, OnCopyUrl)
    ON_COMMAND(ID_FAVORITES_ADD, OnAddToFavorites)
    ON_UPDATE_COMMAND_UI(ID_FAVORITES_ADD, OnUpdateHasSelection)
    ON_COMMAND_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, OnViewStyle)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_SMALLICON, ID_VIEW_DETAILS, OnUpdateViewStyle)
    ON_COMMAND_RANGE(ID_BROWSER_SORT_NAME, ID_BROWSER_SORT_DATE, OnSortCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_SORT_NAME, ID_BROWSER_SORT_DATE, OnUpdateSortCommand)
    ON_COMMAND_RANGE(ID_BROWSER_FILTER_TEXT, ID_BROWSER_FILTER_OTHER, OnFilterCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_FILTER_TEXT, ID_BROWSER_FILTER_OTHER, OnUpdateFilterCommand)
    ON_COMMAND_RANGE(ID_BROWSER_FILTER_VB, ID_BROWSER_FILTER_SQL, OnFilterCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_BROWSER_FILTER_VB, ID_BROWSER_FILTER_SQL, OnUpdateFilterCommand)
    ON_COMMAND(ID_BROWSER_REFRESH, OnRefresh)
    ON_UPDATE_COMMAND_UI(ID_BROWSER_REFRESH, OnUpdateRefresh)
END_MESSAGE_MAP()

namespace
{
// The values are the control's column indexes, the stored sort column and the offsets of the sort
// commands, so their order must not change alone.
enum Column
{
    ColumnName,
    ColumnSize,
    ColumnType,
    ColumnModified,
    ColumnCount,
};
const std::vector<int> kDefaultWidths = {140, 70, 100, 125};
// Indexed by the view number that is stored and used by the menu, which is not the style's own
// value: LVS_LIST has the value 3 but stands at index 2.
const DWORD kViewStyles[4] = {LVS_SMALLICON, LVS_ICON, LVS_LIST, LVS_REPORT};
// Both are zero-based positions of popups in the loaded menu, not command ids.
const int kFilesPopup = 3;
const int kListPopup = 4;

// The lower-case text after the last dot: "a.TAR.GZ" gives "gz", while "README" and "name." give
// empty text. Lower case lets "A.TXT" and "b.txt" share one cache entry.
CString ExtensionOf(const CString& name)
{
    const int dot = name.ReverseFind(L'.');
    CString extension = dot >= 0 ? name.Mid(dot + 1) : CString();
    extension.MakeLower();
    return extension;
}

// The shell's type name for a file name (by its extension alone; nothing is read).
CString TypeNameOf(const CString& name)
{
    // Kept for the life of the program. Sorting by type asks for two names in each comparison, so
    // without the cache each would go to the shell. The map has no lock, which ties it to one
    // thread.
    static std::unordered_map<std::wstring, CString> types;
    const CString extension = ExtensionOf(name);
    const auto found = types.find(extension.GetString());
    if (found != types.end())
        return found->second;
    // Zeroed first, since the call's result is not tested: a type name left unfilled reads as
    // empty text.
    SHFILEINFOW info{};
    const CString sample = extension.IsEmpty() ? CString(L"file") : L"file." + extension;
    ::SHGetFileInfoW(sample, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), SHGFI_USEFILEATTRIBUTES | SHGFI_TYPENAME);
    return types.emplace(extension.GetString(), CString(info.szTypeName)).first->second;
}

// The shell's icon for a file name (by its extension alone), asked once per extension.
int IconOf(const CString& name)
{
    static std::unordered_map<std::wstring, int> icons;
    const CString extension = ExtensionOf(name);
    const auto found = icons.find(extension.GetString());
    if (found != icons.end())
        return found->second;
    const int icon = GetShellIconIndex(extension.IsEmpty() ? CString(L"file") : L"file." + extension, TRUE);
    return icons.emplace(extension.GetString(), icon).first->second;
}

// The user's short date and time in local time, without seconds. A zero time means none is known
// and gives empty text instead of a date in 1601; so does a time that cannot be converted.
CString TimeText(const FILETIME& time)
{
    FILETIME local{};
    SYSTEMTIME parts{};
    if ((time.dwLowDateTime == 0 && time.dwHighDateTime == 0) || !::FileTimeToLocalFileTime(&time, &local) ||
        !::FileTimeToSystemTime(&local, &parts))
        return CString();
    wchar_t date[32] = {};
    wchar_t clock[32] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &parts, nullptr, date, _countof(date));
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &parts, nullptr, clock, _countof(clock));
    CString text = CString(date) + L" " + clock;
    return text.Left(31);
}

// Carries the sort's settings through the one LPARAM that the control hands to its comparison
// function.
struct SSortContext
{
    const std::vector<std::unique_ptr<SFtpEntry>>* entries;
    int column;
    bool ascending;
};

// The one order of the list, used both for sorting entries before they are inserted and for
// sorting rows already shown, so the two agree. The name column has no case of its own: it leaves
// result at 0 and falls to the name comparison.
int CompareEntries(const SFtpEntry& x, const SFtpEntry& y, int column, bool ascending)
{
    int result = 0;
    switch (column)
    {
    case ColumnSize: result = x.size < y.size ? -1 : x.size > y.size ? 1 : 0; break;
    case ColumnType: result = CompareFileNames(TypeNameOf(x.name), TypeNameOf(y.name)); break;
    case ColumnModified: result = ::CompareFileTime(&x.modified, &y.modified); break;
    default: break;
    }
    if (result == 0)
        result = CompareFileNames(x.name, y.name); // equal keys keep the names' order
    // The sign turns the tie-break too. Sizes 10 and 20 give -1 ascending and 1 descending, and
    // two files of equal size also swap their name order.
    return ascending ? result : -result;
}

// The control passes the rows' item data, not their row numbers. The indexes are used unchecked,
// so each row must carry a valid index into m_entries.
int CALLBACK CompareRows(LPARAM a, LPARAM b, LPARAM context)
{
    const auto& sort = *reinterpret_cast<const SSortContext*>(context);
    return CompareEntries(*(*sort.entries)[static_cast<size_t>(a)], *(*sort.entries)[static_cast<size_t>(b)], sort.column,
                          sort.ascending);
}
} // namespace

// The texts of times, made once per minute of a listing (the texts show no seconds): a
// folder's files often share one.
class CTimeTexts
{
public:
    // The returned reference stays good while more times are added, because an unordered_map does
    // not move its elements when it grows.
    const CString& Of(const FILETIME& time)
    {
        // FILETIME counts units of 100 ns, so 600000000 of them make a minute: 1200000000 and
        // 1799999999 both give key 2 and share one text.
        const ULONGLONG minute = ((ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 600000000ULL;
        const auto found = m_texts.find(minute);
        if (found != m_texts.end())
            return found->second;
        return m_texts.emplace(minute, TimeText(time)).first->second;
    }

private:
    std::unordered_map<ULONGLONG, CString> m_texts;
};

CFtpListView::CFtpListView()
{
    // Must be set before OnCreate registers the target, as its handlers use the pointer without a
    // test.
    m_dropTarget.m_pList = this;
}

// Defined here, where CLocMenu and SFtpEntry are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
CFtpListView::~CFtpListView() = default;

BOOL CFtpListView::PreCreateWindow(CREATESTRUCT& cs)
{
    // LVS_SHAREIMAGELISTS keeps the control from destroying the attached image lists along with
    // itself. LVS_EDITLABELS is what lets OnRename edit a name in place.
    cs.style |= LVS_REPORT | LVS_SHAREIMAGELISTS | LVS_EDITLABELS | LVS_SHOWSELALWAYS | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    cs.dwExStyle |= WS_EX_STATICEDGE;
    return CXTListView::PreCreateWindow(cs);
}

int CFtpListView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CXTListView::OnCreate(lpcs) == -1)
        return -1;
    CLocListCtrl& list = GetListCtrl();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    AttachShellImageLists(m_hWnd);
    // The columns must exist before LoadSettings, which sets their widths from the settings.
    list.InsertColumn(ColumnName, IDS_FTP_COLUMN_NAME, LVCFMT_LEFT, 150);
    list.InsertColumn(ColumnSize, IDS_FTP_COLUMN_SIZE, LVCFMT_RIGHT, 80);
    list.InsertColumn(ColumnType, IDS_FTP_COLUMN_TYPE, LVCFMT_LEFT, 80);
    list.InsertColumn(ColumnModified, IDS_FTP_COLUMN_MODIFIED, LVCFMT_LEFT, 80);
    LoadSettings();
    m_dropTarget.Register(this);
    return 0;
}

void CFtpListView::OnDestroy()
{
    m_dropTarget.Revoke();
    // Only remembered for the next run: a registry that refuses them gives the defaults.
    if (GetViewStyle() == 3)
    {
        // Only the details view shows these columns, so closing in another view leaves the widths
        // stored earlier untouched.
        std::vector<int> widths;
        for (int i = 0; i < ColumnCount; ++i)
            widths.push_back(GetListCtrl().GetColumnWidth(i));
        static_cast<void>(WriteSettingText(FtpBrowserSettings::Columns, FormatColumnWidths(widths)));
    }
    RememberSetting(FtpBrowserSettings::ViewStyle, GetViewStyle());
    // A negative sort column, meaning none, is stored as 0, the name column.
    RememberSetting(FtpBrowserSettings::SortedCol, std::max(GetSortColumn(), 0));
    RememberSetting(FtpBrowserSettings::SortAscending, IsSortAscending() ? 1 : 0);
    DetachShellImageLists(m_hWnd);
    CXTListView::OnDestroy();
}

void CFtpListView::LoadSettings()
{
    // A settings import can call this while the pane has no window; OnCreate then reads the same
    // settings later.
    if (!m_hWnd)
        return;
    // The catalogue gives the defaults for values out of range (settings packages carry them).
    SetViewStyle(ReadSetting(FtpBrowserSettings::ViewStyle));
    const std::vector<int> widths = ParseColumnWidths(ReadSettingText(FtpBrowserSettings::Columns), kDefaultWidths);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        GetListCtrl().SetColumnWidth(i, widths[static_cast<size_t>(i)]);
    const int column = ReadSetting(FtpBrowserSettings::SortedCol);
    const bool ascending = ReadSetting(FtpBrowserSettings::SortAscending) != 0;
    // Both calls are needed: SortList keeps no state and only orders the rows now present, while
    // ShowEntries takes the order for later listings from the sort state.
    SetSortState(column, ascending);
    SortList(column, ascending);
}

int CFtpListView::GetViewStyle() const
{
    // LVS_ICON is 0 and cannot be tested as a bit, so the whole masked value is compared with the
    // table.
    const DWORD style = static_cast<DWORD>(GetStyle()) & LVS_TYPEMASK;
    for (int i = 0; i < 4; ++i)
        if (kViewStyles[i] == style)
            return i;
    return 3;
}

// A number outside 0 to 3 becomes the details view, which also keeps the table index in range.
void CFtpListView::SetViewStyle(int style)
{
    if (style < 0 || style > 3)
        style = 3;
    // The old type bits must go first: LVS_REPORT (1) left in place beside LVS_SMALLICON (2) would
    // make 3, which is LVS_LIST.
    ModifyStyle(LVS_TYPEMASK, kViewStyles[style]);
}

// --- rows

void CFtpListView::Clear()
{
    if (m_hWnd)
        GetListCtrl().DeleteAllItems();
    m_entries.clear();
}

// Appends a row and returns its number, or -1 when the filter drops the file or the control
// refuses the row. The caller supplies the files in sorted order, since nothing is sorted here.
int CFtpListView::AddRow(const SFtpEntry& entry, CTimeTexts& times)
{
    if (!FileMatchesFilter(entry.name, m_strFilter))
        return -1;
    CLocListCtrl& list = GetListCtrl();
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = list.GetItemCount();
    item.pszText = const_cast<LPWSTR>(entry.name.GetString());
    item.iImage = IconOf(entry.name);
    // The index the entry is about to get: with 5 entries held, the row carries 5 and the push
    // below fills m_entries[5]. Pushing only after a successful insertion leaves no entry without
    // a row.
    item.lParam = static_cast<LPARAM>(m_entries.size());
    const int row = list.InsertItem(&item);
    if (row < 0)
        return -1;
    m_entries.push_back(std::make_unique<SFtpEntry>(entry));
    list.SetItemText(row, ColumnSize, FileSizeText(entry.size));
    list.SetItemText(row, ColumnType, TypeNameOf(entry.name));
    list.SetItemText(row, ColumnModified, times.Of(entry.modified));
    return row;
}

void CFtpListView::ShowEntries(const std::vector<SFtpEntry>& entries)
{
    if (!m_hWnd)
        return;
    // Drawing stays off while the rows are replaced, so the refill shows no half-filled list; the
    // Invalidate at the end paints the result once.
    SetRedraw(FALSE);
    Clear();
    // The rows go in already sorted: one sort of the entries, none of the list's rows.
    std::vector<const SFtpEntry*> files;
    // Pointers into the caller's listing are sorted rather than copies; AddRow makes the lasting
    // copy.
    files.reserve(entries.size());
    for (const SFtpEntry& entry : entries)
        if (!entry.folder)
            files.push_back(&entry);
    const int column = std::max(GetSortColumn(), 0);
    const bool ascending = IsSortAscending();
    std::stable_sort(files.begin(), files.end(), [column, ascending](const SFtpEntry* a, const SFtpEntry* b) {
        return CompareEntries(*a, *b, column, ascending) < 0;
    });
    // Only a hint for the control to reserve memory. It may be too high, as AddRow applies the
    // filter later.
    GetListCtrl().SetItemCount(static_cast<int>(files.size()));
    CTimeTexts times;
    for (const SFtpEntry* entry : files)
        AddRow(*entry, times);
    SetRedraw(TRUE);
    Invalidate();
}

// The pointer holds until the next Clear or ShowEntries, which frees the entries. Adding or
// sorting rows does not move them.
const SFtpEntry* CFtpListView::GetRowEntry(int row) const
{
    if (row < 0 || row >= GetListCtrl().GetItemCount())
        return nullptr;
    // Row number and index part ways after a sort or a deletion: row 0 may well carry index 7.
    const size_t index = static_cast<size_t>(GetListCtrl().GetItemData(row));
    return index < m_entries.size() ? m_entries[index].get() : nullptr;
}

std::vector<CString> CFtpListView::GetSelectedNames() const
{
    std::vector<CString> names;
    const CLocListCtrl& list = GetListCtrl();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        if (const SFtpEntry* entry = GetRowEntry(row))
            names.push_back(entry->name);
    return names;
}

void CFtpListView::SortList(int column, bool ascending)
{
    if (!m_hWnd || column < 0 || column >= ColumnCount)
        return;
    // The context may live on the stack because SortItems returns only when the sort is done.
    SSortContext context{&m_entries, column, ascending};
    GetListCtrl().SortItems(&CompareRows, reinterpret_cast<DWORD_PTR>(&context));
}

void CFtpListView::ListFiles()
{
    if (m_pTree && m_pTree->m_hWnd)
        m_pTree->RefreshFileList(m_pTree->GetTreeCtrl().GetSelectedItem());
}

// Empty text means either the login folder or no tree, so callers test the server record first.
// Callers add the slash: "" and "a.txt" make "/a.txt", "/pub" makes "/pub/a.txt".
CString CFtpListView::Folder() const
{
    return m_pTree && m_pTree->m_hWnd ? m_pTree->GetItemPath(nullptr) : CString();
}

CString CFtpListView::RowUrl(int row) const
{
    // A row of -1 yields no entry and so an empty URL, which lets OnCopyUrl pass the result of a
    // failed search.
    const SFtpEntry* entry = GetRowEntry(row);
    const CString folder = m_pTree && m_pTree->m_hWnd ? m_pTree->GetItemUrl(nullptr) : CString();
    if (!entry || folder.IsEmpty())
        return CString();
    // The folder's URL is escaped already; the name is escaped as the record escapes paths.
    CFtpServerDlg* record = m_pTree->GetServerOfItem(m_pTree->GetTreeCtrl().GetSelectedItem());
    return record ? record->GetUrl(Folder() + L"/" + entry->name) : CString();
}

// Also false while the tree's worker runs, so delete, rename and drop are refused until it has
// finished, not only when the server is disconnected.
BOOL CFtpListView::IsServerConnected() const
{
    if (!m_pTree || !m_pTree->m_hWnd)
        return FALSE;
    CFtpServerDlg* record = m_pTree->GetServerOfItem(m_pTree->GetTreeCtrl().GetSelectedItem());
    return record && record->IsConnected() && !m_pTree->IsWorkerRunning();
}

// --- commands

void CFtpListView::OpenSelected(BOOL binary)
{
    // All URLs are gathered before the first file is opened, so the walk over the selection does
    // not depend on what opening does to the list.
    std::vector<CString> urls;
    const CLocListCtrl& list = GetListCtrl();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    {
        const CString url = RowUrl(row);
        if (!url.IsEmpty())
            urls.push_back(url);
    }
    // Opened through the program's URL transfers (asking for no password the record knows).
    for (const CString& url : urls)
        CPanesHost::Current().OpenFile(url, binary);
}

void CFtpListView::OnOpen()
{
    OpenSelected(FALSE);
}

void CFtpListView::OnOpenHex()
{
    OpenSelected(TRUE);
}

// Tests the selection alone, as several commands share it; a command that needs the connection,
// such as OnDelete, tests that itself.
void CFtpListView::OnUpdateHasSelection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetListCtrl().GetSelectedCount() > 0);
}

void CFtpListView::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (GetListCtrl().GetSelectedCount() > 0)
        OnOpen();
}

void CFtpListView::OnCopyTo()
{
    CFtpServerDlg* record = m_pTree && m_pTree->m_hWnd ? m_pTree->GetServerOfItem(m_pTree->GetTreeCtrl().GetSelectedItem()) : nullptr;
    if (!record || GetListCtrl().GetSelectedCount() == 0)
        return;
    CString folder;
    if (!CPanesHost::Current().BrowseForFolder(this, folder, IDS_FIF_SELECT_FOLDER))
        return;
    const CString remoteFolder = Folder();
    // The names are copies taken once, so the loop does not depend on the rows while downloads
    // run.
    for (const CString& name : GetSelectedNames())
    {
        const FtpRunResult result = DownloadFtpFile(*record, remoteFolder + L"/" + name, folder);
        // A cancelled or timed-out download, or a closing program, ends the whole batch: if the
        // second of three files is cancelled, the third is not tried. Other failures go on to the
        // next file. The window is tested first, as it may be gone by now.
        if (!m_hWnd || result == FtpRunResult::Cancelled || result == FtpRunResult::TimedOut || result == FtpRunResult::Closing)
            break;
    }
}

void CFtpListView::OnDelete()
{
    CFtpServerDlg* record = m_pTree && m_pTree->m_hWnd ? m_pTree->GetServerOfItem(m_pTree->GetTreeCtrl().GetSelectedItem()) : nullptr;
    // The Delete key comes here without passing the menu's update handler, so all conditions are
    // tested again.
    if (!record || !IsServerConnected() || GetListCtrl().GetSelectedCount() == 0)
        return;
    if (LocMessageBoxString(LoadStringById(IDS_FTP_DELETE_FILES), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CString folder = Folder();
    // Shared with the operation's function, which holds its own references, so the vectors live
    // until both this call and the function have let go of them.
    auto paths = std::make_shared<std::vector<CString>>();
    // Runs parallel to paths: rows[i] shows the file paths[i], and deleted[i] tells whether it
    // went.
    std::vector<int> rows;
    const CLocListCtrl& list = GetListCtrl();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
        if (const SFtpEntry* entry = GetRowEntry(row))
        {
            paths->push_back(folder + L"/" + entry->name);
            rows.push_back(row);
        }
    auto deleted = std::make_shared<std::vector<bool>>();
    auto refusals = std::make_shared<std::vector<CString>>();
    CWaitCursor wait;
    const FtpRunResult result = RunFtpOperation(*record, [paths, deleted, refusals](CFtpLink& link, CString&) {
        DeleteFtpFiles(link, *paths, *deleted, *refusals);
        return TRUE; // each refusal is shown below, the deleted rows go
    });
    if (!m_hWnd || result != FtpRunResult::Succeeded)
        return;
    // From the last row to the first, because each deletion moves up the rows below: with rows 2
    // and 5, removing 2 first would turn 5 into 4. The entries stay in m_entries until the next
    // Clear, since erasing them would shift the indexes other rows carry.
    for (size_t i = rows.size(); i-- > 0;)
        if (i < deleted->size() && (*deleted)[i])
            GetListCtrl().DeleteItem(rows[i]);
    for (const CString& refusal : *refusals)
        LocMessageBoxString(refusal, MB_OK | MB_ICONWARNING);
}

void CFtpListView::OnRename()
{
    // Only opens the label editor; the rename on the server happens in OnEndLabelEdit when the
    // edit ends.
    if (GetListCtrl().GetSelectedCount() == 1 && IsServerConnected())
        GetListCtrl().EditLabel(GetListCtrl().GetNextItem(-1, LVNI_SELECTED));
}

void CFtpListView::OnUpdateRename(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetListCtrl().GetSelectedCount() == 1 && IsServerConnected());
}

void CFtpListView::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = FALSE; // the row's text changes only when the server renamed the file
    const LVITEMW& edited = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item;
    const SFtpEntry* entry = GetRowEntry(edited.iItem);
    // The control passes a null text when the user cancels the edit.
    if (!edited.pszText || !entry)
        return;
    const CString newName = edited.pszText;
    // Copied, because a refill during the operation would free the entry; the pointer is not used
    // after the run.
    const CString oldName = entry->name;
    CFtpServerDlg* record = m_pTree && m_pTree->m_hWnd ? m_pTree->GetServerOfItem(m_pTree->GetTreeCtrl().GetSelectedItem()) : nullptr;
    if (newName.IsEmpty() || newName == oldName || !record || !IsServerConnected())
        return;
    // Refuses separators, "." and "..", and control characters: a name such as "sub/a.txt" would
    // point the rename at another folder.
    if (!IsSafeFtpName(newName))
    {
        CString text;
        text.Format(LoadStringById(IDS_FTP_BAD_REMOTE_NAME), newName.GetString());
        LocMessageBoxString(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString folder = Folder() + L"/";
    const int row = edited.iItem;
    CWaitCursor wait;
    const FtpRunResult result = RunFtpOperation(*record, [from = folder + oldName, to = folder + newName](CFtpLink& link, CString& error) {
        return RenameFtpPath(link, from, to, error);
    });
    if (!m_hWnd || result != FtpRunResult::Succeeded)
        return;
    // The row may show another file by now, so its entry is looked up afresh and must still have
    // the old name; otherwise the list is left as it is.
    const size_t index = static_cast<size_t>(GetListCtrl().GetItemData(row));
    if (index < m_entries.size() && m_entries[index]->name == oldName)
    {
        m_entries[index]->name = newName;
        // The control was told to drop the edited text, so the new name is set here, and the type
        // with it, as the extension may have changed.
        GetListCtrl().SetItemText(row, ColumnName, newName);
        GetListCtrl().SetItemText(row, ColumnType, TypeNameOf(newName));
    }
}

void CFtpListView::OnCopyUrl()
{
    const CLocListCtrl& list = GetListCtrl();
    // The selection mark can stand on a row that is no longer selected; then the first selected
    // row serves. With none selected, row is -1 and nothing is copied.
    int row = list.GetSelectionMark();
    if (row < 0 || !(list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED))
        row = list.GetNextItem(-1, LVNI_SELECTED);
    const CString url = RowUrl(row);
    if (!url.IsEmpty())
        CDocumentHost::Current().CopyTextForCommand(url); // a refusal was reported
}

void CFtpListView::OnAddToFavorites()
{
    const CLocListCtrl& list = GetListCtrl();
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
    {
        const CString url = RowUrl(row);
        if (!url.IsEmpty())
            CPanesHost::Current().AddFavorite(url);
    }
}

void CFtpListView::OnViewStyle(UINT nID)
{
    // Relies on the four command ids being consecutive in the order of kViewStyles: an offset of 3
    // is the details view.
    SetViewStyle(static_cast<int>(nID - ID_VIEW_SMALLICON));
}

void CFtpListView::OnUpdateViewStyle(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(static_cast<int>(pCmdUI->m_nID - ID_VIEW_SMALLICON) == GetViewStyle());
}

void CFtpListView::OnSortCommand(UINT nID)
{
    // Takes the same road as a click on the heading. The ids must follow the order of Column, so
    // that an offset of 1 sorts by size.
    OnColumnHeadingClick(static_cast<int>(nID - ID_BROWSER_SORT_NAME));
}

void CFtpListView::OnUpdateSortCommand(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(static_cast<int>(pCmdUI->m_nID - ID_BROWSER_SORT_NAME) == GetSortColumn());
}

void CFtpListView::OnFilterCommand(UINT nID)
{
    if (LPCWSTR pattern = FixedFileFilter(nID))
        m_strFilter = pattern;
    else if (nID == ID_BROWSER_FILTER_OTHER)
    {
        CFilterDlg dialog;
        // Cancelling keeps both the old filter and the rows.
        if (dialog.DoModal() != IDOK)
            return;
        m_strFilter = dialog.m_strFilter;
    }
    else
        return;
    // A new listing is needed because m_entries holds only files that passed the old filter; those
    // it dropped cannot be brought back from here.
    ListFiles();
}

void CFtpListView::OnUpdateFilterCommand(CCmdUI* pCmdUI)
{
    pCmdUI->SetRadio(IsFileFilterChecked(pCmdUI->m_nID, m_strFilter));
}

void CFtpListView::OnRefresh()
{
    ListFiles();
}

void CFtpListView::OnUpdateRefresh(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsServerConnected());
}

// Delete and F2 are used up here and do not reach the base class, even when their handlers decline
// to act.
void CFtpListView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_DELETE)
    {
        OnDelete();
        return;
    }
    if (nChar == VK_F2)
    {
        OnRename();
        return;
    }
    CXTListView::OnKeyDown(nChar, nRepCnt, nFlags);
}

// --- the context menu

CMenu* CFtpListView::PrepareContextMenu()
{
    // Loaded once and kept. A failed load resets the pointer, so the next call tries again. The
    // returned popup belongs to this menu and must not be destroyed by the caller.
    if (!m_pMenu)
    {
        m_pMenu = std::make_unique<CLocMenu>();
        if (!m_pMenu->LoadMenu(IDR_FTP_MENU))
        {
            m_pMenu.reset();
            return nullptr;
        }
    }
    const bool files = GetListCtrl().GetSelectedCount() > 0;
    CMenu* popup = m_pMenu->GetSubMenu(files ? kFilesPopup : kListPopup);
    if (!popup)
        return nullptr;
    if (files)
    {
        ::SetMenuDefaultItem(popup->m_hMenu, 0, TRUE);
        return popup;
    }
    // Marks one item by position among 0 to last. A position outside that range, such as -1 for no
    // sort column, changes no mark.
    auto radio = [](HMENU menu, int last, int at) {
        if (menu && at >= 0 && at <= last)
            ::CheckMenuRadioItem(menu, 0, static_cast<UINT>(last), static_cast<UINT>(at), MF_BYPOSITION);
    };
    // The first three submenus are view, sort and filter, in that order; 3, 3 and 7 are the
    // positions of their last items in the radio group.
    radio(::GetSubMenu(popup->m_hMenu, 0), 3, GetViewStyle());
    radio(::GetSubMenu(popup->m_hMenu, 1), 3, GetSortColumn());
    radio(::GetSubMenu(popup->m_hMenu, 2), 7, FileFilterMenuPosition(m_strFilter));
    return popup;
}

void CFtpListView::OnContextMenu(CWnd*, CPoint point)
{
    // No menu opens while the tree's worker runs.
    if (m_pTree && m_pTree->IsWorkerRunning())
        return;
    if (CMenu* popup = PrepareContextMenu())
        CXTPContextMenu::TrackContextMenu(popup, this);
}

// --- dropping files

DROPEFFECT CFtpListView::DragOver()
{
    return IsServerConnected() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CFtpListView::DropFiles(COleDataObject* pDataObject, DROPEFFECT dropEffect)
{
    if (!(dropEffect & (DROPEFFECT_COPY | DROPEFFECT_MOVE)) || !pDataObject)
        return FALSE;
    std::vector<CString> files;
    // Data without file names counts as handled, though nothing is uploaded.
    if (!pDataObject->GetFileNames(files))
        return TRUE;
    // Asked again, since the state may have changed after the last DragOver; passing it also
    // proves that m_pTree is set for the call below.
    if (!IsServerConnected())
        return FALSE;
    m_pTree->QueueUpload(m_pTree->GetTreeCtrl().GetSelectedItem(), std::move(files));
    return TRUE;
}
