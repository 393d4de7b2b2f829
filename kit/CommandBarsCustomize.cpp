// The command bars while the user customises: where a dragged button or command lands (a
// toolbar, or the menu bar the frame shows as its native menu), and the menu of a control
// that renames or deletes it.
#include "kit/CommandBars.h"

#include "kit/Control.h"
#include "kit/CustomizeToolbarsPage.h"
#include "kit/MenuBar.h"
#include "kit/MenuHost.h"
#include "kit/ToolBar.h"
#include "kit/res/CustomizeRes.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "framework/win/FrameWnd.h"

namespace
{
// The commands of the control menu.
enum : UINT
{
    kRename = 1,
    kDelete = 2,
};

// Longer names are not kept by the state file.
const int kMaxControlName = 255;
// Menus nest only so deep; a loop of bars would be a fault, not a reason to hang.
const int kMaxBarDepth = 16;
}

CXTPMenuBar* CXTPCommandBars::GetShownMenuBar() const
{
    if (!m_pSite || !m_pSite->m_hWnd)
        return nullptr;
    HMENU shown = ::GetMenu(m_pSite->m_hWnd);
    return shown ? dynamic_cast<CXTPMenuBar*>(CXTPMenuHost::BarFromMenu(shown)) : nullptr;
}

CXTPControl* CXTPCommandBars::MenuBarControlAt(CPoint ptScreen, CRect* pRect) const
{
    CXTPMenuBar* bar = GetShownMenuBar();
    if (!bar)
        return nullptr;
    HMENU menu = ::GetMenu(m_pSite->m_hWnd);
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i)
    {
        CRect rect;
        if (!::GetMenuItemRect(m_pSite->m_hWnd, menu, static_cast<UINT>(i), &rect) || !rect.PtInRect(ptScreen))
            continue;
        // The system's entries of a maximised document window belong to no control.
        CXTPControl* control = bar->GetNativeItem(i);
        if (control && pRect)
            *pRect = rect;
        return control;
    }
    return nullptr;
}

CXTPCommandBar* CXTPCommandBars::DropTargetAt(CPoint ptScreen, int* pIndex) const
{
    *pIndex = -1;
    // A drop lands on one of this frame's own visible toolbars under the point. The bars are
    // found by their rectangles rather than by the topmost window there, so that a window of
    // another program lying over the frame cannot take or hide the drop.
    for (CXTPToolBar* bar : m_toolBars)
    {
        if (!bar->GetSafeHwnd() || !bar->IsWindowVisible())
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        if (!rect.PtInRect(ptScreen))
            continue;
        CPoint client = ptScreen;
        bar->ScreenToClient(&client);
        if (CXTPControl* control = bar->HitTest(client))
        {
            int index = control->GetIndex();
            CRect place = bar->GetControlRect(control);
            if (!place.IsRectEmpty() && client.x > place.CenterPoint().x)
                ++index;
            *pIndex = index;
        }
        return bar;
    }
    // Else the menu bar: its row of the frame, before or after the entry under the point.
    CXTPMenuBar* menuBar = GetShownMenuBar();
    if (!menuBar)
        return nullptr;
    MENUBARINFO info{};
    info.cbSize = sizeof(info);
    if (!::GetMenuBarInfo(m_pSite->m_hWnd, OBJID_MENU, 0, &info) || !::PtInRect(&info.rcBar, ptScreen))
        return nullptr;
    CRect rect;
    if (CXTPControl* control = MenuBarControlAt(ptScreen, &rect))
    {
        int index = control->GetIndex();
        if (ptScreen.x > rect.CenterPoint().x)
            ++index;
        *pIndex = index < menuBar->GetControlCount() ? index : -1;
    }
    return menuBar;
}

void CXTPCommandBars::OnBarCustomized(CXTPCommandBar* pBar)
{
    int depth = 0;
    for (CXTPCommandBar* bar = pBar; bar && depth < kMaxBarDepth; ++depth)
    {
        bar->SetCustomized(TRUE);
        bar->RecalcLayout();
        CXTPControl* owner = bar->GetParentControl();
        bar = owner ? owner->GetParent() : nullptr;
    }
    RecalcFrameLayout();
}

BOOL CXTPCommandBars::RenameControl(CXTPControl* pControl, const CString& strName)
{
    CString name = strName;
    name = name.Trim().Left(kMaxControlName);
    if (!pControl || name.IsEmpty())
        return FALSE;
    pControl->SetFlags(pControl->GetFlags() | xtpFlagUserCaption);
    pControl->SetBuiltInCaption(name);
    pControl->SetCaption(name);
    OnBarCustomized(pControl->GetParent());
    return TRUE;
}

void CXTPCommandBars::DeleteControl(CXTPControl* pControl)
{
    CXTPCommandBar* parent = pControl ? pControl->GetParent() : nullptr;
    if (!parent)
        return;
    parent->GetControls()->Remove(pControl);
    OnBarCustomized(parent);
}

void CXTPCommandBars::CustomizeControlMenu(CXTPControl* pControl, CPoint ptScreen)
{
    if (!m_bCustomizeMode || !pControl || !pControl->GetParent() || !m_pSite)
        return;
    // The menu and the name prompt belong to the window that customises, which keeps the
    // activation meanwhile.
    HWND owner = m_hWndCustomize && ::IsWindow(m_hWndCustomize) ? m_hWndCustomize : m_pSite->m_hWnd;
    CMenuHandle menu(::CreatePopupMenu());
    if (!menu)
        return;
    const CString rename = LoadStringById(XTP_IDS_CUSTOMIZE_RENAME);
    const CString remove = LoadStringById(XTP_IDS_CUSTOMIZE_DELETE);
    ::AppendMenuW(menu.Get(), MF_STRING, kRename, rename);
    ::AppendMenuW(menu.Get(), MF_STRING, kDelete, remove);
    pControl->InternalAddRef();
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
                                                           ptScreen.x, ptScreen.y, 0, owner, nullptr));
    if (chosen == kRename)
    {
        CXTPToolBarNameDialog dialog(XTP_IDS_RENAME_CONTROL, CWnd::FromHandle(owner), XTP_IDD_CONTROL_NAME);
        dialog.m_strName = pControl->GetCaption();
        if (dialog.DoModal() == IDOK && pControl->GetParent())
            RenameControl(pControl, dialog.m_strName);
    }
    else if (chosen == kDelete)
        DeleteControl(pControl);
    pControl->InternalRelease();
}
