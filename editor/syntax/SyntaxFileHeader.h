// The fixed header at the start of a ".syn" syntax definition file, byte for byte. Text
// fields hold code-page text padded with zero bytes, without terminator when full. Numbers
// are little endian. The keyword block follows the header and runs to the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::uint32_t SYNTAX_FILE_MAGIC = 0x83FA8A1Au;

#pragma pack(push, 1)
struct SyntaxFileHeader
{
    std::uint32_t dwMagic;
    std::int32_t bMatchCase;
    char szDescription[128];
    char szExtensions[128];
    char szBlockCommentStart[8];
    char szBlockCommentEnd[8];
    char szAltBlockCommentStart[8];
    char szAltBlockCommentEnd[8];
    char szLineComment[8];
    char szAltLineComment[8];
    char szPreprocessor[256];
    std::int32_t bRegExp;
    std::int16_t nCommentColumn;
    char reserved[770];
};
#pragma pack(pop)

static_assert(sizeof(SyntaxFileHeader) == 1344, "the header of a definition file is 1344 bytes");
static_assert(offsetof(SyntaxFileHeader, szDescription) == 8, "layout");
static_assert(offsetof(SyntaxFileHeader, szExtensions) == 136, "layout");
static_assert(offsetof(SyntaxFileHeader, szBlockCommentStart) == 264, "layout");
static_assert(offsetof(SyntaxFileHeader, szAltLineComment) == 304, "layout");
static_assert(offsetof(SyntaxFileHeader, szPreprocessor) == 312, "layout");
static_assert(offsetof(SyntaxFileHeader, bRegExp) == 568, "layout");
static_assert(offsetof(SyntaxFileHeader, nCommentColumn) == 572, "layout");
static_assert(offsetof(SyntaxFileHeader, reserved) == 574, "layout");
