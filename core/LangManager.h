// CLangManager: the installed language packs and the current one. Every localised lookup
// reaches the current pack through g_pLangManager. The manager also localises the
// framework's own texts: while it is g_pLangManager it is the framework's localiser.
//
// Ownership: the manager owns its packs; g_pLangManager is set by the first manager made
// and cleared by its destructor. The application object owns that manager.
// Threads: changes (Scan, SelectLanguage) on the user-interface thread only. Texts by id
// (GetString, the framework's LoadString) may be asked for from any thread: they and the
// change of the current pack hold the manager's lock. Everything else of the current pack
// is for the user-interface thread. Failures are results, never messages.
#pragma once

#include "core/LangPack.h"
#include "framework/base/Resources.h"
#include "framework/base/Sync.h"

#include <vector>

class CLangManager : public ILocalizer
{
public:
    CLangManager();
    ~CLangManager() override;
    CLangManager(const CLangManager&) = delete;
    CLangManager& operator=(const CLangManager&) = delete;

    // Lists the valid packs matching mask in folder (empty: the program folder) and in its
    // subfolders (not through junctions or links), the folder's own first; empties the
    // current pack. TRUE when any was found.
    BOOL Scan(LPCWSTR folder, LPCWSTR mask);
    BOOL Rescan();
    BOOL ScanFolder(std::vector<CLangPack>& packs, LPCWSTR folder, LPCWSTR mask);

    // The first listed pack of that language id, or nullptr.
    CLangPack* FindPack(int languageId);
    // Makes the pack of that id current (no re-read when it already is). FALSE when no such
    // pack is listed (the built-in language is then current) or when its file cannot be
    // read (every lookup then falls back to the built-in texts).
    BOOL SelectLanguage(int languageId);

    // The text of a string id through the current pack (see CLangPack::GetString); any thread.
    CLocString GetString(UINT nId) const;

    CLangPack& GetCurrentPack() { return m_currentPack; }
    const CLangPack& GetCurrentPack() const { return m_currentPack; }
    const std::vector<CLangPack>& GetPackList() const { return m_packs; }

    // ILocalizer: the framework's texts, dialogs and menus through the current pack.
    bool LoadString(UINT id, CString& text) override;
    void LocalizeDialog(HWND hwnd, UINT templateId) override;
    void LocalizeMenu(HMENU menu, UINT menuId) override;

private:
    mutable CCriticalSection m_lock; // guards m_currentPack against lookups from workers
    CLangPack m_currentPack;
    std::vector<CLangPack> m_packs;
    CLocString m_strFolder;
    CLocString m_strMask;
    ILocalizer* m_pPreviousLocalizer = nullptr;
};

extern CLangManager* g_pLangManager;
