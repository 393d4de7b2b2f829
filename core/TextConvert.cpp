#include "core/TextConvert.h"

#include <climits>
#include <cstring>
#include <cwchar>

namespace
{
// The system's conversions take int lengths; longer input is converted in slices that end
// on a character boundary of the source (a lead byte or a high surrogate is never split).
const size_t SliceLimit = INT_MAX / 4;
// Up to this many units or bytes the output buffer is sized by a bound, not measured first.
const size_t OneCallLimit = 1 << 16;

size_t SliceEndAnsi(const char* bytes, size_t length)
{
    if (length <= SliceLimit)
        return length;
    // Cut after a byte below 0x40: no code page uses those as a trail byte.
    for (size_t end = SliceLimit; end > SliceLimit - 4096; --end)
        if (static_cast<BYTE>(bytes[end - 1]) < 0x40)
            return end;
    return SliceLimit;
}

size_t SliceEndWide(const wchar_t* text, size_t length)
{
    if (length <= SliceLimit)
        return length;
    size_t end = SliceLimit;
    if (text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
        --end;
    return end;
}

// A character the code page lacks becomes the default character, never a look-alike; the
// code pages that take no flags at all (UTF-7, UTF-8 and a few stateful ones) go without.
DWORD BestFitFlags(UINT codePage)
{
    return codePage == CP_UTF7 || codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
}

// The size of the conversion in bytes; a code page that refuses the flags is asked again
// without them.
int MeasureWideToAnsi(UINT codePage, DWORD& flags, const wchar_t* text, int count, const char* pDefault, BOOL* pUsed)
{
    int n = ::WideCharToMultiByte(codePage, flags, text, count, nullptr, 0, pDefault, pUsed);
    if (n <= 0 && flags && ::GetLastError() == ERROR_INVALID_FLAGS)
    {
        flags = 0;
        n = ::WideCharToMultiByte(codePage, flags, text, count, nullptr, 0, pDefault, pUsed);
    }
    return n;
}
}

void AnsiToWide(const char* bytes, std::wstring& text, UINT codePage)
{
    AnsiToWide(bytes, bytes ? std::strlen(bytes) : 0, text, codePage);
}

void AnsiToWide(const char* bytes, size_t length, std::wstring& text, UINT codePage)
{
    text.clear();
    while (bytes && length > 0)
    {
        const size_t slice = SliceEndAnsi(bytes, length);
        const int count = static_cast<int>(slice);
        const size_t start = text.size();
        // No code page makes more UTF-16 units than it has bytes: one call is enough for
        // a line; the measuring call stays as the fallback.
        int n = 0;
        if (slice <= OneCallLimit)
        {
            text.resize(start + slice);
            n = ::MultiByteToWideChar(codePage, 0, bytes, count, &text[start], count);
        }
        if (n <= 0)
        {
            n = ::MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0);
            if (n <= 0)
            {
                text.resize(start);
                return;
            }
            text.resize(start + static_cast<size_t>(n));
            ::MultiByteToWideChar(codePage, 0, bytes, count, &text[start], n);
        }
        text.resize(start + static_cast<size_t>(n));
        bytes += slice;
        length -= slice;
    }
}

void WideToAnsi(const wchar_t* text, std::string& bytes, UINT codePage, BOOL* pUsedDefault, const char* pDefaultChar)
{
    WideToAnsi(text, text ? std::wcslen(text) : 0, bytes, codePage, pUsedDefault, pDefaultChar);
}

void WideToAnsi(const wchar_t* text, size_t length, std::string& bytes, UINT codePage, BOOL* pUsedDefault,
                const char* pDefaultChar)
{
    bytes.clear();
    if (pUsedDefault)
        *pUsedDefault = FALSE;
    // Both code pages reject a default character and its flag.
    const bool noDefault = codePage == CP_UTF7 || codePage == CP_UTF8;
    const char* pDefault = noDefault ? nullptr : pDefaultChar;
    DWORD flags = BestFitFlags(codePage);
    while (text && length > 0)
    {
        const size_t slice = SliceEndWide(text, length);
        const int count = static_cast<int>(slice);
        BOOL usedDefault = FALSE;
        BOOL* pUsed = noDefault || !pUsedDefault ? nullptr : &usedDefault;
        const size_t start = bytes.size();
        // Three bytes a unit hold every code page but UTF-7; a short line takes one call.
        int n = 0;
        if (slice <= OneCallLimit)
        {
            bytes.resize(start + 3 * slice);
            n = ::WideCharToMultiByte(codePage, flags, text, count, &bytes[start], static_cast<int>(3 * slice),
                                      pDefault, pUsed);
        }
        if (n <= 0)
        {
            n = MeasureWideToAnsi(codePage, flags, text, count, pDefault, pUsed);
            if (n <= 0)
            {
                bytes.resize(start);
                return;
            }
            bytes.resize(start + static_cast<size_t>(n));
            ::WideCharToMultiByte(codePage, flags, text, count, &bytes[start], n, pDefault, pUsed);
        }
        bytes.resize(start + static_cast<size_t>(n));
        if (pUsedDefault && usedDefault)
            *pUsedDefault = TRUE;
        text += slice;
        length -= slice;
    }
}

size_t FindUnmappableChar(const wchar_t* text, size_t length, UINT codePage)
{
    if (!text || codePage == CP_UTF7 || codePage == CP_UTF8)
        return std::wstring::npos;
    // Plain ASCII, the most of any source text, converts in every ANSI code page.
    size_t first = 0;
    while (first < length && text[first] < 0x80)
        ++first;
    if (first == length)
        return std::wstring::npos;
    DWORD flags = BestFitFlags(codePage);
    auto converts = [&](const wchar_t* from, size_t count) {
        for (size_t done = 0; done < count;)
        {
            const size_t slice = SliceEndWide(from + done, count - done);
            BOOL used = FALSE;
            if (MeasureWideToAnsi(codePage, flags, from + done, static_cast<int>(slice), nullptr, &used) <= 0 || used)
                return false;
            done += slice;
        }
        return true;
    };
    if (converts(text + first, length - first))
        return std::wstring::npos;
    for (size_t i = first; i < length;)
    {
        const bool pair = i + 1 < length && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        const size_t units = pair ? 2 : 1;
        if (text[i] >= 0x80 && !converts(text + i, units))
            return i;
        i += units;
    }
    return std::wstring::npos;
}
