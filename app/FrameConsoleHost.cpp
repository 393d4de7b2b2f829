#include "app/FrameConsoleHost.h"

#include "app/FrameShutdown.h"
#include "kit/KitMessages.h"
#include "app/MainFrame.h"
#include "app/QuilvernApp.h"
#include "editor/document/TextEditDoc.h"

void CFrameConsoleHost::ShowPane(UINT nPaneId, BOOL bShow)
{
    // Posted: the pane may ask while its window is being made or while a child starts.
    if (m_frame.m_hWnd)
        m_frame.PostMessage(bShow ? WM_COMMAND : WM_CLOSE_PANE, nPaneId);
}

BOOL CFrameConsoleHost::IsClosing()
{
    return m_frame.GetShutdown().IsClosing();
}

BOOL CFrameConsoleHost::OpenModifiedDocumentFromFile(LPCWSTR path)
{
    CQuilvernApp* app = GetQuilvernApp();
    auto* doc = app ? dynamic_cast<CTextEditDoc*>(app->OpenDocumentFile(nullptr)) : nullptr;
    return doc && doc->LoadTextFrom(path);
}

CWnd* CFrameConsoleHost::GetMainWindow()
{
    return &m_frame;
}
