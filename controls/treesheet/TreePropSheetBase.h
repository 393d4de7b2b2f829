// CTreePropSheetBase: a property sheet that can show its pages as a tree. In tree mode the
// tab control is hidden and disabled; a page tree (control 32494) on the left and a page
// frame (control 0xFFFF, see PropPageFrame.h) where the tabs were take its place, and the
// sheet grows by the tree pane's width. Each page's tab caption is read as a path of
// components separated by "::" ("Appearance::Text Editor" is the item "Text Editor" below
// the node "Appearance"); "\::" keeps a separator in a component and "\\" before "::" is
// one backslash. Empty components are skipped; a caption of separators only, or an empty
// one, is a root item showing the caption as written, so every page stays reachable.
// Selecting an item activates its page; a node without a page hides the current page once
// it agrees to be left (PSN_KILLACTIVE) and the frame shows only the node's caption. The
// frame's caption band shows the selected item's text and icon. Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+Page Down and Ctrl+Page Up walk the tree (nodes included) or, without tree mode, the
// tabs, wrapping at either end. Without tree mode the sheet is a localising sheet with
// full-colour tab icons and that paging.
//
// For a derived sheet (the options sheet): configure before DoModal/Create
// (EnableTreeMode, SetTreePaneWidth, SetAutoExpand; they answer FALSE once the window
// exists), call RebuildPageTree after re-localising the tab captions, and override the
// factories MakePageTree/MakePageFrame to change the tree or frame class. The sheet owns
// the tree and frame objects and both tree image lists; the pages are not owned.
// A factory that returns nothing fails the initialisation with a memory exception, which
// the framework's sheet reports and DoModal answers with -1.
// User-interface thread only.
#pragma once

#include "controls/DpiImageListPair.h"
#include "controls/treesheet/PropPageFrame.h"
#include "core/LocDialogs.h"
#include "framework/controls/ListTreeCtrl.h"

#include <vector>

namespace TreePropSheet
{
class CTreePropSheetBase : public CLocPropertySheet
{
    DECLARE_DYNAMIC(CTreePropSheetBase)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kPageTreeId = 32494;
    static constexpr UINT kPageFrameId = 0xFFFF;
    static constexpr DWORD_PTR kNoPage = 0xFFFFFFFF;

    CTreePropSheetBase();
    explicit CTreePropSheetBase(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CTreePropSheetBase() override;

    // Before the window exists only (else FALSE, nothing changes). The caption and image
    // flags are kept only when tree mode is switched on.
    BOOL EnableTreeMode(BOOL bTreeMode, BOOL bPageCaption = FALSE, BOOL bTreeImages = FALSE);
    // Two images of nImageWidth pixels from a bitmap: 0 for nodes without a page, 1 for
    // pages without an icon. Any other image count: FALSE and no default images.
    BOOL SetDefaultPageIcons(UINT nBitmapId, int nImageWidth, COLORREF crMask);
    void SetAutoExpand(bool bAutoExpand) { m_bAutoExpand = bAutoExpand; }
    bool IsAutoExpand() const { return m_bAutoExpand; }
    // The tree pane's width plus the gap, in pixels at 100 %; scaled when the window is made.
    virtual BOOL SetTreePaneWidth(int nWidth);
    int GetTreePaneWidth() const { return m_nPageTreeWidth; }

    CTreeCtrl* GetPageTree() const { return m_pwndPageTree; }
    CPropPageFrame* GetPageFrame() const { return m_bTreeViewMode ? m_pFrame : nullptr; }
    BOOL InTreeMode() const { return m_bTreeViewMode; }
    BOOL IsWizardSheet() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    CDpiImageListPair& GetTreeImages() { return m_treeImages; }
    BOOL HasDefaultImages() const { return m_defaultImages.GetSafeHandle() != nullptr; }

    // Fills the tree again from the tab captions and icons; nothing without a window.
    void RebuildPageTree();

    // The first component of a caption path (escapes undone); path keeps the rest, empty
    // when there is none. A leading "::" gives an empty component.
    static CString TakeFirstPathPart(CString& path);
    // The items a caption stands for, from the root down.
    static std::vector<CString> SplitCaptionPath(const CString& caption);

    BOOL OnInitDialog() override;

protected:
    virtual CString FormatEmptyPageMessage(const CString& strTemplate, const CString& strCaption);
    // Factories: a new object, not yet a window; the sheet owns it.
    virtual CTreeCtrl* MakePageTree();
    virtual CPropPageFrame* MakePageFrame();

    BOOL RebuildTabImageList();
    HTREEITEM FindOrCreatePathItem(const CString& caption, HTREEITEM hParent = TVI_ROOT);
    HTREEITEM LocatePageItem(int nPage, HTREEITEM hStart = TVI_ROOT) const;
    void SyncTreeToPage(int nPage);
    void SyncTreeToActivePage();
    void UpdatePageFrame();
    BOOL HideActivePage();
    void GoToNextPage();
    void GoToPreviousPage();
    void SelectNextTreeItem(HTREEITEM hItem);
    void SelectPreviousTreeItem(HTREEITEM hItem);
    void ExpandTreeBranch(HTREEITEM hItem, UINT nCode);
    void MoveChildWindows(int dx, int dy);
    // The tab control's window, null without one.
    HWND TabControl() const;

    void OnDestroy() override;
    LRESULT OnAddPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemovePage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCurSel(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsDialogMessage(WPARAM wParam, LPARAM lParam);
    void OnPageTreeSelChanging(NMHDR* pNotify, LRESULT* pResult);
    void OnPageTreeSelChanged(NMHDR* pNotify, LRESULT* pResult);

    // Raised while the sheet changes the tree or the page itself.
    struct CSheetChange
    {
        explicit CSheetChange(int& counter) : m_counter(counter) { ++m_counter; }
        ~CSheetChange() { --m_counter; }
        int& m_counter;
    };

    BOOL m_bTreeViewMode = FALSE;
    CTreeCtrl* m_pwndPageTree = nullptr;
    CPropPageFrame* m_pFrame = nullptr;
    BOOL m_bPageCaption = FALSE;
    BOOL m_bTreeImages = FALSE;
    CDpiImageListPair m_treeImages;
    CImageList m_defaultImages;
    CString m_strEmptyPageMessage;
    int m_nRefillingPageTree = 0;
    int m_nPageTreeWidth = 150;
    int m_nSeparatorWidth = 5;
    bool m_bAutoExpand = false;

private:
    void UpdateTreeImages(HWND tabs, int nTabs);
    void InitTreeMode();
    // The full-colour tab image list this sheet made; the tab control only borrows it.
    CImageList m_tabImages;
};
}
