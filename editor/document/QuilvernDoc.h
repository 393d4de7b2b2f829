// CQuilvernDoc: the base of every editor document (text, binary, quick view, comparison).
// It adds to the framework's document what all editors share: untitled naming, the read-only
// question on open, the backup copy made when a file is saved over itself, the crash-recovery
// copy, the auto-save timer id, the close prompt ruled by "OnClose", the automatic saving of
// untitled documents on close, Save, Save As, Save to an FTP server, and the file commands
// (properties, copy path or name, open the folder in the file browser).
// It holds no content: derived documents own their buffers, call OnOpenDocument and
// OnSaveDocument first and load or write only when these return TRUE.
// What it needs of the shell goes through CDocumentHost::Current().
// User-interface thread only. Failures reach the user as message boxes and return FALSE; a
// failed backup copy, recovery-copy deletion or attribute change is silent.
#pragma once

#include "core/LocString.h"
#include "core/SettingsCatalogue.h"
#include "framework/base/Time.h"
#include "framework/docview/Document.h"

class CCmdUI;
class CDocumentHost;

class CQuilvernDoc : public CDocument
{
    DECLARE_DYNCREATE(CQuilvernDoc)
    DECLARE_MESSAGE_MAP()
public:
    CQuilvernDoc() = default;

    // --- framework overrides
    void SetTitle(LPCTSTR lpszTitle) override;
    // Keeps the path as given (no full-path conversion); the title is its last part.
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    BOOL OnNewDocument() override;
    // The shared part of opening (read-only question, timer, times); reads nothing.
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    // The shared preparation of a save (read-only question, backup copy); writes nothing.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void OnCloseDocument() override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    // TRUE without a question: the shell asks about every modified document beforehand
    // (the "Documents not saved" dialog), so nothing asks twice.
    BOOL SaveModified() override { return TRUE; }

    // --- editor operations
    virtual BOOL Reload(BOOL askFirst) { return TRUE; }
    // Saves to the path, or Save As without one; FALSE when not modified. A failed save has
    // told the user why; FALSE with the document still modified means it is not on disk.
    [[nodiscard]] virtual BOOL Save();
    [[nodiscard]] virtual BOOL SaveAs();
    virtual BOOL SaveToFtpServer();
    // Closes by command: auto-names a modified untitled document when asked, then "OnClose".
    virtual void Close();
    virtual void ShowProperties();
    virtual void SetDocType(LPCTSTR type) { m_strDocType = type; }
    virtual void SetModified(BOOL modified) { SetModifiedFlag(modified); }
    virtual void SetReadOnly(BOOL readOnly) {}
    virtual BOOL IsReadOnly() { return FALSE; }
    virtual void WriteRecoveryCopy();
    // Writes the document's data to a local file and changes nothing else (the mail's
    // temporary copy); FALSE when it could not, after a message when reportErrors is set.
    // The base document has no data: FALSE.
    virtual BOOL WriteCopy(const CString& path, BOOL reportErrors) { return FALSE; }

    // TRUE while the document is being saved (its Save, Save As or write runs, perhaps
    // showing a question): a timer must not start another save of it then.
    BOOL IsSaving() const { return m_nSaving > 0; }
    // A save that nobody watches (the auto-save timer): it asks nothing it can avoid and
    // writes nothing that loses text, keeping the old file instead. FALSE when not saved.
    BOOL SaveUnattended(LPCTSTR lpszPathName);

    // A free recovery-copy path in the recovery folder, named after the title.
    CLocString GetRecoveryFileName();
    void DeleteRecoveryFile();
    // TRUE when the title's extension is an entry of the comma-separated list (any case).
    BOOL MatchFileTypes(LPCWSTR list) const;

    // Tells this document from one made later at the same address: a number no other
    // document of the run has.
    unsigned long long GetSerial() const { return m_nSerial; }

