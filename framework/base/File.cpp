/*
 * Wraps a Win32 file handle for synchronous reading, writing, seeking and locking, and adds static
 * helpers that work on a path without an open object. Open translates the flag word into
 * CreateFileW arguments and, on success, marks the handle as owned; Close, Abort and the
 * destructor close only owned handles. Members that fail mostly go through ThrowLastError, which
 * pairs the thread's last error with the stored path. Reads, writes and seeks share the file
 * position kept by the system, so each one affects the next.
 */
#include "framework/base/File.h"

#include "framework/base/Handle.h"

#include <shlwapi.h>

#include <string>

IMPLEMENT_DYNAMIC(CFile, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() noexcept : m_hFile(hFileNull), m_bCloseOnDelete(FALSE)
{
}

CFile::CFile(HANDLE hFile) noexcept : m_hFile(hFile), m_bCloseOnDelete(FALSE)
{
}

// Delegating to CFile() completes the object first, so the destructor runs when this body throws
// and finds no handle to close. Open fills error on every path that returns FALSE.
CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags) : CFile()
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // Abort rather than Close, because Close can throw and a destructor must not.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort();
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Reopening lets go of the previous file first. An attached handle is only forgotten here, not
    // closed.
    if (m_hFile != hFileNull)
        Abort();
    if (!lpszFileName || !*lpszFileName)
    {
        if (pError)
            *pError = CFileException(CFileException::badPath, ERROR_BAD_PATHNAME, lpszFileName);
        return FALSE;
    }

    // Set before the open is tried, so the failure record carries the absolute path. The name
    // stays set even if the open fails.
    m_strFileName = GetFullFilePath(lpszFileName);

    DWORD access = 0;
    // The low two bits hold the access mode and bits 4 to 6 the sharing mode, so these are
    // compared as values, not tested as single flags. For example 0x1021 is modeCreate,
    // shareDenyWrite and modeWrite: GENERIC_WRITE, FILE_SHARE_READ and CREATE_ALWAYS.
    switch (nOpenFlags & 3)
    {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default: access = GENERIC_READ; break;
    }

    DWORD share = 0;
    switch (nOpenFlags & 0x70)
    {
    case shareCompat:
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE; break;
    default: break;
    }

    // Child processes can inherit the handle unless modeNoInherit is given.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) == 0};

    DWORD disposition = OPEN_EXISTING;
    // modeNoTruncate matters only together with modeCreate: it keeps the contents of an existing
    // file, where modeCreate alone empties it.
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;

    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer)
        attributes |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough)
        attributes |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess)
        attributes |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan)
        attributes |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE h = ::CreateFileW(lpszFileName, access, share, &sa, disposition, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE)
    {
        // Saved at once, because PathIsDirectoryW below may overwrite the last error.
        DWORD err = ::GetLastError();
        // Opening a folder as a file: Windows says access denied; the user needs "bad path".
        if (err == ERROR_ACCESS_DENIED && ::PathIsDirectoryW(lpszFileName))
            err = ERROR_DIRECTORY;
        if (pError)
            *pError = CFileException(CFileException::OsErrorToException(static_cast<LONG>(err)),
                                     static_cast<LONG>(err), m_strFileName);
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    // Call this straight after the failed API, before anything else can change the last error.
    CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), m_strFileName);
}

void CFile::Close()
{
    BOOL failed = FALSE;
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        failed = !::CloseHandle(m_hFile);
    // The members are reset before the throw, so the destructor won't close the same handle a
    // second time.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (failed)
        ThrowLastError();
}

void CFile::Abort()
{
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        ::CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    DWORD read = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &read, nullptr))
    {
        // Some reads report the end of the file as an error instead of a zero count; both come
        // back as 0.
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        ThrowLastError();
    }
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    DWORD written = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &written, nullptr))
        ThrowLastError();
    // WriteFile can succeed with fewer bytes than asked; that is treated as a full disk, and the
    // bytes already written stay in the file.
    if (written != nCount)
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LARGE_INTEGER distance, position;
    distance.QuadPart = lOff;
    // Any nFrom other than end or current counts from the beginning. lOff may be negative with
    // those two.
    DWORD method = nFrom == end ? FILE_END : (nFrom == current ? FILE_CURRENT : FILE_BEGIN);
    if (!::SetFilePointerEx(m_hFile, distance, &position, method))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by zero from the current position reports it without changing it.
    LARGE_INTEGER zero = {}, position;
    if (!::SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // SetEndOfFile cuts or extends at the current position, so the position has to move there
    // first. It returns to its old place only if that lies inside the new length: from 10 with a
    // new length of 50 it goes back to 10, from 100 it stays at 50.
    ULONGLONG keep = GetPosition();
    Seek(static_cast<LONGLONG>(dwNewLen), begin);
    if (!::SetEndOfFile(m_hFile))
        ThrowLastError();
    if (keep < dwNewLen)
        Seek(static_cast<LONGLONG>(keep), begin);
}

