// CXTPControl: one item of a command bar (a toolbar button, a menu item, a combo box...)
// and CXTPControls, the ordered list of a bar's controls.
//
// A control is a model object: its command id, texts, state, flags and icon. The bar that
// holds it shows it (a native toolbar button, an item of a native menu) and is told of every
// change, so a setter that changes nothing redraws nothing. The program derives controls of
// its own and overrides the hooks:
//   OnCalcDynamicSize  runs whenever the bar is laid out for display (every toolbar layout,
//                      every opening of a menu), for the bar's controls from the last to the
//                      first; placeholders insert their items here;
//   OnExecute          the control was chosen; the base tells the site (CBN_XTP_EXECUTE,
//                      then WM_COMMAND with the id, routed by the frame);
//   OnRButtonUp        a right click on the control; TRUE keeps the bar's own menu closed;
//   IsCustomizeDragOverAvail  whether the control may be dropped on a bar while customising;
//   Copy / Clone       the kit's copy of a control (customising, the state file).
//
// Ownership: controls are reference counted (InternalAddRef/InternalRelease); a CXTPControls
// list holds one reference to each of its controls and the last release deletes. Controls
// made dynamically (RUNTIME_CLASS) may be stored in the state file by their class name.
// User-interface thread only. Hooks that throw are caught by the bar that called them.
#pragma once

#include "kit/CommandBarsDefs.h"

#include "framework/base/CmdTarget.h"
#include "framework/base/Handle.h"
#include "framework/base/String.h"
#include "framework/gdi/Types.h"

#include <vector>

class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControls;

class CXTPControl : public CCmdTarget
{
    DECLARE_DYNCREATE(CXTPControl)
public:
    CXTPControl();
    ~CXTPControl() override;
    CXTPControl(const CXTPControl&) = delete;
    CXTPControl& operator=(const CXTPControl&) = delete;

    void InternalAddRef() { ++m_nRefCount; }
    void InternalRelease();

    // --- identity
    XTPControlType GetType() const { return m_type; }
    void SetType(XTPControlType type) { m_type = type; }
    UINT GetID() const { return m_nId; }
    void SetID(UINT nId);
    // A number no other live control has; the menus built by the kit find controls by it.
    UINT GetSerial() const { return m_nSerial; }
    static CXTPControl* FromSerial(UINT nSerial);

    // --- texts. The caption may carry a mnemonic (&); the shortcut shown beside it comes
    // from the frame's accelerators unless set here.
    const CString& GetCaption() const { return m_strCaption; }
    void SetCaption(LPCTSTR lpszCaption);
    const CString& GetTooltip() const { return m_strTooltip; }
    void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip ? lpszTooltip : L""; }
    // The status-bar text while the control is highlighted.
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(LPCTSTR lpszDescription) { m_strDescription = lpszDescription ? lpszDescription : L""; }
    const CString& GetParameter() const { return m_strParameter; }
    void SetParameter(LPCTSTR lpszParameter) { m_strParameter = lpszParameter ? lpszParameter : L""; }
    const CString& GetShortcutText() const { return m_strShortcutText; }
    void SetShortcutText(LPCTSTR lpszText);
    // The caption the resource gave (menus) before any language pack: what Localize falls
    // back to when the pack has no text for the control.
    void SetBuiltInCaption(LPCTSTR lpszCaption) { m_strBuiltInCaption = lpszCaption ? lpszCaption : L""; }
    const CString& GetBuiltInCaption() const { return m_strBuiltInCaption; }

    // --- state
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled);
    BOOL GetChecked() const { return m_nChecked != 0; }
    int GetCheckState() const { return m_nChecked; }
    void SetChecked(int nChecked);
    BOOL GetBeginGroup() const { return m_bBeginGroup; }
    void SetBeginGroup(BOOL bBeginGroup);
    XTPButtonStyle GetStyle() const { return m_style; }
    void SetStyle(XTPButtonStyle style);
    DWORD GetFlags() const { return m_dwFlags; }
    void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
    DWORD GetHideFlags() const { return m_dwHideFlags; }
    void SetHideFlags(DWORD dwFlags);
    void SetHideFlag(DWORD dwFlag, BOOL bSet) { SetHideFlags(bSet ? (m_dwHideFlags | dwFlag) : (m_dwHideFlags & ~dwFlag)); }
    BOOL IsVisible() const { return m_dwHideFlags == xtpNoHide; }
    // The program's own hiding (xtpHideGeneric).
    void SetVisible(BOOL bVisible) { SetHideFlag(xtpHideGeneric, !bVisible); }
    // A temporary control (a placeholder's item) is never saved with its bar.
    BOOL IsTemporary() const { return m_bTemporary; }
    void SetTemporary(BOOL bTemporary) { m_bTemporary = bTemporary; }
    // The bold default item of a menu.
    BOOL IsItemDefault() const { return m_bDefaultItem; }
    void SetItemDefault(BOOL bDefault) { m_bDefaultItem = bDefault; }
    DWORD_PTR GetTag() const { return m_dwTag; }
    void SetTag(DWORD_PTR dwTag) { m_dwTag = dwTag; }
    // Width in pixels at 96 DPI (combo boxes); 0 = the kit's default.
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int nWidth);

    // --- icon: the custom icon, else the image manager's icon of the icon id, else that of
    // the command id. A custom icon given as HICON is copied (the caller keeps its own); one
    // given shared is held with the caller, as copies of a control hold theirs.
    void SetCustomIcon(HICON hIcon);
    void SetCustomIcon(CSharedIcon icon);
    HICON GetCustomIcon() const { return m_customIcon.Get(); }
    const CSharedIcon& GetSharedCustomIcon() const { return m_customIcon; }
    int GetIconId() const { return m_nIconId ? m_nIconId : static_cast<int>(m_nId); }
    void SetIconId(int nIconId);

    // --- relations
    CXTPCommandBar* GetParent() const { return m_pParent; }
    CXTPControls* GetControls() const;
    int GetIndex() const;
    CXTPCommandBars* GetCommandBars() const;
    BOOL IsCustomizeMode() const;
    // The bar a popup control opens (null for other controls).
    virtual CXTPCommandBar* GetCommandBar() const { return nullptr; }

    // --- hooks (see the top of the file)
    virtual void OnCalcDynamicSize(DWORD dwMode) {}
    virtual void OnExecute();
    virtual BOOL OnRButtonUp(CPoint point) { return FALSE; }
    virtual BOOL IsCustomizeDragOverAvail(CXTPCommandBar* pCommandBar, CPoint point, DROPEFFECT& dropEffect);
    // Takes over the kit's properties of pControl (not its bar nor its serial); with
    // bRecursive the popup's bar is copied too, else shared.
    virtual void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE);
    // A new control of the same class with Copy applied; the caller owns one reference.
    virtual CXTPControl* Clone(BOOL bRecursive = FALSE);
    // Re-texts the control from the current language pack (section "MENU" and the string
    // table); TRUE when a text changed.
    virtual BOOL Localize();

    // --- actions
    // Chooses the control as a click does: nothing when it is disabled or hidden.
    BOOL Execute();
    // Sends the site a WM_NOTIFY with this control; the answer of the handler (0 = none).
    LRESULT NotifySite(UINT nCode);
    // The bar lays itself out again soon (the control's size or presence changed).
    void DelayLayout();

    // The bar that holds the control sets this when it adds or removes it.
    void SetParent(CXTPCommandBar* pParent) { m_pParent = pParent; }