    UINT m_nAutoSaveTimerId = 0;
    __time64_t m_timeOpened = 0;
    __time64_t m_timeFileWrite = 0;
    CLocString m_strRecoveryPath;
    CLocString m_strDocType;

protected:
    // Marks the document as being saved for its lifetime.
    class CSavingScope
    {
    public:
        explicit CSavingScope(CQuilvernDoc& doc) : m_doc(doc) { ++m_doc.m_nSaving; }
        ~CSavingScope() { --m_doc.m_nSaving; }
        CSavingScope(const CSavingScope&) = delete;
        CSavingScope& operator=(const CSavingScope&) = delete;

    private:
        CQuilvernDoc& m_doc;
    };

    // Kinds of document that change the shared behaviour.
    virtual BOOL IsBinaryDocument() const { return FALSE; }
    virtual BOOL IsQuickViewDocument() const { return FALSE; }
    // Quick view and comparison documents never ask about read-only files.
    virtual BOOL AsksReadOnlyQuestion() const { return !IsQuickViewDocument(); }
    // Whether the document holds an auto-save timer: a comparison side, which nothing saves,
    // holds none.
    virtual BOOL IsAutoSaved() const { return TRUE; }
    // TRUE when path names this document's own file (the save goes over it).
    BOOL IsOwnPath(LPCWSTR path) const;
    // Reads the file's last-write time into m_timeFileWrite (unchanged when unreadable).
    void ReadFileWriteTime(LPCWSTR path);
    // Tells the user that the bookmarks kept for the document's file could not be stored.
    void ReportBookmarksNotStored();
    // The frame state icon of the document's kind and its modified and read-only states,
    // for every view.
    void ShowStateIcon();

    // A save tells the user itself why it failed; the command has nothing to add.
    void OnFileSave() { static_cast<void>(Save()); }
    void OnFileSaveAs() { static_cast<void>(SaveAs()); }
    void OnFileClose() { Close(); }
    void OnFileReload() { Reload(TRUE); }
    void OnFileSaveFtp() { SaveToFtpServer(); }
    void OnFileProperties() { ShowProperties(); }
    void OnCopyFilePath();
    void OnCopyFileName();
    void OnOpenFolderInBrowser();
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateNeedsPath(CCmdUI* pCmdUI);
    // TRUE while SaveUnattended runs.
    BOOL IsSavingUnattended() const { return m_bUnattended; }
    // E-Mail Recipient as Attachment: an unmodified local file goes as it is; a modified or
    // remote document as a temporary copy that WriteCopy writes (deleted afterwards), an
    // untitled one named by its title and the template's default extension. A copy that
    // cannot be written is reported and nothing is sent.
    void OnFileSendMail();
    // Enabled when mail is available; the menu item goes when it is not.
    void OnUpdateFileSendMail(CCmdUI* pCmdUI);

private:
    // The document's one auto-save timer, taken by its first new or open (only when
    // IsAutoSaved); a document that starts again or shows another file keeps it.
    void TakeAutoSaveTimer();

    static unsigned long long s_nNextSerial;
    const unsigned long long m_nSerial = ++s_nNextSerial;
    int m_nSaving = 0;
    BOOL m_bUnattended = FALSE;
    // The answer of the close prompt (or the "OnClose" setting): IDYES save, IDNO discard,
    // IDCANCEL keep open.
    int AskSaveOnClose();
    // The document the tab menu names, else this one.
    CDocument* CommandTarget();
};

// The folder of the recovery copies ("Recovery" in the per-user state folder).
CLocString GetRecoveryFolder();
// The backup name of path by the setting "CreateBackup"; empty for no backup.
CLocString GetBackupFileName(LPCWSTR path);
// A DWORD or string of the settings key (the host's).
// strDefault overrides the table's default where it is only known at run time.
int ReadDocSetting(const SSetting& setting);
CString ReadDocSettingString(const SSetting& setting, LPCWSTR strDefault = nullptr);
