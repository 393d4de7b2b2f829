// Loading and saving the byte buffer: in place by 4 KB blocks when only bytes were
// overwritten, otherwise through a temporary file that replaces the target once complete.
#include "hexedit/BinaryBuffer.h"

#include "core/FileUtil.h"
#include "core/TempFileGuard.h"

#include "res/resource.h"

#include <algorithm>
#include <new>

namespace
{
const UINT kSaveBlock = 0x1000;
const UINT kCopyChunk = 0x10000;
const ULONGLONG kMaxFileLength = 0xFFFFFFFF;

CString FullPathOf(const CString& path)
{
    wchar_t full[MAX_PATH * 4];
    DWORD n = ::GetFullPathNameW(path, _countof(full), full, nullptr);
    return n > 0 && n < _countof(full) ? CString(full) : path;
}

std::unique_ptr<CFile> OpenShared(const CString& path, BOOL preferWrite)
{
    auto file = std::make_unique<CFile>();
    CFileException error;
    if (preferWrite && file->Open(path, CFile::modeReadWrite | CFile::shareDenyNone, &error))
        return file;
    if (!file->Open(path, CFile::modeRead | CFile::shareDenyNone, &error))
        throw error;
    return file;
}
}

CString CBinaryBuffer::GetFilePath() const
{
    return m_pFile ? m_pFile->GetFilePath() : CString();
}

// --- Load ---------------------------------------------------------------------------------

