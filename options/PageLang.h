// CPageLang: the "Language" page of the options sheet: the installed language packs, one row
// each, the interface switched to the chosen one on OK ("Lang"), further packs downloaded and
// the chosen pack updated from the language server. See OptionsPage.h for how pages read and
// write. The packs and the switch are the application's (CLocWinApp); without such an
// application the page lists nothing and OK changes nothing.
//
// The public fields may be set before the page is shown (tests): the list's address (empty:
// the program's language server), the folders (empty: "lang" beside the program file and
// the program folder) and the fetcher (not owned; null: WinINet). User-interface thread;
// failures are shown to the user, never thrown out of a handler.
#pragma once

#include "options/OptionsPage.h"

#include "framework/controls/ListTreeCtrl.h"

class CLocWinApp;
class IUrlFetcher;

class CPageLang : public COptionsPage
{
    DECLARE_DYNAMIC(CPageLang)
    DECLARE_MESSAGE_MAP()
public:
    CPageLang();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The language the page would switch to: the selected row's, else the current one.
    int GetChosenLanguage() const;

    CString m_strListUrl;
    CString m_strLangFolder;
    CString m_strHelpFolder;
    IUrlFetcher* m_pFetcher = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillList();
    // Check For Update is enabled while the chosen language is an installed pack.
    void EnableCheckForUpdate();
    void OnDownloadLanguages();
    void OnCheckForUpdate();
    void CheckForUpdate(CLocWinApp& app);
    void OnListChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // After the packs on disk changed: lists them again and keeps the current language.
    void RescanKeepingLanguage(CLocWinApp& app);
    void Relocalize();

    int m_nLanguageId = 0;
    bool m_bFilling = false;
    CListCtrl m_list;
};
