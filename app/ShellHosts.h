// The shell's side of the seams that the documents (CDocumentHost) and the text and byte
// buffers (CBufferHost) call: the application's settings key and state folder, the main
// frame's closing flag, tab-menu document, syntax list, auto-save ids and file browser, the
// child frame's state icon and caption, the hexadecimal editor and the elevated save. The
// URL kinds are the base host's (the program's one rule), and so are the calls these hosts
// do not override (the Save As dialog over the program's file filters, the buffers'
// messages and file errors, the elevation check): the base classes' own work serves the
// program as it is. The application owns both hosts and installs them at start-up.
// User-interface thread only.
#pragma once

#include "core/BufferHost.h"
#include "editor/document/DocumentHost.h"

class CQuilvernApp;

class CShellDocumentHost : public CDocumentHost
{
public:
    explicit CShellDocumentHost(CQuilvernApp& app) : m_app(app) {}

    CString GetSettingsKey() override;
    CString GetAppDataFolder(LPCWSTR sub) override;
    UINT AddAutoSaveTimer(BOOL binary) override;
    void KillAutoSaveTimer(UINT id) override;
    int MessageBoxDontAskAgain(UINT textId, UINT captionId, UINT type, LPCWSTR valueName, DWORD extra) override;
    void OnDocumentTitleChanged(CDocument* doc) override;
    CString GetFileFilters() override;
    BOOL IsClosing() override;
    void SetClosing(BOOL closing) override;
    void KeepOneDocumentOpen() override;
    CDocument* GetTabMenuDocument() override;
    void SetFrameStateIcon(CView* view, int index) override;
    void RecalcLayout(CDocument* doc) override;
    void OnChildFrameActivated(CFrameWnd* frame) override;
    void AddRecentFile(const CString& path, BOOL binary) override;
    void EnableRecentFiles(BOOL enable) override;
    CSyntaxColoring* FindSyntaxColoring(const CString& name) override;
    CString GetBrowserFolder() override;
    // The folder the user chose in the file browser; while it shows only its root, the
    // desktop a new run starts on, the folder of the last file opened or saved in this run.
    CString GetSaveAsFolder() override;
    void OpenFolderInBrowser(const CString& folder) override;
    [[nodiscard]] BOOL CopyTextToClipboard(const CString& text) override;
    CDocument* OpenInHexEditor(const CString& path, BOOL temporary) override;
    CDocument* OpenInTextEditor(const CString& path) override;
    BOOL AskFtpUrl(CString& url) override;

private:
    CQuilvernApp& m_app;
    CString m_strLastFileFolder; // of the last local file a document was opened from or saved to
};

class CShellBufferHost : public CBufferHost
{
public:
    explicit CShellBufferHost(CQuilvernApp& app) : m_app(app) {}

    BOOL SaveFileAsAdministrator(const CString& source, const CString& target) override;
    std::optional<UrlKind> DownloadUrlToTempFile(const CString& path, CString& localPath) override;
    BOOL UploadFileToUrl(const CString& localPath, const CString& url) override;

private:
    CQuilvernApp& m_app;
};
