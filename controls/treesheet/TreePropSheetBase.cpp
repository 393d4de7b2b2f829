/*
 * Shows the pages of a property sheet in a tree instead of on tabs. The tab control stays hidden
 * but in use: its items supply the order, captions and images from which RebuildPageTree fills the
 * tree, and a page's tab index is kept as the data of its tree item. Selecting an item activates
 * or hides a page, and a page change from elsewhere selects its item; the counter
 * m_nRefillingPageTree, raised through CSheetChange, keeps the two directions from triggering each
 * other. OnInitDialog builds tree and frame from the settings made before, and OnDestroy takes
 * them down.
 */
#include "controls/treesheet/TreePropSheetBase.h"

#include "core/DpiScaler.h"
#include "framework/base/Resources.h"
#include "framework/win/WndMsgMap.h"

namespace TreePropSheet
{
IMPLEMENT_DYNAMIC(CTreePropSheetBase, CLocPropertySheet)

BEGIN_MESSAGE_MAP(CTreePropSheetBase, CLocPropertySheet)
    ON_WM_DESTROY()
    ON_MESSAGE(PSM_ADDPAGE, OnAddPage)
    ON_MESSAGE(PSM_REMOVEPAGE, OnRemovePage)
    ON_MESSAGE(PSM_SETCURSEL, OnSetCurSel)
    ON_MESSAGE(PSM_SETCURSELID, OnSetCurSel)
    ON_MESSAGE(PSM_ISDIALOGMESSAGE, OnIsDialogMessage)
    ON_NOTIFY(TVN_SELCHANGINGA, CTreePropSheetBase::kPageTreeId, OnPageTreeSelChanging)
    ON_NOTIFY(TVN_SELCHANGINGW, CTreePropSheetBase::kPageTreeId, OnPageTreeSelChanging)
    ON_NOTIFY(TVN_SELCHANGEDA, CTreePropSheetBase::kPageTreeId, OnPageTreeSelChanged)
    ON_NOTIFY(TVN_SELCHANGEDW, CTreePropSheetBase::kPageTreeId, OnPageTreeSelChanged)
END_MESSAGE_MAP()

namespace
{
int PageOf(DWORD_PTR data)
{
    // Only the low 32 bits count, read as a signed number: data of 0xFFFFFFFF becomes -1, which
    // the callers' range tests reject as a page.
    return static_cast<int>(static_cast<DWORD>(data));
}
}

CTreePropSheetBase::CTreePropSheetBase() = default;

CTreePropSheetBase::CTreePropSheetBase(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CLocPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
}

CTreePropSheetBase::~CTreePropSheetBase()
{
    // OnDestroy normally deleted both objects and cleared the pointers, which makes these deletes
    // harmless; they matter when OnDestroy did not run. The default icons are not released in
    // OnDestroy, so they outlast the window.
    delete m_pwndPageTree;
    m_pwndPageTree = nullptr;
    delete m_pFrame;
    m_pFrame = nullptr;
    m_treeImages.DeleteImageLists();
    m_defaultImages.DeleteImageList();
}

// --- configuration

BOOL CTreePropSheetBase::EnableTreeMode(BOOL bTreeMode, BOOL bPageCaption, BOOL bTreeImages)
{
    // The mode is read while the window is being set up, so it can change only before that. With
    // bTreeMode FALSE the other two arguments are ignored and the former settings stay.
    if (m_hWnd)
        return FALSE;
    m_bTreeViewMode = bTreeMode;
    if (bTreeMode)
    {
        m_bPageCaption = bPageCaption;
        m_bTreeImages = bTreeImages;
    }
    return TRUE;
}

BOOL CTreePropSheetBase::SetDefaultPageIcons(UINT nBitmapId, int nImageWidth, COLORREF crMask)
{
    // The old icons go first, so a failed call leaves the sheet with no default icons at all.
    m_defaultImages.DeleteImageList();
    if (!m_defaultImages.Create(nBitmapId, nImageWidth, 0, crMask))
        return FALSE;
    // Exactly two images are required, because the tree addresses them by position from the end of
    // its list: the first marks inner nodes, the second pages without an image of their own.
    if (m_defaultImages.GetImageCount() != 2)
    {
        m_defaultImages.DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

BOOL CTreePropSheetBase::SetTreePaneWidth(int nWidth)
{
    if (m_hWnd)
        return FALSE;
    // Stored unscaled; InitTreeMode converts it for the sheet's DPI.
    m_nPageTreeWidth = nWidth;
    return TRUE;
}

CString CTreePropSheetBase::FormatEmptyPageMessage(const CString& strTemplate, const CString& strCaption)
{
    CString text;
    // The template is a format string that receives the caption as its single string argument, so
    // it may hold at most one string placeholder. An empty template gives an empty message.
    if (!strTemplate.IsEmpty())
        text.Format(strTemplate, strCaption.GetString());
    return text;
}

CTreeCtrl* CTreePropSheetBase::MakePageTree()
{
    // The sheet owns the returned object and deletes it in OnDestroy or the destructor;
    // InitTreeMode treats a null result as lack of memory. The same holds for MakePageFrame.
    return new CTreeCtrl;
}

CPropPageFrame* CTreePropSheetBase::MakePageFrame()
{
    return new CPropPageFrameEx;
}

HWND CTreePropSheetBase::TabControl() const
{
    return m_hWnd ? reinterpret_cast<HWND>(SendMessage(PSM_GETTABCONTROL)) : nullptr;
}

// --- caption paths

CString CTreePropSheetBase::TakeFirstPathPart(CString& path)
{
    // Cuts the first part off path and leaves the rest in it. A separator preceded by an odd
    // number of backslashes is escaped and skipped. From "A\::B::C" the pair at 2 is skipped, the
    // one at 5 splits, and the result is "A::B" with "C" left over.
    int from = 0;
    for (;;)
    {
        const int p = path.Find(L"::", from);
        if (p < 0)
        {
            CString whole = path;
            // An emptied path is the sign by which SplitCaptionPath ends its loop.
            path.Empty();
            return whole;
        }
        int backslashes = 0;
        while (p - backslashes > 0 && path[p - backslashes - 1] == L'\\')
            ++backslashes;
        // An even number is made of escaped backslashes only, so the separator counts: "A\\::B"
        // yields "A\" and leaves "B".
        if (backslashes % 2)
        {
            from = p + 1;
            continue;
        }
        CString first = path.Left(p);
        first.Replace(L"\\::", L"::");
        first.Replace(L"\\\\", L"\\");
        path = path.Mid(p + 2);
        return first;
    }
}

std::vector<CString> CTreePropSheetBase::SplitCaptionPath(const CString& caption)
{
    std::vector<CString> parts;
    CString rest = caption;
    for (;;)
    {
        CString first = TakeFirstPathPart(rest);
        // Empty parts are dropped, so "A::::B" gives the same two parts as "A::B".
        if (!first.IsEmpty())
            parts.push_back(first);
        if (rest.IsEmpty())
            break;
    }
    // An empty caption, or one made only of separators, becomes a single part as it stands. The
    // result therefore has at least one element, and FindOrCreatePathItem does not hand back its
    // starting parent as if it were a page's item.
    if (parts.empty())
        parts.push_back(caption);
    return parts;
}

HTREEITEM CTreePropSheetBase::FindOrCreatePathItem(const CString& caption, HTREEITEM hParent)
{
    const std::vector<CString> parts = SplitCaptionPath(caption);
    HTREEITEM parent = hParent;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // Each level reuses a child with exactly the same text, so "Net::Proxy" and "Net::Ports"
        // share one "Net" node. Two pages with the same full path end at the same item, and the
        // later index replaces the earlier one there.
        HTREEITEM found = nullptr;
        for (HTREEITEM child = m_pwndPageTree->GetChildItem(parent); child;
             child = m_pwndPageTree->GetNextSiblingItem(child))
        {
            if (m_pwndPageTree->GetItemText(child) == parts[i])
            {
                found = child;
                break;
            }
        }
        if (!found)
        {
            const bool inner = i + 1 < parts.size();
            int image = -1;
            // The default icons are the last two of the list: with 5 tab images and 2 defaults the
            // count is 7, and inner nodes get image 5. The leaf's image is set later by
            // RebuildPageTree.
            if (inner && m_bTreeImages && HasDefaultImages())
                image = m_treeImages.GetList(0)->GetImageCount() - 2;
            found = m_pwndPageTree->InsertItem(parts[i], image, image, parent, TVI_LAST);
            if (!found)
                return nullptr;
            // New items start without a page; RebuildPageTree then stores an index in the item the
            // path ends at. An inner node thus becomes a page's item if some caption names exactly
            // its path.
            m_pwndPageTree->SetItemData(found, kNoPage);
        }
        parent = found;
    }
    return parent;
}

// --- the tree

void CTreePropSheetBase::UpdateTreeImages(HWND tabs, int nTabs)
{
    // Removing from the end keeps the remaining indices valid during the loop.
    for (int i = m_treeImages.GetList(0)->GetImageCount() - 1; i >= 0; --i)
        m_treeImages.Remove(i);
    HIMAGELIST tabImages = tabs ? TabCtrl_GetImageList(tabs) : nullptr;
    const int tabImageCount = tabImages ? ImageList_GetImageCount(tabImages) : 0;
    (void)nTabs;
    // The tab images go in first and in their own order, because RebuildPageTree uses a tab's
    // image index directly as an index into this list.
    for (int i = 0; i < tabImageCount; ++i)
    {
        HICON icon = ImageList_GetIcon(tabImages, i, ILD_NORMAL);
        if (icon)
        {
            m_treeImages.AddIcon(icon);
            ::DestroyIcon(icon);
        }
    }
    if (!HasDefaultImages())
        return;
    // These must come last, as their users count back from the end of the list.
    for (int i = 0; i < 2; ++i)
    {
        HICON icon = ImageList_GetIcon(m_defaultImages.GetSafeHandle(), i, ILD_NORMAL);
        if (icon)
        {
            m_treeImages.AddIcon(icon);
            ::DestroyIcon(icon);
        }
    }
}

void CTreePropSheetBase::RebuildPageTree()
{
    if (!m_hWnd || !m_pwndPageTree || !m_pwndPageTree->m_hWnd)
        return;
    // Emptying and refilling can change the selection; while the counter is raised the
    // notification handlers ignore that and no page is switched. The old selection is lost, so
    // callers select the active page's item afterwards.
    CSheetChange change(m_nRefillingPageTree);
    m_pwndPageTree->DeleteAllItems();
    HWND tabs = TabControl();
    const int count = tabs ? TabCtrl_GetItemCount(tabs) : 0;
    // The images must be in place before the items, since inner nodes take their image index from
    // the current count.
    if (m_bTreeImages)
        UpdateTreeImages(tabs, count);
    const int imageCount = m_treeImages.GetList(0)->GetSafeHandle() ? m_treeImages.GetList(0)->GetImageCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        wchar_t text[261] = {};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT | TCIF_IMAGE;
        tab.pszText = text;
        // One less than the buffer, which leaves room for a terminating zero; longer captions are
        // cut.
        tab.cchTextMax = 260;
        if (!TabCtrl_GetItem(tabs, i, &tab))
            continue;
        HTREEITEM item = FindOrCreatePathItem(text);
        if (!item)
            continue;
        // Adding or removing a page can shift these indices, which is why both cases rebuild the
        // whole tree.
        m_pwndPageTree->SetItemData(item, static_cast<DWORD_PTR>(i));
        if (m_bTreeImages)
        {
            int image = -1;
            // A tab without a valid image falls back to the last default icon, index 6 in a list
            // of 7; without defaults the index stays -1.
            if (tab.iImage >= 0 && tab.iImage < imageCount)
                image = tab.iImage;
            else if (HasDefaultImages())
                image = imageCount - 1;
            m_pwndPageTree->SetItemImage(item, image, image);
        }
    }
}

HTREEITEM CTreePropSheetBase::LocatePageItem(int nPage, HTREEITEM hStart) const
{
    if (nPage < 0 || nPage >= GetPageCount() || !m_pwndPageTree || !m_pwndPageTree->GetCount())
        return nullptr;
    // TVI_ROOT stands for the first root item. From the starting item the search goes depth first
    // through its children and also through its following siblings, so it is not limited to one
    // branch.
    HTREEITEM item = hStart == TVI_ROOT ? m_pwndPageTree->GetRootItem() : hStart;
    for (; item; item = m_pwndPageTree->GetNextSiblingItem(item))
    {
        if (PageOf(m_pwndPageTree->GetItemData(item)) == nPage)
            return item;
        if (HTREEITEM child = m_pwndPageTree->GetChildItem(item))
            if (HTREEITEM found = LocatePageItem(nPage, child))
                return found;
    }
    return nullptr;
}

void CTreePropSheetBase::SyncTreeToPage(int nPage)
{
    // Selecting the item sends the same notifications as a click. A caller that does not want the
    // page activated again must hold m_nRefillingPageTree raised. A page without an item leaves
    // the selection alone.
    if (HTREEITEM item = LocatePageItem(nPage))
        m_pwndPageTree->Select(item, TVGN_CARET);
}

void CTreePropSheetBase::SyncTreeToActivePage()
{
    HWND tabs = TabControl();
    if (!tabs || !m_pwndPageTree)
        return;
    const int index = TabCtrl_GetCurSel(tabs);
    // The tab control reports -1 when no tab is selected; the tree then stays as it is.
    if (index >= 0 && index < TabCtrl_GetItemCount(tabs))
        SyncTreeToPage(index);
}

void CTreePropSheetBase::ExpandTreeBranch(HTREEITEM hItem, UINT nCode)
{
    for (; hItem; hItem = m_pwndPageTree->GetNextSiblingItem(hItem))
    {
        // Expand fails for an item without children, so the recursion goes down only where there
        // is something to open. The loop covers hItem and its following siblings.
        if (!m_pwndPageTree->Expand(hItem, nCode))
            continue;
        ExpandTreeBranch(m_pwndPageTree->GetChildItem(hItem), nCode);
    }
}

void CTreePropSheetBase::UpdatePageFrame()
{
    if (!m_pFrame || !m_pwndPageTree)
        return;
    HWND page = GetCurrentPageHwnd();
    const bool pageShown = page && ::IsWindowVisible(page);
    HTREEITEM item = m_pwndPageTree->GetSelectedItem();
    if (!item)
        return;
    const CString caption = m_pwndPageTree->GetItemText(item);
    // The placeholder is set only when no page is visible, since a visible page covers it.
    if (!pageShown)
        m_pFrame->SetPlaceholderText(FormatEmptyPageMessage(m_strEmptyPageMessage, caption));
    HWND tabs = TabControl();
    if (!m_pFrame->IsCaptionShown() || !tabs)
        return;
    HICON icon = nullptr;
    HICON ownIcon = nullptr;
    if (m_bTreeImages)
    {
        int image = -1, selected = -1;
        m_pwndPageTree->GetItemImage(item, image, selected);
        // This icon comes from the tree's image cache and is not destroyed here, unlike ownIcon
        // below, which ImageList_GetIcon creates for the caller.
        if (image >= 0)
            icon = m_treeImages.GetIcon(image, this, nullptr);
    }
    else if (pageShown)
    {
        HIMAGELIST tabImages = TabCtrl_GetImageList(tabs);
        TCITEMW tab{};
        tab.mask = TCIF_IMAGE;
        const int pageIndex = PageOf(m_pwndPageTree->GetItemData(item));
        if (tabImages && pageIndex >= 0 && TabCtrl_GetItem(tabs, pageIndex, &tab) && tab.iImage >= 0)
            icon = ownIcon = ImageList_GetIcon(tabImages, tab.iImage, ILD_NORMAL);
    }
    m_pFrame->SetCaptionContent(caption, icon);
    // The frame made its own copy in SetCaptionContent, so the icon can go now.
    if (ownIcon)
        ::DestroyIcon(ownIcon);
}

BOOL CTreePropSheetBase::HideActivePage()
{
    HWND page = GetCurrentPageHwnd();
    // Nothing visible means nothing to ask, which counts as success.
    if (!page || !::IsWindowVisible(page))
        return TRUE;
    PSHNOTIFY notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = PSN_KILLACTIVE;
    // The page is asked as in a normal page change; a nonzero answer means it refuses to be left.
    // On success only the window is hidden: the sheet still regards the page as active, so
    // OnPageTreeSelChanging has to show it again itself if the same page is chosen next.
    if (::SendMessageW(page, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify)))
        return FALSE;
    ::ShowWindow(page, SW_HIDE);
    return TRUE;
}

