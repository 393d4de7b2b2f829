// The file choosers of the template collection: several .qvm files to import, or the path
// of a new one, or the name of a copy.
#include "templates/TemplateVarsDlg.h"

#include "controls/FileDialogEx.h"
#include "core/LocString.h"
#include "res/TemplatesRes.h"

BOOL AskTemplateFileNames(BOOL bOpen, const CString& initialFolder, std::vector<CString>& paths)
{
    const CString filter = LoadStringById(IDS_TEMPLATE_FILE_FILTER);
    const DWORD flags = bOpen ? OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_EXPLORER
                              : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CFileDialogEx dialog(bOpen, L"qvm", bOpen ? initialFolder.GetString() : nullptr, flags, filter);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    paths.clear();
    POSITION pos = dialog.GetStartPosition();
    while (pos)
        paths.push_back(dialog.GetNextPathName(pos));
    return !paths.empty();
}

BOOL AskTemplateFileCopyName(CString& path)
{
    const CString filter = LoadStringById(IDS_TEMPLATE_FILE_FILTER);
    CFileDialogEx dialog(FALSE, L"qvm", path, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER, filter);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return !path.IsEmpty();
}
