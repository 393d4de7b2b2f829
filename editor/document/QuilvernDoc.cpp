/*
 * Carries a document through its life: naming, opening, saving, recovery copies, closing and
 * mailing. The methods share the path, the title and the modified flag, and SetPathName and
 * SetTitle keep the first two in step. Save, SaveAs, SaveToFtpServer and WriteRecoveryCopy all end
 * in OnSaveDocument, which here does the work around a write: the read-only question, the backup
 * and clearing the modified flag. Settings, dialogs, timers and frame icons are reached through
 * the current CDocumentHost. Closing may delete the object, so the code returns or uses only
 * locals afterwards.
 */
#include "editor/document/QuilvernDoc.h"

#include "core/FileTimes.h"
#include "core/FileUtil.h"
#include "core/RegKeyEx.h"
#include "core/UrlParts.h"
#include "core/BufferHost.h"
#include "editor/EditorSettings.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/SimpleMail.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/docview/DocTemplate.h"
#include "framework/docview/View.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <shellapi.h>

IMPLEMENT_DYNCREATE(CQuilvernDoc, CDocument)

unsigned long long CQuilvernDoc::s_nNextSerial = 0;

BEGIN_MESSAGE_MAP(CQuilvernDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, OnUpdateFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_RELOAD, OnFileReload)
    ON_UPDATE_COMMAND_UI(ID_FILE_RELOAD, OnUpdateNeedsPath)
    ON_COMMAND(ID_FILE_SAVE_FTP, OnFileSaveFtp)
    ON_COMMAND(ID_FILE_PROPERTIES, OnFileProperties)
    ON_UPDATE_COMMAND_UI(ID_FILE_PROPERTIES, OnUpdateNeedsPath)
    ON_COMMAND(ID_FILE_OPEN_IN_BROWSER, OnOpenFolderInBrowser)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_IN_BROWSER, OnUpdateNeedsPath)
    ON_COMMAND(ID_FILE_COPY_PATH, OnCopyFilePath)
    ON_UPDATE_COMMAND_UI(ID_FILE_COPY_PATH, OnUpdateNeedsPath)
    ON_COMMAND(ID_FILE_COPY_NAME, OnCopyFileName)
    ON_UPDATE_COMMAND_UI(ID_FILE_COPY_NAME, OnUpdateNeedsPath)
    ON_COMMAND(ID_FILE_SEND_MAIL, OnFileSendMail)
    ON_UPDATE_COMMAND_UI(ID_FILE_SEND_MAIL, OnUpdateFileSendMail)
END_MESSAGE_MAP()

namespace
{
// The position just after the last "\" or "/", 0 when there is none.
int NameStart(const CString& path)
{
    // ReverseFind gives -1 for a missing separator, so a bare name yields 0. In "C:\a\b.txt" the
    // last backslash is at 4, the result is 5, and Mid(5) is "b.txt".
    return std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')) + 1;
}

BOOL IsLocalPath(LPCWSTR path)
{
    return CBufferHost::Current().GetUrlServiceType(path) == UrlKind::Local;
}

// Read-only files on network and CD-ROM drives cannot be unprotected from here.
BOOL IsLocalFixedDrive(LPCWSTR path)
{
    CString drive = GetPathDrive(path);
    if (drive.IsEmpty())
        return FALSE; // a UNC path is a network share
    // GetDriveTypeW wants a root directory with its trailing backslash.
    drive += L"\\";
    UINT type = ::GetDriveTypeW(drive);
    return type != DRIVE_REMOTE && type != DRIVE_CDROM;
}

// Every open document of every template.
template <typename F>
void ForEachDocument(F&& visit)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    POSITION tpos = app->GetFirstDocTemplatePosition();
    while (tpos)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(tpos);
        POSITION dpos = docTemplate->GetFirstDocPosition();
        while (dpos)
            visit(docTemplate->GetNextDoc(dpos));
    }
}
}

int ReadDocSetting(const SSetting& setting)
{
    return ReadSetting(setting, CDocumentHost::Current().GetSettingsKey());
}

