// CLocString: the program's string type, a CString whose loads by string-table id go
// through the current language pack first and the program's own string table second.
// LoadStringById and the message boxes by id are the usual way to fetch a text by id.
//
// Lookup order of LoadString/Format(id): the current pack's "STRINGTABLE" entry "ID<id>"
// when it is not empty and has the same format conversions as the built-in text (a pack
// is outside input), else the program's own entry, else the empty text (FALSE).
// A pointer below 0x10000 passed where text is expected is an id too, loaded the same way;
// CString's id constructor gives the same text (both go through AfxLoadString). Texts that
// configure rather than speak (the settings root, the language server) never come from a
// pack (IsLanguageNeutralString); other key paths are read with LoadBuiltInString.
//
// Threads: lookups may run on worker threads (the language manager guards its current
// pack); the language is changed on the user-interface thread only.
#pragma once

#include "framework/base/String.h"

class CLocString : public CString
{
public:
    CLocString() = default;
    CLocString(const CString& text) : CString(text) {}
    CLocString(CString&& text) noexcept : CString(std::move(text)) {}
    CLocString(LPCWSTR psz);
    CLocString(LPCSTR psz);                       // converted with CP_THREAD_ACP
    CLocString(LPCWSTR pch, int nLength) : CString(pch, nLength) {}
    CLocString(LPCSTR pch, int nLength);          // nLength bytes, CP_THREAD_ACP
    CLocString(char ch, int nRepeat);
    CLocString(wchar_t ch, int nRepeat = 1) : CString(ch, nRepeat) {}

    CLocString& operator=(LPCWSTR psz);
    CLocString& operator=(const CString& text)
    {
        CString::operator=(text);
        return *this;
    }

    // Replaces the text by the text of the id (order above); TRUE when not empty.
    BOOL LoadString(UINT nId);
    // The program's own module: LoadString; any other module: its string, without the pack.
    BOOL LoadStringFromModule(HINSTANCE hModule, UINT nId);

    using CString::Format;
    // Formats with the text of formatId (order above); empty when the id has no text.
    void Format(UINT nFormatId, ...);
};

// The text of the id through the current pack; empty when there is none.
CLocString LoadStringById(UINT nId);

// The framework's message box with the text of textId through the pack; the button pressed.
int LocMessageBox(UINT nTextId, UINT nType = MB_OK, UINT nHelpId = (UINT)-1);
int LocMessageBoxString(LPCWSTR lpszText, UINT nType = MB_OK, UINT nHelpId = 0);

// The built-in text of an id: the program's own string table, never a pack.
CString LoadBuiltInString(UINT nId);
