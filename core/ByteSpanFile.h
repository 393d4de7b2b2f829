// CByteSpanFile: a read-only CFile over bytes already in memory, so that a reader built on
// CFile (the text-file reader) can take a file that was read once for other tests without
// opening it again. The bytes are not copied: the caller keeps them alive and unchanged as
// long as the object lives. Writing and resizing throw CFileException (accessDenied).
#pragma once

#include "framework/base/File.h"

class CByteSpanFile : public CFile
{
public:
    CByteSpanFile(const BYTE* bytes, size_t count, LPCWSTR path);

    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_count; }
    void SetLength(ULONGLONG dwNewLen) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

private:
    const BYTE* m_bytes;
    size_t m_count;
    ULONGLONG m_position = 0;
};
