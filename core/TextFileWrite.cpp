/*
 * Text goes unit by unit or in runs through the encoding steps, which put bytes into the block
 * shared with the base class; a full block is handed to the file, and Flush and Close hand over
 * the rest. In the UTF-8 encodings a high surrogate waits in m_pendingHigh, even between calls,
 * until the next unit shows whether it has a partner. Raw bytes and flushes therefore settle it
 * first, so that output keeps the order of the calls.
 */
#include "core/TextFileWrite.h"

#include "core/TextConvert.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace
{
bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// A value outside the range would reach the default branches further down, which write each
// surrogate on its own as UTF-8.
TextEncoding KnownEncoding(TextEncoding encoding)
{
    return encoding >= TextEncodingAnsi && encoding <= TextEncodingUtf8NoBom ? encoding : TextEncodingAnsi;
}
}

CTextFileWrite::CTextFileWrite(LPCTSTR path, TextEncoding encoding, LineEndMode lineEnd)
    : CTextFileBase(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone, KnownEncoding(encoding),
                    lineEnd)
{
    // The mark only enters the block here; it reaches the file with the first flush, even if no
    // text follows.
    WriteBom();
}

CTextFileWrite::~CTextFileWrite()
{
    try
    {
        // Has to happen here: once the base destructor runs, this class's flushing Close can no
        // longer be reached.
        Close();
    }
    catch (CException&)
    {
        // A destructor cannot report; callers that must know call Close themselves.
        CloseQuietly();
    }
}

void CTextFileWrite::WriteBom()
{
    switch (m_nEncoding)
    {
    case TextEncodingUtf16Le:
    case TextEncodingUtf16Be:
        // PutUnit orders the two bytes, so this gives FF FE for little-endian and FE FF for
        // big-endian.
        WriteChar(0xFEFF);
        break;
    case TextEncodingUtf8:
        PutByte(0xEF);
        PutByte(0xBB);
        PutByte(0xBF);
        break;
    default:
        break;
    }
}

