// Keyboard shortcuts of the command bars.
//
// CKeyHelper names one accelerator the way menus and tooltips show it: "Ctrl+Shift+F5",
// "Home" (the navigation keys by their own names, never as keypad keys), "Num 7" only for
// the keypad's digit keys. Modifier and key names come from the kit's string table, so a
// language pack may translate them.
//
// CXTPShortcutManager owns the frame's accelerator table: it takes over the table the frame
// loaded from its resources, puts every change back into the frame, and reads and writes
// the user's table as the profile value "Accelerators" (REG_BINARY: the entries one after
// another, each the 6-byte Windows ACCEL record: flags byte, filler byte, key word,
// command word). The value is outside input (settings packages carry it): a value whose
// size is not a multiple of 6, an empty one, or one with unknown flags, no key or no
// command leaves the table as it was. User-interface thread only.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <vector>

class CXTPCommandBars;
class CFrameWnd;

class CKeyHelper
{
public:
    explicit CKeyHelper(const ACCEL* lpAccel = nullptr);
    void SetAccelerator(const ACCEL* lpAccel);
    CString Format() const;
    void Format(CString& text) const { text = Format(); }
    // The name of one key: a virtual key, or a character for a character accelerator.
    static CString GetKeyName(WORD key, BOOL bVirtual);

private:
    ACCEL m_accel{};
    BOOL m_bValid = FALSE;
};

class CXTPShortcutManager
{
public:
    explicit CXTPShortcutManager(CXTPCommandBars* pCommandBars);
    ~CXTPShortcutManager();
    CXTPShortcutManager(const CXTPShortcutManager&) = delete;
    CXTPShortcutManager& operator=(const CXTPShortcutManager&) = delete;

    // Copies the frame's current table into one of the manager's own and gives it to the
    // frame. FALSE when the frame has none (the manager then starts empty).
    BOOL TakeFrameAccelerators();
    // Replaces the table; FALSE (and no change) when no table can be made of the entries.
    BOOL SetAccelerators(const std::vector<ACCEL>& entries);
    const std::vector<ACCEL>& GetAccelerators() const { return m_entries; }
    HACCEL GetAccelTable() const { return m_accelTable.Get(); }

    // The shortcut text of the command's first entry, else of its first entry in the active
    // MDI child's own table; empty when it has none.
    CString GetShortcutText(UINT nCommand) const;
    BOOL FindShortcut(UINT nCommand, ACCEL* pAccel) const;
    // Gives the key combination (modifiers in fVirt) to the command: its entry is changed,
    // or one is added at the end.
    void SetShortcut(BYTE fVirt, WORD key, UINT nCommand);
    // Takes the key combination away; FALSE when no entry had it.
    BOOL RemoveShortcut(BYTE fVirt, WORD key);
    // The command of a key combination; 0 when the table has none.
    UINT FindCommand(BYTE fVirt, WORD key) const;
    // Every key combination of the command, in table order.
    std::vector<ACCEL> GetShortcuts(UINT nCommand) const;
    // The rule of start-up that the key without modifiers runs the command (Insert). The
    // rule is kept: ResetShortcuts applies it again.
    void EnsureKeyCommand(WORD key, UINT nCommand);
    // The table the frame was made with (taken by TakeFrameAccelerators) and the kept
    // rules: what Reset All gives back.
    void ResetShortcuts();

    // The profile value; FALSE when it is missing or not a valid table (nothing changes).
    BOOL LoadShortcuts(LPCWSTR lpszSection, LPCWSTR lpszEntry);
    BOOL SaveShortcuts(LPCWSTR lpszSection, LPCWSTR lpszEntry) const;

    // The checked reading and the writing of the 6-byte records.
    static BOOL ParseAccelerators(const BYTE* pData, size_t nBytes, std::vector<ACCEL>& entries);
    static std::vector<BYTE> SerializeAccelerators(const std::vector<ACCEL>& entries);

private:
    void Apply();
    CFrameWnd* GetFrame() const;

    CXTPCommandBars* m_pCommandBars;
    std::vector<ACCEL> m_entries;
    std::vector<ACCEL> m_original; // the frame's own table
    std::vector<ACCEL> m_rules;    // EnsureKeyCommand's entries
    CAccelTableHandle m_accelTable;
};
