/*
 * Builds the clipboard texts by appending to a std::string, with AppendByte writing the digits for
 * all of them. The two array texts share AppendArrayBody and differ in their opening line, value
 * prefix and closing bracket. EditorDisplayText instead walks whole rows by data offset and leaves
 * blanks outside the selection.
 */
#include "hexedit/HexCopyText.h"

#include <algorithm>
#include <cstdio>

namespace
{
const char kDigits[] = "0123456789ABCDEF";

void AppendByte(std::string& out, BYTE value)
{
    out += kDigits[value >> 4];
    out += kDigits[value & 0xF];
}

// The body shared by the two array texts: a tab before each line of sixteen, ", " between
// values and a line break after every sixteenth.
void AppendArrayBody(std::string& out, const BYTE* bytes, size_t count, const char* prefix)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (i % 16 == 0)
            out += '\t';
        out += prefix;
        AppendByte(out, bytes[i]);
        // The last value gets no separator. With 17 bytes the break follows the 16th; with exactly
        // 16 only the closing break below is written.
        if (i + 1 < count)
        {
            out += ", ";
            if (i % 16 == 15)
                out += "\r\n";
        }
    }
    out += "\r\n";
}

// For short pieces only: snprintf returns the length it wanted, or a negative number on failure,
// so the clamp limits the result to the 63 characters the buffer can hold.
template <typename... Args>
std::string Printf(const char* format, Args... args)
{
    char text[64];
    const int n = std::snprintf(text, sizeof(text), format, args...);
    return std::string(text, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof(text)) - 1)));
}
}

std::vector<BYTE> BytesOfText(const CString& text)
{
    std::vector<BYTE> bytes(static_cast<size_t>(text.GetLength()));
    // Higher bits are dropped: U+20AC gives 0xAC.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(text[static_cast<int>(i)] & 0xFF);
    return bytes;
}

std::string HexValuesText(const BYTE* bytes, size_t count)
{
    std::string out;
    out.reserve(2 * count);
    for (size_t i = 0; i < count; ++i)
        AppendByte(out, bytes[i]);
    return out;
}

std::string CSourceText(const BYTE* bytes, size_t count)
{
    std::string out = Printf("unsigned char data[%u] = {\r\n", static_cast<unsigned>(count));
    // Six characters per value, as in "0x41, ", plus an estimate for the line marks; the string
    // still grows if that is too little.
    out.reserve(out.size() + 6 * count + count / 8 + 8);
    AppendArrayBody(out, bytes, count, "0x");
    out += "};\r\n";
    return out;
}

std::string PascalSourceText(const BYTE* bytes, size_t count)
{
    // An empty array has no upper bound to show: -1 as the header would.
    std::string out = Printf("data: array[0..%lld] of byte = (\r\n", static_cast<long long>(count) - 1);
    out.reserve(out.size() + 5 * count + count / 8 + 8);
    AppendArrayBody(out, bytes, count, "$");
    out += ");\r\n";
    return out;
}

std::string EditorDisplayText(const BYTE* bytes, UINT start, size_t count, const SHexLayout& layout)
{
    std::string out;
    if (count == 0)
        return out;
    // At least 1, because the rows are found by a division and stepped by this amount. The 64-bit
    // type keeps offsets from wrapping near 4 GB, which would upset the loop's end test.
    const ULONGLONG perRow = static_cast<ULONGLONG>(std::max(1, layout.bytesPerRow));
    const ULONGLONG end = static_cast<ULONGLONG>(start) + count;
    if (layout.showAddress)
    {
        // As wide as the address, the blank after it and the blank before the first value, so the
        // labels stand over their columns.
        out.append(static_cast<size_t>(layout.addressDigits + 2), ' ');
        for (int column = 0; column < layout.bytesPerRow; ++column)
        {
            out += CStringA(HexColumnLabel(column, layout.hexAddresses)).Str();
            out += ' ';
        }
        out += "\r\n\r\n";
    }
    // Starts at the beginning of the row holding start: with 16 per row, start 19 gives 16, and
    // the first three cells stay blank.
    for (ULONGLONG rowStart = start - start % perRow; rowStart < end; rowStart += perRow)
    {
        if (layout.showAddress)
            out += Printf(layout.hexAddresses ? "%0*llX " : "%0*llu ", layout.addressDigits, rowStart);
        out += ' ';
        for (ULONGLONG offset = rowStart; offset < rowStart + perRow; ++offset)
        {
            // The bytes begin at start, not at the row, so offset 19 reads bytes[0]. A blank cell
            // is two wide like a value, which keeps the character column aligned.
            if (offset >= start && offset < end)
                AppendByte(out, bytes[offset - start]);
            else
                out += "  ";
            out += ' ';
        }
        out += ' ';
        for (ULONGLONG offset = rowStart; offset < rowStart + perRow; ++offset)
            out += offset >= start && offset < end ? static_cast<char>(HexDisplayChar(bytes[offset - start])) : ' ';
        out += " \r\n";
    }
    return out;
}
