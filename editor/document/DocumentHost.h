// CDocumentHost: what the editor documents need from the application shell (main frame,
// application object, panes): auto-save timers, the closing flag, the per-user state folder,
// the remembered answers of questions, recent files, frame state icons, the syntax list, the
// clipboard, the file browser, the Save As and FTP URL dialogs and the hexadecimal editor.
// The base class is the stand-alone behaviour: settings under the program's own key, timer
// ids counted but no timers armed, no panes, questions asked every time, the plain file
// dialog. The shell installs its own host with Install; tests install one that answers.
// The host is not owned by the documents and must outlive them.
// User-interface thread only. Nothing here throws.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

class CDocument;
class CFrameWnd;
class CView;
class CSyntaxColoring;

class CDocumentHost
{
public:
    virtual ~CDocumentHost() = default;

    // The settings key below HKEY_CURRENT_USER (the text of IDS_APP_REG_KEY).
    virtual CString GetSettingsKey();
    // The per-user state folder with sub appended (created when missing), with no trailing
    // backslash; empty when it cannot be made.
    virtual CString GetAppDataFolder(LPCWSTR sub);

    // The next auto-save timer id (the first is 6), arming a timer when the setting asks for
    // it; the stand-alone host arms none.
    virtual UINT AddAutoSaveTimer(BOOL binary);
    virtual void KillAutoSaveTimer(UINT id) {}
    // TRUE while the main window closes or the shell replaces one document by another.
    virtual BOOL IsClosing() { return FALSE; }
    virtual void SetClosing(BOOL closing) {}
    // After an editor document closed (and the shell is not closing): the shell opens a new
    // untitled document when no editor document is left.
    virtual void KeepOneDocumentOpen() {}
    // The document of the MDI tab whose context menu shows, else nullptr.
    virtual CDocument* GetTabMenuDocument() { return nullptr; }

    // A question with a "Do not show again" box; the remembered answer once it was ticked.
    virtual int MessageBoxDontAskAgain(UINT textId, UINT captionId, UINT type, LPCWSTR valueName, DWORD extra);

    // The document's title changed: tools accelerators and template lists follow it.
    virtual void OnDocumentTitleChanged(CDocument* doc) {}
    // A document window became the active one: the shell's tools shortcuts, template lists
    // and status-bar tips follow its view.
    virtual void OnChildFrameActivated(CFrameWnd* frame) {}
    virtual void AddRecentFile(const CString& path, BOOL binary) {}
    virtual void EnableRecentFiles(BOOL enable) {}
    // The frame of the view shows state icon index (0 saved, 1 modified, 3 read-only).
    virtual void SetFrameStateIcon(CView* view, int index) {}
    // The active frame's caption is refreshed and the main frame lays itself out again.
    virtual void RecalcLayout(CDocument* doc) {}

    // The syntax definition that claims the extension of name; nullptr when none does.
    virtual CSyntaxColoring* FindSyntaxColoring(const CString& name) { return nullptr; }

    // FALSE when the clipboard could not be written (another program holds it open).
    [[nodiscard]] virtual BOOL CopyTextToClipboard(const CString& text);
    // CopyTextToClipboard for a command the user gave: a clipboard that cannot be written
    // is reported to the user. FALSE then.
    BOOL CopyTextForCommand(const CString& text);
    // The folder the file browser shows (empty when there is none) and going to a folder there.
    virtual CString GetBrowserFolder() { return CString(); }
    virtual void OpenFolderInBrowser(const CString& folder) {}
    // Where Save As proposes a document without a local path: the file browser's folder
    // here; the program's host may know a better one (the last folder the user worked in).
    virtual CString GetSaveAsFolder() { return GetBrowserFolder(); }

    // The filters of every open and save dialog of the program (description and pattern
    // pairs separated by "|"): the program answers the user's list of the File Types page;
    // the stand-in, the document filters of the string table.
    virtual CString GetFileFilters();
    // The Save As dialog: TRUE with the chosen path, FALSE on Cancel.
    virtual BOOL AskSaveAsPath(CDocument* doc, const CString& initialPath, CString& path);
    // The URL dialog in save mode, starting with the FTP browser's selected folder.
    virtual BOOL AskFtpUrl(CString& url) { return FALSE; }
    // Opens a file in a new document of the hexadecimal editor, beside the documents already
    // open, even one of the same path (the document that switches is one); the new document
    // or nullptr. With temporary the file is a temporary copy that the new document takes
    // over: it is deleted once no longer read (the first save, a reload or the close); when
    // the open fails it stays the caller's.
    virtual CDocument* OpenInHexEditor(const CString& path, BOOL temporary) { return nullptr; }
    // The same with the text editor (whatever the file's bytes look like), without temporary.
    virtual CDocument* OpenInTextEditor(const CString& path) { return nullptr; }

    static CDocumentHost& Current();
    // Makes host the one of every document; nullptr goes back to the stand-alone host.
    static void Install(CDocumentHost* host);
};
