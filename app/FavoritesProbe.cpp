/*
 * Reports the favorites and recent files twice over: first the items their command-bar lists would
 * generate, then the contents of the two trees. The lists are made only for the report and
 * released straight after it. The trees belong to the caller, are only read, and are left out
 * while they have no window.
 */
#include "app/FavoritesProbe.h"

#include "app/FavoriteLists.h"
#include "app/Probe.h"
#include "panes/FavoritesView.h"
#include "res/resource.h"

namespace
{
// Writes hItem and the siblings after it, each followed by its children one level deeper, so a
// file in a folder under the root gets depth 2. A null hItem, as for an item without children,
// writes nothing and ends the recursion.
void AddTreeItems(CProbeReport& report, CFavoritesView& tree, UINT paneId, HTREEITEM hItem, int depth)
{
    for (HTREEITEM item = hItem; item; item = tree.GetNextSiblingItem(item))
    {
        int image = -1;
        int selected = -1;
        tree.GetItemImage(item, image, selected);
        const FavoriteItemData* data = tree.GetFavoriteData(item);
        CString window;
        window.Format(L"%llu", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(tree.m_hWnd)));
        report.AddLine(L"treeitem", {{L"pane", ProbeNumber(static_cast<int>(paneId))},
                                     {L"window", window},
                                     {L"depth", ProbeNumber(depth)},
                                     {L"text", tree.GetItemText(item)},
                                     {L"path", data ? CString(data->strPath) : CString()},
                                     {L"image", ProbeNumber(image)}});
        AddTreeItems(report, tree, paneId, tree.GetChildItem(item), depth + 1);
    }
}

// Takes over the caller's reference to list and gives it up at the end.
void AddListItems(CProbeReport& report, CXTPControlFavoriteList* list, UINT listId)
{
    for (CXTPControl* control : list->MakeItemsForProbe())
    {
        const auto* item = dynamic_cast<const CXTPControlFavoriteItem*>(control);
        report.AddLine(L"listitem", {{L"list", ProbeNumber(static_cast<int>(listId))},
                                     {L"text", control->GetCaption()},
                                     {L"tooltip", control->GetTooltip()},
                                     {L"kind", ProbeNumber(item ? item->m_nKind : -1)}});
        // Released only after its texts and kind are read, because this may destroy the control.
        control->InternalRelease();
    }
    list->InternalRelease();
}
}

void AddFavoritesToProbe(CProbeReport& report, CFavoritesView& favorites, CFavoritesView& recentFiles)
{
    AddListItems(report, new CXTPControlFavoriteList, ID_FAVORITES_LIST);
    AddListItems(report, new CXTPControlRecentFileListEx, ID_RECENT_FILES_LIST);
    if (favorites.m_hWnd)
        AddTreeItems(report, favorites, ID_PANE_FAVORITES, favorites.GetRootItem(), 0);
    if (recentFiles.m_hWnd)
        AddTreeItems(report, recentFiles, ID_PANE_RECENT_FILES, recentFiles.GetRootItem(), 0);
}
