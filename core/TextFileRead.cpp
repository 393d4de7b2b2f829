#include "core/TextFileRead.h"

#include "core/ByteSpanFile.h"
#include "core/TextConvert.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

BOOL g_bAutoDetectUTF8 = TRUE;

namespace
{
// How many bytes at the start of text are below 0x80.
size_t AsciiPrefix(const std::string& text)
{
    const size_t length = text.size();
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.data());
    size_t ascii = 0;
    while (ascii + 16 <= length &&
           _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + ascii))) == 0)
        ascii += 16;
    while (ascii < length && bytes[ascii] < 0x80)
        ++ascii;
    return ascii;
}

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
    : CTextFileBase(path, CFile::modeRead | CFile::shareDenyNone, TextEncodingAnsi, LineEndUnknown, ReadBlockSize)
{
    DetectEncoding();
}

CTextFileRead::CTextFileRead(const BYTE* bytes, size_t count, LPCTSTR path)
    : CTextFileBase(std::make_unique<CByteSpanFile>(bytes, count, path), TextEncodingAnsi, LineEndUnknown,
                    ReadBlockSize)
{
    DetectEncoding();
}

CTextFileRead::CTextFileRead(LPCTSTR path, TextEncoding encoding, ULONGLONG begin, ULONGLONG end)
    : CTextFileBase(path, CFile::modeRead | CFile::shareDenyNone, encoding, LineEndUnknown, ReadBlockSize)
{
    m_pFile->Seek(static_cast<LONGLONG>(begin), CFile::begin);
    m_bytesLeft = end > begin ? end - begin : 0;
}

bool CTextFileRead::GetNextLineOffset(ULONGLONG& offset) const
{
    if (!m_pFile || m_bLineOpen || m_ansiLineOpen || m_pendingLow)
        return false;
    const ULONGLONG unread = m_nBlockBytes > m_nBlockIndex + 1 ? static_cast<ULONGLONG>(m_nBlockBytes - (m_nBlockIndex + 1)) : 0;
    offset = m_pFile->GetPosition() - unread;
    if (m_bPushedBack)
    {
        // The unit after a lone CR was read ahead: in UTF-16 two bytes (one at an odd end),
        // in UTF-8 one byte when it is ASCII.
        if (m_nEncoding == TextEncodingUtf16Le || m_nEncoding == TextEncodingUtf16Be)
            offset -= m_bEof && (offset & 1) != 0 ? 1 : 2;
        else if (m_pushedBack < 0x80)
            offset -= 1;
        else
            return false;
    }
    return true;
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

namespace
{
// Checks bytes for UTF-8 as they come, a sequence possibly split between two calls. Overlong
// forms, code points past U+10FFFF and bytes no sequence uses are invalid; the three-byte
// forms of surrogates are accepted, since older versions of this program wrote characters
// beyond U+FFFF as two of them.
class CUtf8Check
{
public:
    // FALSE at the first invalid byte.
    bool Feed(const BYTE* bytes, size_t count)
    {
        for (size_t i = 0; i < count;)
        {
            if (m_needed == 0)
            {
                // Plain ASCII eight bytes at a time.
                while (i + 8 <= count)
                {
                    unsigned long long chunk;
                    memcpy(&chunk, bytes + i, sizeof(chunk));
                    if (chunk & 0x8080808080808080ull)
                        break;
                    i += 8;
                }
                if (i == count)
                    break;
                if (!StartSequence(bytes[i++]))
                    return false;
                continue;
            }
            const BYTE byte = bytes[i++];
            if (byte < m_low || byte > m_high)
                return false;
            m_low = 0x80;
            m_high = 0xBF;
            --m_needed;
        }
        return true;
    }

    // Whether a sequence is still open (cut by the end of what was read).
    bool InsideSequence() const { return m_needed != 0; }
    bool SawMultiByte() const { return m_multiByte; }

private:
    bool StartSequence(BYTE lead)
    {
        if (lead < 0x80)
            return true;
        m_multiByte = true;
        m_low = 0x80;
        m_high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            m_needed = 1;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            m_needed = 2;
            if (lead == 0xE0)
                m_low = 0xA0;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            m_needed = 3;
            if (lead == 0xF0)
                m_low = 0x90;
            else if (lead == 0xF4)
                m_high = 0x8F;
        }
        else
            return false; // a continuation byte, C0, C1 or F5-FF
        return true;
    }

    int m_needed = 0;
    BYTE m_low = 0x80;
    BYTE m_high = 0xBF;
    bool m_multiByte = false;
};
}

bool CTextFileRead::PassesUtf8Check(const BYTE* bytes, size_t count)
{
    CUtf8Check check;
    return check.Feed(bytes, count) && !check.InsideSequence() && check.SawMultiByte();
}

