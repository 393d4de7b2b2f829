// CXTPControlHistoryCombo: the toolbar combo box that remembers what the user typed (the Find
// and Address boxes), following the history rules of CHistoryStore (HistoryStore.h) on the
// kit's combo control. Unlike the dialog combo it trims spaces around an added text, never
// changes its edit text when the remembered text is gone from the list, and, when bit 2 is
// set in its combo style, LoadHistory then answers the present edit text.
//
// The copy the kit makes of the control (customising, the saved bars) is a history combo
// without history: it acts as a plain combo until it is loaded itself.
// Reference counted like every control; user-interface thread only; nothing throws.
#pragma once

#include "controls/HistoryStore.h"

#include "kit/ControlComboBox.h"

class CXTPControlHistoryCombo : public CXTPControlComboBox, private IHistoryList
{
    DECLARE_DYNCREATE(CXTPControlHistoryCombo)
public:
    // The argument (sorting) is kept for the dialog combo's sake and not used.
    explicit CXTPControlHistoryCombo(BOOL bAllowSortStyle = FALSE);
    ~CXTPControlHistoryCombo() override;

    CString LoadHistory(LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix, BOOL bSaveCurrentItem = TRUE,
                        LPCTSTR lpszCurrentItemKey = nullptr);
    // The text without spaces around it at the top of the list, selected through the
    // kit's selection (which tells the site when it moved); the index of the new entry.
    int AddString(LPCTSTR lpszString);
    // Writes the history; with bAddCurrentItem the edit text (blanks trimmed) goes first.
    void SaveHistory(BOOL bAddCurrentItem = TRUE);

    // Takes over the kit combo's state of the source; the history stays unloaded.
    void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;

private:
    int HistoryCount() const override;
    CString HistoryText(int nIndex) const override;
    int HistoryInsert(int nIndex, LPCTSTR lpszText) override;
    void HistoryDelete(int nIndex) override;
    int HistoryFindExact(int nStartAfter, LPCTSTR lpszText) const override;
    void HistorySelect(int nIndex) override;
    int HistoryAppend(LPCTSTR lpszText) override;
    CString HistoryCurrentText() const override;
    CString HistoryPrepareText(LPCTSTR lpszText) const override;
    CString HistoryCurrentNotInList(const CString& strRemembered) override;

    CHistoryStore m_store;
};
