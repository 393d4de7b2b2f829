/*
 * Keeps the keyboard shortcuts of a frame as a list of ACCEL entries and builds the Windows
 * accelerator table from it. Changes are made on a copy of the list and go through
 * SetAccelerators, which creates the new table, swaps it in and has Apply hand it to the frame and
 * tell the command bars. The entries and the table therefore change together or not at all.
 * Loading, resetting and taking over the frame's table end in the same call. CKeyHelper turns a
 * single entry into the text shown to the user.
 */
#include "kit/ShortcutManager.h"

#include "kit/CommandBars.h"
#include "kit/res/KitRes.h"

#include "core/LocString.h"
#include "framework/docview/MDIFrame.h"
#include "framework/win/FrameWnd.h"
#include "framework/win/WinApp.h"

#include <algorithm>
#include <memory>

namespace
{
const size_t kRecordSize = 6;
// More entries than a keyboard has combinations: a longer value is not the kit's.
const size_t kMaxEntries = 4096;
// A stored entry with a bit outside this set is refused by ParseAccelerators.
const BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
// The flag that marks the last entry of a table in a resource.
const BYTE kLastEntryFlag = 0x80;

struct KeyNameEntry
{
    WORD vk;
    UINT nId;
};
const KeyNameEntry kKeyNames[] = {
    {VK_BACK, XTP_IDS_KEY_BACK},         {VK_TAB, XTP_IDS_KEY_TAB},          {VK_RETURN, XTP_IDS_KEY_ENTER},
    {VK_ESCAPE, XTP_IDS_KEY_ESC},        {VK_SPACE, XTP_IDS_KEY_SPACE},      {VK_PRIOR, XTP_IDS_KEY_PAGEUP},
    {VK_NEXT, XTP_IDS_KEY_PAGEDOWN},     {VK_END, XTP_IDS_KEY_END},          {VK_HOME, XTP_IDS_KEY_HOME},
    {VK_LEFT, XTP_IDS_KEY_LEFT},         {VK_UP, XTP_IDS_KEY_UP},            {VK_RIGHT, XTP_IDS_KEY_RIGHT},
    {VK_DOWN, XTP_IDS_KEY_DOWN},         {VK_INSERT, XTP_IDS_KEY_INSERT},    {VK_DELETE, XTP_IDS_KEY_DELETE},
    {VK_PAUSE, XTP_IDS_KEY_PAUSE},       {VK_CANCEL, XTP_IDS_KEY_BREAK},     {VK_APPS, XTP_IDS_KEY_APPS},
    {VK_MULTIPLY, XTP_IDS_KEY_MULTIPLY}, {VK_ADD, XTP_IDS_KEY_ADD},          {VK_SUBTRACT, XTP_IDS_KEY_SUBTRACT},
    {VK_DIVIDE, XTP_IDS_KEY_DIVIDE},     {VK_DECIMAL, XTP_IDS_KEY_DECIMAL},
};

BOOL SameKey(const ACCEL& a, BYTE fVirt, WORD key)
{
    // FNOINVERT is left out, because it does not change which keys are pressed. Two entries that
    // differ only in that flag are the same shortcut.
    const BYTE mask = FVIRTKEY | FSHIFT | FCONTROL | FALT;
    return (a.fVirt & mask) == (fVirt & mask) && a.key == key;
}
}

// --- key names

CKeyHelper::CKeyHelper(const ACCEL* lpAccel)
{
    SetAccelerator(lpAccel);
}

void CKeyHelper::SetAccelerator(const ACCEL* lpAccel)
{
    m_bValid = lpAccel != nullptr;
    if (lpAccel)
        m_accel = *lpAccel;
}

