// CHistoryCombo: the combo box of the program's dialogs that remembers what the user typed,
// following the history rules of CHistoryStore (HistoryStore.h). It replaces a dialog's
// combo box by data exchange; unless sorting is allowed, a combo it creates itself never
// gets the sorted style, so the newest entry stays on top.
//
// Calling order: LoadHistory once when the dialog starts, AddString whenever a text is
// used, SaveHistory when the dialog closes. Its AddString is the history's (a plain add
// before LoadHistory). User-interface thread only; nothing throws.
#pragma once

#include "controls/HistoryStore.h"

#include "framework/controls/Controls.h"

class CHistoryCombo : public CComboBox, private IHistoryList
{
    DECLARE_DYNAMIC(CHistoryCombo)
    DECLARE_MESSAGE_MAP()
public:
    explicit CHistoryCombo(BOOL bAllowSortStyle = FALSE);
    ~CHistoryCombo() override;

    // Fills the list from the section; the remembered current text is selected, or put
    // into the edit field of a drop-down when it is no longer in the list. See
    // CHistoryStore::Load for the result.
    CString LoadHistory(LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix, BOOL bSaveCurrentItem = TRUE,
                        LPCTSTR lpszCurrentItemKey = nullptr);
    // The text (unchanged) at the top of the list, selected; the index of the new entry.
    int AddString(LPCTSTR lpszString);
    // Writes the history; with bAddCurrentItem the window text (blanks trimmed) goes first.
    void SaveHistory(BOOL bAddCurrentItem = TRUE);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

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
    BOOL m_bAllowSortStyle;
};
