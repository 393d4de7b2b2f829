// The text of a child on its way to a pane: decoding with carried bytes, line ends, echoes.
#include "console/ConsoleText.h"
#include "framework/base/String.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <random>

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

TEST(OutputDecoderTest, Utf8SequenceSplitBetweenReadsIsJoined)
{
    const struct
    {
        const char* first;
        const char* second;
        const wchar_t* shown; // both reads together
        const wchar_t* shownFirst;
    } cases[] = {
        {"caf\xC3", "\xA9", L"caf\xE9", L"caf"},
        {"\xE2", "\x82\xAC!", L"\x20AC!", L""},
        {"\xE2\x82", "\xAC", L"\x20AC", L""},
        {"\xF0\x9F", "\x98\x80", L"\xD83D\xDE00", L""},
        {"\xF0\x9F\x98", "\x80", L"\xD83D\xDE00", L""},
        // Bytes that never start a character are not held: they show as U+FFFD at once.
        {"a\x80", "b", L"a\xFFFD" L"b", L"a\xFFFD"},
        {"a\xFF", "b", L"a\xFFFD" L"b", L"a\xFFFD"},
    };
    for (const auto& c : cases)
    {
        COutputDecoder decoder(CP_UTF8);
        const std::wstring first = decoder.Decode(c.first, strlen(c.first));
        EXPECT_EQ(c.shownFirst, first) << c.first;
        const std::wstring second = decoder.Decode(c.second, strlen(c.second));
        EXPECT_EQ(c.shown, first + second + decoder.Flush()) << c.first;
    }
    // A sequence the stream's end cuts short still shows.
    COutputDecoder cut(CP_UTF8);
    EXPECT_EQ(L"", cut.Decode("\xE2\x82", 2));
    EXPECT_FALSE(cut.Flush().empty());
}

// Any cutting of a stream into reads shows what the whole stream shows in one read.
TEST(OutputDecoderTest, ReadsCutAnywhereShowTheWholeText)
{
    const unsigned seed = 20240611;
    std::mt19937 random(seed);
    const std::wstring text = L"plain \xE9t\xE9 \x20AC \x3042\x4E9C \xD83D\xDE00 \x2500\r\nend";
    for (unsigned codePage : {unsigned(CP_UTF8), 932u, 437u})
    {
        if (!IsValidCodePage(codePage))
            continue;
        const std::string bytes = EncodeInput(text, codePage);
        COutputDecoder whole(codePage);
        std::wstring expected = whole.Decode(bytes.data(), bytes.size());
        expected += whole.Flush();
        for (int round = 0; round < 200; ++round)
        {
            COutputDecoder decoder(codePage);
            std::wstring shown;
            size_t at = 0;
            while (at < bytes.size())
            {
                const size_t count = std::min<size_t>(bytes.size() - at, 1 + random() % 4);
                shown += decoder.Decode(bytes.data() + at, count);
                at += count;
            }
            shown += decoder.Flush();
            ASSERT_EQ(expected, shown) << "code page " << codePage << ", seed " << seed << ", round " << round;
        }
    }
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
