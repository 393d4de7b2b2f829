/*
 * Gives the stand-alone answers for the panes and switches between hosts. Current returns the
 * installed host, or a local static instance while none is installed, so callers get a usable
 * reference without a null test. AskText and ShowMessageBox find their owner through the virtual
 * GetMainWindow, so a host that overrides only that one moves them too.
 */
#include "panes/PanesHost.h"

#include "controls/FolderDialog.h"
#include "core/LocString.h"
#include "editor/dialogs/InputDialog.h"
#include "framework/win/SystemMessageBox.h"
#include "framework/win/WinApp.h"
#include "panes/ProjectDlg.h"
#include "res/resource.h"

namespace
{
CPanesHost* g_installed = nullptr;
}

CPanesHost& CPanesHost::Current()
{
    static CPanesHost standAlone;
    return g_installed ? *g_installed : standAlone;
}

void CPanesHost::Install(CPanesHost* host)
{
    g_installed = host;
}

CString CPanesHost::GetSettingsKey()
{
    return LoadStringById(IDS_APP_REG_KEY);
}

CWnd* CPanesHost::GetMainWindow()
{
    return AfxGetMainWnd();
}

int CPanesHost::ShowMessage(const CString& text, UINT type)
{
    return LocMessageBoxString(text, type);
}

BOOL CPanesHost::AskText(const CString& prompt, CString& text)
{
    return AskInputText(GetMainWindow(), prompt, text);
}

int CPanesHost::ShowMessageBox(const CString& text, const CString& caption, UINT type)
{
    CWnd* owner = GetMainWindow();
    return AfxSystemMessageBox(owner ? owner->m_hWnd : nullptr, text, caption, type);
}

BOOL CPanesHost::BrowseForFolder(CWnd* pOwner, CString& folder, UINT nIDTitle)
{
    const CString title = nIDTitle ? CString(LoadStringById(nIDTitle)) : CString();
    // The dialog is given a pointer into title, so title has to stay alive until DoModal returns.
    CFolderDialog dialog(title.IsEmpty() ? nullptr : static_cast<LPCTSTR>(title), nullptr, pOwner);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    folder = dialog.GetFolderPath();
    // Cancel leaves folder as it was; OK without a path empties it and counts as FALSE.
    return !folder.IsEmpty();
}

BOOL CPanesHost::ChooseProjectsToSave(const std::vector<CProjectDlg*>& projects, std::vector<CProjectDlg*>& toSave)
{
    toSave.clear();
    for (CProjectDlg* project : projects)
        if (project->IsModified())
            toSave.push_back(project);
    return TRUE;
}
