// CResizableSheetHook gives an ordinary property sheet a resizable layout from outside,
// through a window hook (HookWnd.h) and the framework's resizable layout: the tab control
// and the active page stretch, the buttons keep to the bottom-right corner, a size grip
// shows while the sheet is not maximised, and the sheet cannot be made smaller than it was
// when AttachToSheet ran. CTreePropSheetResizableLibHook adapts it to a tree sheet
// (TreePropSheetEx.h): in tree mode the splitter stretches, and the hidden tab control and
// the active page follow the page frame. The sheet's owner makes and deletes the hook; the
// hook removes itself when the sheet window is destroyed. User-interface thread only.
#pragma once

#include "controls/treesheet/HookWnd.h"
#include "framework/dialogs/PropertySheet.h"
#include "framework/dialogs/ResizableLayout.h"

namespace TreePropSheet
{
class CTreePropSheetEx;

class CResizableSheetHook : public CHookWnd,
                            public CResizableLayout,
                            public CResizableGrip,
                            public CResizableMinMax,
                            public CResizableState
{
public:
    explicit CResizableSheetHook(CPropertySheet* pSheet);

    // Hooks the sheet, adds the grip (pop-up sheets), fixes the minimum size, sets anchors.
    void AttachToSheet();
    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void SetupAnchors();

protected:
    // The thread's current message, to the next hook or the window's own procedure.
    LRESULT ForwardCurrentMessage();
    CWnd* GetResizableWnd() const override { return m_pSheet; }
    BOOL ArrangeLayoutCallback(LAYOUTINFO& layout) const override;
    // The active page's callback outside tree mode; wizards are recognised by bWizardFlags.
    BOOL ArrangeActivePage(LAYOUTINFO& layout, DWORD dwWizardFlags) const;
    void TakePageMargins();
    // The tab control (or a wizard's divider) and the active page's callback 1.
    void AnchorTabsAndPage();
    // The page margins, then the buttons at the bottom-right corner.
    void AnchorPageMarginsAndButtons();

    CPropertySheet* m_pSheet;
    DWORD m_dwGripState = 1;
    CSize m_pageMarginTL;
    CSize m_pageMarginBR;
};

class CTreePropSheetResizableLibHook : public CResizableSheetHook
{
public:
    explicit CTreePropSheetResizableLibHook(CTreePropSheetEx* pSheet);
    void SetupAnchors() override;
    LRESULT OnHookedMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL ArrangeLayoutCallback(LAYOUTINFO& layout) const override;

    CTreePropSheetEx* m_pTreeSheet;
    CRect m_pageInset; // the active page's distances from the frame window's edges
};
}
