// The model side of the templates tree: its items, their kinds and paths, loading, sorting,
// the expansion state, saving with its recovery, removing, renaming and drag and drop. The
// commands and notifications are in TemplatesViewCommands.cpp.
#include "templates/TemplatesView.h"

#include "controls/Icon.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "framework/win/WinApp.h"
#include "res/TemplatesRes.h"
#include "templates/TemplateLists.h"
#include "templates/TemplateSettings.h"

IMPLEMENT_DYNAMIC(CTemplatesView, CXTDragDropTreeCtrl)

namespace
{
const DWORD kTreeStyle = WS_CHILD | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS;
const COLORREF kMagenta = RGB(255, 0, 255);

// The later of the last '\' and the last '/'; -1 without either.
int LastNameSeparator(const CString& name)
{
    // ReverseFind gives -1 for a missing character, so the larger result is the last separator of
    // either kind: "a\b/c" gives 3. With neither it is -1, and Mid(result + 1) then takes the
    // whole name.
    return std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
}

CString ExpandFoldersKey()
{
    return CTemplatesHost::Current().GetSettingsKey() + L"\\" + TemplateSettings::kExpandFoldersKey;
}
}

CTemplatesView::CTemplatesView() = default;

CTemplatesView::~CTemplatesView() = default;

// Does nothing when the window exists, so it may be called repeatedly. The window starts with no
// size and without WS_VISIBLE; whoever shows the tree has to size and show it.
BOOL CTemplatesView::CreateTree(CWnd* pParent)
{
    if (m_hWnd)
        return TRUE;
    CWnd* parent = pParent ? pParent : CTemplatesHost::Current().GetMainWindow();
    return parent && Create(kTreeStyle, CRect(0, 0, 0, 0), parent, 0);
}

// The first call creates the window, whose OnCreate runs Reload and so loads the files. If no
// window can be made, the collection is returned as it stands.
CTemplates& CTemplatesView::GetTemplates()
{
    if (!m_hWnd)
        CreateTree(nullptr);
    return m_templates;
}

int CTemplatesView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CXTDragDropTreeCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    ModifyStyle(TVS_DISABLEDRAGDROP, kTreeStyle & ~WS_CHILD);
    m_images.CreateFromBitmap(IDB_TEMPLATES_TREE, 0, 16, kMagenta, TRUE);
    SetImageList(m_images.GetImageList(this), TVSIL_NORMAL);
    // Comes after the image list is made, because adding the file and template items also adds
    // their icons to m_images.
    Reload();
    return 0;
}

void CTemplatesView::OnDestroy()
{
    // The state is read from the items themselves, so it is saved before the base class handles
    // the destruction.
    if (GetRootItem())
        SaveExpandedFolders();
    m_hRemembered = nullptr;
    CXTDragDropTreeCtrl::OnDestroy();
}

// --- kinds and paths

BOOL CTemplatesView::IsContainerItem(HTREEITEM hItem) const
{
    if (!hItem || !m_hWnd)
        return FALSE;
    int image = 0, selected = 0;
    GetItemImage(hItem, image, selected);
    HTREEITEM parent = GetParentItem(hItem);
    // A folder is known by its closed-folder image, so no other kind of item may be given that
    // index. File items count as containers by their place below the root, whatever icon they
    // show.
    return (image == kClosedFolderImage && parent) || (parent && parent == GetRootItem());
}

BOOL CTemplatesView::IsFileItem(HTREEITEM hItem) const
{
    return hItem && m_hWnd && GetParentItem(hItem) && GetParentItem(hItem) == GetRootItem();
}

BOOL CTemplatesView::IsTemplateItem(HTREEITEM hItem) const
{
    return hItem && m_hWnd && hItem != GetRootItem() && !IsContainerItem(hItem);
}

// Climbs until the parent is the root. A file item gives itself; the root and a null item give
// nullptr.
HTREEITEM CTemplatesView::GetFileItem(HTREEITEM hItem) const
{
    HTREEITEM root = GetRootItem();
    while (hItem && GetParentItem(hItem) && GetParentItem(hItem) != root)
        hItem = GetParentItem(hItem);
    return hItem && GetParentItem(hItem) == root ? hItem : nullptr;
}

