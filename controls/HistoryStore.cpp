/*
 * Keeps a most-recent-first list of texts in numbered profile entries and applies its rules to
 * whatever list implements IHistoryList. Load must come first, as it stores the section and key
 * names that Add and Save depend on; until then Add only appends and Save does nothing.
 */
#include "controls/HistoryStore.h"

#include "framework/win/WinApp.h"

namespace
{
// Highest numbered value looked at when stale entries are removed.
const int kLastStaleEntry = 999;

CString ReadEntry(LPCTSTR lpszSection, LPCTSTR lpszName)
{
    CWinApp* app = AfxGetApp();
    // Without an application object the entry reads as empty, which the callers treat as missing.
    return app ? app->GetProfileString(lpszSection, lpszName, L"") : CString();
}

void WriteEntry(LPCTSTR lpszSection, LPCTSTR lpszName, LPCTSTR lpszValue)
{
    // A history is a convenience: an entry the registry refuses is not reported (see the header).
    if (CWinApp* app = AfxGetApp())
        static_cast<void>(app->WriteProfileString(lpszSection, lpszName, lpszValue));
}
}

CString CHistoryStore::EntryName(int nIndex) const
{
    CString name;
    name.Format(L"%s%d", m_strKeyPrefix.GetString(), nIndex);
    return name;
}

CString CHistoryStore::CurrentItemName() const
{
    if (!m_strCurrentItemKey.IsEmpty())
        return m_strCurrentItemKey;
    // With the prefix File, the current text is stored under File, beside the list entries File0,
    // File1 and so on.
    return m_strKeyPrefix.IsEmpty() ? CString(L"Last") : m_strKeyPrefix;
}

CString CHistoryStore::Load(IHistoryList& list, LPCTSTR lpszSection, LPCTSTR lpszKeyPrefix, BOOL bSaveCurrent,
                            LPCTSTR lpszCurrentItemKey)
{
    // Returns before any member is set, so a refused call keeps the settings of an earlier one.
    if (!lpszSection || !lpszKeyPrefix || !*lpszSection)
        return CString();
    m_strSection = lpszSection;
    m_strKeyPrefix = lpszKeyPrefix;
    m_strCurrentItemKey = lpszCurrentItemKey ? lpszCurrentItemKey : L"";
    m_bSaveCurrent = bSaveCurrent;

    // The list ends at the first missing or empty entry.
    CString text;
    for (int n = 0; n < m_nMaxHistory; ++n)
    {
        text = ReadEntry(m_strSection, EntryName(n));
        if (text.IsEmpty())
            break;
        if (list.HistoryFindExact(-1, text) < 0)
            list.HistoryAppend(text);
    }
    if (!m_bSaveCurrent)
        return text;

    CString current = ReadEntry(m_strSection, CurrentItemName());
    if (current.IsEmpty())
        return current;
    const int found = list.HistoryFindExact(-1, current);
    if (found >= 0)
    {
        list.HistorySelect(found);
        return current;
    }
    return list.HistoryCurrentNotInList(current);
}

int CHistoryStore::Add(IHistoryList& list, LPCTSTR lpszText)
{
    if (m_strSection.IsEmpty() || m_strKeyPrefix.IsEmpty())
        return list.HistoryAppend(lpszText);
    const CString text = list.HistoryPrepareText(lpszText);
    // The new text goes in first, then the search starts behind it. Adding B to A, B, C gives B,
    // A, B, C; the older B is found at 2 and deleted, leaving B, A, C. A result of 0 is the new
    // entry itself and stays.
    const int inserted = list.HistoryInsert(0, text);
    const int older = list.HistoryFindExact(0, text);
    if (older > 0)
        list.HistoryDelete(older);
    while (list.HistoryCount() > m_nMaxHistory)
        list.HistoryDelete(m_nMaxHistory);
    list.HistorySelect(0);
    return inserted;
}

void CHistoryStore::Save(IHistoryList& list, BOOL bAddCurrent)
{
    if (m_strSection.IsEmpty())
        return;
    // Done before the writing loop, so that the current text is saved as entry 0.
    if (bAddCurrent)
    {
        CString current = list.HistoryCurrentText();
        current.Trim();
        if (!current.IsEmpty())
            Add(list, current);
    }
    const int written = std::min(list.HistoryCount(), m_nMaxHistory + 1);
    for (int i = 0; i < written; ++i)
        WriteEntry(m_strSection, EntryName(i), list.HistoryText(i));
    // Older, longer lists leave numbered values behind; they end at the first gap.
    for (int i = written; i <= kLastStaleEntry; ++i)
    {
        const CString name = EntryName(i);
        if (ReadEntry(m_strSection, name).IsEmpty())
            break;
        // A null value deletes the entry. If 3 texts were written and entries 0 to 6 existed, 3 to
        // 6 are removed and the missing 7 ends the loop.
        WriteEntry(m_strSection, name, nullptr);
    }
    if (m_bSaveCurrent)
        WriteEntry(m_strSection, CurrentItemName(), list.HistoryCurrentText());
}
