/*
 * Turns a registry branch into a tree of folders and files and carries edits of the tree back to
 * the registry. CreateTree loads the pictures and calls Reload, which inserts the root and has
 * LoadFolderKey fill it through AddFile and AddFolder with saving off. Key paths are not stored
 * but rebuilt from the items' places and key names, so the registry work on an item must come
 * while it still has its old place and caption. An item's lParam points to heap data that
 * FreeBranchData releases; an item without data, or with an empty path in it, counts as a folder.
 */
#include "panes/FavoritesView.h"

#include "core/FileUtil.h"
#include "core/RegKeyEx.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "panes/FileBrowserRules.h"
#include "panes/PanesHost.h"
#include "panes/PanesSettings.h"
#include "res/FavoritesPaneRes.h"
#include "res/resource.h"

#include <shellapi.h>

#include <ctime>

IMPLEMENT_DYNAMIC(CFavoritesView, CXTDragDropTreeCtrl)

namespace
{
// WS_VISIBLE is left out, so the tree is made hidden. TVS_SHOWSELALWAYS keeps the selected item,
// the default target of the commands, marked while another window has the focus.
const DWORD kTreeStyle = WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS | TVS_INFOTIP;
const COLORREF kMagenta = RGB(255, 0, 255);
}

CFavoritesView::CFavoritesView(UINT nBitmapId, UINT nSubkeyId, UINT nRootCaptionId, BOOL bTimeStampMode)
    : m_nSubkeyId(nSubkeyId), m_nRootCaptionId(nRootCaptionId), m_bTimeStampMode(bTimeStampMode), m_nBitmapId(nBitmapId)
{
    // A key name is configuration, never a translation.
    if (nSubkeyId)
        m_strSubkey = LoadBuiltInString(nSubkeyId);
}

// Frees no item data: that can be reached only through the tree's items, so OnDestroy has to
// release it while the window still exists.
CFavoritesView::~CFavoritesView() = default;

int CFavoritesView::Now() const
{
    return static_cast<int>(time(nullptr));
}

