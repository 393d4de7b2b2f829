/*
 * Holds the fixed tables that describe the dockable panes and their toolbars, and answers lookups
 * on them. Each table is a function-local static, built on the first call and not changed
 * afterwards, so the pointers and references handed out stay valid while the program runs. Pane
 * rows point into the toolbar table, so building the pane table builds the toolbar table first;
 * the picture order is in turn derived from the pane table.
 */
#include "app/DockingPaneTable.h"

#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <algorithm>

namespace
{
const std::vector<SPaneToolBar>& ToolBars()
{
    // A row's index must equal its command's offset from ID_PANE_TOOLBAR_FIRST, and the pane table
    // names rows by that index: a row inserted in the middle means renumbering the Bar calls
    // below.
    static const std::vector<SPaneToolBar> bars = {
        {ID_PANE_TOOLBAR_FIRST, L"FileBrowser", {}},
        {ID_PANE_TOOLBAR_FIRST + 1, L"FtpBrowser", {}},
        {ID_PANE_TOOLBAR_FIRST + 2, L"ProjectManager",
         {ID_PROJECT_NEW, ID_PROJECT_OPEN, 0, ID_PROJECT_SAVE, ID_PROJECT_CLOSE, 0, ID_PANE_ITEM_NEW_FOLDER,
          ID_PANE_ITEM_DELETE, ID_PANE_ITEM_RENAME, 0, ID_FILE_PROPERTIES}},
        {ID_PANE_TOOLBAR_FIRST + 3, L"Favorites",
         {ID_PANE_ITEM_OPEN, ID_PANE_ITEM_OPEN_HEX, 0, ID_PANE_ITEM_NEW_FOLDER, ID_PANE_ITEM_DELETE,
          ID_PANE_ITEM_RENAME, 0, ID_FAVORITES_ADD_FILE_HERE, 0, ID_FILE_PROPERTIES}},
        {ID_PANE_TOOLBAR_FIRST + 4, L"RecentFiles",
         {ID_PANE_ITEM_OPEN, ID_PANE_ITEM_OPEN_HEX, 0, ID_PANE_ITEM_DELETE, ID_PANE_ITEM_RENAME, 0,
          ID_FILE_PROPERTIES}},
        {ID_PANE_TOOLBAR_FIRST + 5, L"Templates",
         {ID_TEMPLATES_NEW_FILE, ID_TEMPLATES_IMPORT_FILES, 0, ID_TEMPLATES_NEW_TEMPLATE, 0, ID_PANE_ITEM_NEW_FOLDER,
          ID_PANE_ITEM_DELETE, ID_PANE_ITEM_RENAME, 0, ID_FILE_PROPERTIES}},
        {ID_PANE_TOOLBAR_FIRST + 6, L"SearchResult",
         {ID_RESULTS_SHOW, 0, ID_RESULTS_PREVIOUS, ID_RESULTS_NEXT, 0, ID_EDIT_COPY, 0, ID_EDIT_CLEAR_ALL, 0,
          ID_FILE_OPEN, ID_FILE_SAVE, ID_RESULTS_INCLUDE_LINES, 0, ID_RESULTS_MARK_BLOCKS, ID_RESULTS_MARK_LINES}},
        {ID_PANE_TOOLBAR_FIRST + 7, L"OutputView",
         {ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_EDIT_CLEAR_ALL, 0, ID_PROCESS_TERMINATE, 0, ID_FILE_SAVE,
          ID_OUTPUT_NEW_DOCUMENT}},
        {ID_PANE_TOOLBAR_FIRST + 8, L"Console",
         {ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_EDIT_CLEAR_ALL, 0, ID_CONSOLE_CHANGE_FOLDER, ID_CONSOLE_COMPLETE_PATH,
          ID_CONSOLE_HISTORY, 0, ID_PROCESS_TERMINATE, 0, ID_FILE_SAVE, ID_OUTPUT_NEW_DOCUMENT}},
    };
    return bars;
}

const SPaneToolBar* Bar(int index)
{
    // There is no range check: index must be 0 to 8.
    return &ToolBars()[static_cast<size_t>(index)];
}
}

const std::vector<SDockingPane>& DockingPanes()
{
    using Slot = PaneFrameSlot;
    // Paired panes share one toolbar row: both find-results panes point to Bar(6), so one command
    // and one stored value cover the two. The picture numbers 0 to 15 occur once each but not in
    // row order: the clipboards row has 9, the first find-results row after it has 7.
    static const std::vector<SDockingPane> panes = {
        {ID_PANE_FILE_BROWSER, 0, FALSE, Slot::None, Bar(0)},
        {ID_PANE_FTP_BROWSER, 1, FALSE, Slot::None, Bar(1)},
        {ID_PANE_PROJECTS, 2, FALSE, Slot::Projects, Bar(2)},
        {ID_PANE_FAVORITES, 3, FALSE, Slot::Favorites, Bar(3)},
        {ID_PANE_RECENT_FILES, 4, FALSE, Slot::RecentFiles, Bar(4)},
        {ID_PANE_FIND, 5, FALSE, Slot::None, nullptr},
        {ID_PANE_FIND_IN_FILES, 6, FALSE, Slot::None, nullptr},
        {ID_PANE_CLIPBOARDS, 9, TRUE, Slot::None, nullptr},
        {ID_PANE_ASCII_TABLE, 10, FALSE, Slot::None, nullptr},
        {ID_PANE_CODE_TEMPLATES, 11, FALSE, Slot::Templates, Bar(5)},
        {ID_PANE_FIND_RESULTS_1, 7, FALSE, Slot::FindResults1, Bar(6)},
        {ID_PANE_FIND_RESULTS_2, 8, FALSE, Slot::FindResults2, Bar(6)},
        {ID_PANE_OUTPUT_1, 12, FALSE, Slot::Output1, Bar(7)},
        {ID_PANE_OUTPUT_2, 13, FALSE, Slot::Output2, Bar(7)},
        {ID_PANE_CONSOLE_1, 14, FALSE, Slot::Console1, Bar(8)},
        {ID_PANE_CONSOLE_2, 15, FALSE, Slot::Console2, Bar(8)},
    };
    return panes;
}

const SDockingPane* FindDockingPane(UINT nID)
{
    for (const SDockingPane& pane : DockingPanes())
        if (pane.nID == nID)
            return &pane;
    return nullptr;
}

const SPaneToolBar* FindPaneToolBar(UINT nToggleID)
{
    for (const SPaneToolBar& bar : ToolBars())
        if (bar.nToggleID == nToggleID)
            return &bar;
    return nullptr;
}

const std::vector<UINT>& DockingPanePictureOrder()
{
    // The lambda runs once, on the first call; later calls return the stored list.
    static const std::vector<UINT> order = [] {
        std::vector<const SDockingPane*> byPicture;
        for (const SDockingPane& pane : DockingPanes())
            byPicture.push_back(&pane);
        // As the pictures are unique, the sort has one possible result and an id's position equals
        // its picture number: the find-results panes (7 and 8) move ahead of the clipboards pane
        // (9).
        std::sort(byPicture.begin(), byPicture.end(),
                  [](const SDockingPane* a, const SDockingPane* b) { return a->nPicture < b->nPicture; });
        std::vector<UINT> ids;
        for (const SDockingPane* pane : byPicture)
            ids.push_back(pane->nID);
        return ids;
    }();
    return order;
}
