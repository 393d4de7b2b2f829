// CXTPCommandBarsOptions: the user's options of the command bars, kept in a profile section
// of the application ("CommandBars-Options" in the program):
//   "AlwaysShowFullMenus", "ShowFullAfterDelay", "ToolBarScreenTips", "ToolBarAccelTips",
//   "LargeIcons" (DWORDs) and "HiddenCommands" (REG_BINARY, 32-bit command ids).
// Hidden commands are left out of menus while AlwaysShowFullMenus is off.
// Values written by others are outside input: a value of the wrong type or size keeps the
// option as it was. User-interface thread only.
#pragma once

#include "framework/base/AfxBase.h"

#include <vector>

class CXTPCommandBarsOptions
{
public:
    BOOL bAlwaysShowFullMenus = TRUE;
    BOOL bShowFullAfterDelay = TRUE;
    BOOL bToolBarScreenTips = TRUE;
    BOOL bToolBarAccelTips = TRUE; // tooltips show the command's shortcut
    BOOL bLargeIcons = FALSE;

    // The program's own list of hidden commands (kept for ResetUsageData).
    void AddHiddenCommands(const UINT* pCommands, int nCount);
    void AddHiddenCommand(UINT nCommand);
    void RemoveHiddenCommand(UINT nCommand);
    void RemoveAllHiddenCommands() { m_hiddenCommands.clear(); }
    // Forgets what use made of the menus: the hidden commands are the program's list again.
    void ResetUsageData() { m_hiddenCommands = m_programHidden; }
    BOOL IsHiddenCommand(UINT nCommand) const;
    const std::vector<UINT>& GetHiddenCommands() const { return m_hiddenCommands; }

    // Reads the section of the application profile; TRUE when the section held options.
    BOOL Load(LPCWSTR lpszSection);
    // Writes every option; FALSE when the profile cannot be written.
    BOOL Save(LPCWSTR lpszSection) const;

private:
    std::vector<UINT> m_hiddenCommands; // in the order added, no repeats
    std::vector<UINT> m_programHidden;  // what AddHiddenCommands was given
};
