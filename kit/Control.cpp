/*
 * Keeps the state of command-bar items and the lists that hold them. Setters store a value and
 * report a real change to the parent bar through NotifyChanged, whose argument says whether the
 * layout is affected. A choice runs from Execute through the OnExecute hook to the site, first as
 * a notification and then as a command. Lists take over one reference per control, set its parent
 * on insertion and clear it on removal. All controls share one serial table and counter, filled by
 * the constructor and emptied by the destructor.
 */
#include "kit/Control.h"

#include "kit/CommandBar.h"
#include "kit/CommandBars.h"
#include "kit/ControlButton.h"
#include "kit/ControlComboBox.h"
#include "kit/KitMessages.h"

#include "core/LangManager.h"
#include "core/LocString.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"

#include <unordered_map>
#include <utility>

IMPLEMENT_DYNCREATE(CXTPControl, CCmdTarget)
IMPLEMENT_DYNAMIC(CXTPControls, CCmdTarget)

namespace
{
// Live controls by serial; the user-interface thread's only.
std::unordered_map<UINT, CXTPControl*>& Serials()
{
    // Built on first use, so a control constructed during static initialisation elsewhere still
    // finds a working table.
    static std::unordered_map<UINT, CXTPControl*> serials;
    return serials;
}
UINT g_nextSerial = 1;

// A reference held for the length of a call that may remove the control from its bar.
class CControlRef
{
public:
    explicit CControlRef(CXTPControl* p) : m_p(p) { m_p->InternalAddRef(); }
    ~CControlRef() { m_p->InternalRelease(); }
    CControlRef(const CControlRef&) = delete;
    CControlRef& operator=(const CControlRef&) = delete;

private:
    CXTPControl* m_p;
};

// The part of a "prompt\ntip" string before and after the line break.
void SplitCommandString(const CString& text, CString& prompt, CString& tip)
{
    // "Opens a file\nOpen" gives the prompt "Opens a file" and the tip "Open"; without a line
    // break the whole text is the prompt and the tip is empty.
    int newline = text.Find(L'\n');
    prompt = newline >= 0 ? text.Left(newline) : text;
    tip = newline >= 0 ? text.Mid(newline + 1) : CString();
}
}

CXTPControl::CXTPControl()
{
    m_nSerial = g_nextSerial++;
    // When the counter wraps round, 0 is skipped, so FromSerial(0) finds nothing.
    if (g_nextSerial == 0)
        g_nextSerial = 1;
    Serials()[m_nSerial] = this;
}

CXTPControl::~CXTPControl()
{
    // The table holds plain pointers, so the entry must go with the control or FromSerial would
    // return a dead one.
    Serials().erase(m_nSerial);
}

// The count starts at 1 for whoever created the control, which must therefore come from new. After
// this call the caller may not touch the control unless it holds another reference.
void CXTPControl::InternalRelease()
{
    if (--m_nRefCount == 0)
        delete this;
}

CXTPControl* CXTPControl::FromSerial(UINT nSerial)
{
    auto it = Serials().find(nSerial);
    return it == Serials().end() ? nullptr : it->second;
}

void CXTPControl::SetID(UINT nId)
{
    if (m_nId == nId)
        return;
    m_nId = nId;
    NotifyChanged(TRUE);
}

void CXTPControl::SetCaption(LPCTSTR lpszCaption)
{
    // Null counts as the empty string, so setting null on an empty caption reports no change.
    CString caption = lpszCaption ? lpszCaption : L"";
    if (caption == m_strCaption)
        return;
    m_strCaption = caption;
    NotifyChanged(TRUE);
}

void CXTPControl::SetShortcutText(LPCTSTR lpszText)
{
    CString text = lpszText ? lpszText : L"";
    if (text == m_strShortcutText)
        return;
    m_strShortcutText = text;
    NotifyChanged(FALSE);
}

void CXTPControl::SetEnabled(BOOL bEnabled)
{
    // Any nonzero value becomes TRUE first; otherwise 2 would differ from the stored TRUE and
    // report a change that is none.
    bEnabled = bEnabled ? TRUE : FALSE;
    if (bEnabled == m_bEnabled)
        return;
    m_bEnabled = bEnabled;
    NotifyChanged(FALSE);
}

void CXTPControl::SetChecked(int nChecked)
{
    // Not reduced to TRUE or FALSE as SetEnabled does, because GetCheckState returns the number
    // itself.
    if (nChecked == m_nChecked)
        return;
    m_nChecked = nChecked;
    NotifyChanged(FALSE);
}

void CXTPControl::SetBeginGroup(BOOL bBeginGroup)
{
    bBeginGroup = bBeginGroup ? TRUE : FALSE;
    if (bBeginGroup == m_bBeginGroup)
        return;
    m_bBeginGroup = bBeginGroup;
    NotifyChanged(TRUE);
}

