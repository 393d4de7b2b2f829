/*
 * Gives the stand-alone answers for what the templates ask of the program, and holds the pointer
 * that decides which host answers. Callers go through Current(), which yields the installed host
 * or else a static default object, so there is always one to call. The asking methods open a
 * dialog and copy its result into the caller's arguments; most of them report OK or Cancel as the
 * return value.
 */
#include "templates/TemplatesHost.h"

#include "core/LocString.h"
#include "core/LocWinApp.h"
#include "core/PathString.h"
#include "editor/dialogs/InputDialog.h"
#include "framework/win/WinApp.h"
#include "templates/TemplateDlg.h"
#include "templates/TemplateFileDlg.h"
#include "templates/TemplateVarsDlg.h"

namespace
{
CTemplatesHost g_standAlone;
CTemplatesHost* g_host = nullptr;
}

CTemplatesHost& CTemplatesHost::Current()
{
    return g_host ? *g_host : g_standAlone;
}

void CTemplatesHost::Install(CTemplatesHost* host)
{
    g_host = host;
}

CString CTemplatesHost::GetSettingsKey()
{
    CWinApp* app = AfxGetApp();
    // Without an application object the key is empty rather than a failure.
    return app ? app->GetSettingsKey() : CString();
}

CString CTemplatesHost::GetTemplatesFolder()
{
    return CombinePath(GetProgramFolder(), L"templates");
}

int CTemplatesHost::GetLanguageID()
{
    // The language the interface speaks: without a pack, the program's own US English.
    if (auto* app = DYNAMIC_DOWNCAST(CLocWinApp, AfxGetApp()))
        return app->GetLanguageId();
    return CLocWinApp::kBuiltInLanguageId;
}

SYSTEMTIME CTemplatesHost::GetLocalTime()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return now;
}

INT_PTR CTemplatesHost::AskTemplateVariables(const CTemplateFile* file, const CString& templateName,
                                             const std::vector<CString>& declarations, std::vector<CString>& values)
{
    CTemplateVarsDlg dialog(file, templateName, declarations);
    const INT_PTR result = dialog.DoModal();
    // Copied whatever button closed the dialog, so the caller must check the result before using
    // the values.
    values = dialog.m_values;
    return result;
}

BOOL CTemplatesHost::AskOpenTemplateFiles(const CString& initialFolder, std::vector<CString>& paths)
{
    return AskTemplateFileNames(TRUE, initialFolder, paths);
}

BOOL CTemplatesHost::AskNewTemplateFile(CString& path)
{
    std::vector<CString> paths;
    // An empty list counts as Cancel, which also keeps front() below valid.
    if (!AskTemplateFileNames(FALSE, CString(), paths) || paths.empty())
        return FALSE;
    path = paths.front();
    return TRUE;
}

BOOL CTemplatesHost::EditFileProperties(STemplateFileProperties& properties, BOOL)
{
    CTemplateFileDlg dialog(properties);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    // Assigned only after IDOK; on Cancel this method leaves the caller's values alone.
    properties = dialog.m_properties;
    return TRUE;
}

BOOL CTemplatesHost::EditTemplate(CTemplate& item)
{
    CTemplateDlg dialog(item);
    return dialog.DoModal() == IDOK;
}

BOOL CTemplatesHost::AskSaveTemplateFileAs(CString& path)
{
    return AskTemplateFileCopyName(path);
}

CWnd* CTemplatesHost::GetMainWindow()
{
    return AfxGetMainWnd();
}

int CTemplatesHost::ShowMessage(const CString& text, UINT type)
{
    return LocMessageBoxString(text, type);
}

BOOL CTemplatesHost::AskText(const CString& prompt, CString& text)
{
    return AskInputText(GetMainWindow(), prompt, text);
}