// --- paging

void CTreePropSheetBase::SelectNextTreeItem(HTREEITEM hItem)
{
    if (!hItem)
        return;
    // Order of travel: first child, next sibling, the next sibling of the nearest ancestor that
    // has one, and finally the first root item. With A holding A1 and A2, followed by B, the way
    // is A, A1, A2, B, A. Collapsed branches are visited too.
    HTREEITEM next = m_pwndPageTree->GetChildItem(hItem);
    for (HTREEITEM up = hItem; !next && up; up = m_pwndPageTree->GetParentItem(up))
        next = m_pwndPageTree->GetNextSiblingItem(up);
    if (!next)
        next = m_pwndPageTree->GetRootItem();
    m_pwndPageTree->Select(next, TVGN_CARET);
}

void CTreePropSheetBase::SelectPreviousTreeItem(HTREEITEM hItem)
{
    if (!hItem)
        return;
    // The exact reverse of SelectNextTreeItem: the last descendant of the previous sibling, or
    // else the parent.
    HTREEITEM prev = m_pwndPageTree->GetPrevSiblingItem(hItem);
    if (!prev)
        prev = m_pwndPageTree->GetParentItem(hItem);
    if (!prev)
    {
        // Before the first root item: the last item of the whole tree.
        for (HTREEITEM root = m_pwndPageTree->GetRootItem(); root; root = m_pwndPageTree->GetNextSiblingItem(root))
            prev = root;
        // Goes down through the last child of each level until an item has no children.
        while (HTREEITEM child = m_pwndPageTree->GetChildItem(prev))
        {
            prev = child;
            while (HTREEITEM sibling = m_pwndPageTree->GetNextSiblingItem(prev))
                prev = sibling;
        }
    }
    else if (prev != m_pwndPageTree->GetParentItem(hItem))
    {
        // Reached only for a previous sibling: with A holding A1 and A2, going back from B lands
        // on A2. A parent is taken as it is, because descending from it would lead back into the
        // branch just left.
        while (HTREEITEM child = m_pwndPageTree->GetChildItem(prev))
        {
            prev = child;
            while (HTREEITEM sibling = m_pwndPageTree->GetNextSiblingItem(prev))
                prev = sibling;
        }
    }
    m_pwndPageTree->Select(prev, TVGN_CARET);
}

