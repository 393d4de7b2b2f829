/*
 * Supplies the default services that documents ask of their surroundings, as virtual methods that
 * an installed host can override. Current returns the installed host or, when there is none, a
 * static one, so documents work before Install is called. CopyTextForCommand and AskSaveAsPath go
 * through the virtual methods, so they use whatever clipboard or filters the current host
 * provides.
 */
#include "editor/document/DocumentHost.h"

#include "core/FileUtil.h"
#include "core/LocString.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/Document.h"
#include "framework/ole/Clipboard.h"
#include "editor/document/SaveAsDialog.h"
#include "res/resource.h"

#include <shlobj.h>

namespace
{
CDocumentHost g_standAloneHost;
CDocumentHost* g_installedHost = nullptr;
UINT g_autoSaveCounter = 5;
}

CDocumentHost& CDocumentHost::Current()
{
    return g_installedHost ? *g_installedHost : g_standAloneHost;
}

void CDocumentHost::Install(CDocumentHost* host)
{
    // Only the pointer is stored, so a host that is to be destroyed must first be replaced or
    // removed with Install(nullptr).
    g_installedHost = host;
}

CString CDocumentHost::GetSettingsKey()
{
    return LoadStringById(IDS_APP_REG_KEY);
}

CString CDocumentHost::GetAppDataFolder(LPCWSTR sub)
{
    CString folder = GetSpecialFolder(CSIDL_APPDATA);
    // Without this exit the text appended below would become a relative path, and the folder would
    // be created under the current directory.
    if (folder.IsEmpty())
        return folder;
    folder += L"Brasmoor\\Quilvern";
    if (sub && *sub)
    {
        folder += L"\\";
        folder += sub;
    }
    return CreateFolderTree(folder) ? folder : CString();
}

UINT CDocumentHost::AddAutoSaveTimer(BOOL)
{
    return ++g_autoSaveCounter;
}

int CDocumentHost::MessageBoxDontAskAgain(UINT textId, UINT, UINT type, LPCWSTR, DWORD)
{
    // Without the shell there is nowhere to remember the answer: ask every time.
    return LocMessageBox(textId, type);
}

BOOL CDocumentHost::CopyTextToClipboard(const CString& text)
{
    return AfxSetClipboardText(nullptr, text);
}

BOOL CDocumentHost::CopyTextForCommand(const CString& text)
{
    if (CopyTextToClipboard(text))
        return TRUE;
    LocMessageBox(IDS_DOC_CLIPBOARD_NOT_WRITTEN, MB_OK | MB_ICONWARNING);
    return FALSE;
}

CString CDocumentHost::GetFileFilters()
{
    return LoadStringById(IDS_DOC_FILE_FILTERS);
}

BOOL CDocumentHost::AskSaveAsPath(CDocument* doc, const CString& initialPath, CString& path)
{
    // A document of a file type of its own (a binary one) is offered as that type.
    CString typeDescription;
    CString typeExtension;
    CString typePattern;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    // A pattern is made only from a description plus an extension that starts with a dot: ".bin"
    // gives "*.bin". Otherwise it stays empty.
    if (docTemplate && docTemplate->GetDocString(typeDescription, CDocTemplate::filterName) &&
        docTemplate->GetDocString(typeExtension, CDocTemplate::filterExt) && typeExtension.Left(1) == L".")
        typePattern = L"*" + typeExtension;
    CSaveAsDialog dialog(initialPath, GetFileFilters(), typeDescription, typePattern);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}
