/*
 * Walks a folder with the Win32 find functions, reading one entry ahead. FindFile loads the first
 * match into m_next; each FindNextFile moves it to m_current and fetches another, which is how it
 * knows that the entry just made current is the last. The getters read m_current, so they have
 * nothing to report until FindNextFile has run once.
 */
#include "framework/base/FileFind.h"

#include "framework/base/File.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD)
{
    Close();
    CString pattern = (pstrName && *pstrName) ? CString(pstrName) : CString(L"*.*");
    m_find.Reset(::FindFirstFileW(pattern, &m_next));
    if (!m_find)
        return FALSE;
    m_hasNext = TRUE;

    // The root is the folder part of the pattern, made absolute.
    m_root = GetFullFilePath(pattern);
    int slash = std::max(m_root.ReverseFind(L'\\'), m_root.ReverseFind(L'/'));
    // "C:\dir\*.txt" leaves "C:\dir". "C:\*.txt" leaves "C:", which would mean the drive's current
    // folder, so the backslash is put back.
    m_root = slash >= 0 ? m_root.Left(slash) : CString();
    if (m_root.GetLength() == 2 && m_root[1] == L':')
        m_root += L'\\';
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_find || !m_hasNext)
        return FALSE;
    // With matches a and b, the first call makes a current and returns TRUE, the second makes b
    // current and returns FALSE. Later calls return FALSE and keep b.
    m_current = m_next;
    m_hasNext = ::FindNextFileW(m_find.Get(), &m_next);
    return m_hasNext;
}

void CFileFind::Close()
{
    m_find.Reset();
    m_hasNext = FALSE;
    m_current = {};
    m_root.Empty();
}

CString CFileFind::GetFileName() const
{
    return m_current.cFileName;
}

CString CFileFind::GetFilePath() const
{
    CString root = m_root;
    // A drive root already ends in a separator, so none is added there.
    if (!root.IsEmpty() && root[root.GetLength() - 1] != L'\\' && root[root.GetLength() - 1] != L'/')
        root += L'\\';
    return root + GetFileName();
}

CString CFileFind::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

CString CFileFind::GetFileURL() const
{
    return L"file://" + GetFilePath();
}

ULONGLONG CFileFind::GetLength() const
{
    return (static_cast<ULONGLONG>(m_current.nFileSizeHigh) << 32) | m_current.nFileSizeLow;
}

BOOL CFileFind::IsDots() const
{
    const wchar_t* n = m_current.cFileName;
    // Only the exact names "." and ".." match; a folder named ".git" does not.
    return IsDirectory() && n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0));
}

namespace
{
BOOL CopyTime(const FILETIME& from, FILETIME* to)
{
    if (!to)
        return FALSE;
    *to = from;
    return TRUE;
}
BOOL ToCTime(const FILETIME& from, CTime& to)
{
    // On an invalid time the caller's value is left untouched.
    if (!CTime::IsValidFILETIME(from))
        return FALSE;
    to = CTime(from);
    return TRUE;
}
}

BOOL CFileFind::GetLastWriteTime(FILETIME* p) const { return CopyTime(m_current.ftLastWriteTime, p); }
BOOL CFileFind::GetLastAccessTime(FILETIME* p) const { return CopyTime(m_current.ftLastAccessTime, p); }
BOOL CFileFind::GetCreationTime(FILETIME* p) const { return CopyTime(m_current.ftCreationTime, p); }
BOOL CFileFind::GetLastWriteTime(CTime& t) const { return ToCTime(m_current.ftLastWriteTime, t); }
BOOL CFileFind::GetLastAccessTime(CTime& t) const { return ToCTime(m_current.ftLastAccessTime, t); }
BOOL CFileFind::GetCreationTime(CTime& t) const { return ToCTime(m_current.ftCreationTime, t); }