void CXTPControl::SetStyle(XTPButtonStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    NotifyChanged(TRUE);
}

void CXTPControl::SetHideFlags(DWORD dwFlags)
{
    if (dwFlags == m_dwHideFlags)
        return;
    m_dwHideFlags = dwFlags;
    NotifyChanged(TRUE);
}

void CXTPControl::SetWidth(int nWidth)
{
    if (nWidth == m_nWidth)
        return;
    m_nWidth = nWidth;
    NotifyChanged(TRUE);
}

void CXTPControl::SetCustomIcon(HICON hIcon)
{
    // A null handle yields an empty shared icon, which clears the custom one.
    SetCustomIcon(CSharedIcon(hIcon ? ::CopyIcon(hIcon) : nullptr));
}

void CXTPControl::SetCustomIcon(CSharedIcon icon)
{
    // Icons are not compared, so each call reports a change. Copy relies on this for its single
    // notification.
    m_customIcon = std::move(icon);
    NotifyChanged(TRUE);
}

void CXTPControl::SetIconId(int nIconId)
{
    if (nIconId == m_nIconId)
        return;
    m_nIconId = nIconId;
    NotifyChanged(TRUE);
}

CXTPControls* CXTPControl::GetControls() const
{
    return m_pParent ? m_pParent->GetControls() : nullptr;
}

// Searches the parent's list each time, so the result is current but must not be kept across
// insertions or removals; -1 means the control is in no bar.
int CXTPControl::GetIndex() const
{
    CXTPControls* controls = GetControls();
    return controls ? controls->IndexOf(this) : -1;
}

CXTPCommandBars* CXTPControl::GetCommandBars() const
{
    return m_pParent ? m_pParent->GetCommandBars() : nullptr;
}

BOOL CXTPControl::IsCustomizeMode() const
{
    CXTPCommandBars* bars = GetCommandBars();
    return bars && bars->IsCustomizeMode();
}

void CXTPControl::NotifyChanged(BOOL bLayout)
{
    if (m_pParent)
        m_pParent->OnControlChanged(this, bLayout);
}

void CXTPControl::DelayLayout()
{
    if (m_pParent)
        m_pParent->DelayLayout();
}

LRESULT CXTPControl::NotifySite(UINT nCode)
{
    CWnd* site = m_pParent ? m_pParent->GetSite() : AfxGetMainWnd();
    if (!site || !site->m_hWnd)
        return 0;
    NMXTPCONTROL nm{};
    // The sender is the bar's window when it exists, else the site's own, so hwndFrom is filled
    // even for a bar without a window.
    nm.hdr.hwndFrom = m_pParent && m_pParent->m_hWnd ? m_pParent->m_hWnd : site->m_hWnd;
    nm.hdr.idFrom = m_nId;
    nm.hdr.code = nCode;
    nm.pControl = this;
    // SendMessage returns only after the handler has finished, which is why the structure may live
    // on the stack. A handler must not keep its address.
    return site->SendMessage(WM_NOTIFY, m_nId, reinterpret_cast<LPARAM>(&nm));
}

void CXTPControl::OnExecute()
{
    if (m_nId == 0)
        return;
    // A handler of the notification may carry the control out itself; otherwise the id
    // takes the site's command route.
    CControlRef hold(this);
    if (NotifySite(CBN_XTP_EXECUTE))
        return;
    // The site is looked up again, since the handler may have taken the control off its bar; the
    // parent is then null and the command goes to the main window.
    CWnd* site = m_pParent ? m_pParent->GetSite() : AfxGetMainWnd();
    if (site && site->m_hWnd)
        site->SendMessage(WM_COMMAND, MAKEWPARAM(m_nId, 0), 0);
}

// TRUE means that OnExecute was called, not that a handler carried the command out.
BOOL CXTPControl::Execute()
{
    if (!m_bEnabled || !IsVisible())
        return FALSE;
    // An override of OnExecute may remove the control without taking a reference itself, so one is
    // held here.
    CControlRef hold(this);
    OnExecute();
    return TRUE;
}

BOOL CXTPControl::IsCustomizeDragOverAvail(CXTPCommandBar*, CPoint, DROPEFFECT&)
{
    // The base accepts any bar and point and leaves the drop effect as the caller set it.
    return TRUE;
}