// Does nothing more when the window exists already, so callers may ask for the tree each time they
// need it. The pictures must be loaded before Reload, which counts them to choose the root's image
// and adds file icons behind them.
BOOL CFavoritesView::CreateTree(CWnd* pParent)
{
    if (m_hWnd)
        return TRUE;
    CWnd* parent = pParent ? pParent : CPanesHost::Current().GetMainWindow();
    if (!Create(kTreeStyle, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    m_images.CreateFromBitmap(m_nBitmapId, 0, 16, kMagenta, FALSE);
    SetImageList(m_images.GetImageList(this), TVSIL_NORMAL);
    Reload();
    return TRUE;
}

// --- items and keys

FavoriteItemData* CFavoritesView::GetFavoriteData(HTREEITEM hItem) const
{
    return hItem && m_hWnd ? reinterpret_cast<FavoriteItemData*>(GetItemData(hItem)) : nullptr;
}

// TRUE also for nullptr and for the root, as neither has data. A FALSE result therefore guarantees
// that GetFavoriteData returns a pointer, and callers here use it then without another test.
BOOL CFavoritesView::IsFolderItem(HTREEITEM hItem) const
{
    const FavoriteItemData* data = GetFavoriteData(hItem);
    return !data || data->strPath.IsEmpty();
}

HTREEITEM CFavoritesView::GetTargetItem() const
{
    if (m_hRemembered)
        return m_hRemembered;
    return m_hWnd ? GetSelectedItem() : nullptr;
}

// Only compares handles and never asks the tree about hItem itself, so a handle whose item is gone
// can be passed.
BOOL CFavoritesView::ContainsItem(HTREEITEM hItem) const
{
    // Depth first without recursion: the next item is the first child, else the next sibling
    // of the item or of its nearest ancestor that has one.
    for (HTREEITEM item = m_hWnd ? GetRootItem() : nullptr; item;)
    {
        if (item == hItem)
            return TRUE;
        // With a root holding A (child A1) and B, the walk goes root, A, A1; A1 has no child or
        // sibling, so the inner loop climbs to A and takes its sibling B. After B it climbs past
        // the root, both handles become null and the search ends.
        HTREEITEM next = GetChildItem(item);
        while (!next && item)
        {
            next = GetNextSiblingItem(item);
            item = GetParentItem(item);
        }
        item = next;
    }
    return FALSE;
}

// The root's caption is a text from the resources, so its key name comes from m_strSubkey instead.
// Other items use strKeyName when it is set, which lets a caption differ from the key it stands
// for.
CString CFavoritesView::GetKeyName(HTREEITEM hItem) const
{
    if (hItem == GetRootItem())
        return m_strSubkey;
    const FavoriteItemData* data = GetFavoriteData(hItem);
    return data && !data->strKeyName.IsEmpty() ? CString(data->strKeyName) : GetItemText(hItem);
}

CString CFavoritesView::GetItemKeyPath(HTREEITEM hItem) const
{
    if (!hItem || !m_hWnd)
        return m_strSubkey;
    // Built from the item upwards, each name put in front: for Docs in Work it grows from "Docs"
    // to "Work\Docs" and ends with the root's subkey before both.
    CString path;
    for (HTREEITEM item = hItem; item; item = GetParentItem(item))
        path = path.IsEmpty() ? GetKeyName(item) : GetKeyName(item) + L"\\" + path;
    return path;
}

CString CFavoritesView::GetFullKeyPath(HTREEITEM hItem) const
{
    return CPanesHost::Current().GetSettingsKey() + L"\\" + GetItemKeyPath(hItem);
}

// Walks down one name at a time. With the subkey "Key", the path "Key\Work\Docs" first matches
// "Key" against the root, then looks for Work among the root's children and for Docs among those
// of Work. The subkey must be a single name, since part 0 ends at the first backslash.
HTREEITEM CFavoritesView::FindItemByKeyPath(const CString& keyPath) const
{
    HTREEITEM item = m_hWnd ? GetRootItem() : nullptr;
    int start = 0;
    for (int part = 0; item; ++part)
    {
        const int end = keyPath.Find(L'\\', start);
        const CString name = keyPath.Mid(start, end < 0 ? keyPath.GetLength() - start : end - start);
        if (part > 0)
        {
            HTREEITEM child = GetChildItem(item);
            // Files are passed over, so one whose caption equals the folder name does not end the
            // search.
            while (child && !(IsFolderItem(child) && GetKeyName(child).CompareNoCase(name) == 0))
                child = GetNextSiblingItem(child);
            item = child;
        }
        else if (name.CompareNoCase(m_strSubkey) != 0)
            return nullptr;
        if (end < 0)
            return item;
        start = end + 1;
    }
    return nullptr;
}

CString CFavoritesView::GetItemPath(HTREEITEM hItem) const
{
    const FavoriteItemData* data = GetFavoriteData(hItem);
    return data && !data->strPath.IsEmpty() ? CString(data->strPath) : GetItemKeyPath(hItem);
}

void CFavoritesView::SetItemOpenInHex(HTREEITEM hItem, BOOL bOpenInHex)
{
    if (FavoriteItemData* data = GetFavoriteData(hItem))
        data->bOpenInHex = bOpenInHex ? 1 : 0;
}

void CFavoritesView::SetItemKeyName(HTREEITEM hItem, const CString& keyName)
{
    if (FavoriteItemData* data = GetFavoriteData(hItem))
        data->strKeyName = keyName;
}

HTREEITEM CFavoritesView::FindChildByCaption(HTREEITEM hParent, const CString& caption, HTREEITEM hExcept) const
{
    for (HTREEITEM child = GetChildItem(hParent); child; child = GetNextSiblingItem(child))
        if (child != hExcept && GetItemText(child).CompareNoCase(caption) == 0)
            return child;
    return nullptr;
}

HTREEITEM CFavoritesView::FindFileChild(HTREEITEM hFolder, const CString& path) const
{
    for (HTREEITEM child = GetChildItem(hFolder); child; child = GetNextSiblingItem(child))
        if (!IsFolderItem(child) && GetFavoriteData(child)->strPath.CompareNoCase(path) == 0)
            return child;
    return nullptr;
}

BOOL CFavoritesView::WriteFileValue(CRegKeyEx& key, const CString& path, int nTimeStamp) const
{
    const LONG result = m_bTimeStampMode ? key.SetDWORDValue(path, static_cast<DWORD>(nTimeStamp))
                                         : key.SetStringValue(path, L"");
    return result == ERROR_SUCCESS;
}

void CFavoritesView::ReportIfNotStored(BOOL stored, const CString& path)
{
    if (stored || m_bTimeStampMode)
        return;
    CLocString text;
    text.Format(IDS_FAVORITE_NOT_STORED, path.GetString());
    CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
}

void CFavoritesView::InvalidateLists()
{
    CPanesHost::Current().OnFavoritesChanged();
}

// Returns an index into m_images. Image 0, the closed folder, also serves as the fallback for an
// empty path and for an icon that could not be added.
int CFavoritesView::GetFileIconIndex(const CString& path)
{
    if (path.IsEmpty())
        return 0;
    // The attributes of a path starting with two backslashes are not read, as that could wait for
    // a server that does not answer. Such a path gets its picture by name alone, even if it is a
    // directory.
    if (path.Left(2) != L"\\\\")
    {
        const DWORD attributes = GetPathAttributes(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return kClosedFolderImage;
    }
    const CString name = GetPathFileName(path);
    const int dot = name.ReverseFind(L'.');
    const std::wstring extension = dot >= 0 ? std::wstring(name.Mid(dot + 1).GetString()) : std::wstring();
    // A name without an extension is neither looked up nor remembered. The key keeps its letter
    // case, so "txt" and "TXT" have an entry each.
    if (!extension.empty())
        if (auto found = m_iconCache.find(extension); found != m_iconCache.end())
            return found->second;
    const int added = m_images.AddShellIconForName(name);
    if (added < 0)
        return 0;
    if (!extension.empty())
        m_iconCache[extension] = added;
    return added;
}

// --- sorting

int CALLBACK CFavoritesView::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort)
{
    const auto* first = reinterpret_cast<const FavoriteItemData*>(lParam1);
    const auto* second = reinterpret_cast<const FavoriteItemData*>(lParam2);
    const auto* tree = reinterpret_cast<const CFavoritesView*>(lParamSort);
    const bool firstFolder = !first || first->strPath.IsEmpty();
    const bool secondFolder = !second || second->strPath.IsEmpty();
    if (firstFolder != secondFolder)
        return firstFolder ? -1 : 1;
    if (firstFolder)
    {
        // A sort callback receives only the items' lParam values, not their handles. That is why
        // folder data carries hOwnItem: the caption to compare has to be asked from the tree.
        const CString a = first && first->hOwnItem ? tree->GetItemText(first->hOwnItem) : CString();
        const CString b = second && second->hOwnItem ? tree->GetItemText(second->hOwnItem) : CString();
        return lstrcmpW(a, b);
    }
    if (tree->m_bTimeStampMode)
        return first->nTimeStamp > second->nTimeStamp ? -1 : 1;
    return _wcsicmp(GetPathFileName(first->strPath), GetPathFileName(second->strPath));
}

// Sorts the direct children only; deeper folders keep their order until they are sorted
// themselves. The tree passes itself as the sort parameter, as the static callback needs it for
// captions and for the mode.
void CFavoritesView::SortChildren(HTREEITEM hParent)
{
    TVSORTCB sort{hParent, &CFavoritesView::CompareItems, reinterpret_cast<LPARAM>(this)};
    SortChildrenCB(&sort);
}

// --- adding

HTREEITEM CFavoritesView::AddFile(const CString& path, HTREEITEM hFolder, BOOL bSave)
{
    if (!m_hWnd && !CreateTree(nullptr))
        return nullptr;
    // The folder falls back in steps: the one given, the target item, the root. A file chosen this
    // way is replaced by its parent, so the new item becomes its sibling.
    HTREEITEM folder = hFolder ? hFolder : GetTargetItem();
    if (!folder)
        folder = GetRootItem();
    if (folder && !IsFolderItem(folder))
        folder = GetParentItem(folder);
    if (!folder)
        return nullptr;

    // A path the folder holds already gets no second item, because both would share one registry
    // value.
    if (HTREEITEM existing = FindFileChild(folder, path))
    {
        FavoriteItemData* data = GetFavoriteData(existing);
        data->nTimeStamp = Now();
        CRegKeyEx key;
        if (key.Create(HKEY_CURRENT_USER, GetFullKeyPath(folder)) == ERROR_SUCCESS && m_bTimeStampMode)
        {
            // The value keeps the name it was stored under. Only a recent file's time stamp
            // changes here: remembered, never reported.
            static_cast<void>(WriteFileValue(key, data->strPath, data->nTimeStamp));
            SortChildren(folder);
        }
        return existing;
    }

    auto* data = new FavoriteItemData;
    data->nTimeStamp = Now();
    data->strPath = path;
    // A new file takes over the hexadecimal setting of its folder. The root has no data, so a file
    // placed right below it starts with 0.
    if (const FavoriteItemData* folderData = GetFavoriteData(folder))
        data->bOpenInHex = folderData->bOpenInHex;
    const int image = GetFileIconIndex(path);
    HTREEITEM item = InsertItem(GetPathFileName(path), image, image, folder, TVI_LAST);
    if (!item)
    {
        delete data;
        return nullptr;
    }
    // From here on the item owns the data; until then a failed insert has to delete it.
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    SortChildren(folder);
    // Must follow the insert: a tree item without children cannot be expanded.
    Expand(folder, TVE_EXPAND);
    if (bSave)
    {
        CRegKeyEx key;
        ReportIfNotStored(key.Create(HKEY_CURRENT_USER, GetFullKeyPath(folder)) == ERROR_SUCCESS &&
                              WriteFileValue(key, path, data->nTimeStamp),
                          path);
        InvalidateLists();
    }
    return item;
}

HTREEITEM CFavoritesView::AddFolder(const CString& name, HTREEITEM hParent, BOOL bSave)
{
    if (!m_hWnd)
        return nullptr;
    for (HTREEITEM child = GetChildItem(hParent); child; child = GetNextSiblingItem(child))
        if (IsFolderItem(child) && GetItemText(child).CompareNoCase(name) == 0)
            return child;
    const CString keyPath = GetFullKeyPath(hParent) + L"\\" + name;
    CRegKeyEx key;
    BOOL start = FALSE;
    // The key is read before the item is made, as the start mark decides its pictures. For a
    // folder that has no key yet the open fails and start stays FALSE.
    if (key.Open(HKEY_CURRENT_USER, keyPath, KEY_READ) == ERROR_SUCCESS)
        start = ReadSetting(PanesSettings::StartFolder, key);
    key.Close();
    HTREEITEM item = InsertItem(name, start ? kStartFolderImage : kClosedFolderImage,
                                start ? kStartFolderImage : kOpenFolderImage, hParent, TVI_LAST);
    if (!item)
        return nullptr;
    auto* data = new FavoriteItemData;
    data->hOwnItem = item;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    Expand(hParent, TVE_EXPAND);
    if (bSave)
    {
        // Without bSave no sorting is done here: LoadFolderKey sorts the parent once after its
        // last subkey.
        SortChildren(hParent);
        key.Create(HKEY_CURRENT_USER, keyPath);
    }
    InvalidateLists();
    return item;
}

// --- loading

void CFavoritesView::LoadFolderKey(HKEY hKey, const CString& keyPath, HTREEITEM hParent)
{
    CRegKeyEx key;
    if (key.Open(hKey, keyPath, KEY_READ) != ERROR_SUCCESS)
        return;
    std::vector<CString> values;
    key.EnumValues(values);
    for (const CString& name : values)
    {
        // The start-folder mark is no file (compared as written).
        if (name.IsEmpty() || name == PanesSettings::StartFolder.name)
            continue;
        HTREEITEM item = AddFile(name, hParent, FALSE);
        if (item && m_bTimeStampMode)
        {
            // AddFile has just stamped the item with the current time, which the stored stamp must
            // replace. A value that is no DWORD counts as 0 and so sorts as the oldest.
            DWORD stamp = 0;
            if (key.QueryDWORDValue(name, stamp) != ERROR_SUCCESS)
                stamp = 0;
            if (FavoriteItemData* data = GetFavoriteData(item))
                data->nTimeStamp = static_cast<int>(stamp);
        }
    }
    std::vector<CString> subkeys;
    key.EnumSubKeys(subkeys);
    for (const CString& name : subkeys)
        if (HTREEITEM folder = AddFolder(name, hParent, FALSE))
            LoadFolderKey(key.GetHandle(), name, folder);
    // Needed although AddFile sorts too: the stamps were put in after its last sort, and the
    // folders were added unsorted.
    SortChildren(hParent);
}

void CFavoritesView::Reload()
{
    if (!m_hWnd)
        return;
    CWaitCursor wait;
    // The data is released before DeleteAllItems, while the items that lead to it can still be
    // walked.
    FreeBranchData(GetRootItem());
    DeleteAllItems();
    // A list of fewer than three pictures has no image at index 2 (kRootImage), so the root then
    // takes the folder pictures.
    const BOOL fullList = ImageList_GetImageCount(m_images.GetList(0)->GetSafeHandle()) >= 3;
    HTREEITEM root = InsertItem(LoadStringById(m_nRootCaptionId), fullList ? kRootImage : kClosedFolderImage,
                                fullList ? kRootImage : kOpenFolderImage, TVI_ROOT, TVI_LAST);
    LoadFolderKey(HKEY_CURRENT_USER, CPanesHost::Current().GetSettingsKey() + L"\\" + m_strSubkey, root);
    Expand(root, TVE_EXPAND);
    SelectItemEx(root);
    m_bLoaded = TRUE;
}

// --- removing and renaming

void CFavoritesView::RemoveItem(HTREEITEM hItem)
{
    HTREEITEM parent = hItem ? GetParentItem(hItem) : nullptr;
    if (!parent)
        return;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, GetFullKeyPath(parent), CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
    {
        if (IsFolderItem(hItem))
            key.RecurseDeleteKey(GetKeyName(hItem));
        else
            key.DeleteValue(GetFavoriteData(hItem)->strPath);
    }
    // A remembered item inside the removed branch is forgotten too; otherwise GetTargetItem would
    // hand out a handle that no longer exists.
    if (m_hRemembered == hItem || IsAncestor(hItem, m_hRemembered))
        m_hRemembered = nullptr;
    FreeBranchData(hItem);
    DeleteItem(hItem);
    InvalidateLists();
}

BOOL CFavoritesView::CheckFolderName(const CString& name)
{
    // An empty name would stand for the parent's own key, a backslash for a deeper one.
    if (!name.IsEmpty() && name.Find(L'\\') < 0)
        return TRUE;
    CPanesHost::Current().ShowMessage(LoadStringById(IDS_FOLDER_NAME_INVALID), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CFavoritesView::RenameItem(HTREEITEM hItem, const CString& newName)
{
    HTREEITEM parent = hItem ? GetParentItem(hItem) : nullptr;
    if (!parent)
        return FALSE;
    const BOOL folder = IsFolderItem(hItem);
    if (folder && !CheckFolderName(newName))
        return FALSE;
    if (!folder && !IsPlainFileName(newName))
    {
        CLocString text;
        text.Format(IDS_FILE_NAME_INVALID, newName.GetString());
        CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Files and folders are checked alike, so a folder cannot take the caption of a file beside
    // it. The item itself is left out, which allows a change of letter case.
    if (FindChildByCaption(parent, newName, hItem))
    {
        CLocString text;
        text.Format(IDS_FOLDER_EXISTS, newName.GetString());
        CPanesHost::Current().ShowMessage(text, MB_OK);
        return FALSE;
    }
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, GetFullKeyPath(parent), CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
    {
        if (!folder)
        {
            FavoriteItemData* data = GetFavoriteData(hItem);
            const CString oldPath = data->strPath;
            // The name is appended directly, which relies on GetPathFolder ending in a backslash.
            // The file on disk is renamed before the registry is touched, so a rename that fails
            // or is cancelled leaves the favorite as it was.
            const CString newPath = GetPathFolder(oldPath) + newName;
            // A rename never replaces another file; one in other letter case is the same file.
            if (newPath.CompareNoCase(oldPath) != 0 && PathExists(newPath))
            {
                CLocString text;
                text.Format(IDS_FILE_EXISTS, newName.GetString());
                CPanesHost::Current().ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
            if (!ShellRenameFiles(oldPath, newPath, ShellFileFlags::ShowProgress | ShellFileFlags::Confirm | ShellFileFlags::ShowErrors))
                return FALSE;
            // The new value first: the old one goes only once the new one is stored. Value
            // names ignore case, so a change of case alone rewrites the one value.
            const bool caseOnly = newPath.CompareNoCase(oldPath) == 0;
            // From "a.txt" to "A.txt" both names mean one value: writing first would keep the old
            // spelling, and deleting afterwards would remove the value just written.
            if (caseOnly)
                key.DeleteValue(oldPath);
            const BOOL stored = WriteFileValue(key, newPath, data->nTimeStamp);
            if (stored && !caseOnly)
                key.DeleteValue(oldPath);
            ReportIfNotStored(stored, newPath);
            data->strPath = newPath;
            const int image = GetFileIconIndex(newPath);
            SetItemImage(hItem, image, image);
        }
        else
        {
            // Key names ignore case: a key moved onto itself would be deleted.
            const CString oldName = GetKeyName(hItem);
            if (oldName.CompareNoCase(newName) != 0)
            {
                key.MoveKey(oldName, newName);
                // Clears any separate key name, so that the caption set below becomes the name of
                // the moved key.
                SetItemKeyName(hItem, CString());
            }
        }
    }
    SetItemText(hItem, newName);
    SortChildren(parent);
    InvalidateLists();
    return TRUE;
}

void CFavoritesView::OpenFolderFiles(HTREEITEM hFolder)
{
    if (!m_hWnd || !hFolder)
        return;
    for (HTREEITEM child = GetChildItem(hFolder); child; child = GetNextSiblingItem(child))
        if (!IsFolderItem(child))
            CPanesHost::Current().OpenFile(GetFavoriteData(child)->strPath, FALSE);
}

// --- the recent files' limit

void CFavoritesView::TrimToMaxRecentFiles(HTREEITEM hFolder)
{
    if (!m_hWnd && !CreateTree(nullptr))
        return;
    // The limit stays 10 when the settings key cannot be opened.
    unsigned limit = 10;
    CRegKeyEx key;
    if (key.Open(HKEY_CURRENT_USER, CPanesHost::Current().GetSettingsKey(), KEY_READ) == ERROR_SUCCESS)
        limit = static_cast<unsigned>(ReadSetting(PanesSettings::MaxRecentFiles, key));
    TrimFolder(hFolder ? hFolder : GetRootItem(), limit);
}

// Keeps the first files in tree order, which in time-stamp mode are the newest. Each folder has
// its own count: with a limit of 10, a folder of 12 files loses its 11th and 12th whatever its
// subfolders hold.
void CFavoritesView::TrimFolder(HTREEITEM hFolder, unsigned limit)
{
    unsigned files = 0;
    HTREEITEM child = GetChildItem(hFolder);
    while (child)
    {
        // Fetched before the child may be removed, since a deleted item has no next sibling to ask
        // for.
        HTREEITEM next = GetNextSiblingItem(child);
        if (IsFolderItem(child))
            TrimFolder(child, limit);
        else if (++files > limit)
            RemoveItem(child);
        child = next;
    }
}

// --- drag and drop

BOOL CFavoritesView::CanDragItem(HTREEITEM hItem)
{
    return hItem && hItem != GetRootItem();
}

// The result is 0 for no drop, else DropOnto. A drop on the item's present parent is refused as
// well, because the search for an equal key or path there finds the dragged item itself.
int CFavoritesView::GetDropMode(HTREEITEM hDragged, HTREEITEM hTarget)
{
    if (!hTarget || !IsFolderItem(hTarget))
        return 0;
    // Two items of one key would share their registry data: removing one would remove both.
    if (IsFolderItem(hDragged))
    {
        for (HTREEITEM child = GetChildItem(hTarget); child; child = GetNextSiblingItem(child))
            if (IsFolderItem(child) && GetKeyName(child).CompareNoCase(GetKeyName(hDragged)) == 0)
                return 0;
    }
    else if (FindFileChild(hTarget, GetFavoriteData(hDragged)->strPath))
        return 0;
    return DropOnto;
}

void CFavoritesView::OnItemCopied(HTREEITEM hNewItem, HTREEITEM hSourceItem)
{
    const FavoriteItemData* source = GetFavoriteData(hSourceItem);
    if (!source)
        return;
    // The new item gets its own copy, as each item's data is deleted separately. hOwnItem must
    // point to the new item, or sorting would ask for the caption of the source. The data is set
    // before the key paths are built, because GetKeyName reads strKeyName from it.
    auto* data = new FavoriteItemData(*source);
    data->hOwnItem = data->strPath.IsEmpty() ? hNewItem : nullptr;
    SetItemData(hNewItem, reinterpret_cast<DWORD_PTR>(data));

    const BOOL move = !IsCopyDrop(hSourceItem, hNewItem);
    HTREEITEM sourceParent = GetParentItem(hSourceItem);
    if (!data->strPath.IsEmpty())
    {
        CRegKeyEx key;
        const BOOL stored = key.Create(HKEY_CURRENT_USER, GetFullKeyPath(GetParentItem(hNewItem))) == ERROR_SUCCESS &&
                            WriteFileValue(key, data->strPath, data->nTimeStamp);
        // A moved favorite leaves its old key only once its new key holds it.
        CRegKeyEx old;
        if (stored && move &&
            old.Open(HKEY_CURRENT_USER, GetFullKeyPath(sourceParent), CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
            old.DeleteValue(data->strPath);
        ReportIfNotStored(stored, data->strPath);
    }
    else
    {
        // Only a top-level folder can be a start folder: the mark goes with the folder there
        // and is dropped below it, and the picture follows the new key.
        CRegKeyEx sourceKey;
        // The mark is read from the source key now, because a move deletes that key further down.
        const BOOL start = GetParentItem(hNewItem) == GetRootItem() &&
                           sourceKey.Open(HKEY_CURRENT_USER, GetFullKeyPath(hSourceItem), KEY_READ) == ERROR_SUCCESS &&
                           ReadSetting(PanesSettings::StartFolder, sourceKey);
        sourceKey.Close();
        CRegKeyEx key;
        if (key.Create(HKEY_CURRENT_USER, GetFullKeyPath(hNewItem)) == ERROR_SUCCESS && start)
            RememberSetting(PanesSettings::StartFolder, 1, key);
        SetItemImage(hNewItem, start ? kStartFolderImage : kClosedFolderImage,
                     start ? kStartFolderImage : kOpenFolderImage);
        CRegKeyEx old;
        if (move && old.Open(HKEY_CURRENT_USER, GetFullKeyPath(sourceParent), CRegKeyEx::kReadWrite) == ERROR_SUCCESS)
            old.RecurseDeleteKey(GetKeyName(hSourceItem));
    }
    SortChildren(GetParentItem(hNewItem));
}

void CFavoritesView::OnItemDropped(HTREEITEM hNewItem)
{
    CWaitCursor wait;
    Expand(GetParentItem(hNewItem), TVE_EXPAND);
    SelectItemEx(hNewItem);
    InvalidateLists();
}

// --- the items' data

void CFavoritesView::FreeBranchData(HTREEITEM hItem)
{
    if (!hItem || !m_hWnd)
        return;
    for (HTREEITEM child = GetChildItem(hItem); child; child = GetNextSiblingItem(child))
        FreeBranchData(child);
    delete GetFavoriteData(hItem);
    SetItemData(hItem, 0);
}

// The data is freed before the base class handles the message, while the items can still be
// reached.
void CFavoritesView::OnDestroy()
{
    for (HTREEITEM item = GetRootItem(); item; item = GetNextSiblingItem(item))
        FreeBranchData(item);
    m_hRemembered = nullptr;
    CXTDragDropTreeCtrl::OnDestroy();
}