// The tests run from the most specific to the most general: function keys, keypad digits, the
// named table, digits and letters, then whatever character the keyboard layout gives. VK_F5 is
// 0x74, so 0x74 - 0x70 + 1 gives "F5". The named table has to come before the layout lookup, which
// would give a bare character for keys such as keypad multiply.
CString CKeyHelper::GetKeyName(WORD key, BOOL bVirtual)
{
    if (!bVirtual)
    {
        wchar_t ch = static_cast<wchar_t>(key);
        return CString(ch, 1).MakeUpper();
    }
    if (key >= VK_F1 && key <= VK_F24)
    {
        CString name;
        name.Format(L"F%d", key - VK_F1 + 1);
        return name;
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
    {
        CLocString name;
        name.Format(XTP_IDS_KEY_NUMPAD, CString(static_cast<wchar_t>(L'0' + key - VK_NUMPAD0), 1).GetString());
        return name;
    }
    for (const KeyNameEntry& entry : kKeyNames)
        if (entry.vk == key)
            return LoadStringById(entry.nId);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return CString(static_cast<wchar_t>(key), 1);
    // Punctuation keys: the character the key gives.
    UINT ch = ::MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) & 0x7FFFFFFF;
    // MapVirtualKeyW sets the top bit for a dead key, and the mask above removes it so that the
    // accent itself is shown. Zero or a control character has nothing to show, so the key's code
    // is given instead, for example "0xFF".
    if (ch >= 0x20)
        return CString(static_cast<wchar_t>(ch), 1);
    CString code;
    code.Format(L"0x%02X", key);
    return code;
}

CString CKeyHelper::Format() const
{
    if (!m_bValid)
        return CString();
    CString text;
    auto add = [&text](const CString& part) {
        if (!text.IsEmpty())
            text += L"+";
        text += part;
    };
    // The order of the modifiers is fixed, whatever order the user pressed them in: Ctrl, Shift,
    // Alt, then the key.
    if (m_accel.fVirt & FCONTROL)
        add(LoadStringById(XTP_IDS_KEY_CTRL));
    if (m_accel.fVirt & FSHIFT)
        add(LoadStringById(XTP_IDS_KEY_SHIFT));
    if (m_accel.fVirt & FALT)
        add(LoadStringById(XTP_IDS_KEY_ALT));
    add(GetKeyName(m_accel.key, (m_accel.fVirt & FVIRTKEY) != 0));
    return text;
}

// --- the manager

CXTPShortcutManager::CXTPShortcutManager(CXTPCommandBars* pCommandBars) : m_pCommandBars(pCommandBars)
{
}

CXTPShortcutManager::~CXTPShortcutManager()
{
    CFrameWnd* frame = GetFrame();
    // The table handle is destroyed with the members after this body, so the frame must let go of
    // it first. A table that someone else has set meanwhile is left alone.
    if (frame && frame->GetDefaultAccelerator() == m_accelTable.Get())
        frame->SetDefaultAccelerator(nullptr);
}

CFrameWnd* CXTPShortcutManager::GetFrame() const
{
    return m_pCommandBars ? m_pCommandBars->GetSite() : nullptr;
}