// Fields are assigned directly rather than through the setters, which would notify the bar once
// for each. The reference count stays the copy's own, and the recursive flag matters only to
// overrides.
void CXTPControl::Copy(CXTPControl* pControl, BOOL)
{
    m_type = pControl->m_type;
    m_nId = pControl->m_nId;
    m_nIconId = pControl->m_nIconId;
    m_strCaption = pControl->m_strCaption;
    m_strBuiltInCaption = pControl->m_strBuiltInCaption;
    m_strTooltip = pControl->m_strTooltip;
    m_strDescription = pControl->m_strDescription;
    m_strParameter = pControl->m_strParameter;
    m_strShortcutText = pControl->m_strShortcutText;
    m_bEnabled = pControl->m_bEnabled;
    m_nChecked = pControl->m_nChecked;
    m_bBeginGroup = pControl->m_bBeginGroup;
    m_style = pControl->m_style;
    m_dwFlags = pControl->m_dwFlags;
    m_dwHideFlags = pControl->m_dwHideFlags;
    m_bTemporary = pControl->m_bTemporary;
    m_bDefaultItem = pControl->m_bDefaultItem;
    m_dwTag = pControl->m_dwTag;
    m_nWidth = pControl->m_nWidth;
    // Goes last, so that the notification it sends finds the other properties already copied.
    SetCustomIcon(pControl->m_customIcon);
}

CXTPControl* CXTPControl::Clone(BOOL bRecursive)
{
    // The runtime class makes the most derived type, so a program's own control clones as itself,
    // provided it declares dynamic creation.
    CObject* object = GetRuntimeClass()->CreateObject();
    auto* pClone = dynamic_cast<CXTPControl*>(object);
    if (!pClone)
    {
        // A class that is not dynamically creatable copies as a plain control of its type.
        delete object;
        pClone = CXTPControls::CreateControl(m_type);
    }
    pClone->Copy(this, bRecursive);
    return pClone;
}

BOOL CXTPControl::Localize()
{
    // A popup has its own rule in its class, a control without an id has no key to look up, and a
    // caption marked as the user's must survive a language change.
    if (m_nId == 0 || m_type == xtpControlPopup || (m_dwFlags & xtpFlagUserCaption))
        return FALSE;
    // The old texts are kept because the fields are written directly; comparing at the end gives
    // one notification however many texts change.
    CString oldCaption = m_strCaption, oldTooltip = m_strTooltip, oldDescription = m_strDescription;
    // The caption: the pack's menu text of the id (the part before a tab is the caption,
    // the shortcut comes from the accelerators), else the built-in caption, else the
    // tooltip part of the command's string.
    CString caption;
    if (g_pLangManager)
    {
        CString key;
        key.Format(L"ID%d", static_cast<int>(m_nId));
        // For id 101 the key is "ID101", and a value such as "Open\tCtrl+O" leaves "Open" as the
        // caption.
        caption = g_pLangManager->GetCurrentPack().GetValue(L"MENU", key);
        int tab = caption.Find(L'\t');
        if (tab >= 0)
            caption = caption.Left(tab);
    }
    CString prompt, tip;
    SplitCommandString(LoadStringById(m_nId), prompt, tip);
    if (caption.IsEmpty())
        caption = !m_strBuiltInCaption.IsEmpty() ? m_strBuiltInCaption : tip;
    if (!caption.IsEmpty())
        m_strCaption = caption;
    // A string with only a tip, such as "\nOpen", changes neither description nor tooltip, though
    // its tip may still have served as the caption above.
    if (!prompt.IsEmpty())
    {
        // Only texts the control already has are replaced; an empty description or tooltip stays
        // empty.
        if (!m_strDescription.IsEmpty())
            m_strDescription = prompt;
        // The tip is preferred. The prompt becomes the tooltip only if there is no tip and no
        // description that shows it already.
        if (!m_strTooltip.IsEmpty() && !tip.IsEmpty())
            m_strTooltip = tip;
        else if (m_strDescription.IsEmpty() && !m_strTooltip.IsEmpty())
            m_strTooltip = prompt;
    }
    BOOL changed = oldCaption != m_strCaption || oldTooltip != m_strTooltip || oldDescription != m_strDescription;
    if (changed)
        NotifyChanged(TRUE);
    return changed;
}

// --- the list

CXTPControls::CXTPControls(CXTPCommandBar* pParent) : m_pParent(pParent)
{
}

CXTPControls::~CXTPControls()
{
    // A control referenced elsewhere outlives the list, so its parent is cleared before the
    // release.
    for (CXTPControl* control : m_controls)
    {
        control->SetParent(nullptr);
        control->InternalRelease();
    }
}

CXTPControl* CXTPControls::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_controls[static_cast<size_t>(nIndex)] : nullptr;
}

int CXTPControls::IndexOf(const CXTPControl* pControl) const
{
    for (size_t i = 0; i < m_controls.size(); ++i)
        if (m_controls[i] == pControl)
            return static_cast<int>(i);
    return -1;
}

