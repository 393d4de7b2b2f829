// Helpers of the file edit control tests: a shown dialog holding the control (made with
// Create in place of the dialog's edit box, or the plain edit box left for the data
// exchange to take), a scratch folder, and shortcuts written through the shell.
#pragma once

#include "ControlsTestSupport.h"
#include "ControlsTestRes.h"

#include "controls/FileEditCtrl.h"

#include "framework/dialogs/Dialog.h"

#include <functional>
#include <vector>

namespace fectest
{
constexpr int kEditId = IDC_CT_EDIT;

// The host dialog: records the file edit notifications it receives and answers the
// before-browse one with `veto`.
class NotifyDialog : public CDialog
{
public:
    std::vector<UINT> codes;
    LRESULT veto = 0;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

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
    NotifyDialog dialog;
    CFileEditCtrl edit;
};

// A drop of the paths, as the shell hands it to a window (freed by DragFinish).
HDROP MakeDrop(const std::vector<CString>& paths);
// Runs fn with the first shown dialog window of this thread other than `except`, looking
// every 100 ms for ten seconds; a dialog still open after 60 s is cancelled so that no test
// waits for ever.
void WhenDialogShown(HWND except, std::function<void(HWND)> fn);
void PressButton(HWND dialog, int id);

// A shortcut at path pointing at target; FALSE when the shell could not write it.
bool MakeShortcut(const CString& path, const CString& target);
// A shortcut to an item without a file-system path (the computer).
bool MakeShortcutWithoutPath(const CString& path);
}
