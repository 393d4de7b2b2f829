// The command-bar controls that show the code templates in menus and on the Code Templates
// Bar, read from the templates pane's tree:
//   CXTPControlTemplateList   (34200) the placeholder of the Templates menu and of the bar;
//                              nested (34201) inside each generated popup;
//   CXTPControlTemplateItem   one template: a click inserts it into the active text view;
//   CXTPControlPopupTemplate  one template file or folder, holding a nested list;
//   CXTPToolBarTemplate       the Code Templates Bar, a tree-pane toolbar (kit/TreePaneBar.h):
//                              a right click on a generated control shows the pane's
//                              context menu for it.
// Generated controls carry 34201 and are never saved. Each names its tree item by its file's
// path and its path inside the file, never by item handle, so a control whose item or file
// is gone does nothing. What is listed follows the six settings of TemplateSettings.h.
// Every list is in g_templateListControls; InvalidateAll marks them for rebuilding. A list
// rebuilds only when marked (or in customise mode); one rebuild never starts another.
// User-interface thread only; reference counted like every control.
#pragma once

#include "kit/PlaceholderList.h"
#include "kit/TreePaneBar.h"

#include <vector>

class CXTPControlTemplateList;
class CTemplatesView;

extern std::vector<CXTPControlTemplateList*> g_templateListControls;

class CXTPControlTemplateList : public CXTPControlPlaceholderList
{
    DECLARE_DYNCREATE(CXTPControlTemplateList)
public:
    CXTPControlTemplateList();
    ~CXTPControlTemplateList() override;

    // Sets every list's rebuild flag; with TRUE the lists placed on a bar (34200) rebuild now.
    static void InvalidateAll(BOOL bRebuild);

    void OnCalcDynamicSize(DWORD dwMode) override;
    BOOL IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint point, DROPEFFECT& dropEffect) override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    // The controls the list would show now (for the probe and tests); the caller releases them.
    std::vector<CXTPControl*> MakeItemsForProbe() { return MakeItems(); }

    // Made for a toolbar: the bar's settings apply, not the menu's.
    BOOL m_bToolBar = FALSE;
    // The item listed: a file's path and the path inside it; both empty for the root.
    CString m_strFilePath;
    CString m_strItemPath;
    BOOL m_bRebuild = TRUE;

protected:
    UINT GetItemId() const override;
    std::vector<CXTPControl*> MakeItems() override;

private:
    // The controls for the tree items, in order; folders inline or as popups.
    void AddTreeItems(CTemplatesView& tree, const std::vector<HTREEITEM>& itemsToAdd, std::vector<CXTPControl*>& items);
    // One template button or file/folder popup; nullptr outside a file.
    CXTPControl* MakeControl(CTemplatesView& tree, HTREEITEM hItem, BOOL bBeginGroup);
    void ApplyAutoHide();
};

class CXTPControlTemplateItem : public CXTPControlTreePaneItem
{
    DECLARE_DYNCREATE(CXTPControlTemplateItem)
public:
    void OnExecute() override;
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    // The template's item in the tree now; nullptr when it or its file is gone.
    HTREEITEM FindTreeItem() const;
    HTREEITEM FindMenuItem() const override { return FindTreeItem(); }
    void ShowTreeMenu(HTREEITEM item) const override;

    CString m_strFilePath;
    CString m_strTemplateName;
};

class CXTPControlPopupTemplate : public CXTPControlTreePanePopup
{
    DECLARE_DYNCREATE(CXTPControlPopupTemplate)
public:
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
    HTREEITEM FindTreeItem() const;
    HTREEITEM FindMenuItem() const override { return FindTreeItem(); }
    void ShowTreeMenu(HTREEITEM item) const override;

    CString m_strFilePath;
    CString m_strItemPath;
};

class CXTPToolBarTemplate : public CXTPTreePaneToolBar
{
    DECLARE_DYNCREATE(CXTPToolBarTemplate)
public:
    // The first templates bar of the command bars, or nullptr.
    static CXTPToolBarTemplate* FindIn(CXTPCommandBars* bars);

    // Set while the bar is hidden by its auto-hide rule ("CodeTemplatesBar_AutoHide": hidden
    // while it lists no template). Such a hide keeps the bar's row, empty, so that nothing
    // below it moves as the active document changes.
    BOOL IsAutoHidden() const { return m_bAutoHidden; }
    void SetAutoHidden(BOOL bAutoHidden) { m_bAutoHidden = bAutoHidden; }
    // Shows the bar again when only its auto-hide rule hid it.
    void ShowIfAutoHidden();

private:
    BOOL m_bAutoHidden = FALSE;
};

// The item of a file (by path, ignoring case) and a path inside it in the pane's tree, the
// tree's window made when missing; nullptr when the pane, the file or the item is gone.
HTREEITEM FindTemplateTreeItem(const CString& filePath, const CString& itemPath);