void CTreePropSheetBase::GoToNextPage()
{
    if (!m_hWnd || GetPageCount() == 0)
        return;
    if (m_pwndPageTree && m_pwndPageTree->m_hWnd)
    {
        // With a tree the step goes from item to item, so nodes without a page are stops as well.
        SelectNextTreeItem(m_pwndPageTree->GetSelectedItem());
        return;
    }
    const int active = GetActiveIndex();
    // Wraps around: with 3 pages, index 2 is followed by 0.
    if (active >= 0 && active < GetPageCount())
        SetActivePage(active + 1 < GetPageCount() ? active + 1 : 0);
}

void CTreePropSheetBase::GoToPreviousPage()
{
    if (!m_hWnd || GetPageCount() == 0)
        return;
    if (m_pwndPageTree && m_pwndPageTree->m_hWnd)
    {
        SelectPreviousTreeItem(m_pwndPageTree->GetSelectedItem());
        return;
    }
    const int active = GetActiveIndex();
    // Wraps the other way: with 3 pages, index 0 is followed by 2.
    if (active >= 0 && active < GetPageCount())
        SetActivePage(active > 0 ? active - 1 : GetPageCount() - 1);
}

LRESULT CTreePropSheetBase::OnIsDialogMessage(WPARAM, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // Ctrl+Tab and Ctrl+Page Up or Down are taken before the default handling, which knows only
    // tabs and would pass over nodes without a page. TRUE reports the key as used up; other
    // messages go on to Default.
    if (msg && msg->message == WM_KEYDOWN && ::GetKeyState(VK_CONTROL) < 0)
    {
        switch (msg->wParam)
        {
        case VK_TAB:
            if (::GetKeyState(VK_SHIFT) < 0)
                GoToPreviousPage();
            else
                GoToNextPage();
            return TRUE;
        case VK_PRIOR: GoToPreviousPage(); return TRUE;
        case VK_NEXT: GoToNextPage(); return TRUE;
        default: break;
        }
    }
    return Default();
}

