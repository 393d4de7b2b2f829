// CQuilvernApp: the application object. Its start-up (InitInstance) carries out the early
// command-line options, installs the crash reporter, registers the four document templates,
// creates the main frame and opens the files named on the command line; every path the
// program opens goes through its OpenDocumentFile. It owns the shell's document and buffer
// hosts and installs them while the program runs.
//
// The templates belong to the framework's document manager once registered (the members
// only point at them). The one instance is made by the entry file; tests make their own.
// User-interface thread only. Failures of an open are reported by the document and answered
// with nullptr; a failed start-up step ends InitInstance with FALSE and no message.
#pragma once

#include "app/CrashRptApp.h"
#include "app/FindShellHost.h"
#include "app/PanesShellHost.h"
#include "app/ShellHosts.h"
#include "app/TemplatesShellHost.h"
#include "app/TextViewShellHost.h"
#include "core/LocString.h"
#include "ftp/FtpServerLender.h"
#include "framework/base/Handle.h"

#include <memory>
#include <vector>

class CDocTemplate;
class CRegKeyEx;
class CMainFrame;
class CMDIFrameWnd;
class IFrameParts;
class CMultiDocTemplate;
struct PPMessageBoxParams;
struct SAssociationSettings;

class CQuilvernApp : public CCrashRptApp
{
    DECLARE_DYNAMIC(CQuilvernApp)
    DECLARE_MESSAGE_MAP()
public:
    CQuilvernApp();
    ~CQuilvernApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Marks the first complete picture in the start-up trace, then the framework's idle work.
    BOOL OnIdle(LONG lCount) override;

    // --- opening documents (QuilvernAppOpen.cpp)
    // Activates an open document with that path (any case), shows a folder in the file
    // browser, or opens the file with the binary or the text template; no path makes a new
    // untitled text document. An untouched untitled document in the active window is closed
    // first. The document, or nullptr (a folder, or a failed open, which was reported).
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    // The same with the hexadecimal editor whatever the file holds; nullptr without it.
    CDocument* OpenDocumentFileAsBinary(LPCTSTR lpszFileName);
    // A new text or binary document of the file whatever its bytes, beside every open
    // document, even one of the same path: a document switching itself to the other editor
    // closes itself afterwards, so it must get a document of its own, never itself back.
    // nullptr when the open failed (reported) or there is no such template.
    CDocument* OpenDocumentFileAsText(LPCTSTR lpszFileName);
    CDocument* OpenDocumentFileAsNewBinary(LPCTSTR lpszFileName);
    // Opens the paths of the command line (options skipped) and applies their positions.
    void OpenCommandLineFiles();
    // A new untitled text document when neither the text nor the binary template holds one.
    void OpenUntitledWhenNoneOpen();

    // --- the command line
    // Replaces the command line that start-up reads (the process's own by default).
    void SetCommandLine(LPCWSTR commandLine);
    const std::vector<CString>& GetCommandLineArguments() const { return m_arguments; }
    // Carries out the early options ("/u", "/saveas source target"); TRUE when one was
    // carried out and start-up must stop. The process then exits with m_nEarlyExitCode.
    BOOL ParseEarlyCommandLine();

    // --- services
    // The per-user state folder, with sub appended when given (tests put it elsewhere).
    virtual CString GetAppDataFolder(LPCWSTR sub = nullptr);
    // Copies source over target in an elevated instance of the program; TRUE only when the
    // copy was made.
    BOOL SaveFileAsAdministrator(const CString& source, const CString& target);
    // The main frame as its own class (defined with the frame: the application's files reach
    // the frame only through FrameParts.h), its parts, and its MDI window; nullptr while
    // there is none.
    CMainFrame* GetMainFrame() const;
    IFrameParts* GetFrameParts() const;
    CShellTemplatesHost& GetTemplatesHost() { return m_templatesHost; }
    // The lender of the FTP browser's connections; the server tree sets its records on it.
    CFtpServerLender& GetFtpLender() { return m_ftpLender; }
    CMDIFrameWnd* GetMDIFrame() const;
    // "text", "binary", "quickview", "comparison" (for the probe); empty for another one.
    CString GetTemplateName(CDocTemplate* docTemplate) const;

