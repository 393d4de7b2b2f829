// The command layer of the templates tree: the commands of menu 182 and of the pane's
// toolbar, its keys, clicks and label editing. Every command acts on GetTargetItem.
#include "templates/TemplatesView.h"

#include "controls/ContextMenu.h"
#include "core/LocMenu.h"
#include "core/LocString.h"
#include "core/SystemErrorText.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/controls/Controls.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WndMsgMap.h"
#include "res/DockingPanesRes.h"
#include "res/FavoritesPaneRes.h"
#include "res/TemplatesRes.h"
#include "res/resource.h"

// Turns menu commands, keys, clicks and finished label edits into changes of the template
// collection and of the tree items that show it. A handler finds its item with GetTargetItem, asks
// through CTemplatesHost where it needs an answer, and then works through the helpers that keep
// file and tree in step, such as SaveItemFile, RemoveItem and RenameItem. The handlers share
// m_hRemembered, which ShowContextMenu sets while a menu for a given item is open. While it is
// set, OnNewFolder and OnRename ask for the name in a dialog; otherwise they open a label edit,
// whose text comes back through OnEndLabelEdit.
BEGIN_MESSAGE_MAP(CTemplatesView, CXTDragDropTreeCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_TEMPLATES_NEW_FILE, OnNewFile)
    ON_COMMAND(ID_TEMPLATES_IMPORT_FILES, OnImportFiles)
    ON_COMMAND(ID_PANE_ITEM_NEW_FOLDER, OnNewFolder)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_NEW_FOLDER, OnUpdateContainerCommand)
    ON_COMMAND(ID_TEMPLATES_NEW_TEMPLATE, OnNewTemplate)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATES_NEW_TEMPLATE, OnUpdateContainerCommand)
    ON_COMMAND(ID_TEMPLATES_OPEN_IN_EDITOR, OnOpenInEditor)
    ON_COMMAND(ID_TEMPLATES_SAVE_AS, OnSaveAs)
    ON_COMMAND(ID_PANE_ITEM_DELETE, OnRemove)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_DELETE, OnUpdateNotRoot)
    ON_COMMAND(ID_FILE_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_PANE_ITEM_RENAME, OnRename)
    ON_UPDATE_COMMAND_UI(ID_PANE_ITEM_RENAME, OnUpdateRename)
    ON_COMMAND(ID_TEMPLATES_INSERT, OnInsert)
    ON_NOTIFY_REFLECT(NM_DBLCLK, OnDblClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
    ON_NOTIFY_REFLECT(TVN_KEYDOWN, OnKeyDownNotify)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITW, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, OnEndLabelEdit)
    ON_NOTIFY_REFLECT(TVN_DELETEITEMW, OnDeleteItemNotify)
END_MESSAGE_MAP()

namespace
{
// Limits only what is typed into a label edit; names from the AskText dialogs are not cut to it
// here.
const int kMaxLabel = 63;

// Positions of the submenus in IDR_TEMPLATES_MENU, handed to GetSubMenu as they are: the order in
// the menu resource and these values must change together.
enum ContextPopup
{
    kRootPopup = 0,
    kFilePopup = 1,
    kFolderPopup = 2,
    kTemplatePopup = 3,
};
}

// --- inserting and the context menu

void CTemplatesView::InsertTemplate(HTREEITEM hItem)
{
    // Either pointer may be null, and then nothing is inserted, so callers need not look for an
    // active text view first.
    CTemplate* entry = GetItemTemplate(hItem);
    CTextEditView* view = CTemplatesHost::Current().GetActiveTextView();
    if (entry && view)
        entry->InsertIntoView(*view);
}

