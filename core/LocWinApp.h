// CLocWinApp: the application base of the program. It owns the language manager (the
// program's g_pLangManager while it lives), chooses the language and the help file that goes
// with it, and re-applies a changed language to the whole interface (ApplyLanguage).
//
// Start-up: SetLanguageFolder("<program folder>\lang", "*.lng"), SetLanguage(the "Lang"
// setting), then ApplyLanguage once. A change of language: SetLanguage, then ApplyLanguage.
// Windows outside the main window (separate dialogs and sheets) localise themselves.
// User-interface thread only; failures are results, never messages.
#pragma once

#include "core/LangManager.h"
#include "framework/win/WinApp.h"

class CLocWinApp : public CWinApp
{
    DECLARE_DYNAMIC(CLocWinApp)
public:
    CLocWinApp();

    // Remembers the current help-file path as the built-in language's, then lists the packs.
    BOOL SetLanguageFolder(LPCWSTR folder, LPCWSTR mask);
    // Makes the pack of that language current and points the help-file path at the pack's
    // help file beside the built-in one (or at the built-in one). FALSE when the language is
    // not installed or its pack cannot be read: the built-in texts and help file are used.
    BOOL SetLanguage(int languageId);
    BOOL RescanLanguages() { return m_langManager.Rescan(); }
    const CLangPack& GetLangPack() const { return m_langManager.GetCurrentPack(); }
    const std::vector<CLangPack>& GetLangPackList() const { return m_langManager.GetPackList(); }

    // The language of the program's own texts: US English.
    static constexpr int kBuiltInLanguageId = 1033;
    // The language the interface speaks: the current pack's id, or kBuiltInLanguageId while
    // no pack is current.
    int GetLanguageId() const;
    struct SLanguageChoice
    {
        int nLanguageId = 0;
        CLocString strName;
        const CLangPack* pPack = nullptr; // nullptr: the program's own texts
    };
    // The languages the user may choose: the program's own US English first, unless a pack
    // of 1033 stands for it, then every installed pack in the manager's order. The packs
    // point into the list, valid until the next scan. SetLanguage of an id chooses it.
    std::vector<SLanguageChoice> GetLanguageChoices() const;
    CLangManager& GetLangManager() { return m_langManager; }

    // Offers WM_LOCALIZE_SELF to every window below the main window, sets the idle text of a
    // main frame's status bar, re-texts the shared menus of the multi-document templates and
    // every localising tooltip. TRUE.
    virtual BOOL ApplyLanguage();

private:
    CLangManager m_langManager;
    CLocString m_strBaseHelpFilePath; // the built-in language's help file
};