// The data of a file item is a CTemplateFile pointer, while that of the items below it is a
// CTemplateItemData pointer. The cast is right only because GetFileItem climbs to the file item
// first.
CTemplateFile* CTemplatesView::GetItemFile(HTREEITEM hItem) const
{
    HTREEITEM fileItem = GetFileItem(hItem);
    return fileItem ? reinterpret_cast<CTemplateFile*>(GetItemData(fileItem)) : nullptr;
}

CTemplate* CTemplatesView::GetItemTemplate(HTREEITEM hItem) const
{
    if (!IsTemplateItem(hItem))
        return nullptr;
    const auto* data = reinterpret_cast<const CTemplateItemData*>(GetItemData(hItem));
    return data ? data->m_pTemplate : nullptr;
}

// Joins the item labels from the leaf upwards. For a template "For" in folder "Loops" of the file
// "Basic" the result is "Basic\Loops\For" with the file and "Loops\For" without, which is the form
// of the template names. A file item without the file gives "".
CString CTemplatesView::GetItemPath(HTREEITEM hItem, BOOL bWithFile) const
{
    // Climbs instead of recursing: names may nest deeply.
    CString path;
    HTREEITEM root = GetRootItem();
    for (HTREEITEM item = hItem; item && item != root; item = GetParentItem(item))
    {
        if (IsFileItem(item) && !bWithFile)
            break;
        path = path.IsEmpty() ? GetItemText(item) : GetItemText(item) + L"\\" + path;
    }
    return path;
}

// Finds the file item by its data, then descends one label per part of the path. The labels must
// match in case, only '\' separates parts, and an empty path gives the file item itself. A part
// that is not found ends the loop with nullptr.
HTREEITEM CTemplatesView::FindItem(const CTemplateFile* file, const CString& path) const
{
    if (!m_hWnd || !file)
        return nullptr;
    HTREEITEM item = nullptr;
    for (HTREEITEM child = GetChildItem(GetRootItem()); child && !item; child = GetNextSiblingItem(child))
        if (reinterpret_cast<const CTemplateFile*>(GetItemData(child)) == file)
            item = child;
    int start = 0;
    while (item && start < path.GetLength())
    {
        int end = path.Find(L'\\', start);
        if (end < 0)
            end = path.GetLength();
        const CString part = path.Mid(start, end - start);
        HTREEITEM child = GetChildItem(item);
        while (child && GetItemText(child) != part)
            child = GetNextSiblingItem(child);
        item = child;
        start = end + 1;
    }
    return item;
}

// Compares the handle with those in the tree and never hands it to the control, so it may be asked
// about an item that has since been deleted.
BOOL CTemplatesView::ContainsItem(HTREEITEM hItem) const
{
    if (!hItem)
        return FALSE;
    for (HTREEITEM item : AllItems())
        if (item == hItem)
            return TRUE;
    return FALSE;
}

// Lists the tree depth first, each parent before its children. After an item without children the
// inner loop climbs until an ancestor has a next sibling; climbing past the root leaves item null
// and ends the walk.
std::vector<HTREEITEM> CTemplatesView::AllItems() const
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = m_hWnd ? GetRootItem() : nullptr; item;)
    {
        items.push_back(item);
        HTREEITEM next = GetChildItem(item);
        while (!next && item)
        {
            next = GetNextSiblingItem(item);
            item = GetParentItem(item);
        }
        item = next;
    }
    return items;
}

HTREEITEM CTemplatesView::GetTargetItem() const
{
    // A remembered item goes before the selection. OnDeleteItemNotify, Reload and OnDestroy clear
    // it, so that it does not outlast its item.
    if (m_hRemembered)
        return m_hRemembered;
    return m_hWnd ? GetSelectedItem() : nullptr;
}

void CTemplatesView::InvalidateLists()
{
    CXTPControlTemplateList::InvalidateAll(TRUE);
}

