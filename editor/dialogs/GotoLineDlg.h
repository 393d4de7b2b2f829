// CGotoLineDlg: asks for the 1-based line to go to. The caller writes the caret's line and
// the document's line count as texts before DoModal and reads m_nLine after IDOK. OK keeps
// the dialog open, with a message, until the line lies from 1 to the line count.
// User-interface thread only; nothing throws out of it.
#pragma once

#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CGotoLineDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CGotoLineDlg)
public:
    explicit CGotoLineDlg(CWnd* pParent = nullptr);

    CLocString m_strCurrentLine;
    CLocString m_strLineCount; // also the highest line accepted
    int m_nLine = 1;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CDialogButtons m_buttons;
};
