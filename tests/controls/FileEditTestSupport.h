// Helpers of the file edit control tests: a shown dialog holding the control (made with
// Create in place of the dialog's edit box, or the plain edit box left for the data
// exchange to take), a scratch folder, and shortcuts written through the shell.
#pragma once

#include "ControlsTestSupport.h"
#include "ControlsTestRes.h"

#include "controls/FileEditCtrl.h"

#include "framework/dialogs/Dialog.h"

#include <vector>

namespace fectest
{
constexpr int kEditId = IDC_CT_EDIT;

class FileEditHost
{
public:
    // withControl: the dialog's edit box becomes `edit`, in file mode.
    explicit FileEditHost(bool withControl = true, DWORD exStyle = WS_EX_CLIENTEDGE);
    ~FileEditHost();

    // The scratch folder, in its long form, without a trailing backslash.
    CString Folder() const;
    // Every name of the edit's text, in order.
    std::vector<CString> Names();

    ctltest::ControlsTestApp app;
    CDialog dialog;
    CFileEditCtrl edit;
};

// A shortcut at path pointing at target; FALSE when the shell could not write it.
bool MakeShortcut(const CString& path, const CString& target);
// A shortcut to an item without a file-system path (the computer).
bool MakeShortcutWithoutPath(const CString& path);
}
