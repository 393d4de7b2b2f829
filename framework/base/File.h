// CFile: an unbuffered binary file over a Win32 file handle, with 64-bit positions.
// Failures throw CFileException (the constructor that opens, Read, Write, Seek, SetLength,
// Flush), except Open, which reports through its return value and optional exception
// record. The object owns its handle unless it was attached with CFile(HANDLE).
// One thread at a time per object.
#pragma once

#include "framework/base/Exception.h"
#include "framework/base/Object.h"
#include "framework/base/Time.h"

struct CFileStatus
{
    CTime m_ctime;             // creation, local display as CTime
    CTime m_mtime;             // last write
    CTime m_atime;             // last access
    ULONGLONG m_size = 0;      // bytes
    BYTE m_attribute = 0;      // the low byte of the file attributes
    TCHAR m_szFullName[MAX_PATH] = {};
};

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x00000,
        modeWrite = 0x00001,
        modeReadWrite = 0x00002,
        shareCompat = 0x00000,
        shareExclusive = 0x00010,
        shareDenyWrite = 0x00020,
        shareDenyRead = 0x00030,
        shareDenyNone = 0x00040,
        modeNoInherit = 0x00080,
        modeCreate = 0x01000,
        modeNoTruncate = 0x02000,
        typeText = 0x04000,   // accepted and ignored: CFile is always binary
        typeBinary = 0x08000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum SeekPosition
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2
    };
    static const HANDLE hFileNull;

    CFile() noexcept;
    explicit CFile(HANDLE hFile) noexcept;  // attaches; the handle is not closed by this object
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags); // opens or throws CFileException
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *pError when given.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    virtual void Close();   // throws on a failed close of an owned handle
    virtual void Abort();   // closes, never throws

    // Bytes read; 0 at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all of nCount bytes or throws (disk full is a CFileException with diskFull).
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual void Flush();
    virtual void LockRange(ULONGLONG dwPos, ULONGLONG dwCount);
    virtual void UnlockRange(ULONGLONG dwPos, ULONGLONG dwCount);

    virtual CString GetFileName() const;  // name with extension
    virtual CString GetFileTitle() const; // name without extension
    virtual CString GetFilePath() const;  // as given to Open, made absolute
    virtual void SetFilePath(LPCTSTR lpszNewName) { m_strFileName = lpszNewName; }
    BOOL GetStatus(CFileStatus& rStatus) const;

    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void SetStatus(LPCTSTR lpszFileName, const CFileStatus& status);
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName); // throws CFileException
    static void Remove(LPCTSTR lpszFileName);                     // throws CFileException

    operator HANDLE() const noexcept { return m_hFile; }
    BOOL IsOpen() const noexcept { return m_hFile != hFileNull; }

    HANDLE m_hFile;

protected:
    [[noreturn]] void ThrowLastError() const;
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};

// The full path of path (any length, no fixed buffer); path itself when the system cannot
// resolve it.
CString GetFullFilePath(LPCWSTR path);
