// Loading and saving the byte buffer: in place by 4 KB blocks when only bytes were
// overwritten, otherwise through the atomic writer (a temporary file that replaces the
// target once complete and on disk).
#include "hexedit/BinaryBuffer.h"

#include "core/FileUtil.h"
#include "core/UrlParts.h"
#include "framework/base/AtomicFileWriter.h"

#include "res/resource.h"

#include <algorithm>
#include <new>

namespace
{
const UINT kSaveBlock = 0x1000;
const UINT kCopyChunk = 0x10000;
const ULONGLONG kMaxFileLength = 0xFFFFFFFF;

// The base file, held so that other programs may read it but not write it: bytes written
// under pending edits would end up mixed with them in the next save. A file that another
// program holds open for writing can only be read, sharing its writes (*shared set).
std::unique_ptr<CFile> OpenBase(const CString& path, BOOL preferWrite, BOOL* shared = nullptr)
{
    auto file = std::make_unique<CFile>();
    CFileException error;
    if (preferWrite && file->Open(path, CFile::modeReadWrite | CFile::shareDenyWrite, &error))
        return file;
    if (file->Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        return file;
    if (!file->Open(path, CFile::modeRead | CFile::shareDenyNone, &error))
        throw error;
    if (shared)
        *shared = TRUE;
    return file;
}
}

CString CBinaryBuffer::GetFilePath() const
{
    return m_pFile ? m_pFile->GetFilePath() : CString();
}

void CBinaryBuffer::TakeOverBaseFile()
{
    if (m_pFile && m_baseScratch.GetPath().IsEmpty())
        m_baseScratch.Assign(m_pFile->GetFilePath());
}

// --- Load ---------------------------------------------------------------------------------

BOOL CBinaryBuffer::LoadFromFile(const CString& path, BOOL reportErrors)
{
    ReleaseAll();
    CString localPath = path;
    std::optional<UrlKind> kind;
    try
    {
        kind = Host().DownloadUrlToTempFile(path, localPath);
    }
    catch (CUserException&)
    {
        return FALSE; // the user cancelled the transfer: a quiet stop
    }
    BOOL remote = kind && *kind != UrlKind::Local;
    DWORD attributes = ::GetFileAttributesW(path);
    if (!kind || (kind == UrlKind::Local && attributes == INVALID_FILE_ATTRIBUTES))
    {
        if (reportErrors)
        {
            CString text;
            text.Format(IDS_CANNOT_OPEN_FILE, RemoveUrlPassword(path).GetString());
            Host().ShowMessage(text, MB_ICONEXCLAMATION);
        }
        return FALSE;
    }
    CScratchFile downloaded(remote ? localPath : CString());

    // A URL has no attributes to read: documents opened from one start read-only.
    BOOL readOnly = attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY);
    std::unique_ptr<CFile> file;
    ULONGLONG length = 0;
    try
    {
        file = std::make_unique<CFile>();
        CFileException error;
        if (!file->Open(localPath, CFile::modeReadWrite | CFile::shareDenyWrite, &error))
        {
            // A file the user may only read stays editable where the save can be elevated;
            // one that another program writes opens read-only.
            if (!(error.m_cause == CFileException::accessDenied && kind != UrlKind::Ftp && Host().CanElevate()))
                readOnly = TRUE;
            BOOL shared = FALSE;
            file = OpenBase(localPath, FALSE, &shared);
            if (shared)
                readOnly = TRUE;
        }
        length = file->GetLength();
    }
    catch (CFileException& e)
    {
        if (reportErrors && !remote)
            Host().ReportFileError(e);
        return FALSE;
    }

    // Offsets are 32-bit: a longer file would be shown and saved cut short.
    if (length > kMaxFileLength)
    {
        if (reportErrors)
        {
            CString text;
            text.Format(IDS_HEX_FILE_TOO_LARGE, path.GetString());
            Host().ShowMessage(text, MB_ICONEXCLAMATION);
        }
        return FALSE;
    }

    m_bReadOnly = readOnly;
    // The downloaded copy stays open as the base, and goes when the buffer lets it go.
    AdoptFile(std::move(file), remote ? localPath : CString());
    downloaded.Release();
    SetModified(FALSE);
    NotifyViews(0, m_length);
    return TRUE;
}

