/*
 * Gives the tree sheet a sizing border and a draggable bar between tree and frame. OnCreate
 * exchanges the border; OnInitDialog lets the base build its panes, then lays a splitter beneath
 * them over the same area and attaches the resize hook last. Both steps depend on m_bResizable,
 * which is why it is frozen once the window exists. The Office 2003 variant supplies another frame
 * class and restyles the tree after it has been built.
 */
#include "controls/treesheet/TreePropSheetEx.h"

#include "core/DpiScaler.h"
#include "framework/win/WndMsgMap.h"

namespace TreePropSheet
{
IMPLEMENT_DYNCREATE(CTreePropSheetEx, CTreePropSheetBase)
IMPLEMENT_DYNAMIC(CTreePropSheetOffice2003, CTreePropSheetEx)

BEGIN_MESSAGE_MAP(CTreePropSheetEx, CTreePropSheetBase)
    ON_WM_CREATE()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTreePropSheetOffice2003, CTreePropSheetEx)
END_MESSAGE_MAP()

CTreePropSheetEx::CTreePropSheetEx()
{
    // Cleared after the base constructor and before the window is made, since the flags are read
    // at creation.
    m_psh.dwFlags &= ~PSH_HASHELP;
}

CTreePropSheetEx::CTreePropSheetEx(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CTreePropSheetBase(nIDCaption, pParentWnd, iSelectPage)
{
    m_psh.dwFlags &= ~PSH_HASHELP;
}

CTreePropSheetEx::~CTreePropSheetEx()
{
    // Both are still null if OnInitDialog never made them, as for a sheet that was never opened;
    // delete accepts that.
    delete m_pSplitter;
    m_pSplitter = nullptr;
    delete m_pResizeHook;
    m_pResizeHook = nullptr;
}

bool CTreePropSheetEx::SetResizable(bool bResizable)
{
    if (m_hWnd)
        return false;
    m_bResizable = bResizable;
    return true;
}

BOOL CTreePropSheetEx::SetTreePaneWidth(int nWidth)
{
    // With a window, only a resizable sheet accepts a new width, and then just the number is
    // stored: no pane moves here.
    if (nWidth < 0 || (m_hWnd && !m_bResizable))
        return FALSE;
    m_nPageTreeWidth = nWidth;
    return TRUE;
}

CTreePropSheetSplitter* CTreePropSheetEx::MakePaneSplitter()
{
    // The splitter's constructor copies the minimums, so a local array is enough. An override may
    // return null; OnInitDialog then leaves the panes without a bar.
    const int minimums[2] = {m_nMinTreePaneLength, m_nMinFramePaneLength};
    return new CTreePropSheetSplitter(2, CTreePropSheetSplitter::SideBySide, minimums, m_nSplitterWidth);
}

CResizableSheetHook* CTreePropSheetEx::MakeResizeHook()
{
    return new CTreePropSheetResizableLibHook(this);
}

int CTreePropSheetEx::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTreePropSheetBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_bResizable)
        return 0;
    // A sizing border around the same client area.
    CRect rect;
    // Read before the style changes: the window is then resized so that the new border encloses
    // this same client size.
    GetClientRect(&rect);
    if (lpCreateStruct->style & WS_POPUP)
        ModifyStyle(DS_MODALFRAME, WS_POPUP | WS_THICKFRAME);
    ::AdjustWindowRectEx(&rect, GetStyle(), ::GetMenu(m_hWnd) != nullptr, GetExStyle());
    // SWP_FRAMECHANGED is needed because Windows keeps using the cached frame after a mere style
    // change.
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return 0;
}

BOOL CTreePropSheetEx::OnInitDialog()
{
    CTreePropSheetBase::OnInitDialog();
    CTreeCtrl* tree = GetPageTree();
    CPropPageFrame* frame = GetPageFrame();
    if (InTreeMode() && m_bResizable && tree && frame)
    {
        m_pSplitter = MakePaneSplitter();
        CWnd* frameWnd = frame->GetFrameWindow();
        // Both rectangles are taken before AttachPane moves the windows, so SetPaneLengths
        // receives the widths of the base layout. Their union also covers the gap, where the bar
        // shows.
        CRect treeRect, frameRect;
        tree->GetWindowRect(&treeRect);
        frameWnd->GetWindowRect(&frameRect);
        CRect whole;
        whole.UnionRect(&treeRect, &frameRect);
        ScreenToClient(&whole);
        if (m_pSplitter && m_pSplitter->CreateSplitterWindow(this, whole, kSplitterId))
        {
            // Beneath the panes: it shows only in the bar.
            ::SetWindowPos(m_pSplitter->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            m_pSplitter->AttachPane(0, tree);
            m_pSplitter->AttachPane(1, frameWnd);
            const int lengths[2] = {treeRect.Width(), frameRect.Width()};
            m_pSplitter->SetPaneLengths(lengths);
            // Pane 0 is the tree. While it is fixed, a sheet widened by 200 pixels gives all 200
            // to the frame.
            const bool fixed[2] = {!m_bTreePaneScales, false};
            m_pSplitter->SetFixedPanes(fixed);
            m_pSplitter->SetLiveDrag(m_bLiveDrag);
            m_pSplitter->EnableDragging(m_bSplitterDraggable);
        }
    }
    if (m_bResizable)
    {
        m_pResizeHook = MakeResizeHook();
        if (m_pResizeHook)
            m_pResizeHook->AttachToSheet();
    }
    return TRUE;
}

void CTreePropSheetEx::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (m_nContextMenuMode == 1)
    {
        CTreeCtrl* tree = GetPageTree();
        CPropPageFrame* frame = GetPageFrame();
        // There is no frame outside tree mode, so the menu is swallowed for the whole sheet.
        if (!frame)
            return;
        // Handles are compared because different CWnd objects can stand for one window.
        if (pWnd && tree && pWnd->m_hWnd == tree->m_hWnd)
            return;
        if (pWnd && frame->GetFrameWindow() && pWnd->m_hWnd == frame->GetFrameWindow()->m_hWnd)
            return;
    }
    Default();
}

// --- Office 2003

CTreePropSheetOffice2003::CTreePropSheetOffice2003(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CTreePropSheetEx(nIDCaption, pParentWnd, iSelectPage)
{
}

CPropPageFrame* CTreePropSheetOffice2003::MakePageFrame()
{
    return new CPropPageFrameOffice2003;
}

BOOL CTreePropSheetOffice2003::OnInitDialog()
{
    const BOOL result = CTreePropSheetEx::OnInitDialog();
    if (InTreeMode())
    {
        if (CTreeCtrl* tree = GetPageTree(); tree && tree->m_hWnd)
        {
            // A tree view ignores full-row selection while it has TVS_HASLINES, so the lines have
            // to go.
            tree->ModifyStyle(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_TRACKSELECT,
                              TVS_FULLROWSELECT | TVS_SHOWSELALWAYS);
            tree->SetItemHeight(CDpiScaler(m_hWnd).Scale(20, FALSE));
        }
    }
    return result;
}
}