void CFile::Flush()
{
    // Without a handle this does nothing, so flushing a closed file is no error.
    if (m_hFile != hFileNull && !::FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::LockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    // LockFile takes each 64-bit value as two halves: position 0x100000010 passes 0x10 low and 1
    // high.
    if (!::LockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                    static_cast<DWORD>(dwCount >> 32)))
        ThrowLastError();
}

void CFile::UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount)
{
    if (!::UnlockFile(m_hFile, static_cast<DWORD>(dwPos), static_cast<DWORD>(dwPos >> 32), static_cast<DWORD>(dwCount),
                      static_cast<DWORD>(dwCount >> 32)))
        ThrowLastError();
}

CString CFile::GetFileName() const
{
    return CString(::PathFindFileNameW(m_strFileName));
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    // A dot at index 0 is part of the name: ".config" stays whole, while "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

namespace
{
// A file system may leave a time unset; such a value becomes a default CTime instead of being
// converted.
CTime TimeOrZero(const FILETIME& ft)
{
    return CTime::IsValidFILETIME(ft) ? CTime(ft) : CTime();
}
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(m_hFile, &info))
        return FALSE;
    rStatus.m_ctime = TimeOrZero(info.ftCreationTime);
    rStatus.m_mtime = TimeOrZero(info.ftLastWriteTime);
    rStatus.m_atime = TimeOrZero(info.ftLastAccessTime);
    // The high half is widened before the shift, which would otherwise overflow 32 bits. High 1
    // and low 5 give 4294967301.
    rStatus.m_size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    rStatus.m_attribute = static_cast<BYTE>(info.dwFileAttributes);
    lstrcpynW(rStatus.m_szFullName, m_strFileName, MAX_PATH);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    if (!lpszFileName || !*lpszFileName)
        return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(lpszFileName, GetFileExInfoStandard, &data))
        return FALSE;
    if (!::GetFullPathNameW(lpszFileName, MAX_PATH, rStatus.m_szFullName, nullptr))
        lstrcpynW(rStatus.m_szFullName, lpszFileName, MAX_PATH);
    rStatus.m_ctime = TimeOrZero(data.ftCreationTime);
    rStatus.m_mtime = TimeOrZero(data.ftLastWriteTime);
    rStatus.m_atime = TimeOrZero(data.ftLastAccessTime);
    rStatus.m_size = (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes);
    return TRUE;
}

void CFile::SetStatus(LPCTSTR lpszFileName, const CFileStatus& status)
{
    DWORD attributes = ::GetFileAttributesW(lpszFileName);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
    if (static_cast<BYTE>(attributes) != status.m_attribute && (status.m_attribute & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(lpszFileName, (attributes & ~0xFFu) | status.m_attribute);

    FILETIME created, accessed, written;
    // A zero time in status means "leave this one alone": its flag stays FALSE and SetFileTime
    // receives a null pointer for it.
    BOOL c = status.m_ctime.GetTime() && status.m_ctime.GetAsFileTime(created);
    BOOL a = status.m_atime.GetTime() && status.m_atime.GetAsFileTime(accessed);
    BOOL w = status.m_mtime.GetTime() && status.m_mtime.GetAsFileTime(written);
    if (c || a || w)
    {
        // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder, so folder times can
        // be set too.
        CFileHandle h(::CreateFileW(lpszFileName, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!h || !::SetFileTime(h.Get(), c ? &created : nullptr, a ? &accessed : nullptr, w ? &written : nullptr))
            CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
    }
    if (static_cast<BYTE>(attributes) != status.m_attribute && !(status.m_attribute & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesW(lpszFileName, (attributes & ~0xFFu) | status.m_attribute);
}

void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    if (!::MoveFileW(lpszOldName, lpszNewName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    if (!::DeleteFileW(lpszFileName))
        CFileException::ThrowOsError(static_cast<LONG>(::GetLastError()), lpszFileName);
}

CString GetFullFilePath(LPCWSTR path)
{
    if (!path || !*path)
        return CString();
    // With no buffer the call returns the size including the terminator, but on success the second
    // call returns the length without it. For "C:\a.txt" that is 9, then 8.
    const DWORD needed = ::GetFullPathNameW(path, 0, nullptr, nullptr);
    if (needed == 0)
        return CString(path);
    std::wstring full(needed, L'\0');
    const DWORD n = ::GetFullPathNameW(path, needed, &full[0], nullptr);
    // The current folder can change between the two calls and make the result longer; the path is
    // then returned as given.
    if (n == 0 || n >= needed)
        return CString(path);
    full.resize(n);
    return CString(full.c_str());
}