// --- tree and pages in step

void CTreePropSheetBase::OnPageTreeSelChanging(NMHDR* pNotify, LRESULT* pResult)
{
    *pResult = FALSE;
    // The counter is raised while the sheet itself changes the tree; the selection is then allowed
    // without touching any page.
    if (m_nRefillingPageTree > 0)
        return;
    // One handler serves the ANSI and the Unicode notification, since the two structures differ
    // only in the type of their text pointers, which are not read here.
    const auto* info = reinterpret_cast<const NMTREEVIEWW*>(pNotify);
    const int page = PageOf(m_pwndPageTree->GetItemData(info->itemNew.hItem));
    if (page >= 0 && page < GetPageCount())
    {
        BOOL activated;
        {
            // Raised only around SetActivePage, so that OnSetCurSel does not select a tree item in
            // the middle of this change. It is down again when TVN_SELCHANGED follows, and that
            // handler can update the frame.
            CSheetChange change(m_nRefillingPageTree);
            activated = SetActivePage(page);
        }
        // A refused page change also stops the tree, so the selection stays with the page still
        // shown.
        if (!activated)
            *pResult = TRUE;
        else if (HWND shown = GetCurrentPageHwnd(); shown && !::IsWindowVisible(shown))
            ::ShowWindow(shown, SW_SHOW); // the same page again, after a node had hidden it
    }
    else if (!HideActivePage())
        *pResult = TRUE;
    // Focus returns to the tree whether or not the change was allowed.
    m_pwndPageTree->SetFocus();
}

