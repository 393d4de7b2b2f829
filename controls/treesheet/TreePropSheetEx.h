// CTreePropSheetEx: the tree property sheet (TreePropSheetBase.h) with a resizable window.
// By default it hooks a resizable layout into the sheet (ResizableSheetHook.h) and, in tree
// mode, puts a splitter bar (TreePropSheetSplitter.h) between the page tree, which keeps its
// width, and the page frame. It has no Help button, and context menus over the tree and the
// frame (or anywhere, outside tree mode) are swallowed.
// CTreePropSheetOffice2003 restyles it: a bordered, window-coloured frame with an underlined
// caption and a flat tree with full-row selection, rows of 20 pixels at 100 %.
// The options sheet derives from CTreePropSheetOffice2003 and, before DoModal, calls
// EnableTreeMode(TRUE, TRUE, TRUE), SetTreePaneWidth(170), SetAutoExpand(true) and
// SetResizable(false); after a change of language it re-localises and calls RebuildPageTree.
// Configuration answers FALSE once the window exists (SetTreePaneWidth also for a negative
// width). The sheet owns its splitter and hook. User-interface thread only.
#pragma once

#include "controls/treesheet/ResizableSheetHook.h"
#include "controls/treesheet/TreePropSheetBase.h"
#include "controls/treesheet/TreePropSheetSplitter.h"

namespace TreePropSheet
{
class CTreePropSheetEx : public CTreePropSheetBase
{
    DECLARE_DYNCREATE(CTreePropSheetEx)
    DECLARE_MESSAGE_MAP()
public:
    static constexpr UINT kSplitterId = 0xE900;

    CTreePropSheetEx();
    explicit CTreePropSheetEx(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CTreePropSheetEx() override;

    bool SetResizable(bool bResizable);
    bool IsResizableSheet() const { return m_bResizable; }
    BOOL SetTreePaneWidth(int nWidth) override;

    virtual CTreePropSheetSplitter* GetPaneSplitter() const { return m_pSplitter; }
    virtual CResizableSheetHook* GetResizeHook() const { return m_pResizeHook; }

    BOOL OnInitDialog() override;

protected:
    virtual CTreePropSheetSplitter* MakePaneSplitter();
    virtual CResizableSheetHook* MakeResizeHook();

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnContextMenu(CWnd* pWnd, CPoint pos) override;

    bool m_bResizable = true;
    bool m_bSplitterDraggable = true;
    BOOL m_bTreePaneScales = FALSE;
    bool m_bLiveDrag = true;
    CResizableSheetHook* m_pResizeHook = nullptr;
    CTreePropSheetSplitter* m_pSplitter = nullptr;
    int m_nContextMenuMode = 1;
    int m_nSplitterWidth = 5;
    int m_nMinTreePaneLength = 148;
    int m_nMinFramePaneLength = 148;
};

class CTreePropSheetOffice2003 : public CTreePropSheetEx
{
    DECLARE_DYNAMIC(CTreePropSheetOffice2003)
    DECLARE_MESSAGE_MAP()
public:
    CTreePropSheetOffice2003() = default;
    explicit CTreePropSheetOffice2003(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;

protected:
    CPropPageFrame* MakePageFrame() override;
};
}
