// CDownloadLanguagesDlg: lists the language packs on the language server that are not
// installed yet and, on Download, fetches the ones the user selected into the language
// folder (help files into the help folder).
//
// Public fields are set before DoModal: the list's address (empty: the program's server),
// the folders (empty: "lang" beside the program file and the program folder) and the
// fetcher (not owned; null: WinINet). The dialog owns the records; each row's item data
// points at one. User-interface thread; failures are shown to the user, never thrown out
// of the window procedure. A failed list ends the dialog with IDCANCEL after message 22.
#pragma once

#include "core/LangDownloader.h"
#include "core/LocDialogs.h"
#include "framework/controls/ListTreeCtrl.h"

#include <functional>

class CDownloadLanguagesDlg : public CLocDialog
{
public:
    explicit CDownloadLanguagesDlg(CWnd* pParent = nullptr);

    CString m_strListUrl;
    CString m_strLangFolder;
    CString m_strHelpFolder;
    IUrlFetcher* m_pFetcher = nullptr;

    const CLangDownloader::FileList& GetFileList() const { return m_files; }
    CListCtrl& GetListCtrl() { return m_listCtrl; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Starts the program again elevated (after the user agreed).
    virtual void RunElevated();

private:
    void FillList();
    void DownloadSelected();

    CListCtrl m_listCtrl;
    CLangDownloader::FileList m_files;
};

// Runs a language download with the wait cursor and shows what it throws: an access denied
// on a system with UAC asks (23) whether to start the program again elevated (runElevated);
// a cancel says nothing; anything else shows its own message.
void RunLanguageDownload(const std::function<void()>& download, const std::function<void()>& runElevated);
// Starts the program's own file again with the shell's "runas" in the program's folder.
void RunProgramElevated();