void CTreePropSheetBase::OnPageTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_nRefillingPageTree > 0)
        return;
    // Done here and not in the changing handler, because only now does GetSelectedItem return the
    // new item.
    UpdatePageFrame();
}

LRESULT CTreePropSheetBase::OnSetCurSel(WPARAM, LPARAM)
{
    // The default handling runs first, because SyncTreeToActivePage reads the new index from the
    // tab control.
    const LRESULT result = Default();
    // While the tree itself asks for the page, its selection is already on the way there.
    if (m_bTreeViewMode && m_nRefillingPageTree == 0)
    {
        CSheetChange change(m_nRefillingPageTree);
        SyncTreeToActivePage();
    }
    // The counter held in the block above made the tree's notifications pass unheeded, so the
    // frame is updated here. When the tree started the change, both blocks are skipped and
    // OnPageTreeSelChanged does this work.
    if (m_bTreeViewMode && m_nRefillingPageTree == 0)
        UpdatePageFrame();
    return result;
}

LRESULT CTreePropSheetBase::OnAddPage(WPARAM, LPARAM)
{
    // The tab must exist before the tree is rebuilt from the tab control.
    const LRESULT result = Default();
    if (m_bTreeViewMode && m_pwndPageTree && m_pwndPageTree->m_hWnd)
    {
        m_pwndPageTree->SetRedraw(FALSE);
        RebuildPageTree();
        {
            // Restores the selection the rebuild lost, without activating the page a second time.
            CSheetChange change(m_nRefillingPageTree);
            SyncTreeToActivePage();
        }
        m_pwndPageTree->SetRedraw(TRUE);
        m_pwndPageTree->Invalidate();
    }
    return result;
}

