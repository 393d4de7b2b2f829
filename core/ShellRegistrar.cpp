/*
 * Writes and undoes extension associations, Explorer context-menu verbs and "Open With" entries
 * below a single classes key, m_userRoot\m_userPath. A registration picks the key that owns the
 * verb (a ProgID, the extension or *), copies a value it is about to replace into kRestoreValue,
 * then stores its own. Undoing works out the owner key again and looks for that kept value: if
 * found, it is put back; otherwise the program's value or key is deleted and parents left empty
 * are pruned. The registry alone records what was replaced, so a later run can undo an earlier
 * one.
 */
#include "core/ShellRegistrar.h"

#include "core/RegKeyEx.h"

namespace
{
const wchar_t kAllFiles[] = L"*";
const wchar_t kOpenVerb[] = L"open";
const wchar_t kOpenWithListKey[] = L".htm\\OpenWithList\\Quilvern.exe";
const wchar_t kApplicationKey[] = L"Applications\\Quilvern.exe";
const wchar_t kApplicationCommand[] = L"Applications\\Quilvern.exe\\shell\\edit\\command";

// A failed query counts as not empty, so PruneEmpty keeps a key it cannot inspect.
bool KeyIsEmpty(const CRegKeyEx& key)
{
    DWORD subKeys = 0;
    DWORD values = 0;
    return ::RegQueryInfoKeyW(key.GetHandle(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subKeys == 0 && values == 0;
}

// Asks only for the size, so a value of any type counts, even an empty one. A null name means the
// key's default value.
bool HasValue(const CRegKeyEx& key, LPCWSTR name)
{
    ULONG bytes = 0;
    return key.QueryValue(name, nullptr, nullptr, &bytes) == ERROR_SUCCESS;
}

// The default value of root\path when the key and a text value exist.
bool ReadDefault(HKEY root, const CString& path, CString& text)
{
    CRegKeyEx key;
    if (key.Open(root, path, KEY_READ) != ERROR_SUCCESS || !HasValue(key, nullptr))
        return false;
    text = key.GetString(nullptr);
    return true;
}

// ".htm\OpenWithList" gives ".htm", and ".htm" gives an empty string, which ends the climb in
// PruneEmpty.
CString ParentOf(const CString& path)
{
    const int slash = path.ReverseFind(L'\\');
    return slash < 0 ? CString() : path.Left(slash);
}

// Null and empty both give "open", but the callers still tell them apart for an extension: null
// means the association, empty only a context-menu verb.
CString VerbFor(LPCWSTR menuText)
{
    return menuText && *menuText ? CString(menuText) : CString(kOpenVerb);
}
}

// The root handles are stored as given and not closed here, so they must stay open as long as the
// registrar is used. A null machineRoot leaves out the machine lookup.
CShellRegistrar::CShellRegistrar(HKEY userRoot, const CString& userPath, HKEY machineRoot,
                                 const CString& machinePath, const CString& programPath)
    : m_userRoot(userRoot), m_userPath(userPath), m_machineRoot(machineRoot), m_machinePath(machinePath),
      m_programPath(programPath)
{
}

CShellRegistrar CShellRegistrar::ForCurrentUser(const CString& programPath)
{
    return CShellRegistrar(HKEY_CURRENT_USER, L"Software\\Classes", HKEY_LOCAL_MACHINE, L"Software\\Classes",
                           programPath);
}

// --- names

BOOL CShellRegistrar::IsValidExtension(const CString& extension)
{
    if (extension.GetLength() < 2 || extension[0] != L'.')
        return FALSE;
    for (int i = 1; i < extension.GetLength(); ++i)
    {
        const wchar_t c = extension[i];
        if (c < L' ' || wcschr(L"\\/:*?\"<>|", c))
            return FALSE;
    }
    return TRUE;
}

// Also applied to ProgIDs. A text such as "a\b" would create shell\a\b, a key one level deeper
// than a verb's.
BOOL CShellRegistrar::IsValidMenuText(const CString& menuText)
{
    return menuText.Find(L'\\') < 0;
}

// ".txt|bad|.c" gives only ".txt": "bad" has no leading dot, and ".c" has no bar after it.
std::vector<CString> CShellRegistrar::SplitExtensionList(const CString& list)
{
    std::vector<CString> extensions;
    int start = 0;
    for (int bar = list.Find(L'|'); bar >= 0; start = bar + 1, bar = list.Find(L'|', start))
    {
        const CString item = list.Mid(start, bar - start);
        if (IsValidExtension(item))
            extensions.push_back(item);
    }
    return extensions;
}

// The bar goes after the last item too, because SplitExtensionList drops an item without one.
CString CShellRegistrar::JoinExtensionList(const std::vector<CString>& extensions)
{
    CString list;
    for (const CString& extension : extensions)
        list += extension + L"|";
    return list;
}

// --- texts

CString CShellRegistrar::GetCommandText() const
{
    // The long path quoted: a short name is not there on every volume, and an unquoted path
    // with spaces would start another program.
    return L"\"" + m_programPath + L"\" \"%1\"";
}

CString CShellRegistrar::GetIconText(int iconIndex) const
{
    CString text;
    text.Format(L"%s,%d", static_cast<LPCWSTR>(m_programPath), iconIndex);
    return text;
}

// An empty m_userPath puts the keys directly below the root, without a leading backslash.
CString CShellRegistrar::UserPath(const CString& sub) const
{
    return m_userPath.IsEmpty() ? sub : m_userPath + L"\\" + sub;
}

// A default value in the user's classes ends the search even when it is empty; the machine's
// classes are read only when the user's have none.
CString CShellRegistrar::GetCurrentProgId(LPCWSTR extension) const
{
    CString progId;
    if (!ReadDefault(m_userRoot, UserPath(extension), progId) && m_machineRoot)
    {
        const CString machinePath = m_machinePath.IsEmpty() ? CString(extension) : m_machinePath + L"\\" + extension;
        ReadDefault(m_machineRoot, machinePath, progId);
    }
    return progId;
}

// --- registering

BOOL CShellRegistrar::WriteCommand(const CString& verbPath, const CString& command)
{
    CRegKeyEx commandKey;
    if (commandKey.Create(m_userRoot, UserPath(verbPath + L"\\command")) != ERROR_SUCCESS)
        return FALSE;
    // A value kept by an earlier registration is not overwritten, so registering twice still
    // restores the first program's command. A command equal to the new one is not kept, as it
    // would come back on undoing.
    if (!HasValue(commandKey, kRestoreValue) && HasValue(commandKey, nullptr))
    {
        const CString old = commandKey.GetString(nullptr);
        if (!old.IsEmpty() && old != command && commandKey.SetStringValue(kRestoreValue, old) != ERROR_SUCCESS)
            return FALSE;
    }
    return commandKey.SetStringValue(nullptr, command) == ERROR_SUCCESS;
}

// The arguments choose the key that gets the verb. A null extension uses "*". An extension without
// menuText is associated with progId, and the verb goes below progId. An extension with menuText
// gets its verb below the ProgID it names now, or below its own key if it names none: with ".txt"
// naming "txtfile", the text "Edit" is written to txtfile\shell\Edit\command.
BOOL CShellRegistrar::RegisterExtension(LPCWSTR extension, LPCWSTR menuText, int iconIndex, LPCWSTR progId,
                                        LPCWSTR description)
{
    const bool allFiles = !extension;
    // progId must be valid even for a context-menu entry, which does not write it.
    if ((!allFiles && !IsValidExtension(extension)) || (menuText && !IsValidMenuText(menuText)) || !progId ||
        !*progId || !IsValidMenuText(progId))
        return FALSE;
    const CString keyName = allFiles ? CString(kAllFiles) : CString(extension);
    CString ownerPath = keyName; // the key that holds the verb
    if (!allFiles && !menuText)
    {
        CRegKeyEx extensionKey;
        if (extensionKey.Create(m_userRoot, UserPath(keyName)) != ERROR_SUCCESS)
            return FALSE;
        // Only the user's own value is kept: one read from the machine's classes shows
        // through again once the program's value is gone.
        if (HasValue(extensionKey, nullptr) && !HasValue(extensionKey, kRestoreValue))
        {
            // Kept before the default value is overwritten: if keeping it fails, the user's choice
            // is still in place.
            const CString old = extensionKey.GetString(nullptr);
            if (!old.IsEmpty() && old != progId && extensionKey.SetStringValue(kRestoreValue, old) != ERROR_SUCCESS)
                return FALSE;
        }
        if (extensionKey.SetStringValue(nullptr, progId) != ERROR_SUCCESS)
            return FALSE;
        CRegKeyEx progIdKey;
        if (progIdKey.Create(m_userRoot, UserPath(progId)) != ERROR_SUCCESS ||
            progIdKey.SetStringValue(nullptr, description ? description : L"") != ERROR_SUCCESS)
            return FALSE;
        ownerPath = progId;
    }
    else if (!allFiles)
    {
        const CString current = GetCurrentProgId(extension);
        if (!current.IsEmpty())
        {
            // The entry goes where Explorer looks for the extension's verbs: its ProgID's
            // key, made in the user's classes when it is the machine's.
            if (!IsValidMenuText(current))
                return FALSE;
            CRegKeyEx progIdKey;
            if (progIdKey.Create(m_userRoot, UserPath(current)) != ERROR_SUCCESS)
                return FALSE;
            ownerPath = current;
        }
    }
    const CString verbPath = ownerPath + L"\\shell\\" + VerbFor(menuText);
    if (!WriteCommand(verbPath, GetCommandText()))
        return FALSE;
    // Only an association sets the icon; a context-menu entry may sit in another program's ProgID,
    // whose icon must stay.
    if (!allFiles && !menuText)
    {
        CRegKeyEx iconKey;
        if (iconKey.Create(m_userRoot, UserPath(ownerPath + L"\\DefaultIcon")) != ERROR_SUCCESS ||
            iconKey.SetStringValue(nullptr, GetIconText(iconIndex)) != ERROR_SUCCESS)
            return FALSE;
    }
    return TRUE;
}

// --- undoing

void CShellRegistrar::PruneEmpty(CString sub)
{
    // Climbs from sub towards m_userPath but never deletes that key itself, since the loop ends at
    // an empty sub. A key that cannot be opened is passed over, so the climb also works when the
    // lowest key is already gone.
    while (!sub.IsEmpty())
    {
        {
            CRegKeyEx key;
            if (key.Open(m_userRoot, UserPath(sub), KEY_READ) != ERROR_SUCCESS)
            {
                sub = ParentOf(sub);
                continue;
            }
            if (!KeyIsEmpty(key))
                return;
        }
        // RegDeleteKeyW refuses a key that has subkeys, so one added since the check survives.
        if (::RegDeleteKeyW(m_userRoot, UserPath(sub)) != ERROR_SUCCESS)
            return;
        sub = ParentOf(sub);
    }
}

void CShellRegistrar::RemoveVerb(const CString& ownerPath, const CString& verb)
{
    const CString verbPath = ownerPath + L"\\shell\\" + verb;
    CRegKeyEx commandKey;
    if (commandKey.Open(m_userRoot, UserPath(verbPath + L"\\command")) == ERROR_SUCCESS &&
        HasValue(commandKey, kRestoreValue))
    {
        // The verb was another program's: its command comes back.
        const CString kept = commandKey.GetString(kRestoreValue);
        // The kept copy is deleted only after the command is written back; if the write fails, it
        // remains for another attempt.
        if (commandKey.SetStringValue(nullptr, kept) == ERROR_SUCCESS)
            commandKey.DeleteValue(kRestoreValue);
        return;
    }
    commandKey.Close();
    CRegKeyEx owner;
    if (owner.Open(m_userRoot, UserPath(ownerPath)) != ERROR_SUCCESS)
        return;
    // Takes the verb with its command key. The shell key and the owner above it go only if nothing
    // else is in them.
    owner.RecurseDeleteKey(L"shell\\" + verb);
    owner.Close();
    PruneEmpty(ownerPath + L"\\shell");
}

// Several extensions may share one ProgID, so every user key starting with a dot is checked before
// the ProgID is deleted.
void CShellRegistrar::RemoveProgIdWhenUnused(const CString& progId)
{
    CRegKeyEx classes;
    if (classes.Open(m_userRoot, m_userPath, KEY_READ) != ERROR_SUCCESS)
        return;
    std::vector<CString> names;
    classes.EnumSubKeys(names);
    for (const CString& name : names)
    {
        CString named;
        if (!name.IsEmpty() && name[0] == L'.' && ReadDefault(m_userRoot, UserPath(name), named) && named == progId)
            return;
    }
    CRegKeyEx writable;
    if (writable.Open(m_userRoot, m_userPath) == ERROR_SUCCESS)
        writable.RecurseDeleteKey(progId);
}

BOOL CShellRegistrar::UnregisterExtension(LPCWSTR extension, LPCWSTR menuText, LPCWSTR progId)
{
    const bool allFiles = !extension;
    if ((!allFiles && !IsValidExtension(extension)) || (menuText && !IsValidMenuText(menuText)) || !progId ||
        !*progId || !IsValidMenuText(progId))
        return FALSE;
    const CString keyName = allFiles ? CString(kAllFiles) : CString(extension);
    if (allFiles)
    {
        RemoveVerb(keyName, VerbFor(menuText));
        return TRUE;
    }
    if (!menuText)
    {
        CRegKeyEx extensionKey;
        if (extensionKey.Open(m_userRoot, UserPath(keyName)) != ERROR_SUCCESS)
            return TRUE; // nothing of the user's, so nothing of the program's
        if (!HasValue(extensionKey, nullptr) || extensionKey.GetString(nullptr) != progId)
        {
            // Another program has taken it over since: only the ProgID may be left over.
            extensionKey.Close();
            RemoveProgIdWhenUnused(progId);
            return TRUE;
        }
        LONG rc = ERROR_SUCCESS;
        // Without a kept value the default is deleted rather than emptied, because an empty one
        // would still hide the machine's in GetCurrentProgId.
        if (HasValue(extensionKey, kRestoreValue))
        {
            rc = extensionKey.SetStringValue(nullptr, extensionKey.GetString(kRestoreValue));
            if (rc == ERROR_SUCCESS)
                rc = extensionKey.DeleteValue(kRestoreValue);
        }
        else
            rc = extensionKey.DeleteValue(nullptr);
        // The order matters: the extension must stop naming progId before RemoveProgIdWhenUnused
        // looks, or it would count as a user of it.
        extensionKey.Close();
        PruneEmpty(keyName);
        RemoveProgIdWhenUnused(progId);
        return rc == ERROR_SUCCESS;
    }
    // The same lookup as in RegisterExtension, so the verb is sought below the ProgID that the
    // extension names now.
    const CString current = GetCurrentProgId(extension);
    const CString verb = VerbFor(menuText);
    // Registry key names ignore case, so "Open" and "open" are the same verb. Removing it here
    // would leave the association without a command.
    if (current == progId && verb.CompareNoCase(kOpenVerb) == 0)
        return TRUE; // the association's own verb: it goes with the association
    RemoveVerb(current.IsEmpty() || !IsValidMenuText(current) ? keyName : current, verb);
    return TRUE;
}

BOOL CShellRegistrar::SetOwnType(LPCWSTR extension, BOOL bOn, int iconIndex, LPCWSTR progId, LPCWSTR description)
{
    // Read before either branch changes what the extension names.
    const BOOL named = GetCurrentProgId(extension) == progId;
    if (bOn)
    {
        RegisterExtension(extension, nullptr, iconIndex, progId, description);
        return !named;
    }
    UnregisterExtension(extension, nullptr, progId);
    // Unlike RemoveProgIdWhenUnused, this deletes the ProgID without checking which extensions
    // name it.
    CRegKeyEx classes;
    if (classes.Open(m_userRoot, m_userPath) == ERROR_SUCCESS)
        classes.RecurseDeleteKey(progId);
    return named;
}

// The key in the .htm list needs no value: its name points to the key of the same name below
// Applications, which holds the command.
BOOL CShellRegistrar::RegisterOpenWithEntries()
{
    CRegKeyEx listed;
    if (listed.Create(m_userRoot, UserPath(kOpenWithListKey)) != ERROR_SUCCESS)
        return FALSE;
    CRegKeyEx command;
    return command.Create(m_userRoot, UserPath(kApplicationCommand)) == ERROR_SUCCESS &&
           command.SetStringValue(nullptr, GetCommandText()) == ERROR_SUCCESS;
}

void CShellRegistrar::RemoveOpenWithEntries()
{
    CRegKeyEx classes;
    if (classes.Open(m_userRoot, m_userPath) != ERROR_SUCCESS)
        return;
    // Both whole keys go, including shell\edit\command; the parents .htm\OpenWithList, .htm and
    // Applications are then pruned only where empty.
    classes.RecurseDeleteKey(kOpenWithListKey);
    classes.RecurseDeleteKey(kApplicationKey);
    classes.Close();
    PruneEmpty(ParentOf(kOpenWithListKey));
    PruneEmpty(ParentOf(kApplicationKey));
}
