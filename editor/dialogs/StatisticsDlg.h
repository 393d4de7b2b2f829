// CStatisticsDlg: shows the counts of a document or of its selection (lines, words,
// characters...) and, for a document with a file, the file's times. Until the text view
// exists the caller passes what the view would give: the buffer, its selection and the
// switch (0 the whole document, 1 the selection). The dialog reads the buffer while it
// initialises and owns nothing. User-interface thread only; nothing throws out of it.
#pragma once

#include "core/LocControls.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CCrystalTextBuffer;

class CStatisticsDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CStatisticsDlg)
public:
    CStatisticsDlg(const CCrystalTextBuffer& buffer, POINT selStart, POINT selEnd, int nSelection,
                   CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nSelection; // 0 the whole document, 1 the selection
    const CCrystalTextBuffer& m_buffer;
    POINT m_ptSelStart;
    POINT m_ptSelEnd;
    CLocListCtrl m_list;
    CDialogButtons m_buttons; // "Close" only

    void AddRow(UINT nLabelId, const CString& value);
};