LRESULT CTreePropSheetBase::OnRemovePage(WPARAM wParam, LPARAM lParam)
{
    // Default inside OnAddPage passes on the message being handled, here the removal, so the
    // shared code serves both. The frame needs its own update because the active page may have
    // changed while notifications were ignored.
    const LRESULT result = OnAddPage(wParam, lParam);
    UpdatePageFrame();
    return result;
}

// --- creation and end

BOOL CTreePropSheetBase::RebuildTabImageList()
{
    HWND tabs = TabControl();
    if (!tabs)
        return FALSE;
    CImageList images;
    if (!images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 1))
        return FALSE;
    // Only pages with an icon add an image, in page order. A failure returns before the tab
    // control is touched, so it keeps the list it had.
    for (CPropertyPage* page : m_pages)
    {
        const PROPSHEETPAGEW& psp = page->m_psp;
        HICON icon = nullptr;
        bool loaded = false;
        if (psp.dwFlags & PSP_USEHICON)
            icon = psp.hIcon;
        else if (psp.dwFlags & PSP_USEICONID)
        {
            icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), psp.pszIcon, IMAGE_ICON, 16, 16, 0));
            loaded = true;
        }
        else
            continue;
        const int added = icon ? images.Add(icon) : -1;
        // The image list holds a copy, so an icon loaded here is released; one supplied by the
        // page through hIcon stays the page's.
        if (loaded && icon)
            ::DestroyIcon(icon);
        if (added < 0)
            return FALSE;
    }
    // The control keeps the list it made and frees it itself; this sheet frees its own.
    TabCtrl_SetImageList(tabs, images.GetSafeHandle());
    // The previous list is deleted only after the control has received the new one. Detach then
    // hands the new list to the member, or the local object would free it on return.
    m_tabImages.DeleteImageList();
    m_tabImages.Attach(images.Detach());
    return TRUE;
}

