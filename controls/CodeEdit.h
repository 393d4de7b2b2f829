// CCodeEdit: a multi-line edit of a dialog that holds code, where a tab is text. Tab types a
// tab over the selection; Ctrl+Tab moves the focus on to the dialog's next control, and
// Shift+Tab or Ctrl+Shift+Tab back to the previous one (in a property sheet too, whose pages
// Ctrl+Tab would otherwise switch); Escape is left to the dialog, which closes. Enter and
// the other keys stay the edit's. Attach to a dialog's multi-line edit with DDX_Control or
// SubclassDlgItem. User-interface thread only; nothing throws.
#pragma once

#include "framework/controls/Controls.h"

class CCodeEdit : public CEdit
{
    DECLARE_MESSAGE_MAP()

protected:
    UINT OnGetDlgCode() override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

private:
    // The focus to the next (or previous) control of the outermost dialog around the edit:
    // the sheet, not only the page the edit lies on.
    void MoveFocus(bool bPrevious);
};
