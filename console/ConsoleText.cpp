#include "console/ConsoleText.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

COutputDecoder::COutputDecoder(unsigned codePage) : m_codePage(codePage)
{
    // The system lists no lead bytes for UTF-8: its sequences are told by their first byte.
    if (codePage == CP_UTF8)
    {
        m_bUtf8 = true;
        return;
    }
    CPINFO info{};
    if (!::GetCPInfo(codePage, &info) || info.MaxCharSize < 2)
        return;
    for (size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i]; i += 2)
        for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b)
        {
            m_leadBytes[b] = true;
            m_bDoubleByte = true;
        }
}

void COutputDecoder::Convert(const char* bytes, size_t count, std::wstring& text) const
{
    if (count == 0)
        return;
    // Every code page a console uses keeps the ASCII characters as they are: they are
    // widened in one pass, and only from the first other byte on does the code page decide.
    const size_t at = text.size();
    text.resize(at + count);
    wchar_t* out = &text[at];
    size_t ascii = 0;
    // Eight bytes at a time while none has its high bit set.
    for (uint64_t word; ascii + 8 <= count; ascii += 8)
    {
        std::memcpy(&word, bytes + ascii, 8);
        if (word & 0x8080808080808080ull)
            break;
        for (size_t i = 0; i < 8; ++i)
            out[ascii + i] = static_cast<unsigned char>(bytes[ascii + i]);
    }
    while (ascii < count && static_cast<unsigned char>(bytes[ascii]) < 0x80)
    {
        out[ascii] = static_cast<unsigned char>(bytes[ascii]);
        ++ascii;
    }
    if (ascii == count)
        return;
    text.resize(at + ascii);
    const char* rest = bytes + ascii;
    const int size = static_cast<int>(count - ascii);
    const int length = ::MultiByteToWideChar(m_codePage, 0, rest, size, nullptr, 0);
    if (length <= 0)
    {
        text.append(rest, rest + size);
        return;
    }
    const size_t from = text.size();
    text.resize(from + static_cast<size_t>(length));
    ::MultiByteToWideChar(m_codePage, 0, rest, size, &text[from], length);
}

namespace
{
// The length of the UTF-8 sequence a byte starts: 1 for ASCII, 0 for a byte no sequence
// starts with (a continuation byte or one UTF-8 never uses).
size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool IsUtf8Continuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xBF;
}

// Where the whole UTF-8 characters end: before a sequence that the end of the bytes cuts
// short. Bytes that can never become a character are left to the conversion (U+FFFD).
size_t WholeUtf8Characters(const char* bytes, size_t count)
{
    // A cut sequence starts at most three bytes from the end.
    for (size_t back = 1; back <= 3 && back <= count; ++back)
    {
        const auto byte = static_cast<unsigned char>(bytes[count - back]);
        if (IsUtf8Continuation(byte))
            continue;
        const size_t length = Utf8SequenceLength(byte);
        return length > back ? count - back : count;
    }
    return count;
}
} // namespace

size_t COutputDecoder::WholeCharacters(const char* bytes, size_t count) const
{
    if (m_bUtf8)
        return WholeUtf8Characters(bytes, count);
    if (!m_bDoubleByte)
        return count;
    // Trail bytes may look like lead bytes: only a walk from the start tells them apart.
    size_t i = 0;
    while (i < count)
    {
        if (!m_leadBytes[static_cast<unsigned char>(bytes[i])])
            ++i;
        else if (i + 1 == count)
            return i;
        else
            i += 2;
    }
    return count;
}

std::wstring COutputDecoder::Decode(const char* bytes, size_t count)
{
    std::wstring text;
    Decode(bytes, count, text);
    return text;
}

void COutputDecoder::Decode(const char* bytes, size_t count, std::wstring& text)
{
    text.clear();
    if (!m_pending.empty())
    {
        m_joined.assign(m_pending);
        m_joined.append(bytes, count);
        m_pending.clear();
        bytes = m_joined.data();
        count = m_joined.size();
    }
    const size_t whole = WholeCharacters(bytes, count);
    if (m_bPendingCR)
        text += L'\r';
    Convert(bytes, whole, text);
    m_pending.assign(bytes + whole, count - whole);
    m_bPendingCR = !text.empty() && text.back() == L'\r';
    if (m_bPendingCR)
        text.pop_back();
}

std::wstring COutputDecoder::Flush()
{
    std::wstring text = m_bPendingCR ? L"\r" : L"";
    Convert(m_pending.data(), m_pending.size(), text);
    m_pending.clear();
    m_bPendingCR = false;
    return text;
}

std::wstring NormalizeLineEnds(const std::wstring& text)
{
    std::wstring result;
    NormalizeLineEnds(text, result);
    return result;
}

void NormalizeLineEnds(const std::wstring& text, std::wstring& result)
{
    // Written through a pointer into room made once: a flood passes here character by
    // character.
    result.resize(text.size());
    const wchar_t* in = text.data();
    const size_t size = text.size();
    wchar_t* out = result.data();
    size_t n = 0;
    for (size_t i = 0; i < size; ++i)
    {
        const wchar_t ch = in[i];
        if (ch != L'\r')
            out[n++] = ch;
        else if (i + 1 == size || in[i + 1] != L'\n')
            out[n++] = L'\n';
    }
    result.resize(n);
}

void CEchoFilter::Expect(const std::wstring& echo)
{
    m_echo = echo;
}

std::wstring CEchoFilter::Filter(std::wstring text)
{
    if (m_echo.empty())
        return m_held.empty() ? text : Release() + text;
    std::wstring piece = m_held + text;
    m_held.clear();
    const size_t n = std::min(piece.size(), m_echo.size());
    if (piece.compare(0, n, m_echo, 0, n) != 0)
    {
        m_echo.clear();
        return piece;
    }
    if (piece.size() < m_echo.size())
    {
        m_held = piece;
        return {};
    }
    piece.erase(0, m_echo.size());
    m_echo.clear();
    return piece;
}

std::wstring CEchoFilter::Release()
{
    m_echo.clear();
    std::wstring held;
    held.swap(m_held);
    return held;
}

std::string EncodeInput(const std::wstring& text, unsigned codePage)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    int length = ::WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string bytes(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string EncodeForFile(const std::wstring& text)
{
    std::wstring crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (wchar_t ch : text)
    {
        if (ch == L'\n')
            crlf += L'\r';
        crlf += ch;
    }
    if (crlf.empty())
        return {};
    const int size = static_cast<int>(crlf.size());
    BOOL bLost = FALSE;
    int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, crlf.data(), size, nullptr, 0, nullptr, &bLost);
    if (length > 0 && !bLost)
    {
        std::string bytes(static_cast<size_t>(length), '\0');
        ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, crlf.data(), size, bytes.data(), length, nullptr, &bLost);
        if (!bLost)
            return bytes;
    }
    length = ::WideCharToMultiByte(CP_UTF8, 0, crlf.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes = "\xEF\xBB\xBF";
    bytes.resize(3 + static_cast<size_t>(std::max(length, 0)));
    ::WideCharToMultiByte(CP_UTF8, 0, crlf.data(), size, bytes.data() + 3, length, nullptr, nullptr);
    return bytes;
}
