// CLangPack: one language pack, an INI-style ".lng" text file of the texts of the string
// table, the dialogs and the menus in one language. Packs are outside input: values are
// only ever used as texts (format texts are checked against the built-in ones, see
// LocString.h), and a help file name is accepted only as a plain file name.
//
// A pack with a path but no contents answers each lookup by scanning its file (the listed
// packs); the current pack holds the file in memory (LoadIni) and answers from there.
// Ownership: the pack owns its contents; a copy takes name and path only, a move all.
// Threads: lookups may run on any thread while the pack does not change; changes happen on
// the user-interface thread. Nothing throws: a file that cannot be read gives empty texts.
#pragma once

#include "core/LocString.h"

#include <ctime>
#include <memory>

class CIniFile;
class CMenu;
class CWnd;

// Asks a window to re-apply the current language to itself; a localising window answers 1,
// any other window 0 (then the caller localises it from outside).
const UINT WM_LOCALIZE_SELF = WM_USER + 345;

class CLangPack
{
public:
    CLangPack();
    explicit CLangPack(LPCWSTR path);
    CLangPack(const CLangPack& other);
    CLangPack& operator=(const CLangPack& other);
    CLangPack(CLangPack&& other) noexcept;
    CLangPack& operator=(CLangPack&& other) noexcept;
    virtual ~CLangPack();

    // Forgets name, path and contents.
    void Reset();
    // Sets name and path (a path without drive is taken below the program folder); no contents.
    void SetPath(LPCWSTR path);
    // SetPath, then TRUE when the file opens and names a language id and a language.
    BOOL Load(LPCWSTR path);
    // Reads the whole file into memory; FALSE when it cannot be read (lookups then find nothing).
    BOOL LoadIni();
    BOOL HasContents() const { return m_pContents != nullptr; }

    // The unescaped value of key in section; the default when there is none.
    CLocString GetValue(LPCWSTR section, LPCWSTR key, LPCWSTR lpszDefault = nullptr) const;
    CLocString GetInfo(LPCWSTR key) const { return GetValue(L"INFO", key); }
    CLocString GetLanguageName() const { return GetInfo(L"Language"); }
    CLocString GetVersion() const { return GetInfo(L"Version"); }
    // "HelpFile" when it is a plain file name; empty when missing or when it names folders.
    CLocString GetHelpFile() const;
    // "LanguageID", decimal or hexadecimal after "$"; 0 when missing.
    int GetLanguageID() const;
    // 00:00 local time of "LastUpdated"; a missing, unreadable or out-of-range date gives the
    // day the file was last written; 0 when that cannot be read either.
    time_t GetLastUpdated() const;
    CLocString GetStringTableValue(LPCWSTR key) const { return GetValue(L"STRINGTABLE", key); }
    // The pack's text of a string id when it is not empty and its format conversions equal
    // the built-in text's; else the program's own text (empty when none).
    CLocString GetString(UINT nId) const;
    BOOL LoadString(UINT nId, CLocString& text) const;
    // Only the pack's own entry (same checks); empty when the pack has none or it is unsafe.
    CLocString GetPackString(UINT nId) const;

    // --- windows and menus (LangPackWindows.cpp). Each works only while the pack's contents
    // are loaded (the current pack); otherwise FALSE and nothing changes. User-interface
    // thread only.
    // Applies a section to a window: the caption of a top-level window ("CAPTION", else
    // the "STRINGTABLE" key named like the section), the texts of buttons, statics and links
    // ("ID<control id>"), the items of combo and list boxes (";"-separated, else, in a named
    // section, the string of the control id); then every child is offered WM_LOCALIZE_SELF
    // and walked the same way when it does not answer 1.
    BOOL LocalizeWindowTree(LPCWSTR section, HWND hwnd) const;
    // The section "DLG_<templateId>".
    BOOL LocalizeDialogHwnd(UINT templateId, HWND hwnd) const;
    // The same for window objects (no object: no window, FALSE).
    BOOL LocalizeWindowSection(LPCWSTR section, const CWnd* pWnd) const;
    BOOL LocalizeDialog(UINT templateId, const CWnd* pWnd) const;
    // Only the walk: every descendant is offered WM_LOCALIZE_SELF; no text is changed
    // here, not even the items of combo and list boxes, which outside a dialog section
    // hold the user's own entries (histories, choices).
    BOOL LocalizeChildWindows(const CWnd* pWnd) const;
    // Applies a section to a menu and its popups: "PID<first command>" for a popup, "ID<id>"
    // for a command; separators stay.
    BOOL LocalizeMenuTree(LPCWSTR section, HMENU menu) const;
    // The section "MENU".
    BOOL LocalizeMenuHandle(HMENU menu) const { return LocalizeMenuTree(L"MENU", menu); }
    BOOL LocalizeMenu(const CMenu* pMenu) const;

    const CLocString& GetName() const { return m_strName; }
    const CLocString& GetPath() const { return m_strPath; }

private:
    CLocString m_strName; // file name with extension, e.g. German.lng
    CLocString m_strPath; // full path
    std::unique_ptr<CIniFile> m_pContents;

    CLocString ScanFile(LPCWSTR section, LPCWSTR key, LPCWSTR lpszDefault) const;
};

// Backslash followed by n, r, t or a backslash stands for LF, CR, tab or one backslash,
// unless that backslash is itself escaped.
CLocString UnescapeLangValue(const CString& value);

// Drive and folder of the program file, without a trailing backslash.
CLocString GetProgramFolder();

// Ids whose text configures the program (the settings root, the language server and list):
// never taken from a pack.
bool IsLanguageNeutralString(UINT nId);
