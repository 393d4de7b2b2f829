// CSaveAsDialog: the Save As dialog of the documents. Whenever the user picks another file
// type (and once it is shown) the dialog's default extension becomes that type's first
// extension ("txt" for "*") and the name in the file-name box takes it, selected whole so
// that a typed name or path replaces it. A document of its own file type (a binary one)
// opens with that type chosen, added first to the list when the list lacks it, so that
// its name is proposed with its own extension. Its title is the program's "Save As" in the
// interface language.
// Owned by its caller on the stack; user-interface thread only; Cancel is DoModal's IDCANCEL.
#pragma once

#include "controls/FileDialogEx.h"

class CSaveAsDialog : public CFileDialogEx
{
public:
    // filters: description and pattern pairs separated by "|". typeDescription and
    // typePattern (as "Binary Files (*.bin)" and "*.bin"): the type chosen when it opens;
    // empty: the first of the list.
    CSaveAsDialog(const CString& initialPath, const CString& filters, const CString& typeDescription = CString(),
                  const CString& typePattern = CString());

    // The filters with the type among them: added first when no filter has its pattern
    // (compared without regard to case); unchanged for an empty pattern.
    static CString FiltersWithType(const CString& filters, const CString& description, const CString& pattern);
    // The 1-based number of the filter with that pattern; 0 when none has it.
    static DWORD FilterIndexOf(const CString& filters, const CString& pattern);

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
