// The rules both history combo boxes follow (CHistoryCombo in dialogs, CXTPControlHistoryCombo
// on toolbars): a most-recently-used list of texts kept in the application's settings,
// newest first, at most kMaxHistory entries, a text used again moving to the top (an older
// entry equal apart from case is dropped), and optionally the current text remembered.
//
// Registry layout (through the application's profile functions): the section is a subkey of
// the settings key; entry n is the string value "<prefix><n>" (0 the newest); the remembered
// current text is the value named by the current-item key, else by the prefix, else "Last".
// Until Load has stored a section and a prefix, adds are plain adds and Save writes nothing.
//
// CHistoryStore holds a history's settings and runs the rules over the list of a combo,
// which the combo offers through IHistoryList. User-interface thread only; registry
// failures leave the registry as it was and are not reported (a history is a convenience).
#pragma once

#include "framework/base/String.h"

// What a combo box offers the history rules: its list, its selection and its text.
class IHistoryList
{
public:
    virtual ~IHistoryList() = default;
    virtual int HistoryCount() const = 0;
    virtual CString HistoryText(int nIndex) const = 0;
    virtual int HistoryInsert(int nIndex, LPCTSTR lpszText) = 0;
    virtual void HistoryDelete(int nIndex) = 0;
    // The next entry after nStartAfter (wrapping) equal to the text apart from case; -1.
    virtual int HistoryFindExact(int nStartAfter, LPCTSTR lpszText) const = 0;
    virtual void HistorySelect(int nIndex) = 0;
    // The combo's own add, without history rules; the index of the new entry.
    virtual int HistoryAppend(LPCTSTR lpszText) = 0;
    // The text the combo shows now (its edit field).
    virtual CString HistoryCurrentText() const = 0;
    // A text added to the history, as the combo takes it (the toolbar combo trims spaces).
    virtual CString HistoryPrepareText(LPCTSTR lpszText) const = 0;
    // The remembered current text is not in the list: the combo shows it or not and gives
    // the text Load returns.
    virtual CString HistoryCurrentNotInList(const CString& strRemembered) = 0;
};

class CHistoryStore
{
public:
    static constexpr int kMaxHistory = 10;

    // See the top of the file. The result: the remembered current text when it is kept,
    // else the last value read (empty when fewer than kMaxHistory were stored).
    CString Load(IHistoryList& list, LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix, BOOL bSaveCurrent,
                 LPCTSTR lpszCurrentItemKey);
    // Puts the text at the top, drops an older equal entry and the entries beyond the
    // maximum, and selects it; a plain add before Load. The index of the new entry.
    int Add(IHistoryList& list, LPCTSTR lpszText);
    // Writes the list (after adding the current text, trimmed, when asked), removes stale
    // numbered values and stores the current text when it is kept.
    void Save(IHistoryList& list, BOOL bAddCurrent);

    const CString& GetSection() const { return m_strSection; }
    const CString& GetKeyPrefix() const { return m_strKeyPrefix; }
    BOOL IsLoaded() const { return !m_strSection.IsEmpty() && !m_strKeyPrefix.IsEmpty(); }

private:
    CString EntryName(int nIndex) const;
    CString CurrentItemName() const;

    CString m_strSection;
    CString m_strKeyPrefix;
    CString m_strCurrentItemKey;
    BOOL m_bSaveCurrent = TRUE;
    int m_nMaxHistory = kMaxHistory;
};
