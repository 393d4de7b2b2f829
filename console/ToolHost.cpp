#include "console/ToolHost.h"

#include "core/LocString.h"
#include "editor/dialogs/InputDialog.h"
#include "editor/document/DocumentHost.h"
#include "framework/win/WinApp.h"
#include "res/ConsoleRes.h"

namespace
{
CToolHost g_standAloneHost;
CToolHost* g_installedHost = nullptr;
}

CToolHost& CToolHost::Current()
{
    return g_installedHost ? *g_installedHost : g_standAloneHost;
}

void CToolHost::Install(CToolHost* host)
{
    g_installedHost = host;
}

CString CToolHost::GetSettingsRoot()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetSettingsKey() : CString();
}

BOOL CToolHost::PromptParameters(CString& parameters)
{
    CInputDialog dialog;
    dialog.m_strPrompt = LoadStringById(IDS_TOOL_ENTER_PARAMETERS);
    dialog.m_strValue = parameters;
    dialog.m_bShowBrowse = TRUE;
    dialog.m_bBrowseFile = TRUE;
    dialog.m_strBrowseFilter = CDocumentHost::Current().GetFileFilters();
    if (dialog.DoModal() != IDOK)
        return FALSE;
    parameters = dialog.m_strValue;
    return TRUE;
}

int CToolHost::ShowMessage(const CString& text, UINT type)
{
    return LocMessageBoxString(text, type);
}
