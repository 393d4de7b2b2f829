/*
 * Opens a colour palette from a button and turns the user's pick into a command. A click makes
 * sure the control's bar is a colour bar, then tracks it; the bar's Popup runs CXTColorPopupWnd
 * until it closes, stores the chosen colour in the selector and in the parent control, and
 * executes the selector or the more button. The selector's colour is also the one the palette
 * opens with.
 */
#include "kit/ControlPopupColor.h"

#include "kit/ColorPopupWnd.h"
#include "kit/CommandBars.h"
#include "kit/ToolBar.h"
#include "kit/res/DockingRes.h"

#include "core/LocString.h"

IMPLEMENT_DYNCREATE(CXTPControlColorSelector, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlButtonColor, CXTPControlButton)
IMPLEMENT_DYNCREATE(CXTPPopupColorBar, CXTPPopupBar)
IMPLEMENT_DYNCREATE(CXTPControlPopupColor, CXTPControlPopup)

CXTPControlColorSelector::CXTPControlColorSelector()
{
    // Its state is its colour: no update handler enables or greys it.
    m_dwFlags |= xtpFlagManualUpdate;
}

void CXTPControlColorSelector::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControl::Copy(pControl, bRecursive);
    if (auto* source = dynamic_cast<CXTPControlColorSelector*>(pControl))
        m_color = source->m_color;
}

CXTPControlButtonColor::CXTPControlButtonColor()
{
    m_nId = XTP_ID_MORE_COLORS;
}

CString CXTPControlButtonColor::GetDisplayText() const
{
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    // The string's part after the line break is the caption: with "Pick a colour\nMore" the break
    // is at 13 and Mid(14) gives "More". XTPCommandDescription takes the part before it.
    CString text = LoadStringById(XTP_ID_MORE_COLORS);
    int newline = text.Find(L'\n');
    return newline >= 0 ? text.Mid(newline + 1) : text;
}

// The new bar carries a reference that the caller must release, as EnsureColorBar does after
// SetCommandBar.
CXTPPopupColorBar* CXTPPopupColorBar::CreatePopupColorBar(CXTPCommandBars* pCommandBars)
{
    auto* bar = new CXTPPopupColorBar;
    bar->SetCommandBars(pCommandBars);
    return bar;
}

CXTPControlColorSelector* CXTPPopupColorBar::GetSelector() const
{
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* selector = dynamic_cast<CXTPControlColorSelector*>(GetControl(i)))
            return selector;
    return nullptr;
}

// Hidden buttons are skipped, so hiding the button takes the entry out of the drop-down.
CXTPControlButtonColor* CXTPPopupColorBar::GetMoreButton() const
{
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* button = dynamic_cast<CXTPControlButtonColor*>(GetControl(i)))
            if (button->IsVisible())
                return button;
    return nullptr;
}

UINT CXTPPopupColorBar::Popup(UINT, int x, int y, CWnd* pOwner, LPCRECT rcExclude)
{
    if (CXTPPopupBar* tracking = GetTrackingBar(); tracking && tracking != this)
        tracking->SetTrackingMode(FALSE);
    // Handlers run inside this call and may let go of the bar; this reference keeps its members
    // valid until the last one is restored below.
    InternalAddRef();
    CWnd* oldOwner = m_pOwner;
    m_pOwner = pOwner ? pOwner : GetSite();
    CXTPControlColorSelector* selector = GetSelector();
    CXTPControlButtonColor* more = GetMoreButton();
    auto* parent = dynamic_cast<CXTPControlPopupColor*>(m_pParentControl);
    // The selector's colour comes first, then the parent control's, then black.
    COLORREF current = selector ? selector->GetColor() : parent ? parent->GetColor() : RGB(0, 0, 0);
    CRect anchor = rcExclude ? CRect(rcExclude) : CRect(x, y, x, y);
    COLORREF chosen = current;
    m_bTracking = TRUE;
    // The temporary caption string lives until Run returns, so the pointer taken from it stays
    // valid for the whole drop-down.
    CXTColorPopupWnd::Result result =
        CXTColorPopupWnd::Run(m_pOwner ? m_pOwner->GetSafeHwnd() : nullptr, anchor, current,
                              more ? static_cast<LPCTSTR>(more->GetDisplayText()) : nullptr, &chosen);
    m_bTracking = FALSE;
    // The owner hears of the choice only after the drop-down has gone.
    if (result == CXTColorPopupWnd::Result::Color && selector)
    {
        // Both colours are set before Execute, so a handler can read the new one from either
        // control. The extra reference covers a handler that removes the selector.
        selector->SetColor(chosen);
        if (parent)
            parent->SetColor(chosen);
        selector->InternalAddRef();
        selector->Execute();
        selector->InternalRelease();
    }
    else if (result == CXTColorPopupWnd::Result::More && more)
    {
        more->InternalAddRef();
        more->Execute();
        more->InternalRelease();
    }
    m_pOwner = oldOwner;
    InternalRelease();
    return result != CXTColorPopupWnd::Result::Cancel;
}

CXTPControlPopupColor::CXTPControlPopupColor()
{
    m_type = xtpControlButtonPopup;
}

void CXTPControlPopupColor::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControlPopup::Copy(pControl, bRecursive);
    if (auto* source = dynamic_cast<CXTPControlPopupColor*>(pControl))
        m_color = source->m_color;
}

void CXTPControlPopupColor::EnsureColorBar()
{
    if (!m_pCommandBar || dynamic_cast<CXTPPopupColorBar*>(m_pCommandBar))
        return;
    // A bar of another kind (a plain popup bar, or the one a saved state was read into):
    // its controls move to a colour bar, which draws the drop-down.
    CXTPPopupColorBar* bar = CXTPPopupColorBar::CreatePopupColorBar(GetCommandBars());
    // Clones are added and the old bar is left as it is, so the index stays right and the order is
    // kept.
    for (int i = 0; i < m_pCommandBar->GetControlCount(); ++i)
        bar->GetControls()->AddClone(m_pCommandBar->GetControl(i));
    // The control gets the bar before the creation reference is given up.
    SetCommandBar(bar);
    bar->InternalRelease();
}

void CXTPControlPopupColor::OnCalcDynamicSize(DWORD)
{
    EnsureColorBar();
}

void CXTPControlPopupColor::OnClick()
{
    // The click may come before any layout has converted the bar.
    EnsureColorBar();
    auto* bar = dynamic_cast<CXTPPopupBar*>(m_pCommandBar);
    if (!bar || !m_bEnabled)
        return;
    // On a toolbar it drops down below the button; chosen from a menu it opens at the mouse.
    if (auto* toolBar = dynamic_cast<CXTPToolBar*>(m_pParent); toolBar && toolBar->ShowControlPopup(this))
        return;
    POINT at;
    ::GetCursorPos(&at);
    CXTPPopupBar::TrackPopupMenu(bar, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, GetParent() ? GetParent()->GetSite() : nullptr);
}