    // --- application commands and services (QuilvernAppCommands.cpp)
    // Re-applies the language to the whole interface and to the status bar's key panes.
    BOOL ApplyLanguage() override;
    // The options sheet; a second call while it is open does nothing.
    void ShowOptions();
    // The quick-view document (nullptr without one); with activeOnly, only while its window
    // is the active one and shows a text view.
    CDocument* GetQuickViewDoc(BOOL activeOnly);
    void ShowQuickView(BOOL show);
    // A question that the user can silence for good: the remembered button once ticked
    // (kept under "<valueName><valueId>" of the settings' PPMessageBox key).
    int MessageBoxDontAskAgain(UINT textId, UINT captionId, UINT flags, LPCWSTR valueName, DWORD valueId);
    // Shows every HTML message box the remembered answers did not settle
    // (htmltext/PPMessageBox.h; installed as its runner while the object lives); tests answer
    // the boxes here.
    virtual int DoCheckMessageBox(const PPMessageBoxParams& params, BOOL& checked);
    // "Filters<language id>" of the settings, else the built-in list (string 5194).
    CString GetFileFilters();
    // Gives every item of the menu (and its submenus) whose text holds no tab yet the name
    // of its command's first key in the table.
    void AddAcceleratorTextsToMenu(HMENU menu, HACCEL accelerators);
    // Pumps the waiting messages; FALSE when WM_QUIT is next (it stays in the queue).
    BOOL PumpWaitingMessages();
    // Pumps until a message with the id was seen waiting (TRUE), or WM_QUIT (FALSE, posted
    // again). Id 0 returns TRUE at once.
    BOOL PumpUntilMessage(UINT message);
    // The window's transparency in percent (0 makes it opaque and not layered).
    void SetWindowTransparency(CWnd* window, int percent);

    // --- registration with the Windows shell (QuilvernAppShell.cpp), for the current user
    // only (core/ShellRegistrar.h). The choices come from the association settings
    // (options/AssociationSettings.h); descriptions are string-table ids.
    BOOL RegisterExtension(LPCWSTR extension, LPCWSTR menuText, int iconIndex, LPCWSTR progId, UINT descriptionId);
    BOOL UnregisterExtension(LPCWSTR extension, LPCWSTR menuText, LPCWSTR progId);
    // Registers every stored choice and tells the shell.
    BOOL ApplyShellAssociations();
    // Withdraws every stored choice and the program's own types; an elevated process also
    // deletes the machine-wide settings key (the uninstall option "/u").
    BOOL RemoveShellAssociations();
    // The same without touching the machine-wide key (before a settings import).
    BOOL WithdrawShellAssociations();
    // ".qvp" and ".qvr" as "AssociateWithProjects" and "AssociateWithSearchResult" say.
    void RegisterProjectAndResultTypes();
    void RemoveProjectAndResultTypes();
    // The program as an "Open With" candidate; RemoveOpenWithEntries takes it away again.
    void RegisterOpenWithEntries();
    void RemoveOpenWithEntries();
    // Whether this process may write HKEY_LOCAL_MACHINE (tests answer here).
    virtual BOOL IsElevated();

    // --- start-up steps that tests run on their own
    // Loads the settings key path and points the profile functions at it.
    void InitSettings();
    // Builds and registers the four templates and installs the hosts.
    void RegisterDocTemplates();
    // Makes the main frame the main window; FALSE when it cannot be created (or handed over).
    // The command bars keep their state in commandBarsFile (none: the per-user state folder).
    BOOL CreateMainFrame(LPCWSTR commandBarsFile = nullptr);

    // --- the open-files session and recovery copies (QuilvernAppSession.cpp)
    // With no document that has a path open: the documents of "LastFiles" (when
    // "OpenFilesOnInit") at their positions, then the favorites groups marked "StartFolder",
    // the last active document activated; in every case an untitled document when nothing
    // is open.
    void RestoreSession();
    // Offers the copies in the recovery folder (none while another instance runs): Yes opens
    // each as an unsaved untitled document that keeps its copy until saved or closed; No
    // deletes them all.
    void OpenRecoveryFiles();

