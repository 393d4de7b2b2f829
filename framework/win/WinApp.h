// CWinApp: the application object, the user-interface thread's CWinThread. There is one;
// its constructor makes it the object AfxGetApp returns (the destructor clears that again,
// so tests can make their own). Run is the message loop: it offers every message to
// PreTranslateMessage of the windows from its target up to the main window, and runs OnIdle
// while the queue is empty (command-UI updates of the main frame first, then the freeing of
// temporary objects).
//
// Profile functions keep settings in HKEY_CURRENT_USER below the settings key set with
// SetSettingsKey (or SetRegistryKey: "Software\<company>\<application>"); a section is a
// subkey, the empty section the key itself. Without a settings key reads give the default
// and writes fail. Values of the wrong type read as the default. User-interface thread.
#pragma once

#include "framework/base/Thread.h"
#include "framework/win/Wnd.h"

class CDC;
class CDocManager;
class CDocTemplate;
class CDocument;
class CPrintDialog;
struct tagPDW;

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    HINSTANCE m_hInstance = nullptr;
    LPTSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CString m_strAppName;      // from the constructor, else string AFX_IDS_APP_TITLE
    CString m_strHelpFilePath;
    LPCTSTR m_pszAppName = nullptr;      // points into m_strAppName
    LPCTSTR m_pszHelpFilePath = nullptr; // points into m_strHelpFilePath
    LPCTSTR m_pszRegistryKey = nullptr;  // points into the settings key, when set
    void SetHelpFilePath(LPCTSTR path);

    BOOL InitInstance() override { return TRUE; }
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    // The message box of the whole program: AfxMessageBox comes here, so a program (or a
    // test) can answer or restyle every prompt in one place.
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // Shows or hides the wait cursor (nCode 1 begin, -1 end, 0 restore).
    virtual void DoWaitCursor(int nCode);

    // --- documents (the manager is made by the first AddDocTemplate and owned by the app)
    CDocManager* m_pDocManager = nullptr;
    void AddDocTemplate(CDocTemplate* pTemplate); // takes ownership
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetOpenDocumentCount() const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    // Asks about every modified document; FALSE when the user cancelled.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // Command handlers a program maps to ID_FILE_NEW, ID_FILE_OPEN and ID_APP_EXIT (which
    // closes the main window, asking about modified documents there).
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();

    // --- shell open by DDE: the atoms of the application (the program file's base name)
    // and of the topic "system"; deleted with the application object.
    void EnableShellOpen();
    ATOM m_atomApp = 0;
    ATOM m_atomSystemTopic = 0;
    // A DDE execute command that reached the main frame; TRUE when it was carried out. The
    // base carries out nothing.
    virtual BOOL OnDDECommand(LPTSTR lpszCommand) { return FALSE; }

    // --- the application's printer: one pair of movable DEVMODE and DEVNAMES blocks for the
    // whole program, owned here and freed with the application (either may be null until a
    // printer is known). Printing without a dialog uses it, the print dialogs open on it and
    // their choice becomes it (WinAppPrinter.cpp).
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    // Fills the PRINTDLG's blocks with the application's printer (the system's default
    // printer on first use); FALSE when no printer is installed.
    BOOL GetPrinterDeviceDefaults(tagPDW* pPrintDlg);
    // Takes the blocks as the application's printer, freeing the former ones when asked.
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld = TRUE);
    // A DC of the application's printer; FALSE without one.
    BOOL CreatePrinterDC(CDC& dc);
    // Runs a print or print-setup dialog on the application's printer; whatever blocks the
    // dialog leaves become the application's printer, also when it was cancelled.
    INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // Print Setup: the system's print-setup dialog on the application's printer.
    void OnFilePrintSetup();

    // --- settings
    void SetRegistryKey(LPCTSTR lpszCompany);
    void SetRegistryKey(UINT nIDCompany);
    // The full path of the settings key below HKEY_CURRENT_USER.
    void SetSettingsKey(LPCTSTR lpszKeyPath);
    const CString& GetSettingsKey() const { return m_strSettingsKey; }
    // The settings key, or a section of it, opened for reading and writing (created when
    // missing); nullptr without a settings key or when it cannot be opened. Caller closes.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);

    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    [[nodiscard]] BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    // A null entry removes the whole section; a null value removes the entry.
    [[nodiscard]] BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new[] (the caller deletes it); FALSE when there is no value.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    [[nodiscard]] BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // --- resources
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIconW(nullptr, lpszIconName); }
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return AfxGetSystemCursor(lpszCursorName); }

private:
    CString m_strSettingsKey;
};

// The application object (nullptr before it is constructed).
CWinApp* AfxGetApp();
// The application's main window (nullptr when there is none).
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
void AfxPostQuitMessage(int nExitCode);
// The usual program entry: InitInstance, then Run (or ExitInstance when it failed).
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Frees the thread's temporary window, menu, DC and GDI objects.
void AfxDeleteTempMaps();

// The wait cursor for the lifetime of the object.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