BOOL CBinaryBuffer::LoadFromFile(const CString& path, BOOL reportErrors)
{
    ReleaseAll();
    CString localPath = path;
    int kind = PathUrlFailed;
    try
    {
        kind = Host().DownloadUrlToTempFile(path, localPath);
    }
    catch (CUserException&)
    {
        return FALSE; // the user cancelled the transfer: a quiet stop
    }
    BOOL remote = kind == PathFtp || kind == PathHttp;
    DWORD attributes = ::GetFileAttributesW(path);
    if (kind == PathUrlFailed || (kind == PathLocal && attributes == INVALID_FILE_ATTRIBUTES))
    {
        if (reportErrors)
        {
            CString text;
            text.Format(IDS_CANNOT_OPEN_FILE, path.GetString());
            Host().ShowMessage(text, MB_ICONEXCLAMATION);
        }
        return FALSE;
    }
    CTempFileGuard downloaded(remote ? localPath : CString());

    // A URL has no attributes to read: documents opened from one start read-only.
    BOOL readOnly = attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY);
    std::unique_ptr<CFile> file;
    ULONGLONG length = 0;
    try
    {
        file = std::make_unique<CFile>();
        CFileException error;
        if (!file->Open(localPath, CFile::modeReadWrite | CFile::shareDenyNone, &error))
        {
            // A file the user may only read stays editable where the save can be elevated.
            if (!(error.m_cause == CFileException::accessDenied && kind != PathFtp && Host().CanElevate()))
                readOnly = TRUE;
            file = OpenShared(localPath, FALSE);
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

    if (remote)
        downloaded.Release(); // the downloaded copy stays open as the base
    m_bReadOnly = readOnly;
    AdoptFile(std::move(file));
    m_undoLimit = kDefaultUndoLimit;
    SetModified(FALSE);
    NotifyViews(0, m_length);
    return TRUE;
}

void CBinaryBuffer::AdoptFile(std::unique_ptr<CFile> file)
{
    m_pFile = std::move(file);
    m_map.ResetToFile(m_pFile ? static_cast<UINT>(m_pFile->GetLength()) : 0);
    m_length = m_map.GetLength();
    ++m_baseGeneration;
    InvalidateWindow();
}

// --- Save ---------------------------------------------------------------------------------

BOOL CBinaryBuffer::SaveToFile(const CString& path, BOOL markSaved, BOOL reportErrors)
{
    int kind = Host().GetUrlServiceType(path);
    if (kind == PathHttp)
    {
        // Nothing can be uploaded to an http address: refuse rather than count it saved.
        if (reportErrors)
        {
            CString text;
            text.Format(IDS_HEX_CANNOT_SAVE_HTTP, path.GetString());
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
        if (reportErrors && e.m_cause == CFileException::accessDenied && kind != PathFtp && Host().CanElevate())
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

BOOL CBinaryBuffer::SaveToFileOrThrow(const CString& path, BOOL markSaved, int kind)
{
    CString fullPath = kind == PathLocal ? FullPathOf(path) : path;
    BOOL inPlace = m_pFile && kind == PathLocal && GetFilePath().CompareNoCase(fullPath) == 0 &&
                   m_map.IsInPlace(m_pFile->GetLength());
    if (inPlace)
    {
        // The file's bytes change under the recorded runs, whether or not all blocks get written.
        ++m_baseGeneration;
        WriteDataTo(*m_pFile, TRUE);
        m_pFile->Flush();
        m_map.ResetToFile(m_length);
    }
    else
    {
        CString tempPath = WriteTempCopy(kind == PathLocal ? GetPathFolder(fullPath) : GetTempFolder());
        if (tempPath.IsEmpty())
            return FALSE;
        CTempFileGuard guard(tempPath);
        if (kind == PathLocal)
        {
            ReplaceResult result = ReplaceWithTemp(tempPath, fullPath);
            if (result != ReplaceResult::Replaced)
            {
                if (result == ReplaceResult::FailedTempIsBase)
                    guard.Release();
                return FALSE;
            }
            guard.Release();
        }
        else
        {
            BOOL uploaded = FALSE;
            try
            {
                uploaded = Host().UploadFileToUrl(tempPath, path);
            }
            catch (CUserException&)
            {
                // The user cancelled the upload: a quiet stop, the document stays modified.
            }
            if (!uploaded)
                return FALSE;
            std::unique_ptr<CFile> file = OpenShared(tempPath, FALSE);
            guard.Release();
            AdoptFile(std::move(file));
        }
    }

    for (int i = 0; i < m_undoPosition; ++i)
    {
        m_records[static_cast<size_t>(i)].written = TRUE;
        m_records[static_cast<size_t>(i)].oldRuns.clear();
    }
    ++m_baseGeneration;
    InvalidateWindow();
    if (markSaved)
    {
        m_savedPosition = m_undoPosition;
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

CString CBinaryBuffer::WriteTempCopy(const CString& folder)
{
    CString tempPath = CreateTempFile(L"CRE", folder);
    if (tempPath.IsEmpty())
        return tempPath;
    CTempFileGuard guard(tempPath);
    CFile out(tempPath, CFile::modeWrite | CFile::shareDenyNone);
    WriteDataTo(out, FALSE);
    out.Flush();
    out.Close();
    guard.Release();
    return tempPath;
}

CBinaryBuffer::ReplaceResult CBinaryBuffer::ReplaceWithTemp(const CString& tempPath, const CString& fullPath)
{
    CString basePath = GetFilePath();
    BOOL closeBase = m_pFile && basePath.CompareNoCase(fullPath) == 0;
    if (closeBase)
        m_pFile.reset();
    if (!::MoveFileExW(tempPath, fullPath, MOVEFILE_REPLACE_EXISTING))
    {
        // The target keeps its old content; the buffer goes back to reading it.
        if (closeBase)
        {
            try
            {
                m_pFile = OpenShared(basePath, !m_bReadOnly);
            }
            catch (CFileException&)
            {
                // The old file cannot be read again: the complete copy becomes the base.
                AdoptFile(OpenShared(tempPath, FALSE));
                return ReplaceResult::FailedTempIsBase;
            }
        }
        return ReplaceResult::Failed;
    }
    AdoptFile(OpenShared(fullPath, TRUE));
    return ReplaceResult::Replaced;
}

BOOL CBinaryBuffer::SaveAsAdministrator(const CString& path, BOOL markSaved)
{
    CString text;
    text.Format(IDS_SAVE_AS_ADMIN_PROMPT, path.GetString());
    if (Host().ShowMessage(text, MB_ICONWARNING | MB_YESNO) != IDYES)
        return FALSE;
    CString tempPath = CreateTempFile(L"qvx", GetTempFolder());
    if (tempPath.IsEmpty() || !SaveToFile(tempPath, markSaved, FALSE))
        return FALSE;
    BOOL saved = Host().SaveFileAsAdministrator(tempPath, path);
    if (!saved && markSaved)
    {
        // The copy is not the document's file: nothing undoes back to a saved state.
        m_savedPosition = -1;
        SetModified(TRUE);
    }
    ::DeleteFileW(tempPath); // fails while the buffer reads from it; it then stays
    return saved;
}

// --- Copies that change nothing ---------------------------------------------------------

BOOL CBinaryBuffer::WriteCopyToFile(const CString& path, BOOL reportErrors)
{
    CString fullPath = FullPathOf(path);
    if (Host().GetUrlServiceType(path) != PathLocal || (m_pFile && GetFilePath().CompareNoCase(fullPath) == 0))
    {
        ReportSaveFailure(reportErrors);
        return FALSE;
    }
    try
    {
        CString tempPath = WriteTempCopy(GetPathFolder(fullPath));
        if (!tempPath.IsEmpty())
        {
            CTempFileGuard guard(tempPath);
            if (::MoveFileExW(tempPath, fullPath, MOVEFILE_REPLACE_EXISTING))
            {
                guard.Release();
                return TRUE;
            }
        }
        ReportSaveFailure(reportErrors);
    }
    catch (CFileException& e)
    {
        if (reportErrors)
            Host().ReportFileError(e);
    }
    return FALSE;
}