// --- building the tree

int CTemplatesView::AddIconImage(const CString& iconFile, int nIconIndex, int nFallback)
{
    if (iconFile.IsEmpty())
        return nFallback;
    CIcon icon(iconFile, nIconIndex, TRUE);
    if (!icon.GetHandle())
        return nFallback;
    const int index = m_images.AddIcon(icon);
    return index >= 0 ? index : nFallback;
}

// Loads the collection even without a window; then there is just no tree to fill. Item handles and
// template pointers from before the call must not be used after it.
void CTemplatesView::Reload()
{
    CWaitCursor wait;
    HTREEITEM root = nullptr;
    if (m_hWnd)
    {
        m_hRemembered = nullptr;
        // Must come before LoadAll. OnDeleteItemNotify recognises a file item by finding its
        // pointer in the collection; with the files replaced first, the old pointers would be
        // taken for CTemplateItemData and deleted.
        DeleteAllItems();
        root = InsertItem(LoadStringById(IDS_TEMPLATES_ROOT), kRootImage, kRootImage, TVI_ROOT, TVI_LAST);
    }
    m_templates.LoadAll();
    if (root)
    {
        for (int index = 0; index < m_templates.GetCount();)
        {
            if (AddFileItem(m_templates.GetFile(index)))
            {
                ++index;
                continue;
            }
            // The index stays put here, because the removal moves the next file into this
            // position.
            m_templates.RemoveFileAt(index);
            static_cast<void>(m_templates.SaveFileList()); // only remembered: the file is gone anyway
        }
        SelectItem(root);
        Expand(root, TVE_EXPAND);
        // Needs the complete tree, since items are looked up by their label paths. The root is
        // scrolled into view afterwards because expanding can move it out.
        RestoreExpandedFolders();
        EnsureVisible(root);
    }
    InvalidateLists();
}

HTREEITEM CTemplatesView::AddFileItem(CTemplateFile* file)
{
    if (!m_hWnd || !file)
        return nullptr;
    HTREEITEM item = InsertItem(file->GetInfo(L"Name"), kFileImage, kFileImage, GetRootItem(), TVI_LAST);
    if (!item)
        return nullptr;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(file));
    const int image = AddIconImage(file->GetInfo(L"IconFile"), _wtoi(file->GetInfo(L"IconIndex")), kFileImage);
    SetItemImage(item, image, image);
    // By reference, because each item keeps the address of its template. The std::list holds its
    // elements in place, so these pointers last until the element itself is removed.
    for (CTemplate& entry : file->GetTemplates())
        AddTemplateItem(entry, item);
    SortChildren(item, TRUE);
    return item;
}

// Splits the name at its last separator and makes the folders before it as needed:
// "Loops/For\Each" becomes the leaf "Each" in folder "For" in folder "Loops". A name without a
// separator goes directly below the file item.
HTREEITEM CTemplatesView::AddTemplateItem(CTemplate& entry, HTREEITEM hFileItem)
{
    const int separator = LastNameSeparator(entry.m_strName);
    const CString folder = separator >= 0 ? entry.m_strName.Left(separator) : CString();
    const CString leaf = entry.m_strName.Mid(separator + 1);
    HTREEITEM parent = FindOrCreateFolder(folder, hFileItem);
    if (!parent)
        return nullptr;
    HTREEITEM item = InsertItem(leaf, kTemplateImage, kTemplateImage, parent, TVI_LAST);
    if (!item)
        return nullptr;
    // Owned by the item and freed in OnDeleteItemNotify; the template it points to still belongs
    // to the file.
    auto* data = new CTemplateItemData;
    data->m_hItem = item;
    data->m_pTemplate = &entry;
    SetItemData(item, reinterpret_cast<DWORD_PTR>(data));
    const int image = AddIconImage(entry.m_strIconFile, entry.m_nIconIndex, kTemplateImage);
    SetItemImage(item, image, image);
    return item;
}

