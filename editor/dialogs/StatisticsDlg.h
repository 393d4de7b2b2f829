// CStatisticsDlg: shows the counts of a text view's document or of its selection (lines,
// words, characters...) and, for a document with a file, the file's times. The switch says
// which: 0 the whole document, 1 the view's selection. The dialog reads the view's buffer
// while it initialises and owns nothing; the view must outlive it. A view without a buffer
// counts nothing. User-interface thread only; nothing throws out of it.
#pragma once

#include "core/LocControls.h"
#include "core/LocDialogs.h"
#include "editor/dialogs/DialogButtons.h"

class CCrystalTextView;

class CStatisticsDlg : public CLocDialog
{
    DECLARE_DYNAMIC(CStatisticsDlg)
public:
    CStatisticsDlg(CCrystalTextView* pView, int nSelection, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    int m_nSelection; // 0 the whole document, 1 the selection
    CCrystalTextView* m_pView;
    CLocListCtrl m_list;
    CDialogButtons m_buttons; // "Close" only

    void AddRow(UINT nLabelId, const CString& value);
};
