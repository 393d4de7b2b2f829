// CComboHistory: the recent entries of an editable combo box kept in one settings key, as
// string values "<prefix>0", "<prefix>1", ... (most recent first, at most kMaxEntries) and
// the current text under "<prefix>" itself. Load fills a combo box and puts the remembered
// text in it; Save puts the combo's text first (blanks trimmed, an older equal entry
// dropped), writes the entries, removes stale numbered values and stores the current text.
// The object owns nothing but the key's path. User-interface thread only; Save returns
// FALSE when the key cannot be written, Load leaves the combo empty when nothing is stored.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <vector>

class CComboHistory
{
public:
    static constexpr int kMaxEntries = 10;

    CComboHistory(HKEY root, const CString& keyPath, const CString& prefix);

    // The stored entries (up to the first empty or missing value) and the current text.
    std::vector<CString> ReadEntries(CString& current) const;
    // Fills the combo with the entries and selects the current text (or writes it into the
    // edit when it is not in the list); without a remembered text the combo's own text
    // stays. Returns the text the combo ends with.
    CString Load(HWND combo) const;
    // Adds the combo's text first, refills the combo the same way and writes everything.
    BOOL Save(HWND combo) const;

    // Puts text first in entries (trimmed; an equal older entry removed; empty text ignored)
    // and keeps at most kMaxEntries.
    static void PushFront(std::vector<CString>& entries, CString text);

private:
    HKEY m_root;
    CString m_keyPath;
    CString m_prefix;

    CString ValueName(int index) const;
};