    // --- hand-over to a running instance by DDE (DdeHandOver.cpp)
    // The second start: one "[open(\"path\")]" execute per argument (each path made absolute,
    // its position suffix kept; options are not sent), or "[open(\"\")]" when there is no path.
    // FALSE when the server did not acknowledge a command in time: the rest is not sent.
    BOOL SendDdeOpenCommands(HWND client, HWND server);
    // One execute: posts the command and waits at most ackTimeoutMs for its acknowledgement.
    BOOL SendDdeExecute(HWND client, HWND server, const CString& command);
    // The running instance: "[open(\"path\")]" brings the main window forward and opens the
    // path (its position suffix applied); FALSE for any other command or a failed open.
    BOOL OnDDECommand(LPTSTR lpszCommand) override;
    // How long the second start waits for each acknowledgement.
    DWORD m_nDdeAckTimeoutMs = 5000;

    CMultiDocTemplate* m_pTextDocTemplate = nullptr;
    CMultiDocTemplate* m_pHexDocTemplate = nullptr;
    CMultiDocTemplate* m_pQuickViewDocTemplate = nullptr;
    CMultiDocTemplate* m_pDiffDocTemplate = nullptr;
    // The settings key below HKEY_CURRENT_USER: the program's own text of IDS_APP_REG_KEY.
    CLocString m_strSettingsKey;
    // The exit code of a start-up that an early option ended.
    int m_nEarlyExitCode = 0;
    // Another instance had finished creating its main frame when this one did.
    BOOL m_bOtherInstanceRunning = FALSE;
    // Start-up has run to its end (the probe reports it).
    BOOL m_bStartupDone = FALSE;

protected:
    CString GetCrashReportsFolder() override;

    // Commands.
    void OnAppAbout();
    void OnFileNew();
    // New Binary File: a new binary document of a size the user gives.
    void OnFileNewBinary();
    void OnAppExit();

private:
    // Takes the hosts and the FTP lender of InitInstance out again (once).
    void UninstallHosts();
    // The main frame's background update check, when it is due.
    void ScheduleUpdateCheck();
    BOOL WithdrawShellAssociations(const SAssociationSettings& choices);

    // Opening (QuilvernAppOpen.cpp).
    CDocument* FindOpenDocument(const CString& path) const;
    BOOL IsFolderPath(const CString& path) const;
    // Closes the active window's document when it is untitled and untouched (never the
    // quick view, nor a comparison unless binaryOpen).
    void CloseUntouchedUntitled(BOOL binaryOpen);
    // A folder goes to the file browser: TRUE when path names one.
    BOOL BrowseIfFolder(const CString& path);
    // Opens path (none: a new document) with the template, then lets the file browser follow.
    CDocument* OpenWithTemplate(CMultiDocTemplate* docTemplate, const CString& path);
    void ApplyPosition(CDocument* doc, const CString& position);
    // Opens the path of a command line or a hand-over (relative to folder), then applies its
    // position suffix; the document or nullptr.
    CDocument* OpenPathWithPosition(const CString& argument, const CString& folder);

    // Session (QuilvernAppSession.cpp). The document the session names as active, or nullptr.
    CDocument* ReopenLastFiles(CRegKeyEx& settings);
    void OpenStartFavorites();
    // One recovery copy as an untitled document; nullptr (the copy kept) when it cannot be read.
    CDocument* OpenRecoveryCopy(const CString& copyPath);

    CShellDocumentHost m_documentHost;
    CShellBufferHost m_bufferHost;
    CShellTextViewHost m_textViewHost;
    CShellFindHost m_findHost{*this};
    CShellPanesHost m_panesHost{*this};
    CShellTemplatesHost m_templatesHost{*this};
    CFtpServerLender m_ftpLender; // the run's FTP servers, shown by the FTP pane's tree once it exists
    BOOL m_bHostsInstalled = FALSE;
    std::vector<CString> m_arguments; // after the program name
    BOOL m_bCommandLineSet = FALSE;
    CString m_strStartFolder;
    BOOL m_bEarlyExit = FALSE;
    BOOL m_bComInitialized = FALSE;
    BOOL m_bOleInitialized = FALSE;
    CObjectHandle m_appMutex; // "QuilvernApp", held until the process ends
    CModuleHandle m_user32;   // for SetLayeredWindowAttributes, loaded on first use
};

// The application object as the program's own class; nullptr when it is another one.
CQuilvernApp* GetQuilvernApp();
// A DWORD of the application's settings key under HKEY_CURRENT_USER.
int ReadAppSetting(LPCWSTR name, int defaultValue);