// Reads the file from its first byte, in large pieces, up to Utf8ScanLimit bytes: UTF-8 when
// all of it is valid and holds a multi-byte sequence. A sequence cut by the limit counts as
// valid, one cut by the end of the file does not.
bool CTextFileRead::IsUtf8()
{
    m_pFile->Seek(0, CFile::begin);
    const UINT pieceSize = 64 * 1024;
    std::unique_ptr<BYTE[]> piece(new BYTE[pieceSize]);
    CUtf8Check check;
    ULONGLONG left = Utf8ScanLimit;
    while (left > 0)
    {
        const UINT wanted = static_cast<UINT>(std::min<ULONGLONG>(left, pieceSize));
        const UINT read = m_pFile->Read(piece.get(), wanted);
        if (!check.Feed(piece.get(), read))
            return false;
        if (read < wanted)
            return !check.InsideSequence() && check.SawMultiByte();
        left -= read;
    }
    return check.SawMultiByte();
}

bool CTextFileRead::ReadByteFromNextBlock(BYTE& byte)
{
    byte = 0;
    if (m_bEof || !m_pFile)
        return false;
    // A block shorter than the buffer was the end of the file.
    bool endReached = m_nBlockBytes > 0 && m_nBlockBytes < m_nBlockSize;
    const UINT wanted = static_cast<UINT>(std::min<ULONGLONG>(static_cast<ULONGLONG>(m_nBlockSize), m_bytesLeft));
    UINT n = endReached || wanted == 0 ? 0 : m_pFile->Read(m_block, wanted);
    if (m_bytesLeft != ~0ull)
        m_bytesLeft -= n;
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
    m_bLineOpen = false;
    m_ansiLineOpen = false;
    m_bNeedsCodePage = false;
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
            break;
        // An overlong form (C0, C1) decodes as it says, but would be written back shorter.
        if (lead < 0xC2)
            m_bInvalidUtf8 = TRUE;
        return static_cast<wchar_t>((lead & 0x1F) << 6 | (c1 & 0x3F));
    case 3:
        // Surrogate halves written as two 3-byte sequences decode to the pair they were.
        if (!ReadContinuation(c1) || !ReadContinuation(c2))
            break;
        if (lead == 0xE0 && c1 < 0xA0)
            m_bInvalidUtf8 = TRUE;
        return static_cast<wchar_t>((lead & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F));
    case 4:
    {
        if (!ReadContinuation(c1) || !ReadContinuation(c2) || !ReadContinuation(c3))
            break;
        unsigned codePoint = (lead & 0x07u) << 18 | (c1 & 0x3Fu) << 12 | (c2 & 0x3Fu) << 6 | (c3 & 0x3Fu);
        if (codePoint < 0x10000 || codePoint > 0x10FFFF)
            break;
        codePoint -= 0x10000;
        m_pendingLow = static_cast<wchar_t>(0xDC00 | (codePoint & 0x3FF));
        return static_cast<wchar_t>(0xD800 | codePoint >> 10);
    }
    default: // a stray continuation byte, or a lead byte no Unicode text uses
        break;
    }
    m_bInvalidUtf8 = TRUE;
    return ReplacementChar;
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
    // Sixteen bytes at a time while none needs decoding or ends a line.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // Sixteen are widened into out even when one of them stops the copy: the room holds them,
    // and what lies past the units handed out is not the caller's text.
    for (; n + 16 <= limit; n += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n));
        const __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
        const int stops = _mm_movemask_epi8(_mm_or_si128(bytes, ends));
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 8), _mm_unpackhi_epi8(bytes, zero));
        if (stops != 0)
        {
            n += __builtin_ctz(static_cast<unsigned>(stops));
            m_nBlockIndex += n;
            return n;
        }
    }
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
    // The bytes up to the first CR or LF, found sixteen at a time, then copied at once.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (n + 16 <= limit)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        if (ends != 0)
        {
            n += __builtin_ctz(static_cast<unsigned>(ends));
            std::memcpy(out, in, static_cast<size_t>(n));
            m_nBlockIndex += n;
            return n;
        }
        n += 16;
    }
    for (; n < limit; ++n)
        if (in[n] == '\r' || in[n] == '\n')
            break;
    std::memcpy(out, in, static_cast<size_t>(n));
    m_nBlockIndex += n;
    return n;
}