void CTreePropSheetBase::MoveChildWindows(int dx, int dy)
{
    // Moves direct children only, whatever exists at the time of the call; MoveWindow leaves the
    // stacking order alone, so walking by GW_HWNDNEXT meets each child once.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        CRect rect;
        ::GetWindowRect(child, &rect);
        rect.OffsetRect(dx, dy);
        ScreenToClient(&rect);
        ::MoveWindow(child, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    }
}

BOOL CTreePropSheetBase::OnInitDialog()
{
    const bool treeMode = m_bTreeViewMode && !IsWizardSheet();
    if (treeMode)
    {
        EnableStackedTabs(FALSE);
        int cx = 16, cy = 16;
        IMAGEINFO info{};
        if (HasDefaultImages() && m_defaultImages.GetImageInfo(0, &info))
        {
            cx = info.rcImage.right - info.rcImage.left;
            cy = info.rcImage.bottom - info.rcImage.top;
        }
        m_treeImages.DeleteImageLists();
        // The tree's images take the size of the default icons, or 16 by 16 without them. The list
        // must exist before InitTreeMode fills it.
        m_treeImages.Create(cx, cy, ILC_COLOR32 | ILC_MASK, 0, 1, FALSE);
    }
    const BOOL result = CLocPropertySheet::OnInitDialog();
    if (IsWizardSheet() || !TabControl())
        return result;
    // Comes before InitTreeMode, which copies the tab control's images into the tree.
    RebuildTabImageList();
    if (m_bTreeViewMode)
        InitTreeMode();
    return result;
}

