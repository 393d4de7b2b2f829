#include "console/ConsoleText.h"

#include <windows.h>

COutputDecoder::COutputDecoder(unsigned codePage) : m_codePage(codePage) {}

std::wstring COutputDecoder::Convert(const std::string& bytes) const
{
    if (bytes.empty())
        return {};
    const int size = static_cast<int>(bytes.size());
    int length = ::MultiByteToWideChar(m_codePage, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0)
        return std::wstring(bytes.begin(), bytes.end());
    std::wstring text(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(m_codePage, 0, bytes.data(), size, text.data(), length);
    return text;
}

std::wstring COutputDecoder::Decode(const char* bytes, size_t count)
{
    std::string piece;
    piece.reserve(m_pending.size() + count);
    piece.swap(m_pending);
    piece.append(bytes, count);
    // Walk the characters: a lead byte with nothing after it waits for the next read.
    size_t i = 0;
    while (i < piece.size())
    {
        if (::IsDBCSLeadByteEx(m_codePage, static_cast<BYTE>(piece[i])))
        {
            if (i + 1 == piece.size())
            {
                m_pending.assign(1, piece[i]);
                piece.pop_back();
                break;
            }
            i += 2;
        }
        else
            ++i;
    }
    std::wstring text = Convert(piece);
    if (m_bPendingCR)
        text.insert(text.begin(), L'\r');
    m_bPendingCR = !text.empty() && text.back() == L'\r';
    if (m_bPendingCR)
        text.pop_back();
    return text;
}

std::wstring COutputDecoder::Flush()
{
    std::wstring text = m_bPendingCR ? L"\r" : L"";
    text += Convert(m_pending);
    m_pending.clear();
    m_bPendingCR = false;
    return text;
}

std::wstring NormalizeLineEnds(const std::wstring& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'\r')
        {
            if (i + 1 < text.size() && text[i + 1] == L'\n')
                continue;
            result += L'\n';
        }
        else
            result += text[i];
    }
    return result;
}

void CEchoFilter::Expect(const std::wstring& echo)
{
    m_echo = echo;
}

std::wstring CEchoFilter::Filter(const std::wstring& text)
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
