/*
 * Gives a partition the lines of an editor buffer in two ways. BuildFromBuffer wraps the buffer in
 * a line source that forwards each question to it; BuildReferringTo records a pointer and a length
 * per line in the partition's own store, and turns to the first way when its opening test rules
 * that out.
 */
#include "compare/TextBufferLineSource.h"

#include "compare/FilePartition.h"
#include "editor/buffer/CrystalTextBuffer.h"

#include <algorithm>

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

BOOL CFilePartition::BuildReferringTo(const CCrystalTextBuffer& buffer, const CDiffStringArray& options)
{
    // Rows and store lines must share their numbering from 0, so a partition that already has
    // lines cannot take this way.
    if (m_lineCount != 0 || m_listed || !m_hashesFromText || (!m_stores.empty() && m_stores[0]))
        return BuildFromBuffer(buffer, options);
    m_name = buffer.GetPath();
    AppendOptions(options);
    const int count = buffer.GetLineCount();
    Own().Refer(count, [&buffer, count](CLineTextStore::Reference* lines) {
        constexpr int kBatch = 512;
        SLineText batch[kBatch];
        int first = 0;
        while (first < count)
        {
            // The loop advances by the number of lines filled, which may be fewer than asked for.
            const int filled = buffer.GetLineTexts(first, std::min(kBatch, count - first), batch);
            if (filled <= 0)
                break;
            for (int i = 0; i < filled; ++i)
                lines[first + i] = CLineTextStore::Reference{batch[i].text, batch[i].length};
            first += filled;
        }
        // Refer reads all count entries afterwards, so those the buffer did not fill must be
        // written as empty lines.
        for (; first < count; ++first)
            lines[first] = CLineTextStore::Reference{L"", 0};
    });
    // Row i is line i of the own store, its hash worked out from the text when asked for.
    m_lineCount = count;
    m_indexed = false;
    return TRUE;
}