// One line, or the rest of a line that did not fit before, into out (at most room units), by
// the same rules for bytes and for units: LF, CR LF or a lone CR ends it (the unit after a
// lone CR starts the next line); the end of the file ends the last line. FALSE when no line
// is left; complete FALSE when out is full before the line ends (the next call goes on).
template <typename Unit>
BOOL CTextFileRead::AssembleInto(Unit* out, size_t room, size_t& written, bool& complete)
{
    written = 0;
    complete = true;
    bool any = m_bLineOpen;
    m_bLineOpen = false;
    if (NothingLeft())
    {
        if (any)
            m_bLastLineEnded = FALSE;
        return any ? TRUE : FALSE;
    }
    const int limit = static_cast<int>(std::min<size_t>(room, INT_MAX));
    int n = 0;
    BOOL ended = FALSE;
    Unit unit;
    for (;;)
    {
        if (n < limit)
            if (int copied = CopyPlain(out + n, limit - n))
            {
                any = true;
                n += copied;
            }
        if (n == limit)
        {
            // Full: the line goes on in the next call, unless its end comes next.
            m_bLineOpen = true;
            written = static_cast<size_t>(n);
            complete = false;
            return TRUE;
        }
        if (!ReadUnit(unit))
        {
            if (m_bNeedsCodePage)
            {
                // The caller converts the line from here on (ReadLineInto).
                written = static_cast<size_t>(n);
                complete = false;
                return TRUE;
            }
            break;
        }
        any = true;
        if (unit == '\n')
        {
            NoteLineEnd(LineEndLf);
            ended = TRUE;
            break;
        }
        if (unit == '\r')
        {
            ended = TRUE;
            Unit next;
            if (!ReadUnit(next))
            {
                // The end of the file, or a byte for the code page that starts the next line.
                m_bNeedsCodePage = false;
                NoteLineEnd(LineEndCr);
            }
            else if (next == '\n')
                NoteLineEnd(LineEndCrLf);
            else
            {
                PushBack(next);
                NoteLineEnd(LineEndCr);
            }
            break;
        }
        out[n++] = unit;
    }
    if (!any)
        return FALSE;
    written = static_cast<size_t>(n);
    m_bLastLineEnded = ended;
    return TRUE;
}

// A whole line, gathered in chunks.
template <typename Unit>
BOOL CTextFileRead::AssembleLine(std::basic_string<Unit>& line)
{
    line.clear();
    return AppendRestOfLine(line);
}

template <typename Unit>
BOOL CTextFileRead::AppendRestOfLine(std::basic_string<Unit>& line)
{
    Unit chunk[ChunkSize];
    size_t n = 0;
    bool complete = false;
    if (!AssembleInto(chunk, ChunkSize, n, complete))
        return FALSE;
    line.append(chunk, n);
    while (!complete)
    {
        AssembleInto(chunk, ChunkSize, n, complete);
        line.append(chunk, n);
    }
    return TRUE;
}

BOOL CTextFileRead::ReadLineInto(wchar_t* out, size_t room, size_t& written, bool& complete)
{
    if (m_nEncoding != TextEncodingAnsi)
        return AssembleInto(out, room, written, complete);
    if (!m_ansiLineOpen)
    {
        // ASCII bytes go to the caller as they are widened, until the line ends or a byte
        // needs the code page.
        const BOOL read = AssembleInto(out, room, written, complete);
        if (!m_bNeedsCodePage)
            return read;
        // From there the line is converted whole (a character of a double-byte code page
        // may take two bytes), the ASCII part taken so far with it, then handed out as the
        // room allows. Whatever an earlier call handed out was ASCII: the conversion starts
        // on a character's first byte.
        m_bNeedsCodePage = false;
        m_raw.resize(written);
        for (size_t i = 0; i < written; ++i)
            m_raw[i] = static_cast<char>(out[i]);
        m_bLineOpen = true;
        AppendRestOfLine(m_raw);
        WidenRawLine(m_ansiLine, false);
        m_ansiHandedOut = 0;
    }
    written = std::min(room, m_ansiLine.size() - m_ansiHandedOut);
    if (written > 0)
        std::memcpy(out, m_ansiLine.data() + m_ansiHandedOut, written * sizeof(wchar_t));
    m_ansiHandedOut += written;
    complete = m_ansiHandedOut == m_ansiLine.size();
    m_ansiLineOpen = !complete;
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
    WidenRawLine(line, AsciiPrefix(m_raw) == m_raw.size());
    return TRUE;
}

void CTextFileRead::WidenRawLine(std::wstring& line, bool ascii) const
{
    // Every code page Windows offers as the ANSI one maps the bytes below 0x80 to the same
    // characters: a line of them needs no conversion call. It is widened in place, so that a
    // string read into line after line is not allocated again for each.
    if (ascii)
    {
        line.resize(m_raw.size());
        std::copy(m_raw.begin(), m_raw.end(), line.begin());
        return;
    }
    AnsiToWide(m_raw.data(), m_raw.size(), line, m_nCodePage);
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