CXTPControl* CXTPControls::CreateControl(XTPControlType type)
{
    switch (type)
    {
    case xtpControlPopup:
    case xtpControlButtonPopup:
    case xtpControlSplitButtonPopup:
    {
        // One class serves three types, and its constructor sets xtpControlPopup, so the requested
        // type is written afterwards.
        auto* popup = new CXTPControlPopup;
        popup->SetType(type);
        return popup;
    }
    case xtpControlComboBox:
        return new CXTPControlComboBox;
    case xtpControlLabel:
    {
        auto* label = new CXTPControlButton;
        label->SetType(xtpControlLabel);
        return label;
    }
    // Types without a case become plain buttons and report xtpControlButton, not the type asked
    // for.
    default:
        return new CXTPControlButton;
    }
}

CXTPControl* CXTPControls::Add(XTPControlType type, UINT nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary)
{
    return Add(CreateControl(type), nId, lpszParameter, nBefore, bTemporary);
}

CXTPControl* CXTPControls::Add(CXTPControl* pControl, UINT nId, LPCTSTR lpszParameter, int nBefore, BOOL bTemporary)
{
    if (!pControl)
        return nullptr;
    // On a control not yet in a bar these setters reach no parent, so the bar hears of it once,
    // from InsertAt, when it is complete. A null parameter keeps the one it has.
    pControl->SetID(nId);
    if (lpszParameter)
        pControl->SetParameter(lpszParameter);
    pControl->SetTemporary(bTemporary);
    return InsertAt(pControl, nBefore);
}

CXTPControl* CXTPControls::InsertAt(CXTPControl* pControl, int nBefore)
{
    if (!pControl)
        return nullptr;
    // With three controls, -1 and 9 both become 3, the end.
    if (nBefore < 0 || nBefore > GetCount())
        nBefore = GetCount();
    // The pointer is stored without a further reference: the caller's passes to the list, and the
    // caller must not release it.
    m_controls.insert(m_controls.begin() + nBefore, pControl);
    pControl->SetParent(m_pParent);
    if (m_pParent)
        m_pParent->OnControlsChanged();
    return pControl;
}

CXTPControl* CXTPControls::AddClone(CXTPControl* pControl, int nBefore, BOOL bRecursive)
{
    return pControl ? InsertAt(pControl->Clone(bRecursive), nBefore) : nullptr;
}

void CXTPControls::Remove(CXTPControl* pControl)
{
    // A control that is not in the list gives index -1, which the other overload ignores.
    Remove(IndexOf(pControl));
}

void CXTPControls::Remove(int nIndex)
{
    CXTPControl* control = GetAt(nIndex);
    if (!control)
        return;
    m_controls.erase(m_controls.begin() + nIndex);
    control->SetParent(nullptr);
    if (m_pParent)
        m_pParent->OnControlsChanged();
    // Released last, because this may delete the control; until then it is valid while the bar
    // reacts to the change.
    control->InternalRelease();
}

void CXTPControls::RemoveAll()
{
    std::vector<CXTPControl*> old;
    // The list is emptied before the bar is told, so OnControlsChanged already sees a count of 0,
    // while the controls stay alive in the local vector until the end.
    old.swap(m_controls);
    for (CXTPControl* control : old)
        control->SetParent(nullptr);
    if (m_pParent && !old.empty())
        m_pParent->OnControlsChanged();
    for (CXTPControl* control : old)
        control->InternalRelease();
}

// Searches depth first: a control is tested before the contents of its popup, and those before the
// next control. xtpControlError stands for any type. With bVisible a hidden control is skipped
// together with its popup.
CXTPControl* CXTPControls::FindControl(XTPControlType type, UINT nId, BOOL bVisible, BOOL bRecursive) const
{
    for (CXTPControl* control : m_controls)
    {
        if (bVisible && !control->IsVisible())
            continue;
        if (control->GetID() == nId && (type == xtpControlError || control->GetType() == type))
            return control;
        if (bRecursive)
        {
            CXTPCommandBar* bar = control->GetCommandBar();
            if (CXTPControl* found = bar ? bar->GetControls()->FindControl(type, nId, bVisible, TRUE) : nullptr)
                return found;
        }
    }
    return nullptr;
}

void XTPCalcDynamicSize(CXTPControls* pControls, DWORD dwMode)
{
    for (int i = pControls->GetCount() - 1; i >= 0; --i)
    {
        // A hook may have shortened the list. If index 3 comes next but only two controls remain,
        // the walk goes on at 1; if none remain, i becomes -1, GetAt returns null and the loop
        // ends.
        if (i >= pControls->GetCount())
            i = pControls->GetCount() - 1;
        CXTPControl* control = pControls->GetAt(i);
        if (!control)
            continue;
        // The hook may remove its own control, which must live until the call returns.
        CControlRef hold(control);
        try
        {
            control->OnCalcDynamicSize(dwMode);
        }
        catch (...)
        {
            // The exception ends here, so one failing hook does not stop the layout of the
            // remaining controls.
            AfxReportHandlerException();
        }
    }
}
