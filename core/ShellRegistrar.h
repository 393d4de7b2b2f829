// CShellRegistrar: the program's registration with the Windows shell. It makes the program
// the opener of chosen extensions, adds an Explorer context-menu entry for all files or for
// chosen extensions, registers the program's own project and find-results types and its
// "Open With" entries, and undoes each of these again.
//
// Every write goes to one classes key given at construction (the user's
// HKEY_CURRENT_USER\Software\Classes in the program): one user's choice never changes the
// files of another. What an extension names now is read from that key first, then from the
// machine's classes key (HKEY_CLASSES_ROOT of some systems leaves the per-user classes out).
// Whenever the registrar replaces a value another program had set it keeps the old one in
// "QuilvernRestore" of the same key, once; undoing puts it back. Undoing leaves nothing the
// registrar made: a default value with nothing kept goes, keys left empty go, and the
// program's ProgIDs go when no extension names them any longer.
//
// Extension names (".txt") and menu texts come from settings and the user: names that could
// reach another key are refused (IsValidExtension, IsValidMenuText) and the operation fails.
// No state between calls; user-interface thread or any other. Failures are results (FALSE),
// never messages; what was written before a failure stays.
#pragma once

#include "framework/base/String.h"

#include <vector>

class CShellRegistrar
{
public:
    // Writes below userRoot\userPath, reads from there and then machineRoot\machinePath;
    // programPath is the program file whose commands and icons are registered.
    CShellRegistrar(HKEY userRoot, const CString& userPath, HKEY machineRoot, const CString& machinePath,
                    const CString& programPath);
    // The user's classes key and the machine's, for this program file.
    static CShellRegistrar ForCurrentUser(const CString& programPath);

    // One association (menuText null: the extension opens with progId, whose description and
    // icon are written) or one context-menu entry (menuText given; an empty text is the verb
    // "open"). extension null: all files ("*"). FALSE on a refused name or a registry failure.
    BOOL RegisterExtension(LPCWSTR extension, LPCWSTR menuText, int iconIndex, LPCWSTR progId, LPCWSTR description);
    // Undoes one of them; an extension another program has taken over since stays as it is.
    BOOL UnregisterExtension(LPCWSTR extension, LPCWSTR menuText, LPCWSTR progId);
    // Registers the extension for progId when bOn, withdraws it (and the ProgID) otherwise.
    // TRUE when what the extension names changed.
    BOOL SetOwnType(LPCWSTR extension, BOOL bOn, int iconIndex, LPCWSTR progId, LPCWSTR description);
    // The program as a candidate of Explorer's "Open With" and of the ".htm" files' list.
    BOOL RegisterOpenWithEntries();
    void RemoveOpenWithEntries();

    // The ProgID the extension names now (the user's classes first); empty for none.
    CString GetCurrentProgId(LPCWSTR extension) const;
    // The command text and the default-icon text this registrar writes.
    CString GetCommandText() const;
    CString GetIconText(int iconIndex) const;

    // "." followed by one or more characters, none of \ / : * ? " < > | nor a control character.
    static BOOL IsValidExtension(const CString& extension);
    // A menu text names a key of its own: no backslash.
    static BOOL IsValidMenuText(const CString& menuText);
    // The items of an extension list, each ended by '|' (a last item without one is dropped);
    // invalid items are skipped.
    static std::vector<CString> SplitExtensionList(const CString& list);
    static CString JoinExtensionList(const std::vector<CString>& extensions);

    // The value that keeps what the program replaced.
    static constexpr LPCWSTR kRestoreValue = L"QuilvernRestore";

private:
    CString UserPath(const CString& sub) const;
    // Sets the command key's default value, keeping another program's command first.
    BOOL WriteCommand(const CString& verbPath, const CString& command);
    // Undoes a verb: gives back a kept command or deletes the verb key; empty parents go.
    void RemoveVerb(const CString& ownerPath, const CString& verb);
    // Deletes the key and then each parent that is left without values and subkeys.
    void PruneEmpty(CString sub);
    // Deletes the ProgID key when no extension of the user's classes names it.
    void RemoveProgIdWhenUnused(const CString& progId);

    HKEY m_userRoot;
    CString m_userPath;
    HKEY m_machineRoot;
    CString m_machinePath;
    CString m_programPath;
};