BOOL CXTPShortcutManager::TakeFrameAccelerators()
{
    CFrameWnd* frame = GetFrame();
    HACCEL current = frame ? frame->GetDefaultAccelerator() : nullptr;
    // The manager's own table is refused, since taking it would overwrite m_original with the
    // user's changes and ResetShortcuts would have nothing to go back to.
    if (!current || current == m_accelTable.Get())
        return FALSE;
    // With a null buffer the call only returns the number of entries, which sizes the vector for
    // the second call.
    int count = ::CopyAcceleratorTableW(current, nullptr, 0);
    std::vector<ACCEL> entries(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        ::CopyAcceleratorTableW(current, entries.data(), count);
    // The end marker belongs to a position in a resource table, not to a key, and would be out of
    // place once entries are appended behind it.
    for (ACCEL& entry : entries)
        entry.fVirt &= static_cast<BYTE>(~kLastEntryFlag);
    if (!SetAccelerators(entries))
        return FALSE;
    // Recorded only after the table was accepted, so a failure leaves the earlier original in
    // place.
    m_original = entries;
    return TRUE;
}

BOOL CXTPShortcutManager::SetAccelerators(const std::vector<ACCEL>& entries)
{
    CAccelTableHandle table;
    if (!entries.empty())
    {
        // CreateAcceleratorTableW takes a pointer to non-const entries, hence the copy. An empty
        // list skips the creation and leaves a null table, so the frame then has no accelerators.
        // On failure the method returns before any member has changed.
        std::vector<ACCEL> copy = entries;
        table.Reset(::CreateAcceleratorTableW(copy.data(), static_cast<int>(copy.size())));
        if (!table)
            return FALSE;
    }
    // The old table lives until the frame uses the new one.
    CAccelTableHandle old = std::move(m_accelTable);
    m_accelTable = std::move(table);
    // The entries are replaced before Apply, because command bars that are told of the change may
    // ask for shortcut texts at once.
    m_entries = entries;
    Apply();
    return TRUE;
}

void CXTPShortcutManager::Apply()
{
    if (CFrameWnd* frame = GetFrame())
        frame->SetDefaultAccelerator(m_accelTable.Get());
    if (m_pCommandBars)
        m_pCommandBars->OnShortcutsChanged();
}

BOOL CXTPShortcutManager::FindShortcut(UINT nCommand, ACCEL* pAccel) const
{
    for (const ACCEL& entry : m_entries)
    {
        if (entry.cmd == nCommand)
        {
            if (pAccel)
                *pAccel = entry;
            return TRUE;
        }
    }
    return FALSE;
}

CString CXTPShortcutManager::GetShortcutText(UINT nCommand) const
{
    ACCEL accel{};
    // Command 0 stands for "no command" here, as in FindCommand, so it has no text.
    if (nCommand == 0)
        return CString();
    if (FindShortcut(nCommand, &accel))
        return CKeyHelper(&accel).Format();
    // The keys of the active document window's own table (its template's) work too.
    auto* mdi = dynamic_cast<CMDIFrameWnd*>(GetFrame());
    // Only an MDI frame that has its window can be asked for an active child. The manager's own
    // entries were searched first, so the child's table only fills gaps.
    CMDIChildWnd* child = mdi && mdi->m_hWnd ? mdi->MDIGetActive() : nullptr;
    HACCEL childTable = child ? child->GetDefaultAccelerator() : nullptr;
    if (!childTable || childTable == m_accelTable.Get())
        return CString();
    const int count = ::CopyAcceleratorTableW(childTable, nullptr, 0);
    std::vector<ACCEL> entries(static_cast<size_t>(count > 0 ? count : 0));
    if (!entries.empty())
        ::CopyAcceleratorTableW(childTable, entries.data(), count);
    for (const ACCEL& entry : entries)
        if (entry.cmd == nCommand)
            return CKeyHelper(&entry).Format();
    return CString();
}

void CXTPShortcutManager::SetShortcut(BYTE fVirt, WORD key, UINT nCommand)
{
    std::vector<ACCEL> entries = m_entries;
    BOOL found = FALSE;
    for (ACCEL& entry : entries)
    {
        // The first entry with this combination is given the new command and keeps its flags, so
        // one combination does not end up with two commands. Other combinations of the same
        // command stay.
        if (SameKey(entry, fVirt, key))
        {
            entry.cmd = static_cast<WORD>(nCommand);
            found = TRUE;
            break;
        }
    }
    if (!found)
    {
        ACCEL entry{};
        entry.fVirt = fVirt;
        entry.key = key;
        // ACCEL holds the command in 16 bits, so ids must fit a WORD.
        entry.cmd = static_cast<WORD>(nCommand);
        entries.push_back(entry);
    }
    SetAccelerators(entries);
}

BOOL CXTPShortcutManager::RemoveShortcut(BYTE fVirt, WORD key)
{
    std::vector<ACCEL> entries = m_entries;
    // Every entry with the combination goes, duplicates included. FALSE can also mean that the
    // smaller table could not be created, in which case the entries are unchanged.
    auto gone = std::remove_if(entries.begin(), entries.end(),
                               [&](const ACCEL& entry) { return SameKey(entry, fVirt, key); });
    if (gone == entries.end())
        return FALSE;
    entries.erase(gone, entries.end());
    return SetAccelerators(entries);
}

UINT CXTPShortcutManager::FindCommand(BYTE fVirt, WORD key) const
{
    for (const ACCEL& entry : m_entries)
        if (SameKey(entry, fVirt, key))
            return entry.cmd;
    return 0;
}

std::vector<ACCEL> CXTPShortcutManager::GetShortcuts(UINT nCommand) const
{
    std::vector<ACCEL> keys;
    for (const ACCEL& entry : m_entries)
        if (entry.cmd == nCommand)
            keys.push_back(entry);
    return keys;
}

void CXTPShortcutManager::EnsureKeyCommand(WORD key, UINT nCommand)
{
    const BYTE fVirt = FVIRTKEY | FNOINVERT;
    // One rule is kept for each key, so a later call for the same key replaces the command instead
    // of adding a second rule.
    auto kept = std::find_if(m_rules.begin(), m_rules.end(), [&](const ACCEL& rule) { return SameKey(rule, fVirt, key); });
    if (kept == m_rules.end())
        m_rules.push_back(ACCEL{fVirt, key, static_cast<WORD>(nCommand)});
    else
        kept->cmd = static_cast<WORD>(nCommand);
    SetShortcut(fVirt, key, nCommand);
}

void CXTPShortcutManager::ResetShortcuts()
{
    std::vector<ACCEL> entries = m_original;
    // Rules win over the frame's original entries. If the original gives Insert to one command and
    // a rule gives it to another, the entry keeps its place and takes the rule's command; a key
    // the original lacks is appended.
    for (const ACCEL& rule : m_rules)
    {
        auto same = std::find_if(entries.begin(), entries.end(),
                                 [&](const ACCEL& entry) { return SameKey(entry, rule.fVirt, rule.key); });
        if (same == entries.end())
            entries.push_back(rule);
        else
            same->cmd = rule.cmd;
    }
    SetAccelerators(entries);
}

BOOL CXTPShortcutManager::ParseAccelerators(const BYTE* pData, size_t nBytes, std::vector<ACCEL>& entries)
{
    entries.clear();
    // The size is checked before any record is read, so the loop never reads past the end. 12
    // bytes make two records; 13 are refused.
    if (!pData || nBytes == 0 || nBytes % kRecordSize != 0 || nBytes / kRecordSize > kMaxEntries)
        return FALSE;
    for (size_t offset = 0; offset < nBytes; offset += kRecordSize)
    {
        ACCEL entry{};
        entry.fVirt = static_cast<BYTE>(pData[offset] & ~kLastEntryFlag);
        // Words are stored low byte first: the bytes 0x53 0x00 give key 0x0053. The filler byte at
        // offset 1 is not looked at.
        entry.key = static_cast<WORD>(pData[offset + 2] | (pData[offset + 3] << 8));
        entry.cmd = static_cast<WORD>(pData[offset + 4] | (pData[offset + 5] << 8));
        if ((entry.fVirt & ~kKnownFlags) != 0 || entry.key == 0 || entry.cmd == 0)
        {
            // One bad record rejects the whole value, and the caller gets an empty list instead of
            // the records read so far.
            entries.clear();
            return FALSE;
        }
        entries.push_back(entry);
    }
    return TRUE;
}

std::vector<BYTE> CXTPShortcutManager::SerializeAccelerators(const std::vector<ACCEL>& entries)
{
    std::vector<BYTE> data;
    data.reserve(entries.size() * kRecordSize);
    for (const ACCEL& entry : entries)
    {
        // Written byte by byte, so the layout does not depend on how the compiler pads ACCEL.
        // Ctrl+S for command 0x8001 becomes 09 00 53 00 01 80, where 09 is FVIRTKEY plus FCONTROL.
        data.push_back(entry.fVirt);
        data.push_back(0);
        data.push_back(static_cast<BYTE>(entry.key & 0xFF));
        data.push_back(static_cast<BYTE>(entry.key >> 8));
        data.push_back(static_cast<BYTE>(entry.cmd & 0xFF));
        data.push_back(static_cast<BYTE>(entry.cmd >> 8));
    }
    return data;
}

BOOL CXTPShortcutManager::LoadShortcuts(LPCWSTR lpszSection, LPCWSTR lpszEntry)
{
    CWinApp* app = AfxGetApp();
    LPBYTE data = nullptr;
    UINT bytes = 0;
    if (!app || !app->GetProfileBinary(lpszSection, lpszEntry, &data, &bytes))
        return FALSE;
    // The buffer handed out by GetProfileBinary belongs to the caller, and the unique_ptr frees it
    // on every way out.
    std::unique_ptr<BYTE[]> owned(data);
    std::vector<ACCEL> entries;
    // The table is replaced only after all the records have passed the check.
    return ParseAccelerators(data, bytes, entries) && SetAccelerators(entries);
}

BOOL CXTPShortcutManager::SaveShortcuts(LPCWSTR lpszSection, LPCWSTR lpszEntry) const
{
    CWinApp* app = AfxGetApp();
    // ParseAccelerators refuses a value of zero bytes, so an empty table is not written.
    if (!app || m_entries.empty())
        return FALSE;
    std::vector<BYTE> data = SerializeAccelerators(m_entries);
    return app->WriteProfileBinary(lpszSection, lpszEntry, data.data(), static_cast<UINT>(data.size()));
}