// Walks the path part by part and returns the last folder. An empty path gives hParent, and
// nullptr means that an item could not be inserted.
HTREEITEM CTemplatesView::FindOrCreateFolder(const CString& path, HTREEITEM hParent)
{
    HTREEITEM parent = hParent;
    int start = 0;
    while (parent && start < path.GetLength())
    {
        int slash = path.Find(L'\\', start);
        // With both kinds in the path the later position counts: in "a\b/c" slash is 1 and other
        // is 3, so the first folder is labelled "a\b" and the second "c".
        const int other = path.Find(L'/', start);
        // The later of the two first separators, as the reader joins them.
        int end = std::max(slash, other);
        if (end < 0)
            end = path.GetLength();
        const CString part = path.Mid(start, end - start);
        start = end + 1;
        HTREEITEM child = GetChildItem(parent);
        // Only containers match, so a template with the same label is passed over and a folder is
        // made beside it. Case is ignored, so "loops" joins an existing "Loops".
        while (child && !(IsContainerItem(child) && GetItemText(child).CompareNoCase(part) == 0))
            child = GetNextSiblingItem(child);
        if (!child)
        {
            // IsContainerItem depends on the closed-folder image set here; the open one shows
            // while the item is selected.
            child = InsertItem(part, kClosedFolderImage, kOpenFolderImage, parent, TVI_LAST);
            if (!child)
                return nullptr;
            auto* data = new CTemplateItemData;
            data->m_hItem = child;
            SetItemData(child, reinterpret_cast<DWORD_PTR>(data));
        }
        parent = child;
    }
    return parent;
}

int CALLBACK CTemplatesView::CompareItems(LPARAM lParam1, LPARAM lParam2, LPARAM)
{
    const auto* first = reinterpret_cast<const CTemplateItemData*>(lParam1);
    const auto* second = reinterpret_cast<const CTemplateItemData*>(lParam2);
    const bool firstTemplate = first && first->m_pTemplate;
    const bool secondTemplate = second && second->m_pTemplate;
    // Folders before templates; one kind keeps its order.
    return firstTemplate && !secondTemplate ? 1 : -1;
}

// Call it for a file item or a folder, not for the root: CompareItems reads the children's data as
// CTemplateItemData, but the root's children hold CTemplateFile pointers. Subfolders wait in a
// list instead of being sorted by recursion, so deep nesting costs no stack.
void CTemplatesView::SortChildren(HTREEITEM hItem, BOOL bRecursive)
{
    if (!hItem)
        return;
    std::vector<HTREEITEM> pending{hItem};
    while (!pending.empty())
    {
        HTREEITEM item = pending.back();
        pending.pop_back();
        TVSORTCB sort{item, &CTemplatesView::CompareItems, reinterpret_cast<LPARAM>(this)};
        SortChildrenCB(&sort);
        if (bRecursive)
            for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
                if (IsContainerItem(child))
                    pending.push_back(child);
    }
}

void CTemplatesView::OnDeleteItemNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTREEVIEWW*>(pNMHDR);
    HTREEITEM item = info->itemOld.hItem;
    if (item == m_hRemembered)
        m_hRemembered = nullptr;
    // The root holds nothing and file items hold their file, which the collection owns.
    const LPARAM data = info->itemOld.lParam;
    BOOL file = FALSE;
    // Compares the pointer with the files still in the collection, so a file item has to be
    // deleted before its file is removed.
    for (int n = 0; n < m_templates.GetCount() && !file; ++n)
        file = reinterpret_cast<LPARAM>(m_templates.GetFile(n)) == data;
    if (data && !file)
        delete reinterpret_cast<CTemplateItemData*>(data);
    *pResult = 0;
}

// --- the expansion state

void CTemplatesView::RestoreExpandedFolders()
{
    CRegKeyEx key;
    // Without a stored key, as on a first start, the folders simply stay closed.
    if (key.Open(HKEY_CURRENT_USER, ExpandFoldersKey(), KEY_READ) != ERROR_SUCCESS)
        return;
    for (HTREEITEM item : AllItems())
        if (key.GetInt(GetItemPath(item, TRUE), 0) != 0)
            Expand(item, TVE_EXPAND);
}

