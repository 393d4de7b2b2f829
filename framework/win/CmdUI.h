// CCmdUI: one user-interface element (menu item, toolbar button, status pane, dialog control)
// whose enabled, checked and text state is set by ON_UPDATE_COMMAND_UI handlers. The frame
// makes one per menu item when a popup opens and per bar element at idle time; bars of the
// toolkit derive from it to apply the state to their own elements. User-interface thread.
#pragma once

#include "framework/base/CmdTarget.h"
#include "framework/base/String.h"

class CMenu;
class CWnd;

class CCmdUI
{
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;        // the popup holding the item (menus only)
    CMenu* m_pSubMenu = nullptr;     // the item's own popup, when it opens one
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;        // the control or bar (not menus)
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;   // a handler called Enable
    BOOL m_bContinueRouting = FALSE; // a handler asked the next target to be tried

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's handlers for the state. Without a handler the element is disabled when
    // bDisableIfNoHndler and no command handler exists either, else left alone.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Collects the state an update handler sets, without touching any element; used to check
// whether a command is enabled before it runs.
class CTestCmdUI : public CCmdUI
{
public:
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    CString m_strText;      // the last text a handler set
    BOOL m_bTextSet = FALSE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { m_nCheck = nCheck; }
    void SetRadio(BOOL bOn) override { m_nCheck = bOn ? 1 : 0; }
    void SetText(LPCTSTR lpszText) override
    {
        m_strText = lpszText ? lpszText : L"";
        m_bTextSet = TRUE;
    }
};

// Updates the items of a popup menu from pTarget's update handlers (items of popups are
// left to their own popup). Items without handlers are disabled when bAutoMenuEnable says so.
void AfxUpdateMenuCmdUI(CMenu* pPopup, CCmdTarget* pTarget, BOOL bAutoMenuEnable);