// The lead byte carries the top bits and each further byte six more: 0x20AC becomes E2 82 AC.
// Surrogate values are not refused but take the three-byte form.
void CTextFileWrite::PutUtf8(unsigned codePoint)
{
    if (codePoint < 0x80)
        PutByte(static_cast<BYTE>(codePoint));
    else if (codePoint < 0x800)
    {
        PutByte(static_cast<BYTE>(0xC0 | codePoint >> 6));
        PutByte(static_cast<BYTE>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        PutByte(static_cast<BYTE>(0xE0 | codePoint >> 12));
        PutByte(static_cast<BYTE>(0x80 | (codePoint >> 6 & 0x3F)));
        PutByte(static_cast<BYTE>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        PutByte(static_cast<BYTE>(0xF0 | codePoint >> 18));
        PutByte(static_cast<BYTE>(0x80 | (codePoint >> 12 & 0x3F)));
        PutByte(static_cast<BYTE>(0x80 | (codePoint >> 6 & 0x3F)));
        PutByte(static_cast<BYTE>(0x80 | (codePoint & 0x3F)));
    }
}

// One unit of a UTF-16 or UTF-8 file, with no surrogate pending.
void CTextFileWrite::PutUnit(wchar_t unit)
{
    switch (m_nEncoding)
    {
    case TextEncodingUtf16Le:
        PutByte(static_cast<BYTE>(unit & 0xFF));
        PutByte(static_cast<BYTE>(unit >> 8));
        break;
    case TextEncodingUtf16Be:
        PutByte(static_cast<BYTE>(unit >> 8));
        PutByte(static_cast<BYTE>(unit & 0xFF));
        break;
    default:
        PutUtf8(unit);
        break;
    }
}

void CTextFileWrite::SettlePendingHigh()
{
    if (!m_pendingHigh)
        return;
    // A lone 0xD800 comes out as ED A0 80.
    PutUtf8(m_pendingHigh);
    m_pendingHigh = 0;
}

void CTextFileWrite::WriteChar(wchar_t unit)
{
    if (m_nEncoding == TextEncodingAnsi)
    {
        WriteString(&unit, 1);
        return;
    }
    if (m_nEncoding == TextEncodingUtf16Le || m_nEncoding == TextEncodingUtf16Be)
    {
        PutUnit(unit);
        return;
    }
    if (m_pendingHigh && IsLowSurrogate(unit))
    {
        // Each half gives ten bits above 0x10000: D83D DE00 makes 0xF400 + 0x200 + 0x10000 =
        // 0x1F600, written as F0 9F 98 80.
        PutUtf8(0x10000 + ((m_pendingHigh - 0xD800u) << 10) + (unit - 0xDC00u));
        m_pendingHigh = 0;
        return;
    }
    // Must come before the new unit is stored: of two high surrogates in a row, the first is
    // written alone and the second waits.
    SettlePendingHigh();
    if (IsHighSurrogate(unit))
        m_pendingHigh = unit;
    else
        PutUtf8(unit);
}

void CTextFileWrite::WriteString(LPCWSTR text)
{
    if (text)
        WriteString(text, std::wcslen(text));
}

void CTextFileWrite::WriteString(LPCWSTR text, size_t length)
{
    if (!text || length == 0)
        return;
    switch (m_nEncoding)
    {
    case TextEncodingAnsi:
        WideToAnsi(text, length, m_bytes, m_nCodePage);
        for (char byte : m_bytes)
            PutByte(static_cast<BYTE>(byte));
        return;
    case TextEncodingUtf8:
    case TextEncodingUtf8NoBom:
        for (size_t i = 0; i < length;)
        {
            // While a high surrogate waits, even an ASCII unit takes the slow way, since WriteChar
            // settles the surrogate first.
            if (text[i] >= 0x80 || m_pendingHigh)
            {
                WriteChar(text[i++]);
                continue;
            }
            // A run of ASCII goes straight into the block.
            if (m_nBlockIndex + 1 >= BlockSize)
                FlushBlock();
            // m_nBlockIndex is the last used byte, -1 when empty, so this is the free room. After
            // the flush above it is at least one, so the loop always advances.
            size_t end = std::min(length, i + static_cast<size_t>(BlockSize - 1 - m_nBlockIndex));
            BYTE* out = m_block + m_nBlockIndex + 1;
            const BYTE* first = out;
            while (i < end && text[i] < 0x80)
                *out++ = static_cast<BYTE>(text[i++]);
            m_nBlockIndex += static_cast<int>(out - first);
        }
        return;
    default:
        // UTF-16 needs no pairing: both halves of a surrogate pair are stored as they are.
        for (size_t i = 0; i < length; ++i)
            PutUnit(text[i]);
        return;
    }
}

void CTextFileWrite::WriteEndOfLine()
{
    // Testing for what is not wanted lets LineEndUnknown pass both tests and give CR LF.
    if (m_nLineEndMode != LineEndLf)
    {
        if (m_nEncoding == TextEncodingAnsi)
            PutByte('\r');
        else
            WriteChar(L'\r');
    }
    if (m_nLineEndMode != LineEndCr)
    {
        if (m_nEncoding == TextEncodingAnsi)
            PutByte('\n');
        else
            WriteChar(L'\n');
    }
}

void CTextFileWrite::WriteByte(BYTE byte)
{
    // Otherwise the waiting surrogate would land behind the raw byte.
    SettlePendingHigh();
    PutByte(byte);
}

void CTextFileWrite::WriteBytes(const char* bytes)
{
    SettlePendingHigh();
    for (; bytes && *bytes; ++bytes)
        PutByte(static_cast<BYTE>(*bytes));
}

void CTextFileWrite::FlushBlock()
{
    int count = m_nBlockIndex + 1;
    // Emptied before the write, so a later flush does not send the same bytes again after a
    // failure.
    m_nBlockIndex = -1;
    if (count == 0)
        return;
    if (!m_pFile) // written after Close: say so rather than drop the text
        AfxThrowFileException(CFileException::genericException);
    m_pFile->Write(m_block, static_cast<UINT>(count));
}

void CTextFileWrite::Flush()
{
    // A flush between the halves of a pair splits it into two three-byte sequences, so call it
    // between whole characters.
    SettlePendingHigh();
    FlushBlock();
}

void CTextFileWrite::Close()
{
    // If this throws, the file stays open until a later Close or the destructor.
    if (IsOpen())
        Flush();
    CTextFileBase::Close();
}