protected:
    // Tells the bar that a shown property changed.
    void NotifyChanged(BOOL bLayout);

    XTPControlType m_type = xtpControlButton;
    UINT m_nId = 0;
    int m_nIconId = 0;
    CString m_strCaption;
    CString m_strBuiltInCaption;
    CString m_strTooltip;
    CString m_strDescription;
    CString m_strParameter;
    CString m_strShortcutText;
    BOOL m_bEnabled = TRUE;
    int m_nChecked = 0;
    BOOL m_bBeginGroup = FALSE;
    XTPButtonStyle m_style = xtpButtonAutomatic;
    DWORD m_dwFlags = 0;
    DWORD m_dwHideFlags = xtpNoHide;
    BOOL m_bTemporary = FALSE;
    BOOL m_bDefaultItem = FALSE;
    DWORD_PTR m_dwTag = 0;
    int m_nWidth = 0;
    CSharedIcon m_customIcon;
    CXTPCommandBar* m_pParent = nullptr;

private:
    UINT m_nSerial = 0;
    LONG m_nRefCount = 1;
};

class CXTPControls : public CCmdTarget
{
    DECLARE_DYNAMIC(CXTPControls)
public:
    explicit CXTPControls(CXTPCommandBar* pParent);
    ~CXTPControls() override;
    CXTPControls(const CXTPControls&) = delete;
    CXTPControls& operator=(const CXTPControls&) = delete;

    int GetCount() const { return static_cast<int>(m_controls.size()); }
    CXTPControl* GetAt(int nIndex) const;
    int IndexOf(const CXTPControl* pControl) const;
    CXTPCommandBar* GetParent() const { return m_pParent; }

    // A new control of the type (a button, popup, split button or combo box), inserted
    // before nBefore (-1: at the end). Returns the control, owned by the list.
    CXTPControl* Add(XTPControlType type, UINT nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
                     BOOL bTemporary = FALSE);
    // Takes over the caller's reference to pControl.
    CXTPControl* Add(CXTPControl* pControl, UINT nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
                     BOOL bTemporary = FALSE);
    CXTPControl* InsertAt(CXTPControl* pControl, int nBefore);
    CXTPControl* AddClone(CXTPControl* pControl, int nBefore = -1, BOOL bRecursive = FALSE);
    void Remove(CXTPControl* pControl);
    void Remove(int nIndex);
    void RemoveAll();

    // The first control with the id (and, when given, the type), visible ones only on
    // request, looking into popups when bRecursive.
    CXTPControl* FindControl(UINT nId) const { return FindControl(xtpControlError, nId, FALSE, FALSE); }
    CXTPControl* FindControl(XTPControlType type, UINT nId, BOOL bVisible, BOOL bRecursive) const;

    // A new control of a type (the kit's default class for it).
    static CXTPControl* CreateControl(XTPControlType type);

private:
    CXTPCommandBar* m_pParent;
    std::vector<CXTPControl*> m_controls;
};

// Runs OnCalcDynamicSize for the controls of a list from the last to the first; a control
// may add or remove controls after itself meanwhile. Hooks that throw are reported.
void XTPCalcDynamicSize(CXTPControls* pControls, DWORD dwMode);
