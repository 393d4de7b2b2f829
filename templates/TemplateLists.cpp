/*
 * Fills menus and toolbars with controls made from the templates tree. A list is marked for
 * rebuilding by InvalidateAll, and its next OnCalcDynamicSize runs the rebuild, for which
 * MakeItems selects tree items and MakeControl turns each into a button or a popup with a nested
 * list of its own. The controls keep file and item paths, not tree handles, and look up the tree
 * item again when they are used. Two globals are shared by the lists: the register of living ones
 * and the counter that holds off nested rebuilds. After a rebuild the toolbar is hidden or shown
 * according to what its list has produced.
 */
#include "templates/TemplateLists.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "kit/CommandBar.h"
#include "kit/CommandBars.h"
#include "kit/PopupBar.h"
#include "res/MainFrameRes.h"
#include "res/TemplatesRes.h"
#include "templates/TemplateSettings.h"
#include "templates/TemplatesView.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNCREATE(CXTPControlTemplateList, CXTPControlPlaceholderList)
IMPLEMENT_DYNCREATE(CXTPControlTemplateItem, CXTPControlTreePaneItem)
IMPLEMENT_DYNCREATE(CXTPControlPopupTemplate, CXTPControlTreePanePopup)
IMPLEMENT_DYNCREATE(CXTPToolBarTemplate, CXTPTreePaneToolBar)

std::vector<CXTPControlTemplateList*> g_templateListControls;

namespace
{
// Set while a list rebuilds: making the tree inside it reloads the tree, which asks every
// list to rebuild; that request only marks them.
int g_nRebuilding = 0;

CTemplatesView* TemplatesTree()
{
    // The lists can be needed before the tree has a window, so it is created here on demand.
    // Callers get either a tree with a window or null.
    CTemplatesView* tree = CTemplatesHost::Current().GetTemplatesView();
    if (tree && !tree->m_hWnd)
        tree->CreateTree(nullptr);
    return tree && tree->m_hWnd ? tree : nullptr;
}

// Compares addresses only and never looks into the list, so it may be asked about one that has
// already been deleted.
BOOL IsLive(const CXTPControlTemplateList* list)
{
    return std::find(g_templateListControls.begin(), g_templateListControls.end(), list) !=
           g_templateListControls.end();
}
}

HTREEITEM FindTemplateTreeItem(const CString& filePath, const CString& itemPath)
{
    CTemplatesView* tree = TemplatesTree();
    if (!tree)
        return nullptr;
    // An empty file path means the root, which is how a list that was given no paths comes to show
    // the whole collection.
    if (filePath.IsEmpty())
        return tree->GetRootItem();
    CTemplates& templates = tree->GetTemplates();
    // Files are matched by path without regard to case. A file that is no longer loaded gives
    // null, which callers treat as nothing to show or run.
    for (int n = 0; n < templates.GetCount(); ++n)
        if (templates.GetFile(n)->GetPath().CompareNoCase(filePath) == 0)
            return tree->FindItem(templates.GetFile(n), itemPath);
    return nullptr;
}

// --- the lists

CXTPControlTemplateList::CXTPControlTemplateList()
{
    // Each list registers itself for as long as it exists, nested ones included, so that
    // InvalidateAll can reach it.
    g_templateListControls.push_back(this);
}

CXTPControlTemplateList::~CXTPControlTemplateList()
{
    g_templateListControls.erase(std::remove(g_templateListControls.begin(), g_templateListControls.end(), this),
                                 g_templateListControls.end());
}

void CXTPControlTemplateList::InvalidateAll(BOOL bRebuild)
{
    // The marks are set even while a rebuild is running; only the new layout below is left out
    // then. With bRebuild FALSE the call just clears the marks.
    for (CXTPControlTemplateList* list : g_templateListControls)
        list->m_bRebuild = bRebuild;
    if (!bRebuild || g_nRebuilding)
        return;
    // A copy: a rebuild makes and drops nested lists.
    const std::vector<CXTPControlTemplateList*> lists = g_templateListControls;
    // A layout may delete lists that are still in the copy, so each one is checked before it is
    // touched. Only lists with the top identifier trigger a layout; nested ones carry
    // ID_TEMPLATES_ITEM and rebuild when they are next sized.
    for (CXTPControlTemplateList* list : lists)
        if (IsLive(list) && list->GetID() == ID_TEMPLATES_LIST)
            if (CXTPCommandBar* bar = list->GetParent())
                bar->RecalcLayout();
}

UINT CXTPControlTemplateList::GetItemId() const
{
    // ApplyAutoHide looks for this identifier on the bar to tell whether any template is shown.
    return ID_TEMPLATES_ITEM;
}

