// CTextBufferLineSource: a text buffer seen as the lines a source partition is built from,
// with the buffer's path as the file name.
// Holds a reference: the buffer must outlive the source and stay unchanged while a partition
// is built from it. User-interface thread, as the buffer.
#pragma once

#include "compare/DiffLineSource.h"

class CCrystalTextBuffer;

class CTextBufferLineSource : public IDiffLineSource
{
public:
    explicit CTextBufferLineSource(const CCrystalTextBuffer& buffer) : m_buffer(buffer) {}

    int GetLineCount() const override;
    const wchar_t* GetLineChars(int line) const override;
    int GetLineLength(int line) const override;
    CString GetFileName() const override;

private:
    const CCrystalTextBuffer& m_buffer;
};