void CBinaryBuffer::AdoptFile(std::unique_ptr<CFile> file, const CString& scratchPath)
{
    m_pFile = std::move(file);
    // A temporary base of ours (a download, a copy uploaded or handed to the elevated save)
    // is deleted once no longer read; the new base may be the same file.
    if (m_baseScratch.GetPath().CompareNoCase(scratchPath) != 0)
        m_baseScratch.Assign(scratchPath);
    m_map.ResetToFile(m_pFile ? static_cast<UINT>(m_pFile->GetLength()) : 0);
    m_length = m_map.GetLength();
    ++m_baseGeneration;
    InvalidateWindow();
}

// --- Save ---------------------------------------------------------------------------------

BOOL CBinaryBuffer::SaveToFile(const CString& path, SaveFlags flags)
{
    const BOOL markSaved = !HasFlag(flags, SaveFlags::KeepModified);
    const BOOL reportErrors = !HasFlag(flags, SaveFlags::Quiet);
    const UrlKind kind = Host().GetUrlServiceType(path);
    if (kind == UrlKind::Http)
    {
        // Nothing can be uploaded to an http address: refuse rather than count it saved.
        if (reportErrors)
        {
            CString text;
            text.Format(IDS_HEX_CANNOT_SAVE_HTTP, RemoveUrlPassword(path).GetString());
            Host().ShowMessage(text, MB_ICONEXCLAMATION);
        }
        return FALSE;
    }
    try
    {
        if (SaveToFileOrThrow(path, markSaved, kind))
            return TRUE;
        ReportSaveFailure(reportErrors);
        return FALSE;
    }
    catch (CFileException& e)
    {
        if (reportErrors && e.m_cause == CFileException::accessDenied && kind != UrlKind::Ftp && Host().CanElevate())
            return SaveAsAdministrator(path, markSaved);
        if (reportErrors)
            Host().ReportFileError(e);
        return FALSE;
    }
    catch (CUserException&)
    {
        return FALSE;
    }
    catch (CMemoryException&)
    {
        ReportSaveFailure(reportErrors);
        return FALSE;
    }
    catch (std::bad_alloc&)
    {
        ReportSaveFailure(reportErrors);
        return FALSE;
    }
}

void CBinaryBuffer::ReportSaveFailure(BOOL reportErrors)
{
    if (reportErrors)
        Host().ShowMessage(CString(MAKEINTRESOURCEW(IDS_CANNOT_SAVE_FILE)), MB_OK | MB_ICONEXCLAMATION);
}

BOOL CBinaryBuffer::SaveToFileOrThrow(const CString& path, BOOL markSaved, UrlKind kind)
{
    CString fullPath = kind == UrlKind::Local ? GetFullFilePath(path) : path;
    BOOL inPlace = m_pFile && kind == UrlKind::Local && GetFilePath().CompareNoCase(fullPath) == 0 &&
                   m_map.IsInPlace(m_pFile->GetLength());
    // Whatever route: the base file is about to change under the records' references.
    KeepOldBytesOfRecords();
    if (inPlace)
    {
        // The file's bytes change under the recorded runs, whether or not all blocks get written.
        ++m_baseGeneration;
        WriteDataTo(*m_pFile, TRUE);
        m_pFile->Flush();
        m_map.ResetToFile(m_length);
    }
    else if (kind == UrlKind::Local)
    {
        if (!ReplaceThroughWriter(fullPath))
            return FALSE;
    }
    else
    {
        CString folder = GetTempFolder();
        CScratchFile temp(CreateTempFile(L"CRE", folder.IsEmpty() ? CString(L".") : folder));
        if (temp.GetPath().IsEmpty())
            return FALSE;
        {
            CFile out(temp.GetPath(), CFile::modeWrite | CFile::shareDenyNone);
            WriteDataTo(out, FALSE);
            out.Flush();
            out.Close();
        }
        BOOL uploaded = FALSE;
        try
        {
            uploaded = Host().UploadFileToUrl(temp.GetPath(), path);
        }
        catch (CUserException&)
        {
            // The user cancelled the upload: a quiet stop, the document stays modified.
        }
        if (!uploaded)
            return FALSE;
        // The sent copy becomes the base; it goes when the buffer no longer reads it.
        std::unique_ptr<CFile> file = OpenBase(temp.GetPath(), FALSE);
        AdoptFile(std::move(file), temp.GetPath());
        temp.Release();
    }

    for (int i = 0; i < m_undo.GetUndoPosition(); ++i)
    {
        SUndoRecord& record = m_undo.GetRecord(i);
        record.written = TRUE;
        record.oldRuns.clear(); // the base they referred to has changed; oldBytes hold them
    }
    ++m_baseGeneration;
    InvalidateWindow();
    if (markSaved)
    {
        m_undo.MarkSaved();
        SetModified(FALSE);
    }
    NotifyViews(0, 0);
    return TRUE;
}