void CTemplatesView::SaveExpandedFolders()
{
    CRegKeyEx key;
    if (key.Create(HKEY_CURRENT_USER, ExpandFoldersKey(), nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE) !=
        ERROR_SUCCESS)
        return;
    // A closed folder loses its value instead of getting 0. Both read back alike, as
    // RestoreExpandedFolders takes 0 for a missing value, and values from an earlier session do
    // not linger.
    for (HTREEITEM item : AllItems())
    {
        const CString name = GetItemPath(item, TRUE);
        // Only remembered for the next start: a refused value leaves that folder closed.
        if (ItemHasChildren(item) && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED))
            static_cast<void>(key.SetDWORDValue(name, 1));
        else
            key.DeleteValue(name);
    }
}

// --- saving, removing, renaming

void CTemplatesView::RebuildFileBranch(HTREEITEM hFileItem)
{
    // Replaces what lies below the file item but keeps that item, so its handle stays good while
    // the handles of all folders and templates under it become invalid.
    CTemplateFile* file = GetItemFile(hFileItem);
    if (!file)
        return;
    while (HTREEITEM child = GetChildItem(hFileItem))
        DeleteItem(child);
    SetItemText(hFileItem, file->GetInfo(L"Name"));
    for (CTemplate& entry : file->GetTemplates())
        AddTemplateItem(entry, hFileItem);
    SortChildren(hFileItem, TRUE);
}

// FALSE means that there was no file or that saving failed. After a failed save the branch has
// been rebuilt, so a caller must not touch hItem again unless it is the file item.
BOOL CTemplatesView::SaveItemFile(HTREEITEM hItem)
{
    HTREEITEM fileItem = GetFileItem(hItem);
    CTemplateFile* file = GetItemFile(hItem);
    if (!file)
        return FALSE;
    if (file->Save())
        return TRUE;
    // The change is not on disk: memory and tree go back to what the file holds.
    file->Load();
    RebuildFileBranch(fileItem);
    return FALSE;
}

void CTemplatesView::RemoveItem(HTREEITEM hItem)
{
    if (!hItem || hItem == GetRootItem())
        return;
    if (IsFileItem(hItem))
    {
        CTemplateFile* file = GetItemFile(hItem);
        // The item goes first: its deletion looks the file up in the collection, and RemoveFile
        // would leave it with an unknown pointer.
        DeleteItem(hItem);
        m_templates.RemoveFile(file);
        // The list is only remembered for the next start.
        static_cast<void>(m_templates.SaveFileList());
    }
    else
    {
        CTemplateFile* file = GetItemFile(hItem);
        HTREEITEM fileItem = GetFileItem(hItem);
        const BOOL folder = IsContainerItem(hItem);
        // Runs while the item still exists, because the path is read from its labels. A folder
        // takes all the templates below it along.
        file->RemoveTemplates(GetItemPath(hItem, FALSE), folder);
        DeleteItem(hItem);
        // Saves through the file item fetched earlier, since hItem no longer exists.
        SaveItemFile(fileItem);
    }
    InvalidateLists();
}

