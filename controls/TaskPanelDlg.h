// CTaskPanelDlg: the base of the modeless dialogs shown inside the groups of a task panel
// (the find panes' dialogs, their options and scope, the search progress). Such a dialog
// looks like part of the panel and never closes itself: it is painted in its group's
// background colour, its buttons, check boxes and labels are transparent on that colour
// (edit boxes, lists and combo boxes keep the window colours), it repaints cleanly while the
// panel resizes it, and Enter and Esc never reach it. Tab is left to the panel, so the
// focus walks across the panel's groups.
//
// The hosting pane creates the dialog as a child of the panel, adds it to a group as a
// control item and then hands it the item (SetHostItem) before it is painted. The colour is
// asked of the item at every paint, so a change of the panel's theme reaches the dialog
// when it next paints. The dialog owns its brush. User-interface thread only.
#pragma once

#include "kit/ResizeDialog.h"

#include "framework/gdi/Gdi.h"

class CXTPTaskPanelGroupItem;

class CTaskPanelDlg : public CXTResizeDialog
{
    DECLARE_DYNAMIC(CTaskPanelDlg)
    DECLARE_MESSAGE_MAP()
public:
    CTaskPanelDlg(UINT nIDTemplate, CWnd* pParent);
    ~CTaskPanelDlg() override;

    // Swallows Enter and Esc; leaves Tab to the hosting panel; the rest is the dialog's.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetHostItem(CXTPTaskPanelGroupItem* pItem) { m_pHostItem = pItem; }
    CXTPTaskPanelGroupItem* GetHostItem() const { return m_pHostItem; }
    // The colour the dialog was last painted in.
    COLORREF GetBackgroundColor() const { return m_clrBackground; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

    // Takes the host item's colour; the brush is made again only when the colour changed.
    void UpdateBackgroundBrush();

private:
    CBrush m_brushBackground;
    COLORREF m_clrBackground = 0;
    CXTPTaskPanelGroupItem* m_pHostItem = nullptr;
};
