/*
 * Holds the switches and the hidden-command list of the command bars, and moves them to and from a
 * section of the application profile. Load and Save walk the same table, kBoolOptions, so both use
 * the same value names. The hidden list grows through AddHiddenCommand, which drops zeros and
 * repeats; AddHiddenCommands also notes the ids in the list that ResetUsageData goes back to.
 */
#include "kit/CommandBarsOptions.h"

#include "framework/win/WinApp.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace
{
// More hidden commands than any program has: a longer value is not the kit's.
const UINT kMaxHiddenCommands = 4096;

struct BoolOption
{
    LPCWSTR name;
    BOOL CXTPCommandBarsOptions::*member;
};
// A switch listed here is both loaded and saved; one left out keeps its default at each start.
const BoolOption kBoolOptions[] = {
    {L"AlwaysShowFullMenus", &CXTPCommandBarsOptions::bAlwaysShowFullMenus},
    {L"ShowFullAfterDelay", &CXTPCommandBarsOptions::bShowFullAfterDelay},
    {L"ToolBarScreenTips", &CXTPCommandBarsOptions::bToolBarScreenTips},
    {L"ToolBarAccelTips", &CXTPCommandBarsOptions::bToolBarAccelTips},
    {L"LargeIcons", &CXTPCommandBarsOptions::bLargeIcons},
};
// Passed to GetProfileInt as the default, to tell an absent value from a stored 0. A stored
// 0xFFFFFFFF counts as absent too.
const UINT kMissing = 0xFFFFFFFFu;
}

void CXTPCommandBarsOptions::AddHiddenCommands(const UINT* pCommands, int nCount)
{
    for (int i = 0; pCommands && i < nCount; ++i)
    {
        AddHiddenCommand(pCommands[i]);
        if (pCommands[i] != 0 &&
            std::find(m_programHidden.begin(), m_programHidden.end(), pCommands[i]) == m_programHidden.end())
            m_programHidden.push_back(pCommands[i]);
    }
}

void CXTPCommandBarsOptions::AddHiddenCommand(UINT nCommand)
{
    if (nCommand != 0 && !IsHiddenCommand(nCommand))
        m_hiddenCommands.push_back(nCommand);
}

void CXTPCommandBarsOptions::RemoveHiddenCommand(UINT nCommand)
{
    // Only the current list changes: an id that is also in m_programHidden comes back with
    // ResetUsageData.
    m_hiddenCommands.erase(std::remove(m_hiddenCommands.begin(), m_hiddenCommands.end(), nCommand),
                           m_hiddenCommands.end());
}

BOOL CXTPCommandBarsOptions::IsHiddenCommand(UINT nCommand) const
{
    return std::find(m_hiddenCommands.begin(), m_hiddenCommands.end(), nCommand) != m_hiddenCommands.end();
}

BOOL CXTPCommandBarsOptions::Load(LPCWSTR lpszSection)
{
    CWinApp* app = AfxGetApp();
    if (!app || !lpszSection)
        return FALSE;
    BOOL found = FALSE;
    for (const BoolOption& option : kBoolOptions)
    {
        UINT value = app->GetProfileInt(lpszSection, option.name, static_cast<int>(kMissing));
        if (value == kMissing)
            continue;
        this->*option.member = value != 0;
        found = TRUE;
    }
    LPBYTE data = nullptr;
    UINT bytes = 0;
    if (app->GetProfileBinary(lpszSection, L"HiddenCommands", &data, &bytes))
    {
        // GetProfileBinary allocates the buffer with new[] and leaves it to the caller to free.
        std::unique_ptr<BYTE[]> owned(data);
        // Whole 32-bit ids only: 12 bytes give three ids, 10 bytes leave the old list as it was.
        // Zero bytes are valid and empty the list.
        if (bytes % sizeof(UINT) == 0 && bytes / sizeof(UINT) <= kMaxHiddenCommands)
        {
            std::vector<UINT> commands(bytes / sizeof(UINT));
            if (bytes)
                memcpy(commands.data(), data, bytes);
            m_hiddenCommands.clear();
            AddHiddenCommands(commands.data(), static_cast<int>(commands.size()));
            found = TRUE;
        }
    }
    return found;
}

BOOL CXTPCommandBarsOptions::Save(LPCWSTR lpszSection) const
{
    CWinApp* app = AfxGetApp();
    if (!app || !lpszSection)
        return FALSE;
    BOOL ok = TRUE;
    // The write stands before "&& ok", so one failed value does not stop the others from being
    // written.
    for (const BoolOption& option : kBoolOptions)
        ok = app->WriteProfileInt(lpszSection, option.name, this->*option.member ? 1 : 0) && ok;
    // WriteProfileBinary takes a non-const pointer, which the member cannot give in a const
    // method; hence the copy.
    std::vector<UINT> commands = m_hiddenCommands;
    ok = app->WriteProfileBinary(lpszSection, L"HiddenCommands", reinterpret_cast<LPBYTE>(commands.data()),
                                 static_cast<UINT>(commands.size() * sizeof(UINT))) && ok;
    return ok;
}
