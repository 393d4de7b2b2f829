/*
 * Moves a list of strings between an editable combo box and numbered registry values. Loading
 * reads the values in order, fills the combo and restores the last text. Saving rebuilds the list
 * from the combo's own items, not from the registry, refills the combo and only then rewrites the
 * key. Both ways end in the same Fill step, so the combo is set up alike after either.
 */
#include "editor/dialogs/ComboHistory.h"

#include "core/RegKeyEx.h"

#include <algorithm>

CComboHistory::CComboHistory(HKEY root, const CString& keyPath, const CString& prefix)
    : m_root(root), m_keyPath(keyPath), m_prefix(prefix)
{
}

CString CComboHistory::ValueName(int index) const
{
    CString name;
    name.Format(L"%s%d", m_prefix.GetString(), index);
    return name;
}

std::vector<CString> CComboHistory::ReadEntries(CString& current) const
{
    std::vector<CString> entries;
    current.Empty();
    CRegKeyEx key;
    if (key.Open(m_root, m_keyPath, KEY_READ) != ERROR_SUCCESS)
        return entries;
    // The first missing or empty value ends the list: with values 0, 1 and 3 stored, only 0 and 1
    // are read.
    for (int i = 0; i < kMaxEntries; ++i)
    {
        CString text;
        if (key.QueryString(ValueName(i), text) != ERROR_SUCCESS || text.IsEmpty())
            break;
        entries.push_back(text);
    }
    key.QueryString(m_prefix, current);
    return entries;
}

namespace
{
void Fill(HWND combo, const std::vector<CString>& entries, const CString& current)
{
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& entry : entries)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    // This search ignores case, so a text that differs from an entry only in case selects that
    // entry and shows its spelling.
    const LRESULT found = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(current.GetString()));
    if (!current.IsEmpty() && found != CB_ERR)
        ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    else
        ::SetWindowTextW(combo, current);
}

CString TextOf(HWND combo)
{
    CString text;
    const int length = ::GetWindowTextLengthW(combo);
    ::GetWindowTextW(combo, text.GetBufferSetLength(length + 1), length + 1);
    text.ReleaseBuffer();
    return text;
}
}

CString CComboHistory::Load(HWND combo) const
{
    CString current;
    const std::vector<CString> entries = ReadEntries(current);
    // The combo's own text must be read before Fill, because CB_RESETCONTENT clears the edit as
    // well as the list.
    if (current.IsEmpty())
        current = TextOf(combo); // nothing remembered: the caller's text stays
    Fill(combo, entries, current);
    return current;
}

void CComboHistory::PushFront(std::vector<CString>& entries, CString text)
{
    text.Trim();
    if (text.IsEmpty())
        return;
    // Removing the equal entry first turns a repeat into a move: a, b, c with text b becomes b, a,
    // c.
    entries.erase(std::remove(entries.begin(), entries.end(), text), entries.end());
    entries.insert(entries.begin(), text);
    if (entries.size() > static_cast<size_t>(kMaxEntries))
        entries.resize(kMaxEntries);
}

BOOL CComboHistory::Save(HWND combo) const
{
    CString current = TextOf(combo);
    current.Trim();
    std::vector<CString> entries;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        const int length = static_cast<int>(::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
        if (length <= 0)
            continue;
        CString entry;
        ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.GetBufferSetLength(length + 1)));
        entry.ReleaseBuffer();
        entries.push_back(entry);
    }
    PushFront(entries, current);
    Fill(combo, entries, current);

    CRegKeyEx key;
    if (key.Create(m_root, m_keyPath) != ERROR_SUCCESS)
        return FALSE;
    BOOL ok = TRUE;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i)
        ok &= key.SetStringValue(ValueName(i), entries[i]) == ERROR_SUCCESS;
    // Without this, ReadEntries would run on into old values: after saving 3 entries, values 3 to
    // 9 must go.
    for (int i = static_cast<int>(entries.size()); i < kMaxEntries; ++i)
        key.DeleteValue(ValueName(i)); // stale entries of a longer list; a missing one is fine
    ok &= key.SetStringValue(m_prefix, current) == ERROR_SUCCESS;
    return ok;
}