CString ReadDocSettingString(const SSetting& setting, LPCWSTR strDefault)
{
    return ReadSettingText(setting, CDocumentHost::Current().GetSettingsKey(), strDefault);
}

CLocString GetRecoveryFolder()
{
    return CDocumentHost::Current().GetAppDataFolder(L"Recovery");
}

CLocString GetBackupFileName(LPCWSTR path)
{
    // An empty result means that no backup is to be made; OnSaveDocument tests for it.
    if (!path || !*path)
        return CLocString();
    const CString folder = GetPathFolder(path);
    const CString name = GetPathFileTitle(path);
    const CString ext = GetPathExtension(path);
    // For "a.txt" the settings 1 to 4 give "a.bak", "a.bak.txt", "a.txt.bak", and "a.txt" in the
    // backup folder. In that folder, files of the same name from different places share one
    // backup. Setting 1 maps a file that already ends in ".bak" to itself, which the caller has to
    // catch.
    switch (ReadDocSetting(EditorSettings::CreateBackup))
    {
    case 1:
        return folder + name + L".bak";
    case 2:
        return folder + name + L".bak." + ext;
    case 3:
        return CString(path) + L".bak";
    case 4:
    {
        CString backupFolder = ReadDocSettingString(EditorSettings::BackupFolder);
        if (backupFolder.IsEmpty() || !CreateFolderTree(backupFolder))
            return CLocString();
        AddBackslash(backupFolder);
        return backupFolder + GetPathFileName(path);
    }
    default:
        return CLocString();
    }
}

// --- path and title

void CQuilvernDoc::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    CDocumentHost& host = CDocumentHost::Current();
    m_strPathName = lpszPathName ? lpszPathName : L"";
    CString title = m_strPathName.Mid(NameStart(m_strPathName));
    // A path that ends in a separator has no name part; the whole path then serves as the title.
    if (title.IsEmpty())
        title = m_strPathName;
    if (title != m_strTitle)
    {
        // The base method is called on purpose: this class's SetTitle would call SetPathName
        // again.
        CDocument::SetTitle(title);
        host.OnDocumentTitleChanged(this);
    }
    if (!m_strPathName.IsEmpty() && !IsQuickViewDocument())
        host.AddRecentFile(m_strPathName, IsBinaryDocument());
    host.RecalcLayout(this);
}

void CQuilvernDoc::SetTitle(LPCTSTR lpszTitle)
{
    // With the path "C:\a\old.txt", the title "new.txt" makes the path "C:\a\new.txt". SetPathName
    // then finds the title already equal, which ends the exchange between the two methods. The
    // file on disk is not renamed.
    CDocument::SetTitle(lpszTitle);
    CDocumentHost::Current().OnDocumentTitleChanged(this);
    // Renaming a document that has a file renames its path within the same folder.
    if (!m_strPathName.IsEmpty())
        SetPathName(m_strPathName.Left(NameStart(m_strPathName)) + lpszTitle);
}

// --- new and open

BOOL CQuilvernDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    TakeAutoSaveTimer();
    m_timeOpened = CTime::GetCurrentTime().GetTime();
    // The extension has to be read here, because the title is replaced by the untitled name below.
    if (!m_strTitle.IsEmpty())
        m_strDocType = GetPathExtension(m_strTitle);

    // "Untitled", then "Untitled (2)", ... : the first that no open document's title uses.
    const CString base = LoadStringById(IDS_DOC_UNTITLED);
    CString candidate = base;
    for (int n = 2;; ++n)
    {
        BOOL taken = FALSE;
        ForEachDocument([&](CDocument* doc) {
            // Open titles are compared without extension and case, so "untitled.txt" also occupies
            // "Untitled". This document is skipped, or its own title could block a free name.
            if (doc != this && GetPathFileTitle(doc->GetTitle()).CompareNoCase(candidate) == 0)
                taken = TRUE;
        });
        if (!taken)
            break;
        candidate.Format(L"%s (%d)", static_cast<LPCWSTR>(base), n);
    }
    SetTitle(candidate);
    ShowStateIcon();
    return TRUE;
}