void CTemplatesView::ShowContextMenu(HTREEITEM hItem)
{
    CLocMenu menu;
    if (!m_hWnd || !menu.LoadMenu(IDR_TEMPLATES_MENU))
        return;
    // Two handles on purpose: item is null when the menu is for the selection, while target is
    // what the menu is chosen for. Only item goes into the callback, so a menu on the selection
    // leaves m_hRemembered null and its commands use label edits.
    const HTREEITEM item = hItem ? hItem : m_hRemembered;
    const HTREEITEM target = item ? item : GetTargetItem();
    if (!target)
        return;
    // The order matters: the root and the files are taken out first, so a container that is left
    // can only be a folder.
    const int popup = target == GetRootItem() ? kRootPopup
                      : IsFileItem(target)    ? kFilePopup
                      : IsContainerItem(target) ? kFolderPopup
                                                : kTemplatePopup;
    CMenu* sub = menu.GetSubMenu(popup);
    if (!sub)
        return;
    if (popup == kTemplatePopup)
        ::SetMenuDefaultItem(sub->GetSafeHmenu(), ID_TEMPLATES_INSERT, FALSE);
    // A menu that shows later still acts on its item, as long as the item is in the tree.
    CXTPContextMenu::TrackContextMenu(sub, this, [this, item](bool open) {
        // The item may have been deleted between the request and the opening of the menu, for
        // example by a rebuilt branch, so the handle is looked up in the tree before it is
        // remembered. On closing it is forgotten.
        m_hRemembered = open && item && ContainsItem(item) ? item : nullptr;
    });
    // Whatever the last callback left, later commands must fall back on the selection.
    m_hRemembered = nullptr;
}

// --- files

void CTemplatesView::OnNewFile()
{
    // A negative index ends the command before the tree, the file list or the menus are touched.
    const int index = m_templates.NewFile();
    if (index < 0)
        return;
    // A file without an item could not be reached in the tree, so when the item cannot be made the
    // file leaves the collection again.
    if (HTREEITEM item = AddFileItem(m_templates.GetFile(index)))
    {
        SelectItem(item);
        EnsureVisible(item);
    }
    else
        m_templates.RemoveFileAt(index);
    // The list is only remembered for the next start.
    static_cast<void>(m_templates.SaveFileList());
    InvalidateLists();
}

void CTemplatesView::OnImportFiles()
{
    // Everything from the returned index to the end counts as new: with three files loaded before
    // and two imported, first is 3 and the loop adds items for 3 and 4.
    const int first = m_templates.ImportFiles();
    if (first < 0)
        return;
    HTREEITEM last = nullptr;
    for (int index = first; index < m_templates.GetCount(); ++index)
        if (HTREEITEM item = AddFileItem(m_templates.GetFile(index)))
            last = item;
    if (last)
    {
        SelectItem(last);
        EnsureVisible(last);
    }
    static_cast<void>(m_templates.SaveFileList());
    InvalidateLists();
}

void CTemplatesView::OnOpenInEditor()
{
    if (CTemplateFile* file = GetItemFile(GetTargetItem()))
        CTemplatesHost::Current().OpenDocumentFile(file->GetPath());
}

