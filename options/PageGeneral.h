// CPageGeneral: the "General" page of the options sheet: start-up, the file browser's start
// folder, tab size, automatic wrapping, new files' encoding, list sizes, change detection
// and the update schedule. See OptionsPage.h for how pages read, check and write.
// OK writes the values, sets UTF-8 detection at once, drops the stored bookmarks when they
// are no longer kept, trims the recent files and gives the open text views their tab size,
// spaces-for-tabs and wrap width.
// "Export Settings..." and "Import Settings..." carry all settings in a settings package
// (SettingsPackage.h; PageGeneralPackage.cpp).
#pragma once

#include "options/OptionsPage.h"

#include "controls/FileEditCtrl.h"
#include "controls/XButton.h"

class CPageGeneral : public COptionsPage
{
    DECLARE_DYNAMIC(CPageGeneral)
    DECLARE_MESSAGE_MAP()
public:
    CPageGeneral();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // "AutoWrapWidth" as the page shows it: on, the width mode (else the editor's width)
    // and the width, which shows 80 for 0 and -1.
    struct SWrap
    {
        int bOn = FALSE;
        int nMode = 0; // radio index: 0 "Width:", 1 "Editor Width."
        DWORD nWidth = 80;
    };
    static SWrap WrapFromSetting(int value);
    static int WrapToSetting(const SWrap& wrap);

    // Buttons 1311 and 1310: ask for the package's path, then export or import.
    void ExportSettings();
    void ImportSettings();
    // The export into path: FALSE after the failure was told (the old file is kept).
    BOOL ExportSettingsTo(const CString& path);
    // The import of path after the user's confirmation: the whole package is checked before
    // anything changes; a refused package or a failed write is told and leaves the settings,
    // the registrations and the command bars' file as they were. TRUE when imported.
    BOOL ImportSettingsFrom(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateControls() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ReadValues();
    // What follows a good import: the language, every page and view, the registrations,
    // the shortcuts, the themes.
    void ApplyImportedSettings();

    int m_bMultipleInstances = FALSE;
    int m_bOpenFilesOnInit = FALSE;
    int m_bOpenProjectsOnInit = FALSE;
    int m_nOpenFolder = 0;
    CString m_strFolder;
    int m_bSaveBookmarks = FALSE;
    int m_bSelectFolderOnOpen = FALSE;
    int m_bSelectFileOnOpen = FALSE;
    DWORD m_nMaxRecentFiles = 10;
    DWORD m_nMaxClipboards = 10;
    DWORD m_nTabSize = 4;
    int m_bReplaceTabs = FALSE;
    SWrap m_wrap;
    int m_nCheckUpdate = 2;
    int m_nDefaultEncoding = 0;
    int m_bAutoDetectUTF8 = TRUE;
    int m_bDetectChanges = TRUE;
    CFileEditCtrl m_folderEdit;
    CXButton m_importButton;
    CXButton m_exportButton;
};