BOOL CQuilvernDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    DeleteContents();
    if (AsksReadOnlyQuestion() && IsLocalPath(lpszPathName) && IsLocalFixedDrive(lpszPathName))
    {
        DWORD attributes = GetPathAttributes(lpszPathName);
        // INVALID_FILE_ATTRIBUTES has every bit set, so it must be ruled out first, or a missing
        // file would look read-only. The question comes last in the condition and is put only for
        // a protected file. Opening goes on whichever answer is given.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
            CDocumentHost::Current().MessageBoxDontAskAgain(IDS_DOC_READ_ONLY_OPEN, AFX_IDS_APP_TITLE,
                                                            MB_YESNO | MB_ICONWARNING, L"ReadOnlyDoc", 0) == IDYES)
            SetPathAttributes(lpszPathName, attributes & ~FILE_ATTRIBUTE_READONLY);
    }
    TakeAutoSaveTimer();
    m_timeOpened = CTime::GetCurrentTime().GetTime();
    ReadFileWriteTime(lpszPathName);
    SetModified(FALSE);
    return TRUE;
}

void CQuilvernDoc::TakeAutoSaveTimer()
{
    // A document that opens again (the quick view showing the next file) keeps the id and
    // the timer it has: a second one would run on with nothing to save.
    if (m_nAutoSaveTimerId == 0 && IsAutoSaved())
        m_nAutoSaveTimerId = CDocumentHost::Current().AddAutoSaveTimer(IsBinaryDocument());
}

void CQuilvernDoc::ReadFileWriteTime(LPCWSTR path)
{
    CTime lastWrite;
    // When the time cannot be read, the previous value stays.
    if (GetFileTimes(path, nullptr, nullptr, &lastWrite))
        m_timeFileWrite = lastWrite.GetTime();
}

// --- saving

BOOL CQuilvernDoc::IsOwnPath(LPCWSTR path) const
{
    return path && !m_strPathName.IsEmpty() && m_strPathName.CompareNoCase(path) == 0;
}

BOOL CQuilvernDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    CWaitCursor wait;
    // The path may be a recovery copy, a new name or a URL, not just the document's own file.
    // Callers that must keep the modified flag have to restore it, since success clears it.
    DWORD attributes = GetPathAttributes(lpszPathName);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    {
        switch (LocMessageBox(IDS_DOC_READ_ONLY_SAVE, MB_YESNOCANCEL | MB_ICONWARNING))
        {
        case IDYES:
            SetPathAttributes(lpszPathName, attributes & ~FILE_ATTRIBUTE_READONLY);
            break;
        case IDNO:
            // Saved under another name or not at all: either way this path is not written,
            // and SaveAs has told the user about a failure.
            static_cast<void>(SaveAs());
            return FALSE;
        default:
            return FALSE;
        }
    }
    // The backup is the file as it was before this save, made before anything is written.
    // The recovery copy stays until the new content is safely on disk: the derived document
    // deletes it after its write succeeded.
    if (IsOwnPath(lpszPathName) && PathExists(lpszPathName))
    {
        // Only the document's own path gets a backup, so recovery copies make none. SaveAs sets
        // the new path before it calls this method, so an existing file it overwrites is backed up
        // too. An older backup is replaced, and a failed copy does not stop the save.
        CString backup = GetBackupFileName(lpszPathName);
        if (!backup.IsEmpty() && backup.CompareNoCase(lpszPathName) != 0)
            ::CopyFileW(lpszPathName, backup, FALSE);
    }
    SetModified(FALSE);
    return TRUE;
}