void CTemplatesView::OnSaveAs()
{
    CTemplateFile* file = GetItemFile(GetTargetItem());
    if (!file)
        return;
    // Goes in as the current path, the dialog's proposal, and comes back as the chosen one.
    CString path = file->GetPath();
    if (!CTemplatesHost::Current().AskSaveTemplateFileAs(path))
        return;
    // A file is not copied onto itself. The comparison ignores case, but SetPath below still takes
    // the path as it was typed.
    if (path.CompareNoCase(file->GetPath()) != 0)
    {
        try
        {
            // A file saved over keeps what any save keeps of it.
            CopyFileAtomically(file->GetPath(), path);
        }
        catch (CFileException& e)
        {
            // m_lOsError is zero or negative when the exception carries no system code; a general
            // error then still gives a message text. The return keeps the file on its old path.
            const DWORD error = e.m_lOsError > 0 ? static_cast<DWORD>(e.m_lOsError) : ERROR_GEN_FAILURE;
            CTemplatesHost::Current().ShowMessage(SystemErrorText(error), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    file->SetPath(path);
    // The copy is where the edits go from now on: the next start must load it too.
    static_cast<void>(m_templates.SaveFileList());
    InvalidateLists();
}

// --- folders and templates

void CTemplatesView::OnNewFolder()
{
    HTREEITEM target = GetTargetItem();
    if (!IsContainerItem(target))
        return;
    // The command came from a menu opened for an item outside the selection, possibly with the
    // tree hidden, where a label edit could not be seen.
    if (m_hRemembered)
    {
        CString name;
        // Trim works in place, so the steps below get the trimmed name too.
        if (!CTemplatesHost::Current().AskText(LoadStringById(IDS_ENTER_FOLDER_NAME), name) || name.Trim().IsEmpty())
            return;
        // Comes before the check so that both separators are judged alike: "a/b" becomes the
        // nested folders "a\b", and "a//b" is refused for its blank part.
        name.Replace(L'/', L'\\');
        if (!CheckNewName(name))
            return;
        FindOrCreateFolder(name, target);
        SortChildren(target, FALSE);
        InvalidateLists();
        return;
    }
    const CString base = LoadStringById(IDS_NEW_FOLDER_NAME);
    CString name = base;
    // Looks for the first name no direct child has, folder or template, ignoring case. With the
    // base name and "(2)" taken, the third round ends with "(3)". Each try is formatted from base,
    // so the numbers do not pile up.
    for (int number = 2;; ++number)
    {
        HTREEITEM child = GetChildItem(target);
        while (child && GetItemText(child).CompareNoCase(name) != 0)
            child = GetNextSiblingItem(child);
        if (!child)
            break;
        name.Format(L"%s (%d)", base.GetString(), number);
    }
    HTREEITEM folder = FindOrCreateFolder(name, target);
    SortChildren(target, FALSE);
    Expand(target, TVE_EXPAND);
    // The folder has its provisional name already; a name typed now arrives later in
    // OnEndLabelEdit as a rename. The focus must be set before EditLabel, which fails on a tree
    // without it.
    if (folder)
    {
        SelectItem(folder);
        SetFocus();
        if (CEdit* edit = EditLabel(folder))
            edit->SetLimitText(kMaxLabel);
    }
    InvalidateLists();
}

void CTemplatesView::OnNewTemplate()
{
    HTREEITEM target = GetTargetItem();
    CTemplateFile* file = GetItemFile(target);
    if (!IsContainerItem(target) || !file)
        return;
    // The dialog edits a local copy, so cancelling leaves the file as it was.
    CTemplate entry;
    entry.m_pOwner = file;
    // Offers the folder as the start of the name: in "a\b" the dialog opens with "a\b\", ready for
    // the last part.
    entry.m_strName = GetItemPath(target, FALSE) + L"\\";
    if (!entry.Edit())
        return;
    // The item must refer to the stored template, since entry dies with this call. It is added
    // from the file item down, because its name holds the whole path and may have been changed in
    // the dialog to another folder.
    CTemplate* stored = file->SetTemplate(entry);
    HTREEITEM item = AddTemplateItem(*stored, GetFileItem(target));
    // A failed save rebuilds the branch and deletes its items, so item may be used only after a
    // success.
    if (SaveItemFile(target) && item)
    {
        // The parent is asked for again instead of using target, as the typed name decides the
        // folder.
        SortChildren(GetParentItem(item), FALSE);
        Expand(GetParentItem(item), TVE_EXPAND);
        SelectItem(item);
    }
    InvalidateLists();
}

void CTemplatesView::OnUpdateContainerCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsContainerItem(GetTargetItem()));
}

void CTemplatesView::OnRemove()
{
    HTREEITEM target = GetTargetItem();
    if (!target || target == GetRootItem())
        return;
    CTemplatesHost& host = CTemplatesHost::Current();
    if (IsFileItem(target))
    {
        CTemplateFile* file = GetItemFile(target);
        // Tested before the question, so the user is not asked to confirm a removal that is then
        // refused.
        if (m_templates.IsInTemplateFolders(file))
        {
            host.ShowMessage(LoadStringById(IDS_TEMPLATE_FILE_IN_PROGRAM_FOLDER), MB_OK);
            return;
        }
        CString question;
        question.Format(LoadStringById(IDS_TEMPLATE_REMOVE_FILE), file->GetPath().GetString());
        if (host.ShowMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    else if (host.ShowMessage(LoadStringById(IsContainerItem(target) ? IDS_TEMPLATE_DELETE_FOLDER : IDS_TEMPLATE_DELETE),
                              MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Reached only after a Yes, whatever kind of item the target is.
    RemoveItem(target);
}

void CTemplatesView::OnUpdateNotRoot(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(target && target != GetRootItem());
}

void CTemplatesView::OnProperties()
{
    HTREEITEM target = GetTargetItem();
    if (IsFileItem(target))
    {
        CTemplateFile* file = GetItemFile(target);
        if (file->EditProperties())
        {
            SetItemText(target, file->GetInfo(L"Name"));
            // A missing or non-numeric IconIndex gives 0 from _wtoi.
            const int image = AddIconImage(file->GetInfo(L"IconFile"), _wtoi(file->GetInfo(L"IconIndex")), kFileImage);
            SetItemImage(target, image, image);
        }
    }
    else if (CTemplate* entry = GetItemTemplate(target))
    {
        // The order protects target and entry: after a failed save the branch has been rebuilt and
        // both may be gone, so neither is touched again unless the save succeeded and the item is
        // still in the tree.
        if (entry->Edit() && SaveItemFile(target) && ContainsItem(target))
        {
            SetItemText(target, entry->GetLeafName());
            const int image = AddIconImage(entry->m_strIconFile, entry->m_nIconIndex, kTemplateImage);
            SetItemImage(target, image, image);
            SortChildren(GetParentItem(target), FALSE);
        }
    }
    InvalidateLists();
}

void CTemplatesView::OnUpdateProperties(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    pCmdUI->Enable(IsFileItem(target) || IsTemplateItem(target));
}

void CTemplatesView::OnRename()
{
    HTREEITEM target = GetTargetItem();
    if (!target || target == GetRootItem())
        return;
    // The dialog starts blank; an empty or unchanged name counts as no rename.
    if (m_hRemembered)
    {
        CString name;
        if (CTemplatesHost::Current().AskText(LoadStringById(IDS_ENTER_NEW_NAME), name) && !name.IsEmpty() &&
            name != GetItemText(target))
            RenameItem(target, name);
        return;
    }
    SetFocus();
    if (CEdit* edit = EditLabel(target))
        edit->SetLimitText(kMaxLabel);
}

void CTemplatesView::OnUpdateRename(CCmdUI* pCmdUI)
{
    HTREEITEM target = GetTargetItem();
    // Greyed for a file, yet F2 calls OnRename directly and can start a rename there.
    pCmdUI->Enable(target && target != GetRootItem() && !IsFileItem(target));
}

void CTemplatesView::OnInsert()
{
    InsertTemplate(GetTargetItem());
}

// --- keys, clicks and labels

void CTemplatesView::OnDblClick(NMHDR*, LRESULT* pResult)
{
    // Takes the item under the cursor, not the selection, so a double click on empty space inserts
    // nothing. The zero result lets the tree go on to open or close a folder.
    HTREEITEM item = ItemUnderCursor();
    if (IsTemplateItem(item))
        InsertTemplate(item);
    *pResult = 0;
}

void CTemplatesView::OnRightClick(NMHDR*, LRESULT* pResult)
{
    if (HTREEITEM item = ItemUnderCursor())
    {
        // The click does not move the selection by itself, so it is moved first; the null argument
        // then makes the menu act on it.
        SelectItem(item);
        ShowContextMenu(nullptr);
    }
    *pResult = 1;
}

void CTemplatesView::OnKeyDownNotify(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* key = reinterpret_cast<const NMTVKEYDOWN*>(pNMHDR);
    HTREEITEM target = GetTargetItem();
    switch (key->wVKey)
    {
    case VK_RETURN:
        if (IsTemplateItem(target))
            InsertTemplate(target);
        break;
    case VK_DELETE:
        if (target && target != GetRootItem())
            OnRemove();
        break;
    case VK_F2:
        // Needs no test here: OnRename turns away a missing target and the root itself.
        OnRename();
        break;
    default:
        break;
    }
    *pResult = 0;
}

BOOL CTemplatesView::PreTranslateMessage(MSG* pMsg)
{
    // A label edit takes its own Enter, Escape, Delete and Ctrl keys before the accelerators.
    if (pMsg->message == WM_KEYDOWN && TreeView_GetEditControl(m_hWnd) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_DELETE ||
         ::GetKeyState(VK_CONTROL) < 0))
    {
        ::TranslateMessage(pMsg);
        ::DispatchMessageW(pMsg);
        // The message has been dispatched here already; TRUE keeps the message loop from handling
        // it a second time.
        return TRUE;
    }
    return CXTDragDropTreeCtrl::PreTranslateMessage(pMsg);
}

// A result of 1 cancels the edit, so the root's label stays fixed.
void CTemplatesView::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(pNMHDR);
    *pResult = info->item.hItem == GetRootItem() ? 1 : 0;
}

// The result stays 0, so the control never takes the typed text itself. RenameItem sets the label
// when it accepts the name, and after a refusal the old label simply remains.
void CTemplatesView::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(pNMHDR);
    *pResult = 0;
    // The text is null when the edit was cancelled; an empty one is treated the same.
    if (!info->item.pszText || !*info->item.pszText)
        return;
    // Copied first, because the buffer belongs to the notification and the rename changes the
    // tree.
    const CString text = info->item.pszText;
    // The comparison minds case, so a change of letter case alone is still a rename.
    if (text != GetItemText(info->item.hItem))
        RenameItem(info->item.hItem, text);
}