// The order of steps carries the geometry: the frame takes the tab control's rectangle, the sheet
// grows, all children move right, and only then is the tree created in the vacated place, so that
// the move does not shift it too.
void CTreePropSheetBase::InitTreeMode()
{
    HWND tabs = TabControl();
    ::ShowWindow(tabs, SW_HIDE);
    ::EnableWindow(tabs, FALSE);
    CRect tabRect;
    ::GetWindowRect(tabs, &tabRect);
    ScreenToClient(&tabRect);

    m_pFrame = MakePageFrame();
    if (!m_pFrame)
        AfxThrowMemoryException();
    m_pFrame->CreateFrameWindow(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, tabRect, this, kPageFrameId);
    // Beneath the pages, so that they cover it and it paints around them.
    if (CWnd* frame = m_pFrame->GetFrameWindow(); frame && frame->m_hWnd)
        ::SetWindowPos(frame->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_pFrame->SetCaptionVisible(m_bPageCaption);

    const int width = CDpiScaler(m_hWnd).Scale(m_nPageTreeWidth, FALSE);
    CRect sheetRect;
    GetWindowRect(&sheetRect);
    // The sheet grows by exactly the distance its children are moved, so their gap to the right
    // edge is kept.
    SetWindowPos(nullptr, 0, 0, sheetRect.Width() + width, sheetRect.Height(), SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    MoveChildWindows(width, 0);

    CRect treeRect = tabRect;
    // With tabs starting at 10, a scaled width of 200 and a separator of 5, the tree spans 10 to
    // 205 and the frame now starts at 210.
    treeRect.right = treeRect.left + width - m_nSeparatorWidth;

    // The band is as high as a tab of the sheet's font.
    CTabCtrl measure;
    int bandHeight = 0;
    // A temporary tab control is measured and destroyed before children are moved again. If it
    // cannot be created, the height stays 0.
    if (measure.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, tabRect, this, 4660))
    {
        measure.InsertItem(0, L"");
        CRect itemRect;
        if (measure.GetItemRect(0, &itemRect))
            bandHeight = itemRect.Height();
        measure.DestroyWindow();
    }
    m_pFrame->SetCaptionBandHeight(bandHeight);

    if (!m_bPageCaption)
    {
        // The row the tabs took goes away.
        CWnd* frame = m_pFrame->GetFrameWindow();
        CRect frameRect;
        frame->GetWindowRect(&frameRect);
        ScreenToClient(&frameRect);
        // Lowering the top and then moving all children up leaves the frame's top where it was and
        // shortens it: with a band of 21, a frame from 10 to 310 becomes 31 to 310, then 10 to
        // 289. The pages move up into the freed row.
        frameRect.top += bandHeight;
        frame->MoveWindow(&frameRect);
        MoveChildWindows(0, -bandHeight);
        treeRect.bottom -= bandHeight;
        GetWindowRect(&sheetRect);
        sheetRect.top += bandHeight / 2;
        // Top and bottom together give up exactly bandHeight, also when it is odd: 21 splits into
        // 10 and 11.
        sheetRect.bottom -= bandHeight - bandHeight / 2;
        MoveWindow(&sheetRect);
        CenterWindow();
    }

    m_pwndPageTree = MakePageTree();
    if (!m_pwndPageTree)
        AfxThrowMemoryException();
    m_pwndPageTree->CreateEx(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY,
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                                 TVS_SHOWSELALWAYS | TVS_TRACKSELECT,
                             treeRect, this, kPageTreeId);
    if (m_bTreeImages)
    {
        // The tree control does not own this list, so m_treeImages must keep it until the tree
        // window is gone; OnDestroy follows that order.
        CImageList* images = m_treeImages.GetImageList(this);
        m_pwndPageTree->SetImageList(images, TVSIL_NORMAL);
        m_pwndPageTree->SetImageList(images, TVSIL_STATE);
    }

    m_pwndPageTree->SetRedraw(FALSE);
    try
    {
        RebuildPageTree();
        if (m_bAutoExpand)
            ExpandTreeBranch(m_pwndPageTree->GetRootItem(), TVE_EXPAND);
        // The counter is not raised here, so this first selection runs through both notification
        // handlers, which activate the page and fill the frame's caption.
        const int current = TabCtrl_GetCurSel(tabs);
        if (current >= 0)
            SyncTreeToPage(current);
    }
    catch (...)
    {
        // Drawing would otherwise stay switched off for the tree after an exception.
        m_pwndPageTree->SetRedraw(TRUE);
        m_pwndPageTree->Invalidate();
        throw;
    }
    m_pwndPageTree->SetRedraw(TRUE);
    m_pwndPageTree->Invalidate();
}

void CTreePropSheetBase::OnDestroy()
{
    CLocPropertySheet::OnDestroy();
    if (m_pwndPageTree)
    {
        // At this point the child windows still exist, so each is destroyed before the object
        // behind it is deleted. The cleared pointers tell the other methods, and the destructor,
        // that tree and frame are gone.
        if (m_pwndPageTree->m_hWnd)
            m_pwndPageTree->DestroyWindow();
        delete m_pwndPageTree;
        m_pwndPageTree = nullptr;
    }
    if (m_pFrame)
    {
        if (CWnd* frame = m_pFrame->GetFrameWindow(); frame && frame->m_hWnd)
            frame->DestroyWindow();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    // Last, because the tree used these images until its window was destroyed.
    m_treeImages.DeleteImageLists();
}
}
