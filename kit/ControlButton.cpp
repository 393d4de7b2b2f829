/*
 * Gives popup controls their bar and decides whether a click runs a command or opens that bar.
 * SetCommandBar is the one place where the held bar changes; loading a menu, copying and
 * destruction go through it, which keeps the reference and the bar's link to its parent control in
 * step.
 */
#include "kit/ControlButton.h"

#include "kit/CommandBar.h"
#include "kit/PopupBar.h"
#include "kit/ToolBar.h"

#include "core/LangManager.h"

IMPLEMENT_DYNCREATE(CXTPControlButton, CXTPControl)
IMPLEMENT_DYNCREATE(CXTPControlPopup, CXTPControlButton)

CXTPControlPopup::CXTPControlPopup()
{
    m_type = xtpControlPopup;
}

CXTPControlPopup::~CXTPControlPopup()
{
    // The cast selects the bar overload, as a bare nullptr would fit the menu one too.
    SetCommandBar(static_cast<CXTPCommandBar*>(nullptr));
}

void CXTPControlPopup::SetCommandBar(CXTPCommandBar* pBar)
{
    if (pBar == m_pCommandBar)
        return;
    if (pBar)
    {
        pBar->InternalAddRef();
        pBar->SetParentControl(this);
    }
    if (m_pCommandBar)
    {
        // A bar shared with a copy may already name that copy as its parent control, and that link
        // must stay.
        if (m_pCommandBar->GetParentControl() == this)
            m_pCommandBar->SetParentControl(nullptr);
        m_pCommandBar->InternalRelease();
    }
    m_pCommandBar = pBar;
    NotifyChanged(TRUE);
}

BOOL CXTPControlPopup::SetCommandBar(CMenu* pMenu)
{
    CXTPPopupBar* bar = CXTPPopupBar::CreatePopupBar(GetCommandBars());
    BOOL loaded = bar->LoadMenu(pMenu);
    if (loaded)
        SetCommandBar(bar);
    // Drops the reference from creation. After a successful load the popup holds its own; after a
    // failed one the popup keeps its former bar.
    bar->InternalRelease();
    return loaded;
}

void CXTPControlPopup::OnClick()
{
    if (m_type == xtpControlSplitButtonPopup)
        CXTPControl::OnExecute();
    else
        ShowPopup();
}

BOOL CXTPControlPopup::ShowPopup()
{
    auto* toolBar = dynamic_cast<CXTPToolBar*>(m_pParent);
    // Only a control directly on a toolbar can drop its bar down; elsewhere the result is FALSE.
    return toolBar && m_pCommandBar && toolBar->ShowControlPopup(this);
}

void CXTPControlPopup::OnExecute()
{
    if (m_type == xtpControlSplitButtonPopup)
        CXTPControl::OnExecute();
    else
        OnClick();
}

void CXTPControlPopup::Copy(CXTPControl* pControl, BOOL bRecursive)
{
    CXTPControl::Copy(pControl, bRecursive);
    auto* source = dynamic_cast<CXTPControlPopup*>(pControl);
    if (!source || !source->m_pCommandBar)
        return;
    if (bRecursive)
    {
        CXTPCommandBar* bar = source->m_pCommandBar->Clone(TRUE);
        if (bar)
        {
            SetCommandBar(bar);
            // SetCommandBar took its own reference, so the one from Clone is given back.
            bar->InternalRelease();
        }
    }
    else
        SetCommandBar(source->m_pCommandBar);
}

BOOL CXTPControlPopup::Localize()
{
    if (m_type != xtpControlPopup)
        return CXTPControlButton::Localize();
    if (m_dwFlags & xtpFlagUserCaption)
        return FALSE;
    // The caption of a submenu: "PID<id>" of the first of its commands that has one.
    CString caption;
    if (g_pLangManager && m_pCommandBar)
    {
        const CLangPack& pack = g_pLangManager->GetCurrentPack();
        CXTPControls* controls = m_pCommandBar->GetControls();
        // Stops at the first text found: for ids 0, 101 and 102 it tries "PID101", then "PID102"
        // if that is empty.
        for (int i = 0; i < controls->GetCount() && caption.IsEmpty(); ++i)
        {
            UINT id = controls->GetAt(i)->GetID();
            if (id == 0)
                continue;
            CString key;
            key.Format(L"PID%d", static_cast<int>(id));
            caption = pack.GetValue(L"MENU", key);
        }
    }
    if (caption.IsEmpty())
        caption = m_strBuiltInCaption;
    if (caption.IsEmpty() || caption == m_strCaption)
        return FALSE;
    // SetCaption notifies the bar itself, so no further call is needed.
    SetCaption(caption);
    return TRUE;
}
