// The main frame's command routing: the tab groups' commands, the commands nobody carries
// out yet, and the keys that go to the frame's own shortcuts when the focus is not in a
// document view.
#include "app/MainFrame.h"

#include "app/NotBuiltCommands.h"
#include "compare/DiffView.h"
#include "editor/view/TextEditView.h"
#include "framework/win/CmdUI.h"
#include "hexedit/HexEditView.h"

namespace
{
// The tab client's commands: move to the previous and the next tab group, new horizontal
// and new vertical tab group.
const UINT kFirstTabGroupCommand = 9420;
const UINT kLastTabGroupCommand = 9423;

BOOL IsDocumentView(HWND hWnd)
{
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (dynamic_cast<CTextEditView*>(wnd) || dynamic_cast<CHexEditView*>(wnd) || dynamic_cast<CDiffView*>(wnd))
        return TRUE;
    // The file boxes of a comparison form (an edit field inside a combo box) count as the form.
    while (hWnd && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD))
    {
        hWnd = ::GetParent(hWnd);
        if (dynamic_cast<CDiffView*>(CWnd::FromHandlePermanent(hWnd)))
            return TRUE;
    }
    return FALSE;
}
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nID >= kFirstTabGroupCommand && nID <= kLastTabGroupCommand)
    {
        // The window object attached to the MDI client is the tab client.
        CWnd* client = m_hWndMDIClient ? CWnd::FromHandlePermanent(m_hWndMDIClient) : nullptr;
        if (client && client != this && client->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra && !pHandlerInfo && IsCommandNotBuilt(nID))
    {
        static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
        return TRUE;
    }
    return CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    {
        // The external tools' shortcuts come before everything else.
        if (m_tools.GetToolsAccelerators() && ::TranslateAcceleratorW(m_hWnd, m_tools.GetToolsAccelerators(), pMsg))
            return TRUE;
        // With the focus in a pane or a bar's text box, only the frame's own shortcuts
        // apply: the editing keys of the document windows stay with that window.
        HWND focus = ::GetFocus();
        if (focus && !IsDocumentView(focus))
        {
            HACCEL table = GetDefaultAccelerator();
            return table && ::TranslateAcceleratorW(m_hWnd, table, pMsg);
        }
    }
    return CXTPMDIFrameWnd::PreTranslateMessage(pMsg);
}