BOOL CTemplatesView::CheckNewName(CString& name)
{
    name.Trim();
    if (TemplateNameHasBlankPart(name))
    {
        CTemplatesHost::Current().ShowMessage(LoadStringById(IDS_TEMPLATE_NO_NAME), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // Each part trimmed, as the reader and the dialog keep them.
    CString trimmed;
    for (int start = 0;;)
    {
        const int end = name.Find(L'\\', start);
        CString part = name.Mid(start, end < 0 ? name.GetLength() - start : end - start);
        part.Trim();
        trimmed += start == 0 ? part : L"\\" + part;
        if (end < 0)
            break;
        start = end + 1;
    }
    name = trimmed;
    return TRUE;
}

// TRUE means that the text was accepted, not that it reached the disk: when saving fails,
// SaveItemFile has already put the old names back into memory and tree.
BOOL CTemplatesView::RenameItem(HTREEITEM hItem, const CString& text)
{
    if (!hItem || hItem == GetRootItem())
        return FALSE;
    CString name = text;
    name.Replace(L'/', L'\\');
    if (IsFileItem(hItem))
    {
        name.Trim();
        if (name.IsEmpty())
        {
            CTemplatesHost::Current().ShowMessage(LoadStringById(IDS_TEMPLATE_FILE_NO_NAME), MB_OK | MB_ICONWARNING);
            return FALSE;
        }
        CTemplateFile* file = GetItemFile(hItem);
        file->SetInfo(L"Name", name);
        if (SaveItemFile(hItem))
            SetItemText(hItem, name);
        InvalidateLists();
        return TRUE;
    }
    if (!CheckNewName(name))
        return FALSE;
    CTemplateFile* file = GetItemFile(hItem);
    const BOOL folder = IsContainerItem(hItem);
    const CString parentPath = GetItemPath(GetParentItem(hItem), FALSE);
    // The typed text replaces the last part only: "Each" typed on "Loops\For" gives "Loops\Each".
    const CString newPath = parentPath.IsEmpty() ? name : parentPath + L"\\" + name;
    const CString oldPath = GetItemPath(hItem, FALSE);
    // The comparison respects case, so a change from "for" to "For" goes on and is saved.
    if (newPath == oldPath)
        return TRUE;
    if (!folder)
    {
        // Another template of that name (in any case) would be shadowed by this one.
        const CTemplate* other = file->FindTemplate(newPath);
        // Finding the item's own template is no clash; without this test a name could not be
        // changed in case alone.
        if (other && other != GetItemTemplate(hItem))
        {
            CString message;
            message.Format(LoadStringById(IDS_TEMPLATE_NAME_EXISTS), name.GetString());
            CTemplatesHost::Current().ShowMessage(message, MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }
    file->RenameTemplates(oldPath, newPath, folder);
    // The label is set only after a successful save. After a failed one hItem has been deleted by
    // the rebuild and must not be used.
    if (SaveItemFile(hItem))
        SetItemText(hItem, newPath.Mid(LastNameSeparator(newPath) + 1));
    InvalidateLists();
    return TRUE;
}

// --- drag and drop

BOOL CTemplatesView::CanDragItem(HTREEITEM hItem)
{
    return hItem && hItem != GetRootItem() && !IsFileItem(hItem);
}

// A folder may go beside or into another folder, a template beside a template or into a folder,
// and either may go onto a file item. A folder dropped on a template is refused.
int CTemplatesView::GetDropMode(HTREEITEM hDragged, HTREEITEM hTarget)
{
    if (!hTarget || hTarget == GetRootItem())
        return 0;
    // Never into another file: the drop copies there, and only by the file items.
    const BOOL targetContainer = IsContainerItem(hTarget);
    const BOOL draggedContainer = IsContainerItem(hDragged);
    if (!IsFileItem(hTarget) && draggedContainer == targetContainer)
        return targetContainer ? DropBeside | DropOnto : DropBeside;
    return targetContainer ? DropOnto : 0;
}

// Between files a drop is always a copy, whatever the base class would choose; within one file the
// base class decides.
BOOL CTemplatesView::IsCopyDrop(HTREEITEM hSource, HTREEITEM hNewItem)
{
    if (GetItemFile(hSource) != GetItemFile(hNewItem))
        return TRUE;
    return CXTDragDropTreeCtrl::IsCopyDrop(hSource, hNewItem);
}

// Gives the new item its own data, as sharing the source's would free it twice. A folder gets data
// without a template; a template is also renamed or copied in its file, so that its stored name
// matches its new place in the tree.
void CTemplatesView::OnItemCopied(HTREEITEM hNewItem, HTREEITEM hSourceItem)
{
    const auto* source = reinterpret_cast<const CTemplateItemData*>(GetItemData(hSourceItem));
    auto* data = new CTemplateItemData;
    data->m_hItem = hNewItem;
    SetItemData(hNewItem, reinterpret_cast<DWORD_PTR>(data));
    HTREEITEM parent = GetParentItem(hNewItem);
    if (source && source->m_pTemplate)
    {
        // The leaf made unique among its new siblings; a template moved within its folder
        // leaves its old place, which does not count.
        const BOOL copy = IsCopyDrop(hSourceItem, hNewItem);
        const CString leaf = GetItemText(hSourceItem);
        CString text = leaf;
        // The number is added to the original leaf, not to the last attempt: with "For" and "For
        // (2)" taken, the third try is "For (3)". Case is ignored in the comparison.
        for (int number = 2;; ++number)
        {
            HTREEITEM sibling = GetChildItem(parent);
            while (sibling && (sibling == hNewItem || (!copy && sibling == hSourceItem) ||
                               GetItemText(sibling).CompareNoCase(text) != 0))
                sibling = GetNextSiblingItem(sibling);
            if (!sibling)
                break;
            text.Format(L"%s (%d)", leaf.GetString(), number);
        }
        SetItemText(hNewItem, text);
        // Read after the label is set, so that the path includes any number added above.
        const CString newPath = GetItemPath(hNewItem, FALSE);
        const CString oldPath = GetItemPath(hSourceItem, FALSE);
        CTemplateFile* target = GetItemFile(hNewItem);
        if (copy)
        {
            CTemplate copy = *source->m_pTemplate;
            copy.m_pOwner = target;
            copy.m_strName = newPath;
            // Points to the template held by the target file, not to the local copy, which ends
            // with this block.
            data->m_pTemplate = target->SetTemplate(copy);
        }
        else
        {
            target->RenameTemplates(oldPath, newPath, FALSE);
            // Both items refer to the same template until the source item is deleted; that frees
            // the item's data but not the template.
            data->m_pTemplate = source->m_pTemplate;
        }
    }
    SortChildren(parent, FALSE);
}

// Puts the file's list into tree order by appending a copy of each template as the tree is walked
// and then dropping the old elements. With the list A, B, C and the tree B, A, C, it grows to A,
// B, C, B, A, C and loses its first three. A template must have an item in the tree to be kept.
void CTemplatesView::RebuildTemplateList(HTREEITEM hFileItem)
{
    CTemplateFile* file = GetItemFile(hFileItem);
    if (!file)
        return;
    // Announced before any element goes, since the templates get new addresses and pointers held
    // elsewhere stop being valid.
    file->NotifyTemplatesChanging();
    std::list<CTemplate>& list = file->GetTemplates();
    const size_t before = list.size();
    // Depth first in tree order, without recursion.
    for (HTREEITEM child = GetChildItem(hFileItem); child;)
    {
        if (auto* data = reinterpret_cast<CTemplateItemData*>(GetItemData(child)); data && data->m_pTemplate)
        {
            list.push_back(*data->m_pTemplate);
            // Moves the item on to the new element; the old one is destroyed below.
            data->m_pTemplate = &list.back();
        }
        HTREEITEM next = GetChildItem(child);
        // Climbing stops at the file item, so the walk does not run on into the next file.
        for (HTREEITEM up = child; !next && up && up != hFileItem; up = GetParentItem(up))
            next = GetNextSiblingItem(up);
        child = next;
    }
    for (size_t n = 0; n < before; ++n)
        list.pop_front();
}

void CTemplatesView::OnItemDropped(HTREEITEM hNewItem)
{
    CWaitCursor wait;
    HTREEITEM fileItem = GetFileItem(hNewItem);
    // Only a drop beside an item sets a position that the list order has to follow.
    if (m_bDroppedBeside)
        RebuildTemplateList(fileItem);
    SaveItemFile(fileItem);
    // A failed save rebuilds the branch and deletes the new item, so its handle is looked up
    // before it is used.
    if (ContainsItem(hNewItem))
    {
        Expand(GetParentItem(hNewItem), TVE_EXPAND);
        SelectItem(hNewItem);
    }
    InvalidateLists();
}
