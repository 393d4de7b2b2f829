// CDiffComboBox: a file box of the comparison form, a history combo box that knows the side
// view it serves. Enter takes the typed path into that side (no longer a copy of an open
// document). The box keeps the keys of its edit field (typing, Home, End, Ctrl+A, Ctrl+V...)
// from the comparison window's shortcuts, which are the side views'; function keys, Alt
// with a key and the other Ctrl keys go on to the window.
//
// While its side has no path the box shows a hint ("File 1"), which goes when the box takes
// the focus (or is selected while it has it), so that what the user types is the path alone,
// and comes back when the box is left empty. User-interface thread only.
#pragma once

#include "controls/HistoryCombo.h"

class CDiffTextView;

class CDiffComboBox : public CHistoryCombo
{
    DECLARE_DYNAMIC(CDiffComboBox)
    DECLARE_MESSAGE_MAP()
public:
    // The sorted style of the form's template is kept.
    CDiffComboBox() : CHistoryCombo(TRUE) {}

    void SetSideView(CDiffTextView* view) { m_pSideView = view; }
    CDiffTextView* GetSideView() const { return m_pSideView; }

    // Shows the hint in place of a path; selected while the box has the focus.
    void ShowHint(const CString& hint);
    // Shows the path (the hint is gone).
    void ShowPath(const CString& path);
    BOOL ShowsHint() const { return m_bShowsHint; }
    // The path the box names: its text, empty while it shows the hint.
    CString GetPath() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnSetFocusReflect();
    BOOL OnKillFocusReflect();

private:
    CDiffTextView* m_pSideView = nullptr;
    CString m_hint;
    BOOL m_bShowsHint = FALSE;
};