BOOL CQuilvernDoc::SaveUnattended(LPCTSTR lpszPathName)
{
    // The destructor puts the old flag back on every way out. Because the former value is restored
    // rather than FALSE, a nested call leaves the outer one unattended.
    struct SRestore
    {
        BOOL& flag;
        const BOOL old;
        ~SRestore() { flag = old; }
    } restore{m_bUnattended, m_bUnattended};
    m_bUnattended = TRUE;
    return OnSaveDocument(lpszPathName);
}

BOOL CQuilvernDoc::Save()
{
    // FALSE here means that there was nothing to save, not that a write failed. Close and
    // CanCloseFrame therefore test IsModified before they call this.
    if (!IsModified())
        return FALSE;
    CSavingScope saving(*this);
    if (m_strPathName.IsEmpty())
        return SaveAs();
    return OnSaveDocument(m_strPathName);
}

BOOL CQuilvernDoc::SaveAs()
{
    CSavingScope saving(*this);
    CDocumentHost& host = CDocumentHost::Current();
    CString initial;
    // A local file is proposed under its own path. An untitled document or one with a URL is
    // proposed by its title in the host's folder, or by the bare title when there is no such
    // folder.
    if (!m_strPathName.IsEmpty() && IsLocalPath(m_strPathName))
        initial = m_strPathName;
    else
    {
        initial = host.GetSaveAsFolder();
        if (!initial.IsEmpty())
            AddBackslash(initial);
        initial += m_strTitle;
    }
    CString path;
    if (!host.AskSaveAsPath(this, initial, path))
        return FALSE;

    const CString formerPath = m_strPathName;
    const CString formerTitle = m_strTitle;
    // The new name is set before the write, so that OnSaveDocument treats the target as the
    // document's own file. A failed save has to undo this below.
    SetPathName(path);
    if (OnSaveDocument(path))
    {
        SetReadOnly(FALSE);
        return TRUE;
    }
    SetPathName(formerPath);
    // SetPathName has derived a title from the former path, which is empty for an untitled
    // document. The base SetTitle restores the real one without altering the path, but does not
    // tell the host, hence the next call.
    CDocument::SetTitle(formerTitle);
    host.OnDocumentTitleChanged(this);
    return FALSE;
}

BOOL CQuilvernDoc::SaveToFtpServer()
{
    CString url;
    if (!CDocumentHost::Current().AskFtpUrl(url))
        return FALSE;
    if (!OnSaveDocument(url))
        return FALSE;
    // Unlike in SaveAs, the URL becomes the path only after the save succeeded, so a failure
    // leaves nothing to undo.
    SetPathName(url);
    return TRUE;
}

// --- closing

int CQuilvernDoc::AskSaveOnClose()
{
    switch (ReadDocSetting(EditorSettings::OnClose))
    {
    case 1:
        return IDYES;
    case 2:
        return IDNO;
    default:
    {
        CString prompt;
        prompt.Format(static_cast<LPCWSTR>(LoadStringById(IDS_DOC_SAVE_CHANGES)), static_cast<LPCWSTR>(m_strTitle));
        int answer = LocMessageBoxString(prompt, MB_YESNOCANCEL | MB_ICONWARNING);
        // Any other result, such as 0 from a message box that could not be shown, counts as Cancel
        // and keeps the document open.
        return answer == IDYES || answer == IDNO ? answer : IDCANCEL;
    }
    }
}

void CQuilvernDoc::Close()
{
    if (!IsModified())
    {
        OnCloseDocument();
        return;
    }
    BOOL namedHere = FALSE;
    const CString formerTitle = m_strTitle;
    if (m_strPathName.IsEmpty() && ReadDocSetting(EditorSettings::AutoSaveUntitledFiles))
    {
        // With a path set, Save below writes straight to this folder instead of opening the Save
        // As dialog. The name is given before the question, so the prompt already shows it. If the
        // folder is missing, the document stays untitled and Save asks for a name.
        CString folder = GetLongPath(ReadDocSettingString(EditorSettings::AutoSaveUntitledFilesFolder, GetTempFolder()));
        if (!folder.IsEmpty() && IsFolder(folder))
        {
            // A file left there by an earlier run is never overwritten: take a free name.
            SetPathName(GetFreePathInFolder(folder, m_strTitle));
            namedHere = TRUE;
        }
    }
    switch (AskSaveOnClose())
    {
    case IDYES:
        // A failed or cancelled save leaves the switch and keeps the document open. After a
        // successful one the return is needed, because OnCloseDocument may have deleted this
        // object.
        if (Save())
        {
            OnCloseDocument();
            return;
        }
        break;
    case IDNO:
        OnCloseDocument();
        return;
    default:
        break;
    }
    // Kept open: a name given above is taken back.
    if (namedHere)
    {
        // The path is cleared first, which also empties the title. SetTitle can then restore the
        // title without building a path from it.
        SetPathName(L"");
        SetTitle(formerTitle);
    }
}

