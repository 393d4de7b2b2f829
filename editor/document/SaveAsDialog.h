// CSaveAsDialog: the Save As dialog of the documents. Whenever the user picks another file
// type (and once it is shown) the dialog's default extension becomes that type's first
// extension ("txt" for "*") and the name in the file-name box takes it. Its title is the
// program's "Save As" in the interface language.
// Owned by its caller on the stack; user-interface thread only; Cancel is DoModal's IDCANCEL.
#pragma once

#include "controls/FileDialogEx.h"

class CSaveAsDialog : public CFileDialogEx
{
public:
    // filters: description and pattern pairs separated by "|".
    CSaveAsDialog(const CString& initialPath, const CString& filters);

    // The extension of a filter pattern: the text after the first "." of its first pattern
    // ("*.c;*.h" gives "c"); "*" and a pattern without a dot give "txt".
    static CString ExtensionOfPattern(const CString& pattern);

protected:
    void OnInitDone() override
    {
        CFileDialogEx::OnInitDone();
        ApplyFilterExtension();
    }
    void OnTypeChange() override { ApplyFilterExtension(); }

private:
    void ApplyFilterExtension();
};
