/*
 * Serves reads from a caller's memory block through one position that Read and Seek share, while
 * the calls that would change the bytes throw.
 */
#include "core/ByteSpanFile.h"

#include "framework/base/Exception.h"

#include <algorithm>
#include <cstring>

CByteSpanFile::CByteSpanFile(const BYTE* bytes, size_t count, LPCWSTR path) : m_bytes(bytes), m_count(count)
{
    m_strFileName = path ? path : L"";
}

UINT CByteSpanFile::Read(void* lpBuf, UINT nCount)
{
    // With 10 bytes and position 8, a request for 4 gives 2. The position is compared first
    // because the unsigned subtraction would wrap past the end.
    const size_t n = m_position < m_count ? std::min<size_t>(nCount, m_count - static_cast<size_t>(m_position)) : 0;
    if (n)
        std::memcpy(lpBuf, m_bytes + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

void CByteSpanFile::Write(const void*, UINT)
{
    AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
}

ULONGLONG CByteSpanFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const LONGLONG base = nFrom == begin ? 0 : nFrom == current ? static_cast<LONGLONG>(m_position)
                                                                 : static_cast<LONGLONG>(m_count);
    // The target is tested before it is stored, so a failed seek leaves the position as it was.
    const LONGLONG target = base + lOff;
    if (target < 0)
        AfxThrowFileException(CFileException::badSeek, ERROR_NEGATIVE_SEEK, m_strFileName);
    // Past the end reads nothing, as with a file on disk.
    m_position = static_cast<ULONGLONG>(target);
    return m_position;
}

void CByteSpanFile::SetLength(ULONGLONG)
{
    AfxThrowFileException(CFileException::accessDenied, ERROR_ACCESS_DENIED, m_strFileName);
}