BOOL CQuilvernDoc::CanCloseFrame(CFrameWnd*)
{
    if (!IsModified())
        return TRUE;
    switch (AskSaveOnClose())
    {
    case IDYES:
        // A cancelled Save As dialog or a failed write gives FALSE, and the frame stays open.
        // Nothing is closed here; the result is only the permission to do so.
        return Save();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

void CQuilvernDoc::OnCloseDocument()
{
    CDocumentHost& host = CDocumentHost::Current();
    // The timer is stopped before the base call, since m_nAutoSaveTimerId may be gone afterwards.
    // The id is 0 when no timer was taken. Later code uses only the local host reference.
    host.KillAutoSaveTimer(m_nAutoSaveTimerId);
    CDocument::OnCloseDocument(); // may delete this
    if (!host.IsClosing())
        host.KeepOneDocumentOpen();
}

// --- recovery copies

CLocString CQuilvernDoc::GetRecoveryFileName()
{
    const CString folder = GetRecoveryFolder();
    CreateFolderTree(folder);
    return GetFreePathInFolder(folder, m_strTitle);
}

void CQuilvernDoc::DeleteRecoveryFile()
{
    // The path is forgotten only when the deletion worked, so a later call can try again.
    if (!m_strRecoveryPath.IsEmpty() && ::DeleteFileW(m_strRecoveryPath))
        m_strRecoveryPath.Empty();
}

void CQuilvernDoc::WriteRecoveryCopy()
{
    if (!IsModified())
        return;
    // The name is chosen once and reused, so later copies overwrite the same file until
    // DeleteRecoveryFile clears the path.
    if (m_strRecoveryPath.IsEmpty())
        m_strRecoveryPath = GetRecoveryFileName();
    // A recovery copy never makes the document count as saved.
    BOOL modified = IsModified();
    OnSaveDocument(m_strRecoveryPath);
    SetModified(modified);
}

BOOL CQuilvernDoc::MatchFileTypes(LPCWSTR list) const
{
    if (m_strTitle.IsEmpty() || !list)
        return FALSE;
    // The commas on both sides make whole entries match: for "a.CPP" and the list "c,cpp,h",
    // ",cpp," is found in ",c,cpp,h,", while "cp" would not be. Blanks around the commas of the
    // list would prevent a match.
    CString ext = L"," + GetPathExtension(m_strTitle) + L",";
    CString entries = CString(L",") + list + L",";
    ext.MakeLower();
    entries.MakeLower();
    return entries.Find(ext) >= 0;
}

// --- file commands

CDocument* CQuilvernDoc::CommandTarget()
{
    // While the context menu of a tab is showing, the menu state must follow that tab's document,
    // which need not be this one.
    CDocument* tabDoc = CDocumentHost::Current().GetTabMenuDocument();
    return tabDoc ? tabDoc : this;
}

void CQuilvernDoc::OnUpdateFileSave(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CommandTarget()->IsModified());
}

void CQuilvernDoc::OnUpdateNeedsPath(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!CommandTarget()->GetPathName().IsEmpty());
}

