/*
 * Finds the host that tools call for program services, and supplies the settings, message and
 * chooser behaviour used when nothing overrides it. Current picks the installed host or a static
 * fallback on each call. In the dialog methods the caller's arguments seed the dialog and are
 * written back only after IDOK, so a cancel leaves them as they were.
 */
#include "console/ToolHost.h"

#include "controls/FileDialogEx.h"
#include "controls/FolderDialog.h"
#include "controls/IconDialog.h"
#include "core/LocString.h"
#include "editor/dialogs/InputDialog.h"
#include "editor/document/DocumentHost.h"
#include "framework/win/WinApp.h"
#include "res/ConsoleRes.h"
#include "res/FindInFilesRes.h"

namespace
{
CToolHost g_standAloneToolHost;
CToolHost* g_installedToolHost = nullptr;
}

CToolHost& CToolHost::Current()
{
    // The choice is made per call; a reference kept across Install still names the earlier host.
    return g_installedToolHost ? *g_installedToolHost : g_standAloneToolHost;
}

void CToolHost::Install(CToolHost* host)
{
    // Only the pointer is stored. The installer keeps ownership and must install nullptr or
    // another host before destroying this one.
    g_installedToolHost = host;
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

BOOL CToolHost::AskProgramPath(CWnd* parent, CString& path)
{
    // The filter alternates label and pattern, here two pairs, and the double bar ends it.
    CFileDialogEx dialog(TRUE, nullptr, path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         L"*.exe; *.com; *.bat|*.exe;*.com;*.bat|*.*|*.*||", parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

BOOL CToolHost::AskFolder(CWnd* parent, CString& folder)
{
    CFolderDialog dialog(IDS_FIF_SELECT_FOLDER, nullptr, parent);
    dialog.SetInitialFolder(folder);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    folder = dialog.GetFolderPath();
    return TRUE;
}

BOOL CToolHost::AskIcon(CWnd* parent, CString& file, int& index)
{
    CIconDialog dialog(file, index, CIconDialog::kExpandEnvironment, parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    file = dialog.GetPath();
    index = dialog.GetIconIndex();
    return TRUE;
}
