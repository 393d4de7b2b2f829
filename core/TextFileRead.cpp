#include "core/TextFileRead.h"

#include "core/TextConvert.h"

#include <algorithm>

BOOL g_bAutoDetectUTF8 = TRUE;

namespace
{
const int ChunkSize = 1023; // units collected before they are appended to the line
const wchar_t ReplacementChar = 0xFFFD;

int LeadingOnes(unsigned byte)
{
    int n = 0;
    while (byte & 0x80)
    {
        ++n;
        byte = (byte << 1) & 0xFF;
    }
    return n;
}

bool IsContinuation(BYTE byte)
{
    return (byte & 0xC0) == 0x80;
}
}

CTextFileRead::CTextFileRead(LPCTSTR path)
    : CTextFileBase(path, CFile::modeRead | CFile::shareDenyNone, TextEncodingAnsi, LineEndUnknown)
{
    DetectEncoding();
}

void CTextFileRead::DetectEncoding()
{
    BYTE first = 0, second = 0, third = 0;
    bool two = ReadByte(first) && ReadByte(second);
    if (two && first == 0xFF && second == 0xFE)
    {
        m_nEncoding = TextEncodingUtf16Le;
        return;
    }
    if (two && first == 0xFE && second == 0xFF)
    {
        m_nEncoding = TextEncodingUtf16Be;
        return;
    }
    if (two && first == 0xEF && second == 0xBB && ReadByte(third) && third == 0xBF)
    {
        m_nEncoding = TextEncodingUtf8;
        return;
    }
    m_nEncoding = g_bAutoDetectUTF8 && IsUtf8() ? TextEncodingUtf8NoBom : TextEncodingAnsi;
    Rewind();
}

// Reads on from where detection stopped. One well-formed multi-byte sequence is enough;
// malformed bytes are passed over.
bool CTextFileRead::IsUtf8()
{
    BYTE byte;
    for (;;)
    {
        // Bytes that cannot start a sequence are passed over inside the block.
        while (m_nBlockIndex + 1 < m_nBlockBytes && m_block[m_nBlockIndex + 1] < 0xC0)
            ++m_nBlockIndex;
        if (!ReadByte(byte))
            return false;
        if (byte < 0xC0)
            continue;
        int ones = LeadingOnes(byte);
        bool wellFormed = true;
        for (int i = 1; i < ones; ++i)
        {
            BYTE next = 0;
            ReadByte(next);
            wellFormed = wellFormed && IsContinuation(next);
        }
        if (wellFormed)
            return true;
    }
}

bool CTextFileRead::ReadByteFromNextBlock(BYTE& byte)
{
    byte = 0;
    if (m_bEof || !m_pFile)
        return false;
    // A block shorter than the buffer was the end of the file.
    bool endReached = m_nBlockBytes > 0 && m_nBlockBytes < BlockSize;
    UINT n = endReached ? 0 : m_pFile->Read(m_block, BlockSize);
    if (n == 0)
    {
        m_bEof = TRUE;
        return false;
    }
    m_nBlockBytes = static_cast<int>(n);
    m_nBlockIndex = 0;
    byte = m_block[0];
    return true;
}

void CTextFileRead::Seek(LONGLONG offset, UINT origin)
{
    if (!m_pFile)
        return;
    m_pFile->Seek(offset, origin);
    m_bPushedBack = false;
    m_pendingLow = 0;
    m_nBlockIndex = -1;
    m_nBlockBytes = 0;
    m_bEof = FALSE;
}

bool CTextFileRead::ReadContinuation(BYTE& byte)
{
    if (!ReadByte(byte))
        return false;
    if (IsContinuation(byte))
        return true;
    // Not part of this sequence: it starts the next character.
    UnreadByte();
    return false;
}

wchar_t CTextFileRead::DecodeUtf8(BYTE lead)
{
    BYTE c1, c2, c3;
    switch (LeadingOnes(lead))
    {
    case 2:
        if (!ReadContinuation(c1))
            return ReplacementChar;
        return static_cast<wchar_t>((lead & 0x1F) << 6 | (c1 & 0x3F));
    case 3:
        // Surrogate halves written as two 3-byte sequences decode to the pair they were.
        if (!ReadContinuation(c1) || !ReadContinuation(c2))
            return ReplacementChar;
        return static_cast<wchar_t>((lead & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F));
    case 4:
    {
        if (!ReadContinuation(c1) || !ReadContinuation(c2) || !ReadContinuation(c3))
            return ReplacementChar;
        unsigned codePoint = (lead & 0x07u) << 18 | (c1 & 0x3Fu) << 12 | (c2 & 0x3Fu) << 6 | (c3 & 0x3Fu);
        if (codePoint < 0x10000 || codePoint > 0x10FFFF)
            return ReplacementChar;
        codePoint -= 0x10000;
        m_pendingLow = static_cast<wchar_t>(0xDC00 | (codePoint & 0x3FF));
        return static_cast<wchar_t>(0xD800 | codePoint >> 10);
    }
    default: // a stray continuation byte, or a lead byte no Unicode text uses
        return ReplacementChar;
    }
}

