// Header and footer lines split into their three parts and written back: the codes of each
// part's font, the defaults, and the cut at 255 characters.
#include "print/HeaderFooterLine.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace
{
HeaderFooterPart Part(LPCWSTR face, int size, COLORREF colour = 0, bool bold = false, bool italic = false,
                      bool strikeOut = false, bool underline = false)
{
    HeaderFooterPart part;
    wcsncpy(part.face, face, 31);
    part.size = size;
    part.colour = colour;
    part.bold = bold;
    part.italic = italic;
    part.strikeOut = strikeOut;
    part.underline = underline;
    return part;
}

TEST(HeaderFooterLine, TheDefaultLinesKeepTheirPartsThroughLoadingAndStoring)
{
    struct Case
    {
        LPCWSTR line;
        LPCWSTR stored;
        LPCWSTR texts[3];
    };
    const Case cases[] = {
        {L"&\"MS Sans Serif\"&11&B&L&F&R&D  &T", L"&\"MS Sans Serif\"&11&B&L&F&C&R&D  &T", {L"&F", L"", L"&D  &T"}},
        {L"&\"MS Sans Serif\"&11&B&C- &P -", L"&\"MS Sans Serif\"&11&B&L&C- &P -&R", {L"", L"- &P -", L""}},
        {L"", L"&L&C&R", {L"", L"", L""}},
        // Text before any alignment is the left part's; other codes are text, taken whole.
        {L"Page &&L&P", L"&LPage &&L&P&C&R", {L"Page &&L&P", L"", L""}},
    };
    for (const Case& c : cases)
    {
        const SHeaderFooterParts parts = LoadLine(c.line);
        for (int i = 0; i < 3; ++i)
            EXPECT_STREQ(c.texts[i], static_cast<LPCWSTR>(parts.text[i])) << c.line << " part " << i;
        const CString stored = StoreLine(parts);
        EXPECT_STREQ(c.stored, static_cast<LPCWSTR>(stored));
        const SHeaderFooterParts again = LoadLine(stored);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(parts.text[i], again.text[i]);
            EXPECT_TRUE(parts.part[i] == again.part[i]) << c.line << " part " << i;
        }
    }
    const SHeaderFooterParts header = LoadLine(cases[0].line);
    EXPECT_TRUE(header.part[0] == Part(L"MS Sans Serif", 110, 0, true));
    EXPECT_TRUE(header.part[1] == HeaderFooterPart{});
}

TEST(HeaderFooterLine, EachPartWritesItsFontCodesBeforeItsTextAndReadsThemBack)
{
    struct Case
    {
        HeaderFooterPart part;
        LPCWSTR codes;
    };
    const Case cases[] = {
        {Part(L"Arial", 80), L"&\"Arial\"&08"},
        {Part(L"Arial", 105), L"&\"Arial\"&10.5"},
        {Part(L"Arial", 120, RGB(0x80, 0, 0)), L"&\"Arial\"&12&#800000"},
        {Part(L"Arial", 120, RGB(0, 0, 0)), L"&\"Arial\"&12"}, // black is no colour
        {Part(L"Courier New", 90, 0, true, true, true, true), L"&\"Courier New\"&09&B&I&S&U"},
        {Part(L"Arial", 0, RGB(0x12, 0xAB, 0xEF), false, true), L"&\"Arial\"&I&#12ABEF"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(c.codes, static_cast<LPCWSTR>(WritePartCodes(c.part)));
        SHeaderFooterParts parts;
        parts.part[2] = c.part;
        parts.text[2] = L"right";
        const SHeaderFooterParts loaded = LoadLine(StoreLine(parts));
        EXPECT_TRUE(loaded.part[2] == c.part) << c.codes;
        EXPECT_STREQ(L"right", static_cast<LPCWSTR>(loaded.text[2]));
        EXPECT_TRUE(loaded.part[0] == HeaderFooterPart{});
    }
}

TEST(HeaderFooterLine, ReadingCodesStopsAtTheFirstOtherCharacterAndFacesAreCut)
{
    HeaderFooterPart part;
    LPCWSTR rest = ParsePartCodes(L"&\"Arial\"&12&b&#00FF00&uText&B", part);
    EXPECT_STREQ(L"Text&B", rest);
    EXPECT_TRUE(part == Part(L"Arial", 120, RGB(0, 255, 0), true, false, false, true));
    // A colour code without six hexadecimal digits ends the codes.
    rest = ParsePartCodes(L"&\"Arial\"&#12G456x", part);
    EXPECT_STREQ(L"&#12G456x", rest);
    const std::wstring longFace(40, L'F');
    ParsePartCodes((L"&\"" + longFace + L"\"&B").c_str(), part);
    EXPECT_EQ(31u, wcslen(part.face));
    EXPECT_TRUE(part.bold);
}

TEST(HeaderFooterLine, AStoredLineIsCutTo255Characters)
{
    SHeaderFooterParts parts;
    parts.text[1] = CString(L'x', 400);
    EXPECT_EQ(kMaxHeaderFooterLine, StoreLine(parts).GetLength());
}
}
