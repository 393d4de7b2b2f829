// The text of a child on its way to a pane: decoding with carried bytes, line ends, echoes.
#include "console/ConsoleText.h"
#include "framework/base/String.h"

#include <gtest/gtest.h>

#include <windows.h>

TEST(OutputDecoderTest, OemBoxCharacterBecomesItsUnicodeForm)
{
    COutputDecoder decoder(437);
    EXPECT_EQ(decoder.Decode("\xC4\xB3", 2), std::wstring(L"\x2500\x2502"));
    // Plain ASCII is widened as it stands, also beside OEM characters in one read.
    EXPECT_EQ(decoder.Decode("dir\x00\x7F", 5), std::wstring(L"dir\x0000\x007F", 5));
    EXPECT_EQ(decoder.Decode("a\xC4z", 3), L"a\x2500z");
}

TEST(OutputDecoderTest, LeadByteEndingAReadWaitsForItsTrailByte)
{
    // Shift-JIS: 0x82 0xA0 is HIRAGANA LETTER A.
    if (!IsValidCodePage(932))
        GTEST_SKIP() << "code page 932 is not installed";
    COutputDecoder decoder(932);
    EXPECT_EQ(decoder.Decode("ab\x82", 3), L"ab");
    EXPECT_EQ(decoder.Decode("\xA0" "c", 2), L"\x3042" L"c");
    // 0x88 0x9F is a whole character whose trail byte is no lead byte: nothing is held.
    EXPECT_EQ(decoder.Decode("\x88\x9F", 2), L"\x4E9C");
    EXPECT_EQ(decoder.Decode("\x82", 1), L"");
    EXPECT_FALSE(decoder.Flush().empty()); // a lead byte at the very end still shows
}

TEST(OutputDecoderTest, CarriageReturnEndingAReadWaitsSoCrLfStaysWhole)
{
    COutputDecoder decoder(437);
    std::wstring shown = decoder.Decode("one\r", 4);
    EXPECT_EQ(shown, L"one");
    shown += decoder.Decode("\ntwo\r", 5);
    shown += decoder.Flush();
    EXPECT_EQ(NormalizeLineEnds(shown), L"one\ntwo\n");
}

TEST(ConsoleTextTest, LineEnds)
{
    const struct
    {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"a\r\nb", L"a\nb"},
        {L"10%\r20%\r", L"10%\n20%\n"},
        {L"\r\r\n", L"\n\n"},
        {L"plain\n", L"plain\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeLineEnds(c.in), c.out) << CStringA(c.in).GetString();
}

TEST(EchoFilterTest, RemovesTheRepetitionWholeOrSplitAndLosesNothingOnAMismatch)
{
    CEchoFilter whole;
    whole.Expect(L"dir\n");
    EXPECT_EQ(whole.Filter(L"dir\nlisting\n"), L"listing\n");
    EXPECT_EQ(whole.Filter(L"dir\n"), L"dir\n"); // only once

    CEchoFilter split;
    split.Expect(L"dir\n");
    EXPECT_EQ(split.Filter(L"di"), L"");
    EXPECT_EQ(split.Filter(L"r\nC:\\>"), L"C:\\>");

    CEchoFilter mismatch;
    mismatch.Expect(L"dir\n");
    EXPECT_EQ(mismatch.Filter(L"di"), L"");
    EXPECT_EQ(mismatch.Filter(L"sk full\n"), L"disk full\n");

    CEchoFilter held;
    held.Expect(L"dir\n");
    EXPECT_EQ(held.Filter(L"d"), L"");
    EXPECT_EQ(held.Release(), L"d");
}