void CXTPControlTemplateList::OnCalcDynamicSize(DWORD dwMode)
{
    if (!CTemplatesHost::Current().GetMainWindow() || g_nRebuilding)
        return;
    // Sizing happens often, and walking the tree each time would be wasteful, so outside customize
    // mode only a marked list goes on.
    if (!IsCustomizeMode() && !m_bRebuild)
        return;
    ++g_nRebuilding;
    CXTPControlPlaceholderList::OnCalcDynamicSize(dwMode);
    --g_nRebuilding;
    // Cleared after the base call, not before: if the tree is created during it, InvalidateAll
    // marks this list again, and the mark would cause a second rebuild.
    m_bRebuild = FALSE;
    if (!IsCustomizeMode())
        SetEnabled(TRUE);
    // Comes last, because it judges by the controls that the rebuild has just left on the bar.
    ApplyAutoHide();
}

BOOL CXTPControlTemplateList::IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint point, DROPEFFECT& dropEffect)
{
    // Unlike the other lists, this one may stand on toolbars too.
    if (pCommandBar)
        return TRUE;
    return CXTPControlPlaceholderList::IsCustomizeDragOverAvail(pCommandBar, point, dropEffect);
}

void CXTPControlTemplateList::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlPlaceholderList::Copy(pControl, bRecursive);
    if (auto* source = dynamic_cast<CXTPControlTemplateList*>(pControl))
        m_bToolBar = source->m_bToolBar;
    // The copy has to produce its own controls, so it starts out marked.
    m_bRebuild = TRUE;
}

// Chooses the tree items this list stands for and hands them to AddTreeItems. Without a tree, or
// when the listed item no longer exists, the result is empty. The new controls pass to the caller.
std::vector<CXTPControl*> CXTPControlTemplateList::MakeItems()
{
    std::vector<CXTPControl*> items;
    CTemplatesView* tree = TemplatesTree();
    if (!tree)
        return items;
    HTREEITEM listed = FindTemplateTreeItem(m_strFilePath, m_strItemPath);
    if (!listed)
        return items;
    std::vector<HTREEITEM> children;
    if (listed == tree->GetRootItem())
    {
        const BOOL onlyDocument = ReadSetting(m_bToolBar ? TemplateSettings::BarOnlyDocument : TemplateSettings::MenuOnlyDocument);
        std::vector<HTREEITEM> matching;
        // Without an active text view nothing matches, so a list limited to the document's
        // templates is then empty.
        if (CTemplatesHost::Current().GetActiveTextView())
        {
            const CString name = GetPathFileName(CTemplatesHost::Current().GetActiveDocumentPath());
            for (HTREEITEM file = tree->GetChildItem(listed); file; file = tree->GetNextSiblingItem(file))
                if (tree->GetItemFile(file)->MatchesFileType(name))
                    matching.push_back(file);
        }
        // Unrestricted, the root shows all its children. Restricted, a single matching file is
        // skipped as a level and its contents are shown directly; with two or more, the files
        // themselves are listed so that the user can tell them apart.
        if (!onlyDocument)
            for (HTREEITEM child = tree->GetChildItem(listed); child; child = tree->GetNextSiblingItem(child))
                children.push_back(child);
        else if (matching.size() == 1)
            for (HTREEITEM child = tree->GetChildItem(matching[0]); child; child = tree->GetNextSiblingItem(child))
                children.push_back(child);
        else
            children = matching;
    }
    else
        for (HTREEITEM child = tree->GetChildItem(listed); child; child = tree->GetNextSiblingItem(child))
            children.push_back(child);

    AddTreeItems(*tree, children, items);
    return items;
}

void CXTPControlTemplateList::AddTreeItems(CTemplatesView& tree, const std::vector<HTREEITEM>& itemsToAdd,
                                           std::vector<CXTPControl*>& items)
{
    const BOOL showPlain = ReadSetting(m_bToolBar ? TemplateSettings::BarShowPlain : TemplateSettings::MenuShowPlain);
    // Depth first without recursion (names may nest deeply): a folder shown inline is
    // replaced by its children, the first of which begins a group.
    std::vector<std::pair<HTREEITEM, BOOL>> pending;
    // The stack is popped from its end, so the items are pushed in reverse: A, B, C go in as C, B,
    // A and come out as A, B, C. Only the first one begins a group.
    for (size_t n = itemsToAdd.size(); n-- > 0;)
        pending.emplace_back(itemsToAdd[n], n == 0);
    while (!pending.empty())
    {
        const auto [item, beginGroup] = pending.back();
        pending.pop_back();
        // Only folders inside a file are dissolved; a file stays a popup. If folder F between A
        // and B holds X and Y, the result is A, X, Y, B, with X beginning a group. An empty folder
        // leaves nothing behind.
        if (showPlain && !tree.IsFileItem(item) && tree.IsContainerItem(item))
        {
            std::vector<HTREEITEM> children;
            for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
                children.push_back(child);
            for (size_t n = children.size(); n-- > 0;)
                pending.emplace_back(children[n], n == 0);
            continue;
        }
        if (CXTPControl* control = MakeControl(tree, item, beginGroup))
            items.push_back(control);
    }
}

