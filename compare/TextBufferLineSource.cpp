#include "compare/TextBufferLineSource.h"

#include "compare/FilePartition.h"
#include "editor/buffer/CrystalTextBuffer.h"

int CTextBufferLineSource::GetLineCount() const
{
    return m_buffer.GetLineCount();
}

const wchar_t* CTextBufferLineSource::GetLineChars(int line) const
{
    return m_buffer.GetLineText(line);
}

int CTextBufferLineSource::GetLineLength(int line) const
{
    return m_buffer.GetLineLength(line);
}

CString CTextBufferLineSource::GetFileName() const
{
    return m_buffer.GetPath();
}

BOOL CFilePartition::BuildFromBuffer(const CCrystalTextBuffer& buffer, const CDiffStringArray& options)
{
    return BuildFromBuffer(CTextBufferLineSource(buffer), options);
}
