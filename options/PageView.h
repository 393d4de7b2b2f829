// CPageView: the "View" page of the options sheet: the main window (always on top, path in
// the title, tray icon, hiding), the text views' display switches and edit marks, and the
// hexadecimal views' offsets and row width. See OptionsPage.h for how pages read, check and
// write. OK pushes the values into the main frame (through the options host) and every
// open text and hexadecimal view.
#pragma once

#include "options/OptionsPage.h"

#include "controls/IconComboBox.h"

class CPageView : public COptionsPage
{
    DECLARE_DYNAMIC(CPageView)
    DECLARE_MESSAGE_MAP()
public:
    CPageView();

    void LoadSettings() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The stored "EditMarks" of the three boxes: 0 while modified lines are not marked.
    static int EditMarksFromBoxes(BOOL bMark, BOOL bClearNoUndo, BOOL bClearOnSave);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void UpdateControls() override;

private:
    void ReadValues();

    int m_bQuickView = FALSE;
    int m_bOnTop = FALSE;
    int m_bFilePath = TRUE;
    int m_bTray = FALSE;
    int m_nTrayIcon = 0;
    int m_bHideOnMinimize = FALSE;
    int m_bHideOnClose = FALSE;
    int m_bCloseAll = FALSE;
    int m_bWordWrap = FALSE;
    int m_bWrapMarks = FALSE;
    int m_bLineNumbers = FALSE;
    int m_bCurrentLine = FALSE;
    int m_bSpaces = FALSE;
    int m_bTabs = FALSE;
    int m_bMarkModified = TRUE;
    int m_bClearNoUndo = FALSE;
    int m_bClearOnSave = FALSE;
    int m_bShowAddress = TRUE;
    int m_bHexAddress = FALSE;
    DWORD m_nBytesPerRow = 16;
    CSmallIconComboBox m_trayIcons;
};