void CQuilvernDoc::ReportBookmarksNotStored()
{
    CString text;
    // The path may be a URL, so its password is removed before it is shown.
    text.Format(static_cast<LPCWSTR>(LoadStringById(IDS_DOC_BOOKMARKS_NOT_STORED)),
                static_cast<LPCWSTR>(RemoveUrlPassword(m_strPathName)));
    LocMessageBoxString(text, MB_OK | MB_ICONWARNING);
}

void CQuilvernDoc::OnCopyFilePath()
{
    // A URL's password never reaches the clipboard.
    CDocumentHost::Current().CopyTextForCommand(RemoveUrlPassword(m_strPathName));
}

void CQuilvernDoc::OnCopyFileName()
{
    // The password is removed before the name is cut out, because in a URL with nothing after the
    // host the last part could still contain it.
    CDocumentHost::Current().CopyTextForCommand(GetPathFileName(RemoveUrlPassword(m_strPathName)));
}

void CQuilvernDoc::OnOpenFolderInBrowser()
{
    CDocumentHost::Current().OpenFolderInBrowser(GetPathFolder(m_strPathName));
}

void CQuilvernDoc::ShowProperties()
{
    SHELLEXECUTEINFOW info = {sizeof(info)};
    // The "properties" verb comes from the shell's context menu handlers, and ShellExecuteEx finds
    // it only with this flag.
    info.fMask = SEE_MASK_INVOKEIDLIST;
    CWinApp* app = AfxGetApp();
    info.hwnd = app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
    info.lpVerb = L"properties";
    info.lpFile = m_strPathName;
    info.nShow = SW_SHOW;
    ::ShellExecuteExW(&info);
}

void CQuilvernDoc::ShowStateIcon()
{
    // Text 0 saved, 1 modified, 3 read-only, 2 the quick view (read-only by nature); hexadecimal
    // the same from 4.
    int index = IsReadOnly() ? 3 : (IsModified() ? 1 : 0);
    // Read-only outranks modified in the index above. A modified hexadecimal document gets 1 + 4 =
    // 5, while a text quick view shows 2 whatever its flags say.
    if (IsBinaryDocument())
        index += 4;
    else if (IsQuickViewDocument())
        index = 2;
    for (CView* view : m_viewList)
        CDocumentHost::Current().SetFrameStateIcon(view, index);
}

// --- sending by mail

void CQuilvernDoc::OnUpdateFileSendMail(CCmdUI* pCmdUI)
{
    UpdateMailCommand(pCmdUI);
}

void CQuilvernDoc::OnFileSendMail()
{
    CWaitCursor wait;
    // An unmodified local file goes as it is; anything else as a copy of what the document
    // holds, which goes when the mail program is done with it.
    CString attachment = m_strPathName;
    CScratchFile copy;
    if (m_strPathName.IsEmpty() || !IsLocalPath(m_strPathName) || IsModified())
    {
        // An empty path after this means that no temporary file could be created.
        copy.Assign(CreateTempFile(L"afx", GetTempFolder()));
        if (copy.GetPath().IsEmpty())
        {
            LocMessageBox(IDS_CANNOT_SAVE_FILE, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (!WriteCopy(copy.GetPath(), TRUE))
            return; // reported by the writer: a cut copy is never sent
        attachment = copy.GetPath();
    }
    CString name;
    if (!m_strPathName.IsEmpty())
    {
        // The attachment is named after the document, not after the temporary copy. The password
        // is removed first, so it cannot end up in the mail.
        const CString path = RemoveUrlPassword(m_strPathName);
        name = path.Mid(NameStart(path));
    }
    if (name.IsEmpty())
    {
        name = m_strTitle;
        CString ext;
        if (GetPathExtension(name).IsEmpty() && m_pDocTemplate &&
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
        {
            // A template may list several extensions, and the first one is taken: in ".txt;.log"
            // the semicolon is at 4, so "Untitled" becomes "Untitled.txt". Without a semicolon
            // Find gives -1 and the whole text is added.
            const int list = ext.Find(L';');
            name += list < 0 ? ext : ext.Left(list);
        }
    }
    SendFileByMail(attachment, name);
}