void CBinaryBuffer::WriteDataTo(CFile& target, BOOL onlyChanged)
{
    std::vector<BYTE> block(onlyChanged ? kSaveBlock : kCopyChunk);
    auto copy = [&](UINT offset, UINT count) {
        UINT got = m_map.Read(m_pFile.get(), offset, count, block.data(), nullptr);
        if (got != count)
            AfxThrowFileException(CFileException::endOfFile, -1, GetFilePath());
        target.Seek(offset, CFile::begin);
        target.Write(block.data(), count);
    };
    if (!onlyChanged)
    {
        for (UINT offset = 0; offset < m_length;)
        {
            UINT count = std::min(kCopyChunk, m_length - offset);
            copy(offset, count);
            offset += count;
        }
        return;
    }
    // In place: rewrite only the 4 KB blocks that edits touch.
    ULONGLONG nextBlock = 0;
    for (const auto& range : m_map.GetChangedRanges())
    {
        ULONGLONG block0 = std::max<ULONGLONG>(range.first / kSaveBlock * kSaveBlock, nextBlock);
        for (ULONGLONG offset = block0; offset < range.second; offset += kSaveBlock)
        {
            UINT count = static_cast<UINT>(std::min<ULONGLONG>(kSaveBlock, m_length - offset));
            copy(static_cast<UINT>(offset), count);
            nextBlock = offset + kSaveBlock;
        }
    }
}

BOOL CBinaryBuffer::ReplaceThroughWriter(const CString& fullPath)
{
    CAtomicFileWriter writer(fullPath, L"CRE");
    WriteDataTo(writer.GetFile(), FALSE);

    // The buffer lets go of the target while it is replaced, and reads it again afterwards.
    const CString basePath = GetFilePath();
    const BOOL closeBase = m_pFile && basePath.CompareNoCase(fullPath) == 0;
    if (closeBase)
        m_pFile.reset();
    try
    {
        writer.Commit();
    }
    catch (CFileException&)
    {
        // The new file could not take the target's place (reported as a failed save).
        if (closeBase)
        {
            try
            {
                m_pFile = OpenBase(basePath, !m_bReadOnly); // the target kept its old content
            }
            catch (CFileException&)
            {
                // The old file cannot be read again: the complete copy becomes the base.
                const CString copy = writer.DetachTemp();
                AdoptFile(OpenBase(copy, FALSE), copy);
            }
        }
        return FALSE;
    }
    AdoptFile(OpenBase(fullPath, TRUE));
    return TRUE;
}

BOOL CBinaryBuffer::SaveAsAdministrator(const CString& path, BOOL markSaved)
{
    CString text;
    text.Format(IDS_SAVE_AS_ADMIN_PROMPT, path.GetString());
    if (Host().ShowMessage(text, MB_ICONWARNING | MB_YESNO) != IDYES)
        return FALSE;
    CScratchFile temp(CreateTempFile(L"qvx", GetTempFolder()));
    if (temp.GetPath().IsEmpty() || !SaveToFile(temp.GetPath(), markSaved ? SaveFlags::Quiet : SaveFlags::KeepModified | SaveFlags::Quiet))
        return FALSE;
    const CString copy = temp.GetPath();
    // The copy is now the buffer's base: it stays while read and goes when the buffer lets it go.
    if (GetFilePath().CompareNoCase(GetFullFilePath(copy)) == 0)
    {
        m_baseScratch.Assign(copy);
        temp.Release();
    }
    BOOL saved = Host().SaveFileAsAdministrator(copy, path);
    if (!saved && markSaved)
    {
        // The copy is not the document's file: nothing undoes back to a saved state.
        m_undo.ForgetSavedPosition();
        SetModified(TRUE);
    }
    return saved;
}

// --- Copies that change nothing ---------------------------------------------------------

BOOL CBinaryBuffer::WriteCopyToFile(const CString& path, BOOL reportErrors)
{
    CString fullPath = GetFullFilePath(path);
    if (Host().GetUrlServiceType(path) != UrlKind::Local || (m_pFile && GetFilePath().CompareNoCase(fullPath) == 0))
    {
        ReportSaveFailure(reportErrors);
        return FALSE;
    }
    try
    {
        CAtomicFileWriter writer(fullPath, L"CRE");
        WriteDataTo(writer.GetFile(), FALSE);
        writer.Commit();
        return TRUE;
    }
    catch (CFileException& e)
    {
        if (reportErrors)
            Host().ReportFileError(e);
    }
    catch (CMemoryException&)
    {
        ReportSaveFailure(reportErrors);
    }
    return FALSE;
}
