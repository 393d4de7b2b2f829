// The frame side of the command bars.
//
// CXTPFrameWndBase<TBase> puts a frame class of the framework (CFrameWnd, CMDIFrameWnd)
// on the kit: InitCommandBars (in WM_CREATE, after the base) makes the frame's
// CXTPCommandBars; from then on the frame
//   - hands the messages of the kit's menus to them (menu opening, descriptions, icons,
//     choices) before its own handling,
//   - lays out the dock bar at its top and its status bar (AFX_IDW_STATUS_BAR) at its
//     bottom in RepositionBars, the rest going to its client (the MDI client),
//   - offers keyboard messages to its base first (the active child and its view, then the
//     frame's accelerators) and then to the command bars,
//   - updates the bars at idle time and answers the Caps Lock, Num Lock and Scroll Lock
//     indicators of its status bar,
//   - lets the kit's frame hooks (docking panes, MDI tabs) take room after the bars and see
//     its messages (CXTPFrameHook).
// The command bars are destroyed with the frame's window.
//
// CXTPMDIFrameWnd is the MDI frame on the kit: a document template's menu is shown as the
// kit's menu bar made from it. CXTPFrameWnd is the single-document frame on the kit.
// User-interface thread only.
#pragma once

#include "kit/CommandBars.h"
#include "kit/FrameHook.h"

#include "framework/docview/MDIFrame.h"
#include "framework/win/FrameWnd.h"

namespace XTPFrame
{
// New command bars of the class for the frame; null when they cannot be made.
CXTPCommandBars* CreateCommandBars(CFrameWnd* pFrame, const CRuntimeClass* pCommandBarsClass);
// Places the frame's visible status bar at the bottom of rcClient and takes its height.
void RepositionStatusBar(CFrameWnd* pFrame, CRect& rcClient);
// The frame's accelerator table becomes the shortcut manager's (no command bars: nothing).
void TakeFrameAccelerators(CXTPCommandBars* pCommandBars);
// The update handlers of the keyboard indicators; TRUE when nID is one of them.
BOOL UpdateKeyIndicator(UINT nID, int nCode, void* pExtra);
}

template <class TBase>
class CXTPFrameWndBase : public TBase
{
public:
    CXTPFrameWndBase() = default;
    ~CXTPFrameWndBase() override { delete m_pCommandBars; }

    // Makes the command bars (of pCommandBarsClass, a CXTPCommandBars class, when given).
    BOOL InitCommandBars(const CRuntimeClass* pCommandBarsClass = nullptr)
    {
        if (!m_pCommandBars)
            m_pCommandBars = XTPFrame::CreateCommandBars(this, pCommandBarsClass);
        return m_pCommandBars != nullptr;
    }
    CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

    // The accelerators the frame loads with its resources become the shortcut manager's.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override
    {
        if (!TBase::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
            return FALSE;
        XTPFrame::TakeFrameAccelerators(m_pCommandBars);
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (TBase::PreTranslateMessage(pMsg))
            return TRUE;
        return m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(pMsg);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = 0;
        if (m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, &result))
            return result;
        if (CXTPFrameHook::OnMessage(this, message, wParam, lParam, &result))
            return result;
        result = TBase::WindowProc(message, wParam, lParam);
        if (message == WM_DESTROY)
        {
            delete m_pCommandBars;
            m_pCommandBars = nullptr;
        }
        return result;
    }
    void RepositionBars(CRect& rcClient) override
    {
        TBase::RepositionBars(rcClient);
        XTPFrame::RepositionStatusBar(this, rcClient);
        if (m_pCommandBars)
            m_pCommandBars->RepositionBars(rcClient);
        CXTPFrameHook::Reposition(this, rcClient);
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (TBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return !pHandlerInfo && XTPFrame::UpdateKeyIndicator(nID, nCode, pExtra);
    }

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) override
    {
        LRESULT result = TBase::OnIdleUpdateCmdUI(wParam, lParam);
        if (m_pCommandBars)
            m_pCommandBars->UpdateCommandBars();
        return result;
    }

    CXTPCommandBars* m_pCommandBars = nullptr;
};

class CXTPFrameWnd : public CXTPFrameWndBase<CFrameWnd>
{
    DECLARE_DYNAMIC(CXTPFrameWnd)
};

class CXTPMDIFrameWnd : public CXTPFrameWndBase<CMDIFrameWnd>
{
    DECLARE_DYNAMIC(CXTPMDIFrameWnd)
public:
    // Shows the kit's menu bar made from hMenu (null: the frame's own).
    void MDISetMenu(HMENU hMenu, HMENU hWindowMenu) override;
};
