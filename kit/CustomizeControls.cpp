/*
 * The two toggles copy the state of a toolbar or button when they are made and flip the live
 * object when chosen, while the reset entry keeps just its toolbar. The tick is a snapshot that
 * OnExecute does not refresh.
 */
#include "kit/CustomizeControls.h"

#include "kit/CommandBars.h"
#include "kit/ToolBar.h"

CXTPControlToolBarToggle::CXTPControlToolBarToggle(CXTPToolBar* pBar) : m_pBar(pBar)
{
    m_dwFlags = xtpFlagManualUpdate;
    m_strCaption = pBar->GetTitle();
    m_nChecked = pBar->IsVisible() ? 1 : 0;
}

void CXTPControlToolBarToggle::OnExecute()
{
    // A toolbar without command bars has no owner to go through, so its visibility is flipped
    // directly.
    if (CXTPCommandBars* bars = m_pBar->GetCommandBars())
        bars->ShowCommandBar(m_pBar, !m_pBar->IsVisible());
    else
        m_pBar->SetVisible(!m_pBar->IsVisible());
}

CXTPControlButtonToggle::CXTPControlButtonToggle(CXTPControl* pControl) : m_nTargetSerial(pControl->GetSerial())
{
    m_dwFlags = xtpFlagManualUpdate;
    // A button without a caption is listed under its tooltip.
    m_strCaption = !pControl->GetCaption().IsEmpty() ? pControl->GetCaption() : pControl->GetTooltip();
    m_nIconId = pControl->GetIconId();
    m_customIcon = pControl->GetSharedCustomIcon();
    m_nChecked = (pControl->GetHideFlags() & xtpHideCustomize) ? 0 : 1;
}

void CXTPControlButtonToggle::OnExecute()
{
    // The button is held by serial, not by pointer, and looked up again here; if it is gone,
    // nothing happens.
    CXTPControl* target = CXTPControl::FromSerial(m_nTargetSerial);
    if (!target)
        return;
    target->SetHideFlag(xtpHideCustomize, !(target->GetHideFlags() & xtpHideCustomize));
    if (CXTPCommandBar* bar = target->GetParent())
        bar->RecalcLayout();
    if (CXTPCommandBars* bars = target->GetCommandBars())
        bars->RecalcFrameLayout();
}

CXTPControlResetToolBar::CXTPControlResetToolBar(CXTPToolBar* pBar) : m_pBar(pBar)
{
    m_dwFlags = xtpFlagManualUpdate;
}

void CXTPControlResetToolBar::OnExecute()
{
    m_pBar->Reset();
    if (CXTPCommandBars* bars = m_pBar->GetCommandBars())
        bars->RecalcFrameLayout();
}