CXTPControl* CXTPControlTemplateList::MakeControl(CTemplatesView& tree, HTREEITEM hItem, BOOL bBeginGroup)
{
    const BOOL file = tree.IsFileItem(hItem);
    CTemplateFile* templateFile = tree.GetItemFile(hItem);
    // An item with no template file behind it gets no control, and AddTreeItems skips the null.
    if (!templateFile)
        return nullptr;
    CXTPControl* control = nullptr;
    if (tree.IsContainerItem(hItem))
    {
        auto* popup = new CXTPControlPopupTemplate;
        popup->SetType(xtpControlButtonPopup);
        popup->m_strFilePath = templateFile->GetPath();
        popup->m_strItemPath = tree.GetItemPath(hItem, FALSE);
        CXTPCommandBars* bars = GetCommandBars();
        // The popup starts with just a nested list that points at the same tree item and takes
        // over the toolbar flag, so the submenu follows the same settings. Without command bars
        // the popup is made with no submenu.
        if (CXTPPopupBar* bar = bars ? CXTPPopupBar::CreatePopupBar(bars) : nullptr)
        {
            auto* nested = new CXTPControlTemplateList;
            nested->m_bToolBar = m_bToolBar;
            nested->m_strFilePath = popup->m_strFilePath;
            nested->m_strItemPath = popup->m_strItemPath;
            bar->GetControls()->Add(nested, ID_TEMPLATES_ITEM, nullptr, -1, TRUE);
            popup->SetCommandBar(bar);
            // Gives up the reference held here, and only after the popup has been given the bar;
            // bar must not be used beyond this point.
            bar->InternalRelease();
        }
        popup->SetCaption(tree.GetItemText(hItem));
        if (file)
        {
            const CString description = templateFile->GetInfo(L"Description");
            popup->SetTooltip(description.IsEmpty() ? tree.GetItemText(hItem) : description);
            popup->SetDescription(templateFile->GetPath());
        }
        else
            popup->SetTooltip(tree.GetItemText(hItem));
        control = popup;
    }
    else
    {
        auto* item = new CXTPControlTemplateItem;
        item->m_strFilePath = templateFile->GetPath();
        // This form of the path is the key that FindTemplateTreeItem gets later. The other form,
        // fetched next, is only shown to the user.
        item->m_strTemplateName = tree.GetItemPath(hItem, FALSE);
        const CString path = tree.GetItemPath(hItem, TRUE);
        item->SetCaption(tree.GetItemText(hItem));
        item->SetTooltip(path);
        const CTemplate* entry = tree.GetItemTemplate(hItem);
        CString description;
        description.Format(LoadStringById(IDS_TEMPLATE_ITEM_DESCRIPTION), path.GetString(),
                           entry ? entry->m_strShortcut.GetString() : L"");
        item->SetDescription(description);
        control = item;
    }
    int image = 0, selected = 0;
    tree.GetItemImage(hItem, image, selected);
    // The caption is dropped only on a toolbar, only when the setting asks for it and only for an
    // image numbered from kFirstOwnIcon on. Below that number the caption stays, as the picture
    // alone would not tell entries apart.
    const BOOL iconOnly = m_bToolBar && image >= CTemplatesView::kFirstOwnIcon && ReadSetting(TemplateSettings::BarOnlyIcon);
    control->SetStyle(iconOnly ? xtpButtonIcon : xtpButtonIconAndCaption);
    control->SetBeginGroup(bBeginGroup);
    control->SetFlags(xtpFlagManualUpdate);
    control->SetEnabled(TRUE);
    if (CSharedIcon icon = tree.GetImages().ShareCachedIcon(0, image))
        control->SetCustomIcon(std::move(icon));
    return control;
}