// The next UTF-16 unit of a file in encodings 1-4; false at the end of the file.
bool CTextFileRead::ReadChar(wchar_t& unit)
{
    if (m_bPushedBack)
    {
        m_bPushedBack = false;
        unit = m_pushedBack;
        return true;
    }
    if (m_pendingLow)
    {
        unit = m_pendingLow;
        m_pendingLow = 0;
        return true;
    }
    BYTE first, second;
    if (!ReadByte(first))
        return false;
    switch (m_nEncoding)
    {
    case TextEncodingUtf16Le:
        ReadByte(second); // an odd last byte takes 0 for its missing half
        unit = static_cast<wchar_t>(first | second << 8);
        return true;
    case TextEncodingUtf16Be:
        ReadByte(second);
        unit = static_cast<wchar_t>(first << 8 | second);
        return true;
    default:
        unit = first < 0x80 ? static_cast<wchar_t>(first) : DecodeUtf8(first);
        return true;
    }
}

// Copies the units that need no decoding and end no line straight from the block; a unit
// that straddles the block, a CR or LF, or a multi-byte sequence is left to ReadChar.
int CTextFileRead::CopyPlain(wchar_t* out, int room)
{
    if (m_bPushedBack || m_pendingLow)
        return 0;
    const BYTE* in = m_block + m_nBlockIndex + 1;
    const int available = m_nBlockBytes - (m_nBlockIndex + 1);
    int n = 0;
    if (m_nEncoding == TextEncodingUtf16Le || m_nEncoding == TextEncodingUtf16Be)
    {
        const int limit = std::min(room, available / 2);
        const bool little = m_nEncoding == TextEncodingUtf16Le;
        for (; n < limit; ++n, in += 2)
        {
            wchar_t unit = static_cast<wchar_t>(little ? in[0] | in[1] << 8 : in[0] << 8 | in[1]);
            if (unit == L'\r' || unit == L'\n')
                break;
            out[n] = unit;
        }
        m_nBlockIndex += 2 * n;
        return n;
    }
    const int limit = std::min(room, available);
    for (; n < limit; ++n)
    {
        BYTE byte = in[n];
        if (byte >= 0x80 || byte == '\r' || byte == '\n')
            break;
        out[n] = byte;
    }
    m_nBlockIndex += n;
    return n;
}

// The bytes of an ANSI file up to the next CR or LF in the block.
int CTextFileRead::CopyPlain(char* out, int room)
{
    const BYTE* in = m_block + m_nBlockIndex + 1;
    const int limit = std::min(room, m_nBlockBytes - (m_nBlockIndex + 1));
    int n = 0;
    for (; n < limit; ++n)
    {
        BYTE byte = in[n];
        if (byte == '\r' || byte == '\n')
            break;
        out[n] = static_cast<char>(byte);
    }
    m_nBlockIndex += n;
    return n;
}

// One line, by the same rules for bytes and for units: LF, CR LF or a lone CR ends it (the
// unit after a lone CR starts the next line); units gather in a chunk that is appended to
// the line when full; the end of the file ends the last line.
template <typename Unit>
BOOL CTextFileRead::AssembleLine(std::basic_string<Unit>& line)
{
    line.clear();
    if (NothingLeft())
        return FALSE;
    Unit chunk[ChunkSize];
    int n = 0;
    bool any = false;
    Unit unit;
    for (;;)
    {
        if (int copied = CopyPlain(chunk + n, ChunkSize - n))
        {
            any = true;
            n += copied;
            if (n == ChunkSize)
            {
                line.append(chunk, n);
                n = 0;
                continue;
            }
        }
        if (!ReadUnit(unit))
            break;
        any = true;
        if (unit == '\n')
        {
            NoteLineEnd(LineEndLf);
            break;
        }
        if (unit == '\r')
        {
            Unit next;
            if (!ReadUnit(next))
                NoteLineEnd(LineEndCr);
            else if (next == '\n')
                NoteLineEnd(LineEndCrLf);
            else
            {
                PushBack(next);
                NoteLineEnd(LineEndCr);
            }
            break;
        }
        chunk[n++] = unit;
        if (n == ChunkSize)
        {
            line.append(chunk, n);
            n = 0;
        }
    }
    if (!any)
        return FALSE;
    line.append(chunk, n);
    return TRUE;
}

BOOL CTextFileRead::ReadRawLine(std::string& line)
{
    return AssembleLine(line);
}

BOOL CTextFileRead::ReadWideLine(std::wstring& line)
{
    return AssembleLine(line);
}

BOOL CTextFileRead::ReadLine(std::wstring& line)
{
    if (m_nEncoding != TextEncodingAnsi)
        return ReadWideLine(line);
    line.clear();
    if (!ReadRawLine(m_raw))
        return FALSE;
    AnsiToWide(m_raw.data(), m_raw.size(), line, m_nCodePage);
    return TRUE;
}

BOOL CTextFileRead::ReadLine(CString& line)
{
    return ReadLine(line.Str());
}

BOOL CTextFileRead::ReadLine(std::string& line)
{
    if (m_nEncoding == TextEncodingAnsi)
        return ReadRawLine(line);
    line.clear();
    if (!ReadWideLine(m_wide))
        return FALSE;
    WideToAnsi(m_wide.data(), m_wide.size(), line, m_nCodePage);
    return TRUE;
}
