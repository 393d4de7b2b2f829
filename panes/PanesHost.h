// CPanesHost: what the file panes need of the program around them: the settings key, opening
// a path as text or binary, the active editor document's path and the open documents' paths,
// the quick-view document while it is the active child, the main window, the messages they
// show, the news that the favorites changed (the command-bar lists follow it), and the
// active text or hexadecimal view that the clipboards and the ASCII table insert into.
// The base class is the stand-alone behaviour: the program's own settings key, the
// framework's main window and message boxes, nothing opened and no documents. The shell
// installs one that reaches its application and main frame; tests install one that answers.
// Not owned by the panes; it must outlive them. User-interface thread only; nothing throws.
#pragma once

#include "framework/base/String.h"

#include <windows.h>

#include <vector>

class CDocument;
class CProjectDlg;
class CQuickViewDoc;
class CCrystalEditView;
class CWnd;

class CPanesHost
{
public:
    virtual ~CPanesHost() = default;

    // The settings key below HKEY_CURRENT_USER.
    virtual CString GetSettingsKey();
    // Opens the path in the text editor by the usual rule, or (binary) in the hexadecimal
    // editor; the document or nullptr.
    virtual CDocument* OpenFile(const CString& path, BOOL binary) { return nullptr; }
    // The path of the active editor document; empty without one or without a path.
    virtual CString GetActiveDocumentPath() { return CString(); }
    // The paths of every open document that has one, in the templates' order.
    virtual std::vector<CString> GetOpenDocumentPaths() { return {}; }
    // The quick-view document while its window is the active child, else nullptr.
    virtual CQuickViewDoc* GetActiveQuickView() { return nullptr; }
    // The window the panes' trees are made under when they have no parent of their own.
    virtual CWnd* GetMainWindow();
    // A message box with the text; the button pressed.
    virtual int ShowMessage(const CString& text, UINT type);
    // The one-line input dialog with the prompt; FALSE on Cancel.
    virtual BOOL AskText(const CString& prompt, CString& text);
    // The favorites or recent files changed: the command-bar lists are rebuilt.
    virtual void OnFavoritesChanged() {}
    // The text view that editing commands go to; nullptr without one.
    virtual CCrystalEditView* GetActiveTextView() { return nullptr; }
    // Without an active text view: puts the text into the active hexadecimal view at its
    // caret, one byte per character as typing would (insert or overwrite as the view is set),
    // and gives that view the focus. FALSE when no hexadecimal view is active.
    virtual BOOL InsertIntoHexView(const CString& text) { return FALSE; }
    // A message box with its own caption (the file browser's "Folder not found").
    virtual int ShowMessageBox(const CString& text, const CString& caption, UINT type);
    // The path goes into the main frame's favorites tree (no target folder), saved.
    virtual void AddFavorite(const CString& path) {}
    // The folder-browse dialog (file-system folders only, the new style) owned by pOwner,
    // with the string nIDTitle above its tree (0: none); FALSE on Cancel.
    virtual BOOL BrowseForFolder(CWnd* pOwner, CString& folder, UINT nIDTitle = 0);

    // The folder the file browser shows; empty without one.
    virtual CString GetBrowserFolder() { return CString(); }
    // Asks which of the projects to save before they close (the save-files dialog); FALSE
    // when the user cancels. The stand-alone host saves every modified one.
    virtual BOOL ChooseProjectsToSave(const std::vector<CProjectDlg*>& projects, std::vector<CProjectDlg*>& toSave);

    static CPanesHost& Current();
    // Makes host the panes'; nullptr goes back to the stand-alone host.
    static void Install(CPanesHost* host);
};

// The key the file panes keep their values below (the host's settings key).
inline CString PanesSettingsRoot()
{
    return CPanesHost::Current().GetSettingsKey();
}
