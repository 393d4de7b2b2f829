// CPageSave: the "Save" page of the options sheet: what closing unsaved files and projects
// does, backup copies on save, the auto-save periods of text and binary documents and the
// folder untitled documents are saved into on closing. See OptionsPage.h for how pages
// read, check and write. OK writes the values and asks the host to arm the auto-save
// timers again; the rest is read where it is used.
#pragma once

#include "options/OptionsPage.h"

#include "controls/FileEditCtrl.h"

class CPageSave : public COptionsPage
{
    DECLARE_DYNAMIC(CPageSave)
    DECLARE_MESSAGE_MAP()
public:
    CPageSave();

    void LoadSettings() override;
    void OnOK() override;

    // A stored folder as the page shows it: one trailing backslash off, the long form; empty
    // when that cannot be had (a folder that is gone).
    static CString ShownFolder(const CString& stored);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateControls() override;

private:
    int m_nOnClose = 0;
    int m_nOnCloseProject = 0;
    int m_bBackup = FALSE;
    int m_nBackupMode = 0; // radio index 0 to 3: modes 1 to 4
    CString m_strBackupFolder;
    int m_bAutoSaveText = FALSE;
    DWORD m_nTextMinutes = 10;
    int m_bAutoSaveBinary = FALSE;
    DWORD m_nBinaryMinutes = 10;
    int m_bSaveUntitled = FALSE;
    CString m_strUntitledFolder;
    CFileEditCtrl m_backupFolder;
    CFileEditCtrl m_untitledFolder;
};