void CXTPControlTemplateList::ApplyAutoHide()
{
    CXTPCommandBar* bar = GetParent();
    auto* templatesBar = dynamic_cast<CXTPToolBarTemplate*>(bar);
    // Nested lists and lists in menus have no bar of their own to hide, so only the top list on a
    // template toolbar goes on.
    if (!m_bToolBar || !templatesBar || GetID() != ID_TEMPLATES_LIST)
        return;
    if (!ReadSetting(TemplateSettings::BarAutoHide))
    {
        templatesBar->SetAutoHidden(FALSE);
        return;
    }
    // While the user customizes the bars, an empty one stays as it is, so that it can still be
    // reached.
    if (IsCustomizeMode())
        return;
    // Hidden only while it shows no template at all.
    BOOL hasItems = FALSE;
    CXTPControls* controls = bar->GetControls();
    for (int n = 0; controls && n < controls->GetCount() && !hasItems; ++n)
        hasItems = controls->GetAt(n)->GetID() == ID_TEMPLATES_ITEM;
    CXTPCommandBars* bars = bar->GetCommandBars();
    if (!bars)
        return;
    // Only a bar that was hidden here is shown again; one that the user closed lacks the flag and
    // stays closed. The flag changes before the bar is shown or hidden, so code reached by that
    // call already sees the new state.
    if (hasItems && templatesBar->IsAutoHidden())
    {
        templatesBar->SetAutoHidden(FALSE);
        bars->ShowCommandBar(templatesBar, TRUE);
    }
    else if (!hasItems && templatesBar->IsVisible())
    {
        // Its row stays, empty: the bars, tabs and documents below keep their places as the
        // active document changes, so a click aimed at them never lands on a template.
        templatesBar->SetAutoHidden(TRUE);
        bars->HideCommandBarKeepingPlace(templatesBar);
    }
}

// --- the generated controls

HTREEITEM CXTPControlTemplateItem::FindTreeItem() const
{
    // Looked up afresh at each use, since a reload of the tree would make a stored handle stale.
    // The check of the kind matters because the same path may by now lead to something other than
    // a template.
    HTREEITEM item = FindTemplateTreeItem(m_strFilePath, m_strTemplateName);
    CTemplatesView* tree = item ? CTemplatesHost::Current().GetTemplatesView() : nullptr;
    return tree && tree->IsTemplateItem(item) ? item : nullptr;
}

void CXTPControlTemplateItem::OnExecute()
{
    CXTPControlTreePaneItem::OnExecute();
    // The lookup follows the base call, so it reflects the tree as it is at that moment. If the
    // template has gone, nothing is inserted.
    if (HTREEITEM item = FindTreeItem())
        CTemplatesHost::Current().GetTemplatesView()->InsertTemplate(item);
}

void CXTPControlTemplateItem::ShowTreeMenu(HTREEITEM item) const
{
    // Expects an item from FindTreeItem, which returns one only when the tree exists; the view is
    // therefore not checked again.
    CTemplatesHost::Current().GetTemplatesView()->ShowContextMenu(item);
}

void CXTPControlTemplateItem::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlTreePaneItem::Copy(pControl, bRecursive);
    if (auto* source = dynamic_cast<CXTPControlTemplateItem*>(pControl))
    {
        // The two paths are the control's whole link to its template. With an empty file path the
        // lookup would end at the root item, which is no template.
        m_strFilePath = source->m_strFilePath;
        m_strTemplateName = source->m_strTemplateName;
    }
}

HTREEITEM CXTPControlPopupTemplate::FindTreeItem() const
{
    HTREEITEM item = FindTemplateTreeItem(m_strFilePath, m_strItemPath);
    CTemplatesView* tree = item ? CTemplatesHost::Current().GetTemplatesView() : nullptr;
    // Accepts only an item that can hold others, so a popup whose path now leads to a template
    // finds nothing.
    return tree && tree->IsContainerItem(item) ? item : nullptr;
}

void CXTPControlPopupTemplate::ShowTreeMenu(HTREEITEM item) const
{
    CTemplatesHost::Current().GetTemplatesView()->ShowContextMenu(item);
}

void CXTPControlPopupTemplate::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlTreePanePopup::Copy(pControl, bRecursive);
    if (auto* source = dynamic_cast<CXTPControlPopupTemplate*>(pControl))
    {
        // Both paths are needed to find the folder or file again; the nested list keeps its own
        // pair, set in MakeControl.
        m_strFilePath = source->m_strFilePath;
        m_strItemPath = source->m_strItemPath;
    }
}

// --- the Code Templates Bar

CXTPToolBarTemplate* CXTPToolBarTemplate::FindIn(CXTPCommandBars* bars)
{
    // Returns the first bar of this type, and null both when there is none and when bars itself is
    // null.
    for (int i = 0; bars && i < bars->GetCount(); ++i)
        if (auto* bar = dynamic_cast<CXTPToolBarTemplate*>(bars->GetAt(i)))
            return bar;
    return nullptr;
}

void CXTPToolBarTemplate::ShowIfAutoHidden()
{
    // A bar that the user closed is not flagged, so this call does not bring it back. The next
    // ApplyAutoHide may hide the bar again if it is still empty.
    if (!m_bAutoHidden)
        return;
    m_bAutoHidden = FALSE;
    if (CXTPCommandBars* bars = GetCommandBars())
        bars->ShowCommandBar(this, TRUE);
}
