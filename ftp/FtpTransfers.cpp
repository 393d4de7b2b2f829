/*
 * Downloads, uploads and creates files on an FTP server, with the questions, progress window and
 * messages around them. The user-interface thread checks names and asks about replacing, then
 * hands RunFtpOperation a piece of work that runs on a worker. Downloads and uploads go to a
 * temporary file first and take the final name only when whole. Worker and window share one
 * SFtpProgress: the worker counts bytes and reads cancel, the window's tick shows the count and
 * asks for a stop. Whatever a worker uses is captured by value or shared, because an abandoned
 * worker outlives the call.
 */
#include "ftp/FtpTransfers.h"

#include "controls/ProgressWnd.h"
#include "core/LocString.h"
#include "core/SystemErrorText.h"
#include "framework/base/AtomicFileWriter.h"
#include "framework/base/Handle.h"
#include "framework/inet/Internet.h"
#include "framework/win/WinApp.h"
#include "ftp/FtpLink.h"
#include "ftp/FtpOperations.h"
#include "ftp/FtpServerDlg.h"

#include "res/FtpRes.h"
#include "res/OpenUrlRes.h"

#include <memory>
#include <mutex>
#include <vector>

namespace
{
// Also the grain of cancelling: both copy loops look at cancel once per block.
constexpr UINT kBlockBytes = 8192;
constexpr int kBarEnd = 100;

// Guards g_blockHook, which workers read while another thread may set it.
std::mutex g_blockHookLock;
FtpBlockHook g_blockHook;

// After each block a worker moved.
void BlockMoved(const SFtpProgress& progress)
{
    // Copied under the lock and called outside it, so a slow hook holds nobody up and a hook may
    // itself call SetFtpBlockHook without deadlock.
    FtpBlockHook hook;
    {
        std::lock_guard<std::mutex> guard(g_blockHookLock);
        hook = g_blockHook;
    }
    if (hook)
        hook(progress);
}

// The progress window of one transfer, fed from the watchdog's ticks.
class CTransferWindow
{
public:
    CTransferWindow(UINT titleId, UINT textId, const CString& path)
        : m_window(AfxGetMainWnd(), LoadStringById(titleId), FALSE)
    {
        m_window.BeginModal(LoadStringById(titleId), FALSE);
        m_window.SetShowPercent(TRUE);
        m_window.SetRange(0, kBarEnd, 1);
        m_window.SetText(LoadStringById(textId), path.GetString());
        m_window.SetPos(0);
        m_window.Show();
    }
    // The function keeps a bare pointer to this window, so the window must live until
    // RunFtpOperation returns; both callers hold it as a local. RunFtpOperation calls it on the
    // user-interface thread, never on the worker.
    FtpTick Tick()
    {
        return [this](const SFtpProgress& progress) {
            const ULONGLONG total = progress.total.load();
            const ULONGLONG done = progress.done.load();
            // With 50000 of 200000 bytes done the bar stands at 25. An unknown total (0) keeps it
            // at 0, and the cap holds it at 100 should more bytes arrive than were announced.
            m_window.SetPos(total ? static_cast<int>(std::min<ULONGLONG>(done * kBarEnd / total, kBarEnd)) : 0);
            // A false answer makes RunFtpOperation set cancel, which the copy loop sees before its
            // next block.
            return !m_window.IsCancelled();
        };
    }

private:
    CProgressWnd m_window;
};

bool Ask(UINT textId, const CString& path)
{
    CString text;
    text.Format(LoadStringById(textId), path.GetString());
    return LocMessageBoxString(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Succeeded when the remote path is free or the user agrees to replace what is there.
FtpRunResult AskBeforeReplacing(CFtpServerDlg& record, const CString& remote)
{
    // Shared rather than a local variable: a worker abandoned on time-out may still write the
    // answer after this function has returned.
    auto exists = std::make_shared<BOOL>(FALSE);
    const FtpRunResult result = RunFtpOperation(record, [remote, exists](CFtpLink& link, CString&) {
        *exists = FtpPathExists(link, remote);
        // The work succeeds whether or not the path exists; the answer travels in exists, so a
        // free path is not reported as an error.
        return TRUE;
    });
    if (result != FtpRunResult::Succeeded)
        return result;
    // The question comes after the worker has ended, so no watchdog runs and the record is not
    // busy while the user thinks. A "no" becomes Cancelled, which callers pass on without a
    // message.
    return *exists && !Ask(IDS_FTP_OVERWRITE, remote) ? FtpRunResult::Cancelled : FtpRunResult::Succeeded;
}

// A text with a single placeholder simply leaves b unused.
void Tell(UINT textId, const CString& a, const CString& b = CString())
{
    CString text;
    text.Format(LoadStringById(textId), a.GetString(), b.GetString());
    LocMessageBoxString(text, MB_OK | MB_ICONEXCLAMATION);
}

DWORD ErrorOf(const CFileException& e)
{
    // An exception without a system code would otherwise be shown with the text of error 0, which
    // reads as success.
    return e.m_lOsError > 0 ? static_cast<DWORD>(e.m_lOsError) : ERROR_GEN_FAILURE;
}

CString FileNameOf(const CString& path)
{
    // ReverseFind gives -1 when there is no separator, so a bare name comes back whole. For
    // "/pub/a.txt" the last slash is at 4 and the name starts at 5. A path that ends in a
    // separator gives an empty name.
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    return path.Mid(slash + 1);
}

// Copies the remote file into temporary (made empty by the caller); the temporary file is
// removed unless the copy is whole. Runs on the worker.
BOOL CopyDown(CFtpLink& link, const CString& remote, const CString& temporary, SFtpProgress& progress, CString& error)
{
    BOOL whole = FALSE;
    {
        // Opened without sharing, so the handle must be closed before the file can be deleted
        // below; the inner block sees to that on each way out of the loop, exceptions included.
        CFileHandle out(::CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out)
        {
            error = SystemErrorText(::GetLastError());
            return FALSE;
        }
        try
        {
            progress.total = AskFtpFileSize(link, remote, 0);
            std::unique_ptr<CInternetFile> in(link.Connection().OpenFile(remote, GENERIC_READ));
            std::vector<BYTE> block(kBlockBytes);
            while (!progress.cancel.load())
            {
                const UINT read = in->Read(block.data(), kBlockBytes);
                // An empty read marks the end of the remote file and is the one place where the
                // copy counts as whole; a cancel, a failed write or an exception leaves whole
                // FALSE.
                if (read == 0)
                {
                    whole = TRUE;
                    break;
                }
                DWORD written = 0;
                if (!::WriteFile(out.Get(), block.data(), read, &written, nullptr) || written != read)
                {
                    error = SystemErrorText(::GetLastError());
                    break;
                }
                // Counted only once the block is on disk. The watchdog takes each change of done
                // as a sign of life, so a long download that keeps moving is not timed out.
                progress.done += read;
                BlockMoved(progress);
            }
        }
        catch (CInternetException& e)
        {
            error = e.GetErrorMessage();
        }
    }
    // A cancel that came with the last block still counts: the user asked to keep the old file.
    if (!whole || progress.cancel.load())
    {
        ::DeleteFileW(temporary);
        return FALSE;
    }
    return TRUE;
}

// Sends the local file to the temporary remote name, then puts it in place. Runs on the worker.
BOOL CopyUp(CFtpLink& link, const CString& local, const CString& temporary, const CString& remote,
            SFtpProgress& progress, CString& error)
{
    // Sharing for writing lets a file be sent that another program still has open for writing.
    CFileHandle in(::CreateFileW(local, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size = {};
    if (!in || !::GetFileSizeEx(in.Get(), &size))
    {
        error = SystemErrorText(::GetLastError());
        return FALSE;
    }
    progress.total = static_cast<ULONGLONG>(size.QuadPart);
    CFtpConnection& connection = link.Connection();
    BOOL whole = FALSE;
    try
    {
        // Declared inside the try so that an exception closes the remote file before the handler
        // runs: the Remove and Rename below go over the same connection, which takes no other
        // command while a file is open on it.
        std::unique_ptr<CInternetFile> out(connection.OpenFile(temporary, GENERIC_WRITE));
        std::vector<BYTE> block(kBlockBytes);
        while (!progress.cancel.load())
        {
            DWORD read = 0;
            if (!::ReadFile(in.Get(), block.data(), kBlockBytes, &read, nullptr))
            {
                error = SystemErrorText(::GetLastError());
                break;
            }
            // ReadFile succeeds with zero bytes at the end of the file, which is what makes the
            // upload whole.
            if (read == 0)
            {
                whole = TRUE;
                break;
            }
            out->Write(block.data(), read);
            progress.done += read;
            BlockMoved(progress);
        }
        out.reset(); // the server has the file once the transfer is closed
    }
    catch (CInternetException& e)
    {
        error = e.GetErrorMessage();
        whole = FALSE;
    }
    if (!whole || progress.cancel.load())
    {
        // Reached on failure and on cancel, even one that came with the last block. The file at
        // the final name has not been touched yet.
        connection.Remove(temporary);
        return FALSE;
    }
    // Tried first without removing anything, so on a server that renames over an existing file the
    // old one is there until the new one replaces it.
    if (connection.Rename(temporary, remote))
        return TRUE;
    // Servers that rename onto no existing name: the old file goes first.
    if (connection.Remove(remote) && connection.Rename(temporary, remote))
        return TRUE;
    error = GetLastFtpResponse();
    if (error.IsEmpty())
        error = CInternetException(ERROR_INTERNET_EXTENDED_ERROR).GetErrorMessage();
    // The temporary file is not removed at this point, since it holds the complete upload; its
    // name is added to the message so that the user can find it.
    error += L"\n" + temporary;
    return FALSE;
}
} // namespace

// The name comes from the server but is to be created on a Windows disk, so it must pass the
// remote check and the Windows rules as well.
bool IsUsableLocalName(const CString& name)
{
    if (!IsSafeFtpName(name) || name.FindOneOf(L"<>:\"|?*") >= 0)
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
    {
        if (name[i] < 32)
            return false;
    }
    // Windows drops trailing dots and spaces, so "a.txt." would land on "a.txt", a different name
    // from the one checked and shown.
    const wchar_t last = name[name.GetLength() - 1];
    if (last == L'.' || last == L' ')
        return false;
    // Device names stay devices whatever extension follows them.
    CString base = name;
    // Cut at the first dot, not the last: "nul.tar.gz" gives "nul". With the trailing spaces
    // trimmed and the case raised, "con .txt" is compared as "CON".
    const int dot = base.Find(L'.');
    if (dot >= 0)
        base = base.Left(dot);
    base.TrimRight(L' ');
    base.MakeUpper();
    for (LPCWSTR device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"})
    {
        if (base == device)
            return false;
    }
    // "lpt1.txt" comes down to "LPT1" and is refused, while "COM10" has five characters and
    // passes.
    if (base.GetLength() == 4 && (base.Left(3) == L"COM" || base.Left(3) == L"LPT") && base[3] >= L'0' &&
        base[3] <= L'9')
        return false;
    return true;
}

FtpRunResult DownloadFtpFile(CFtpServerDlg& record, const CString& remotePath, const CString& localFolder)
{
    const CString name = FileNameOf(remotePath);
    // Checked before the name is joined to the folder, so that nothing on disk is looked at or
    // created under a name the server chose badly.
    if (!IsUsableLocalName(name))
    {
        Tell(IDS_FTP_BAD_LOCAL_NAME, name);
        return FtpRunResult::Failed;
    }
    CString target = localFolder;
    if (target.IsEmpty() || target[target.GetLength() - 1] != L'\\')
        target += L'\\';
    const CString folder = target;
    target += name;
    // Declining leaves the local file alone and starts no transfer.
    if (::GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES && !Ask(IDS_FTP_OVERWRITE, target))
        return FtpRunResult::Cancelled;
    // A new version of the local file, put in its place as a save is: whole or not at all,
    // and keeping what the old file carries besides its bytes.
    std::unique_ptr<CAtomicFileWriter> writer;
    try
    {
        // Made before the transfer, so a folder that cannot be written to is reported without
        // contacting the server.
        writer = std::make_unique<CAtomicFileWriter>(target, L"qvf");
    }
    catch (CFileException& e)
    {
        LocMessageBoxString(SystemErrorText(ErrorOf(e)), MB_OK | MB_ICONEXCLAMATION);
        return FtpRunResult::Failed;
    }
    // A copy of the path, not the writer, goes to the worker: the writer stays with this thread
    // and may be gone while an abandoned worker still runs.
    const CString temp = writer->GetTempPath();
    auto progress = std::make_shared<SFtpProgress>();
    CTransferWindow window(IDS_URL_DOWNLOADING, IDS_URL_DOWNLOADING_FILE, remotePath);
    const FtpRunResult result = RunFtpOperation(
        record,
        [remotePath, temp, progress](CFtpLink& link, CString& error) {
            return CopyDown(link, remotePath, temp, *progress, error);
        },
        nullptr, progress, window.Tick());
    if (result == FtpRunResult::Succeeded)
    {
        try
        {
            // Succeeded means the worker has ended and closed its handle, so the temporary file is
            // complete and free to be moved. Until this call the old local file is unchanged.
            writer->Commit();
        }
        catch (CFileException& e)
        {
            Tell(IDS_FTP_REPLACE_FAILED, target, SystemErrorText(ErrorOf(e)));
            return FtpRunResult::Failed;
        }
    }
    else if (result == FtpRunResult::TimedOut || result == FtpRunResult::Closing)
    {
        // The abandoned worker may still write the file: it removes it when it fails, and it
        // must not be taken from under it here. A worker that ended, or never started, has
        // left it to the writer, which removes it.
        static_cast<void>(writer->DetachTemp());
    }
    // Other failures of the operation need no message here: without an error string to fill,
    // RunFtpOperation has shown the text itself.
    return result;
}

FtpRunResult UploadFtpFile(CFtpServerDlg& record, const CString& localPath, const CString& remoteFolder)
{
    const DWORD attributes = ::GetFileAttributesW(localPath);
    // A folder is refused without a message. A path that does not exist passes this test and is
    // reported by CopyUp when it fails to open the file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FtpRunResult::Failed;
    CString folder = remoteFolder;
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != L'/')
        folder += L'/';
    const CString name = FileNameOf(localPath);
    const CString remote = folder + name;
    // In the target's own folder, so the final step is a plain rename: "a.txt" sent to "/pub"
    // travels as "/pub/.a.txt.qvpart".
    const CString temporary = folder + L"." + name + L".qvpart";
    // An operation of its own that ends before the transfer starts. Busy, time-out and failure
    // come back from here too, and then nothing is sent.
    const FtpRunResult asked = AskBeforeReplacing(record, remote);
    if (asked != FtpRunResult::Succeeded)
        return asked;
    auto progress = std::make_shared<SFtpProgress>();
    CTransferWindow window(IDS_URL_UPLOADING, IDS_URL_UPLOADING_FILE, remote);
    return RunFtpOperation(
        record,
        [localPath, temporary, remote, progress](CFtpLink& link, CString& error) {
            return CopyUp(link, localPath, temporary, remote, *progress, error);
        },
        nullptr, progress, window.Tick());
}

FtpRunResult NewFtpFile(CFtpServerDlg& record, const CString& remoteFolder, const CString& name)
{
    // Only the remote check applies, since no local file gets this name: one that Windows would
    // refuse can still be created on the server.
    if (!IsSafeFtpName(name))
    {
        Tell(IDS_FTP_BAD_REMOTE_NAME, name);
        return FtpRunResult::Failed;
    }
    CString remote = remoteFolder;
    if (remote.IsEmpty() || remote[remote.GetLength() - 1] != L'/')
        remote += L'/';
    remote += name;
    const FtpRunResult asked = AskBeforeReplacing(record, remote);
    if (asked != FtpRunResult::Succeeded)
        return asked;
    // Runs without a progress, so the watchdog counts its time from the start of the operation.
    return RunFtpOperation(record, [remote](CFtpLink& link, CString& error) {
        return CreateEmptyFtpFile(link, remote, error);
    });
}

// An empty hook turns the calls off. A worker that has already taken its copy may still call the
// former hook once after this returns.
void SetFtpBlockHook(FtpBlockHook hook)
{
    std::lock_guard<std::mutex> guard(g_blockHookLock);
    g_blockHook = std::move(hook);
}
