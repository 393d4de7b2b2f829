#include "TestSupport.h"
#include "core/TextFile.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <random>
#include <string>
#include <vector>

using qvtest::ScratchDir;

namespace
{
using Lines = std::vector<std::wstring>;

// Sets the program-wide UTF-8 detection for one test and puts it back.
class AutoDetectScope
{
public:
    explicit AutoDetectScope(BOOL on) : m_old(g_bAutoDetectUTF8) { g_bAutoDetectUTF8 = on; }
    ~AutoDetectScope() { g_bAutoDetectUTF8 = m_old; }

private:
    BOOL m_old;
};

struct ReadResult
{
    TextEncoding encoding;
    LineEndMode lineEnd;
    Lines lines;
};

ReadResult ReadAll(CTextFileRead& file)
{
    ReadResult result{file.GetEncoding(), LineEndUnknown, {}};
    CString line;
    while (file.ReadLine(line))
        result.lines.push_back(line.Str());
    EXPECT_TRUE(file.IsEof());
    EXPECT_TRUE(line.IsEmpty());
    result.lineEnd = file.GetLineEndMode();
    return result;
}

ReadResult ReadAll(const CString& path)
{
    CTextFileRead file(path);
    return ReadAll(file);
}

void WriteAll(const CString& path, TextEncoding encoding, LineEndMode lineEnd, const Lines& lines)
{
    CTextFileWrite file(path, encoding, lineEnd);
    for (const std::wstring& line : lines)
    {
        file.WriteString(line);
        file.WriteEndOfLine();
    }
    file.Close();
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes)
    {
        snprintf(buf, sizeof(buf), "%02X ", c);
        out += buf;
    }
    return out;
}

const char* const EncodingNames[] = {"ANSI", "UTF-16LE", "UTF-16BE", "UTF-8", "UTF-8 no BOM"};
}

// Each encoding and line-end style gives exact bytes and reads back to the same lines,
// encoding and style. "ab" before the e-acute lets the reader detect UTF-8 without a mark.
TEST(TextFileRoundTrip, EveryEncodingAndLineEndWritesExactBytesAndReadsBack)
{
    ScratchDir dir;
    const std::string bom[] = {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF", ""};
    const std::string eacute[] = {"\xE9", std::string("\xE9\0", 2), std::string("\0\xE9", 2), "\xC3\xA9", "\xC3\xA9"};
    const std::string eol[5][3] = {
        {"\r\n", "\n", "\r"},
        {std::string("\r\0\n\0", 4), std::string("\n\0", 2), std::string("\r\0", 2)},
        {std::string("\0\r\0\n", 4), std::string("\0\n", 2), std::string("\0\r", 2)},
        {"\r\n", "\n", "\r"},
        {"\r\n", "\n", "\r"},
    };
    auto ascii = [](int encoding, const char* text) {
        std::string out;
        for (; *text; ++text)
        {
            if (encoding == 2)
                out += '\0';
            out += *text;
            if (encoding == 1)
                out += '\0';
        }
        return out;
    };

    for (int encoding = 0; encoding < 5; ++encoding)
        for (int mode = 0; mode < 3; ++mode)
        {
            SCOPED_TRACE(std::string(EncodingNames[encoding]) + " mode " + std::to_string(mode));
            CString path = dir / L"round.txt";
            WriteAll(path, static_cast<TextEncoding>(encoding), static_cast<LineEndMode>(mode), {L"ab\u00e9", L"", L"x"});

            std::string expected = bom[encoding] + ascii(encoding, "ab") + eacute[encoding] + eol[encoding][mode] +
                                   eol[encoding][mode] + ascii(encoding, "x") + eol[encoding][mode];
            EXPECT_EQ(Hex(expected), Hex(qvtest::ReadBytes(path)));

            ReadResult read = ReadAll(path);
            EXPECT_EQ(encoding, read.encoding);
            EXPECT_EQ(mode, read.lineEnd);
            EXPECT_EQ((Lines{L"ab\u00e9", L"", L"x"}), read.lines);
        }
}

TEST(TextFileWrite, ByteOrderMarkAndCharacterBytes)
{
    ScratchDir dir;
    CString path = dir / L"mark.txt";
    struct Case
    {
        TextEncoding encoding;
        const wchar_t* text;
        std::string bytes;
    };
    const Case cases[] = {
        {TextEncodingUtf8, L"\u00e9", "\xEF\xBB\xBF\xC3\xA9"},
        {TextEncodingUtf16Be, L"\u00e9", std::string("\xFE\xFF\x00\xE9", 4)},
        {TextEncodingUtf16Le, L"\u00e9", std::string("\xFF\xFE\xE9\x00", 4)},
        {TextEncodingUtf8NoBom, L"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
        {TextEncodingAnsi, L"\u00e9\u20ac\u4e00", "\xE9\x80?"}, // the code page lacks the last one
        {TextEncodingUtf8, L"", "\xEF\xBB\xBF"},
        {TextEncodingAnsi, L"", ""},
        {static_cast<TextEncoding>(9), L"a", "a"}, // unknown encodings write as ANSI
    };
    for (const Case& c : cases)
    {
        {
            CTextFileWrite file(path, c.encoding, LineEndCrLf);
            file.WriteString(c.text);
        } // the destructor flushes and closes
        EXPECT_EQ(Hex(c.bytes), Hex(qvtest::ReadBytes(path))) << c.encoding;
    }
}

// Supplementary characters: one 4-byte UTF-8 sequence each way; the 3+3-byte form that
// older files hold still reads as the pair.
TEST(TextFileRoundTrip, EmojiInUtf8AndUtf16)
{
    ScratchDir dir;
    CString path = dir / L"emoji.txt";
    const std::wstring emoji = L"\xD83D\xDE00";
    struct Case
    {
        TextEncoding encoding;
        std::string bytes;
    };
    const Case cases[] = {
        {TextEncodingUtf8, "\xEF\xBB\xBF" "ab\xF0\x9F\x98\x80"},
        {TextEncodingUtf8NoBom, "ab\xF0\x9F\x98\x80"}, // detected without a mark
        {TextEncodingUtf16Le, std::string("\xFF\xFE" "a\0b\0\x3D\xD8\x00\xDE", 10)},
        {TextEncodingUtf16Be, std::string("\xFE\xFF\0a\0b\xD8\x3D\xDE\x00", 10)},
    };
    for (const Case& c : cases)
    {
        {
            CTextFileWrite file(path, c.encoding, LineEndLf);
            file.WriteString(L"ab" + emoji);
        }
        EXPECT_EQ(Hex(c.bytes), Hex(qvtest::ReadBytes(path))) << c.encoding;
        EXPECT_EQ((Lines{L"ab" + emoji}), ReadAll(path).lines) << c.encoding;
    }

    // A pair handed over unit by unit is still one character; a lone high surrogate keeps
    // the 3-byte form so that it reads back as it was.
    {
        CTextFileWrite file(path, TextEncodingUtf8NoBom, LineEndLf);
        file.WriteChar(0xD83D);
        file.WriteChar(0xDE00);
        file.WriteChar(0xD83D);
        file.WriteChar(L'a');
        file.WriteChar(0xD83D);
    }
    EXPECT_EQ(Hex("\xF0\x9F\x98\x80\xED\xA0\xBD" "a\xED\xA0\xBD"), Hex(qvtest::ReadBytes(path)));
    EXPECT_EQ((Lines{L"\xD83D\xDE00\xD83D" L"a\xD83D"}), ReadAll(path).lines);

    ASSERT_TRUE(qvtest::WriteBytes(path, "\xEF\xBB\xBF\xED\xA0\xBD\xED\xB8\x80"));
    EXPECT_EQ((Lines{emoji}), ReadAll(path).lines);
}

// What a file's bytes read as: encoding, lines and line-end mode.
TEST(TextFileRead, DetectsEncodingAndSplitsLines)
{
    ScratchDir dir;
    CString path = dir / L"in.txt";
    const wchar_t R = 0xFFFD;
    struct Case
    {
        const char* name;
        std::string bytes;
        BOOL autoDetect;
        TextEncoding encoding;
        LineEndMode lineEnd;
        Lines lines;
    };
    const Case cases[] = {
        {"empty file", "", TRUE, TextEncodingAnsi, LineEndUnknown, {}},
        {"FF FE alone", "\xFF\xFE", TRUE, TextEncodingUtf16Le, LineEndUnknown, {}},
        {"FE FF alone", "\xFE\xFF", TRUE, TextEncodingUtf16Be, LineEndUnknown, {}},
        {"one byte", "a", TRUE, TextEncodingAnsi, LineEndUnknown, {L"a"}},
        {"lone LF", "\n", TRUE, TextEncodingAnsi, LineEndLf, {L""}},
        {"CR CR LF", "a\r\r\n", TRUE, TextEncodingAnsi, LineEndCr, {L"a", L""}},
        {"LF then CR LF", "x\ny\r\n", TRUE, TextEncodingAnsi, LineEndLf, {L"x", L"y"}},
        {"lone CR starts next line", "a\rb", TRUE, TextEncodingAnsi, LineEndCr, {L"a", L"b"}},
        {"CR at end", "a\r", TRUE, TextEncodingAnsi, LineEndCr, {L"a"}},
        {"C3 A9 at offset 0", "\xC3\xA9z", TRUE, TextEncodingUtf8NoBom, LineEndUnknown, {L"\u00e9z"}},
        {"C3 A9 at offset 2", "ab\xC3\xA9", TRUE, TextEncodingUtf8NoBom, LineEndUnknown, {L"ab\u00e9"}},
        {"C3 A9 with detection off", "ab\xC3\xA9", FALSE, TextEncodingAnsi, LineEndUnknown, {L"ab\u00c3\u00a9"}},
        {"an invalid byte before a sequence makes it ANSI", "ab\xE9\r\n\xC3\xA9", TRUE, TextEncodingAnsi, LineEndCrLf,
         {L"ab\u00e9", L"\u00c3\u00a9"}},
        {"EF BB 41, detection off", "\xEF\xBB\x41", FALSE, TextEncodingAnsi, LineEndUnknown, {L"\u00ef\u00bb" L"A"}},
        {"EF BB BF", "\xEF\xBB\xBF" "a", TRUE, TextEncodingUtf8, LineEndUnknown, {L"a"}},
        {"odd-length UTF-16", std::string("\xFF\xFE" "a\0b", 5), TRUE, TextEncodingUtf16Le, LineEndUnknown, {L"ab"}},
        {"UTF-16 BE lines", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), TRUE, TextEncodingUtf16Be, LineEndCrLf,
         {L"a", L"b"}},
        {"UTF-16 lone CR", std::string("\xFF\xFE" "a\0\r\0b\0", 8), TRUE, TextEncodingUtf16Le, LineEndCr,
         {L"a", L"b"}},
        {"NUL kept, ANSI", std::string("a\0b\r\nc", 6), TRUE, TextEncodingAnsi, LineEndCrLf,
         {std::wstring(L"a\0b", 3), L"c"}},
        {"NUL kept, UTF-8", std::string("\xEF\xBB\xBF" "a\0b", 6), TRUE, TextEncodingUtf8, LineEndUnknown,
         {std::wstring(L"a\0b", 3)}},
        {"NUL kept, UTF-16", std::string("\xFF\xFE" "a\0\0\0b\0", 8), TRUE, TextEncodingUtf16Le, LineEndUnknown,
         {std::wstring(L"a\0b", 3)}},
        // Malformed UTF-8: U+FFFD, and a byte that cannot continue the sequence starts the next.
        {"lead byte before ASCII", "\xEF\xBB\xBF\xC3(", TRUE, TextEncodingUtf8, LineEndUnknown, {{R, L'('}}},
        {"3-byte lead cut short", "\xEF\xBB\xBF\xE2\x82(", TRUE, TextEncodingUtf8, LineEndUnknown, {{R, L'('}}},
        {"lead byte before CR LF", "\xEF\xBB\xBF\xC3\r\nx", TRUE, TextEncodingUtf8, LineEndCrLf, {{R}, L"x"}},
        {"lead byte before another lead", "\xEF\xBB\xBF\xC3\xC3\xA9", TRUE, TextEncodingUtf8, LineEndUnknown,
         {{R, L'\u00e9'}}},
        {"stray continuation", "\xEF\xBB\xBF\x80" "a", TRUE, TextEncodingUtf8, LineEndUnknown, {{R, L'a'}}},
        {"5-byte lead", "\xEF\xBB\xBF\xF8" "a", TRUE, TextEncodingUtf8, LineEndUnknown, {{R, L'a'}}},
        {"beyond U+10FFFF", "\xEF\xBB\xBF\xF4\x90\x80\x80" "a", TRUE, TextEncodingUtf8, LineEndUnknown, {{R, L'a'}}},
        {"lead byte at the end", "\xEF\xBB\xBF" "a\xE2\x82", TRUE, TextEncodingUtf8, LineEndUnknown, {{L'a', R}}},
        {"emoji after lone CR", "\xEF\xBB\xBF\r\xF0\x9F\x98\x80", TRUE, TextEncodingUtf8, LineEndCr,
         {L"", L"\xD83D\xDE00"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AutoDetectScope detect(c.autoDetect);
        ASSERT_TRUE(qvtest::WriteBytes(path, c.bytes));
        ReadResult read = ReadAll(path);
        EXPECT_EQ(c.encoding, read.encoding);
        EXPECT_EQ(c.lineEnd, read.lineEnd);
        EXPECT_EQ(c.lines, read.lines);
        // The same bytes already in memory read as the file does.
        CTextFileRead inMemory(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), path);
        read = ReadAll(inMemory);
        EXPECT_EQ(c.encoding, read.encoding);
        EXPECT_EQ(c.lineEnd, read.lineEnd);
        EXPECT_EQ(c.lines, read.lines);
    }
}

// Without a mark a file is UTF-8 only when every byte checked is valid UTF-8 and one sequence
// has more than one byte: code-page text that happens to hold a valid pair stays code-page
// text, and UTF-8 that starts with a multi-byte character is still found.
TEST(TextFileRead, Utf8DetectionChecksEveryByteFromTheFirst)
{
    ScratchDir dir;
    CString path = dir / L"detect.txt";
    AutoDetectScope detect(TRUE);
    const struct
    {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"emoji first", "\xF0\x9F\x98\x80 smile", TextEncodingUtf8NoBom},
        {"A-umlaut first", "\xC3\x84rger", TextEncodingUtf8NoBom},
        {"Windows-1252 German quotes", "\x84Gru\xDF\x93", TextEncodingAnsi},
        {"Windows-1252 guillemets around CAFE with E-acute (C9 BB is a valid pair)", "\xAB" "CAF\xC9\xBB", TextEncodingAnsi},
        // E9 A0 BB (e-acute, no-break space, guillemet) alone is a valid 3-byte sequence.
        {"no-break spaces inside guillemets", "\xAB\xA0" "Caf\xE9\xA0\xBB", TextEncodingAnsi},
        {"valid text, then one invalid byte", "caf\xC3\xA9 na\xEFve", TextEncodingAnsi},
        {"sequence cut by the end of the file", "caf\xC3", TextEncodingAnsi},
        {"overlong form", "a\xC0\x80", TextEncodingAnsi},
        {"past U+10FFFF", "a\xF4\x90\x80\x80", TextEncodingAnsi},
        {"surrogate written by older versions", "a\xED\xA0\xBD\xED\xB8\x80", TextEncodingUtf8NoBom},
        {"ASCII only", "plain text", TextEncodingAnsi},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(qvtest::WriteBytes(path, c.bytes));
        CTextFileRead file(path);
        EXPECT_EQ(c.encoding, file.GetEncoding()) << c.name;
        CString line;
        EXPECT_TRUE(file.ReadLine(line));
        EXPECT_FALSE(file.HadInvalidUtf8()) << c.name;
    }

    AutoDetectScope off(FALSE);
    ASSERT_TRUE(qvtest::WriteBytes(path, "\xC3\x84rger"));
    EXPECT_EQ(TextEncodingAnsi, CTextFileRead(path).GetEncoding());
}

// The check stops at its limit: a sequence cut there counts as valid, and an invalid byte
// beyond it is read as U+FFFD, which the reader reports.
TEST(TextFileRead, Utf8CheckStopsAtItsLimitAndReportsLaterInvalidBytes)
{
    ScratchDir dir;
    CString path = dir / L"large.txt";
    AutoDetectScope detect(TRUE);
    const size_t limit = static_cast<size_t>(CTextFileRead::Utf8ScanLimit);
    std::string bytes(limit - 1, 'a');
    bytes += "\xC3\xA9 then \xE9";
    ASSERT_TRUE(qvtest::WriteBytes(path, bytes));
    CTextFileRead file(path);
    EXPECT_EQ(TextEncodingUtf8NoBom, file.GetEncoding());
    std::wstring line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(L"\u00e9 then \xFFFD", line.substr(limit - 1));
    EXPECT_TRUE(file.HadInvalidUtf8());
}

// A file read as UTF-8 that does not re-encode to its own bytes says so; the final line end
// of the last line read is known.
TEST(TextFileRead, ReportsInvalidUtf8AndTheFinalLineEnd)
{
    ScratchDir dir;
    CString path = dir / L"flags.txt";
    AutoDetectScope detect(TRUE);
    const struct
    {
        const char* name;
        std::string bytes;
        BOOL invalid;
        BOOL finalLineEnd;
    } cases[] = {
        {"valid with mark, line end", "\xEF\xBB\xBF" "a\xC3\xA9\r\n", FALSE, TRUE},
        {"invalid byte with mark", "\xEF\xBB\xBF" "a\xE9\r\nb", TRUE, FALSE},
        {"overlong form with mark", "\xEF\xBB\xBF\xC1\x81\n", TRUE, TRUE},
        {"stray continuation with mark", "\xEF\xBB\xBF\x80\r", TRUE, TRUE},
        {"ANSI never", "\xE9\r\n\xE9", FALSE, FALSE},
        {"empty file", "", FALSE, FALSE},
        {"lone CR ends the file", "a\rb\r", FALSE, TRUE},
        {"UTF-16 without final line end", std::string("\xFF\xFE" "a\0\n\0b\0", 8), FALSE, FALSE},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(qvtest::WriteBytes(path, c.bytes));
        CTextFileRead onDisk(path);
        CTextFileRead inMemory(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size(), path);
        for (CTextFileRead* file : {&onDisk, &inMemory})
        {
            CString line;
            while (file->ReadLine(line))
            {
            }
            EXPECT_EQ(c.invalid, file->HadInvalidUtf8()) << c.name;
            EXPECT_EQ(c.finalLineEnd, file->EndsWithLineEnd()) << c.name;
        }
    }
}

// Lines longer than a chunk, and characters and line ends that straddle the 1024-byte block.
TEST(TextFileRead, LinesAndCharactersAcrossBlockBoundaries)
{
    ScratchDir dir;
    CString path = dir / L"blocks.txt";

    ASSERT_TRUE(qvtest::WriteBytes(path, std::string(1023, 'a') + "\r\nb"));
    ReadResult crlf = ReadAll(path);
    EXPECT_EQ(LineEndCrLf, crlf.lineEnd);
    EXPECT_EQ((Lines{std::wstring(1023, L'a'), L"b"}), crlf.lines);

    ASSERT_TRUE(qvtest::WriteBytes(path, std::string(1023, 'a') + "\rb"));
    EXPECT_EQ((Lines{std::wstring(1023, L'a'), L"b"}), ReadAll(path).lines);

    // BOM, 1020 x 'a', then a 3-byte character whose first byte closes the block.
    ASSERT_TRUE(qvtest::WriteBytes(path, "\xEF\xBB\xBF" + std::string(1020, 'a') + "\xE2\x82\xAC\n"));
    EXPECT_EQ((Lines{std::wstring(1020, L'a') + L"\u20ac"}), ReadAll(path).lines);

    // A UTF-16 CR LF whose CR ends the block.
    std::string utf16 = "\xFF\xFE";
    for (int i = 0; i < 510; ++i)
        utf16 += std::string("a\0", 2);
    utf16 += std::string("\r\0\n\0b\0", 6);
    ASSERT_TRUE(qvtest::WriteBytes(path, utf16));
    ReadResult wide = ReadAll(path);
    EXPECT_EQ(LineEndCrLf, wide.lineEnd);
    EXPECT_EQ((Lines{std::wstring(510, L'a'), L"b"}), wide.lines);

    // A file that ends exactly on a block boundary.
    ASSERT_TRUE(qvtest::WriteBytes(path, std::string(1023, 'z') + "\n"));
    EXPECT_EQ((Lines{std::wstring(1023, L'z')}), ReadAll(path).lines);
}

// Random lines against the lines themselves: every encoding, every line-end style, lines
// from empty to well past 5,000 characters, NUL characters inside.
TEST(TextFileRoundTrip, RandomLinesSurviveEveryEncoding)
{
    ScratchDir dir;
    CString path = dir / L"random.txt";
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    const std::wstring ansiAlphabet = L"abcXYZ 09\t;=[]{}\u00e9\u00fc\u20ac\u00a0" + std::wstring(1, L'\0');
    const std::wstring unicodeExtra = L"\u4e00\u0416\uFFFD\uFEFF";

    for (int encoding = 0; encoding < 5; ++encoding)
    {
        Lines lines;
        for (int i = 0; i < 40; ++i)
        {
            size_t length = i == 7 ? 5000 + random() % 3000 : random() % 120;
            std::wstring line;
            while (line.size() < length)
            {
                unsigned pick = random() % 100;
                if (encoding != 0 && pick < 5)
                    line += L"\xD83D\xDE00";
                else if (encoding != 0 && pick < 10)
                    line += unicodeExtra[random() % unicodeExtra.size()];
                else
                    line += ansiAlphabet[random() % ansiAlphabet.size()];
            }
            lines.push_back(line);
        }
        if (encoding == 4)
            lines[0] = L"ab\u00e9"; // so that the reader sees UTF-8 without a mark
        LineEndMode mode = static_cast<LineEndMode>(random() % 3);
        WriteAll(path, static_cast<TextEncoding>(encoding), mode, lines);
        // Code-page text may hold byte runs that look like UTF-8 ("\u00e9\u20ac\u20ac").
        AutoDetectScope detect(encoding != 0);
        ReadResult read = ReadAll(path);
        EXPECT_EQ(encoding, read.encoding) << "seed " << seed;
        EXPECT_EQ(mode, read.lineEnd) << "seed " << seed;
        EXPECT_TRUE(lines == read.lines) << EncodingNames[encoding] << ", seed " << seed;
    }
}

// ReadLineInto, which hands a line out in parts as the caller's room allows, gives the lines,
// line ends and final line end ReadLine gives, whatever the size of the room: surrogate
// pairs, lone CRs, empty lines and a last line without its end included, in every encoding
// (code-page files of ASCII lines too, which take a road of their own).
TEST(TextFileRead, LinesReadIntoRoomOfAnySizeEqualWholeLines)
{
    ScratchDir dir;
    CString path = dir / L"parts.txt";
    const unsigned seed = 20261216;
    std::mt19937 random(seed);
    for (int round = 0; round < 20; ++round)
    {
        const auto encoding = static_cast<TextEncoding>(round % 5);
        // A code-page file gets only characters its code page holds; every other one of them
        // only ASCII, whose lines are widened without the code page.
        const bool asciiOnly = encoding == TextEncodingAnsi && round / 5 % 2 == 0;
        const std::wstring alphabet = asciiOnly ? std::wstring(L"ab \t;", 5) + L'\0'
                                                : std::wstring(L"ab \t;\u00e9\u20ac", 7) + L'\0' +
                                                      (encoding == TextEncodingAnsi ? L"" : L"\u4e00");
        Lines lines;
        for (int i = 0; i < 30; ++i)
        {
            std::wstring line;
            const size_t length = i == 3 ? 3000 : random() % 40;
            while (line.size() < length)
                line += encoding != TextEncodingAnsi && random() % 10 == 0 ? std::wstring(L"\xD83D\xDE00")
                                                                          : std::wstring(1, alphabet[random() % alphabet.size()]);
            lines.push_back(line);
        }
        if (!asciiOnly)
            lines[0] = L"ab\u00e9"; // UTF-8 without a mark is told by its first line
        const auto mode = static_cast<LineEndMode>(random() % 3);
        const bool finalEnd = random() % 2 == 0;
        {
            CTextFileWrite file(path, encoding, mode);
            for (size_t i = 0; i < lines.size(); ++i)
            {
                file.WriteString(lines[i]);
                if (i + 1 < lines.size() || finalEnd)
                    file.WriteEndOfLine();
            }
            file.Close();
        }
        // An empty last line without its end is no line: the file then ends with the line end
        // of the line before.
        bool endsWithLineEnd = finalEnd;
        if (!finalEnd && lines.back().empty())
        {
            lines.pop_back();
            endsWithLineEnd = true;
        }
        AutoDetectScope detect(encoding != TextEncodingAnsi);
        CTextFileRead file(path);
        Lines read;
        std::vector<wchar_t> room(48); // from one character to more than most lines hold
        for (;;)
        {
            std::wstring line;
            size_t written = 0;
            bool complete = false;
            const size_t size = 1 + random() % room.size();
            if (!file.ReadLineInto(room.data(), size, written, complete))
                break;
            ASSERT_LE(written, size);
            line.append(room.data(), written);
            while (!complete)
            {
                const size_t more = 1 + random() % room.size();
                file.ReadLineInto(room.data(), more, written, complete);
                line.append(room.data(), written);
            }
            read.push_back(line);
        }
        EXPECT_TRUE(lines == read) << EncodingNames[encoding] << ", seed " << seed << ", round " << round;
        EXPECT_EQ(mode, file.GetLineEndMode()) << "seed " << seed << ", round " << round;
        EXPECT_EQ(endsWithLineEnd ? TRUE : FALSE, file.EndsWithLineEnd()) << "seed " << seed << ", round " << round;
    }
}

TEST(TextFileRead, NarrowLinesAreInTheActiveCodePage)
{
    ScratchDir dir;
    CString path = dir / L"narrow.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xE4\xB8\x80"));
    CTextFileRead utf8(path);
    std::string line;
    ASSERT_TRUE(utf8.ReadLine(line));
    EXPECT_EQ("caf\xE9", line);
    ASSERT_TRUE(utf8.ReadLine(line));
    EXPECT_EQ("?", line);
    EXPECT_FALSE(utf8.ReadLine(line));
    utf8.Close();

    ASSERT_TRUE(qvtest::WriteBytes(path, std::string("\x81\xE9\0x\n", 5)));
    CTextFileRead ansi(path);
    ASSERT_TRUE(ansi.ReadLine(line));
    EXPECT_EQ(std::string("\x81\xE9\0x", 4), line);
}

TEST(TextFileRead, RewindKeepsEncodingAndReadsTheMarkAsText)
{
    ScratchDir dir;
    CString path = dir / L"rewind.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "\xEF\xBB\xBF" "one\ntwo\r\n"));
    CTextFileRead file(path);
    CString line;
    while (file.ReadLine(line))
    {
    }
    file.Rewind();
    EXPECT_FALSE(file.IsEof());
    EXPECT_EQ(TextEncodingUtf8, file.GetEncoding());
    EXPECT_EQ(LineEndLf, file.GetLineEndMode());
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(CString(L"\uFEFFone"), line);

    file.Seek(-5, CFile::end);
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(CString(L"two"), line);
    EXPECT_FALSE(file.ReadLine(line));

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.ReadLine(line));
    file.Close();
}

TEST(TextFileOpen, FailuresThrowFileExceptionsAndFilesStayShared)
{
    ScratchDir dir;
    EXPECT_THROW(CTextFileRead(dir / L"missing.txt"), CFileException);
    EXPECT_THROW(CTextFileWrite(dir / L"no\\such\\folder.txt", TextEncodingUtf8, LineEndCrLf), CFileException);

    // Other programs may keep the file open for writing while it is read, and the reverse.
    CString path = dir / L"shared.txt";
    ASSERT_TRUE(qvtest::WriteBytes(path, "a\n"));
    CFile other(path, CFile::modeReadWrite | CFile::shareDenyNone);
    CTextFileRead reader(path);
    CString line;
    EXPECT_TRUE(reader.ReadLine(line));
    reader.Close();
    CTextFileWrite writer(path, TextEncodingAnsi, LineEndLf);
    EXPECT_TRUE(writer.IsOpen());
}

TEST(TextConvert, CodePageConversionsKeepNulAndReportReplacements)
{
    std::wstring wide;
    AnsiToWide("caf\xE9", wide);
    EXPECT_EQ(L"caf\u00e9", wide);
    AnsiToWide(std::string("a\0b", 3).data(), 3, wide);
    EXPECT_EQ(std::wstring(L"a\0b", 3), wide);
    AnsiToWide("", wide);
    EXPECT_TRUE(wide.empty());
    AnsiToWide("\xE2\x82\xAC", wide, CP_UTF8);
    EXPECT_EQ(L"\u20ac", wide);

    std::string bytes;
    BOOL usedDefault = TRUE;
    WideToAnsi(L"caf\u00e9", bytes, CP_ACP, &usedDefault);
    EXPECT_EQ("caf\xE9", bytes);
    EXPECT_FALSE(usedDefault);
    WideToAnsi(L"a\u4e00", bytes, CP_ACP, &usedDefault);
    EXPECT_EQ("a?", bytes);
    EXPECT_TRUE(usedDefault);
    WideToAnsi(L"a\u4e00", bytes, CP_ACP, &usedDefault, "#");
    EXPECT_EQ("a#", bytes);
    WideToAnsi(L"\u4e00", bytes, CP_UTF8, &usedDefault, "#");
    EXPECT_EQ("\xE4\xB8\x80", bytes);
    EXPECT_FALSE(usedDefault);
    // No look-alike stands in for a character the code page lacks: it is reported.
    WideToAnsi(L"\u0101", bytes, 1252, &usedDefault);
    EXPECT_EQ("?", bytes);
    EXPECT_TRUE(usedDefault);
}

TEST(TextConvert, FindsTheFirstCharacterACodePageCannotHold)
{
    const struct
    {
        const wchar_t* text;
        UINT codePage;
        size_t expected;
    } cases[] = {
        {L"plain ASCII", 1252, std::wstring::npos},
        {L"caf\u00e9 \u201cquoted\u201d \u20ac", 1252, std::wstring::npos},
        {L"\u20ac \u65e5 \u672c", 1252, 2},
        {L"a\u0101b", 1252, 1},                      // no best fit: "\u0101" is not "a"
        {L"x\U0001F600", 1252, 1},                   // a surrogate pair, at its first unit
        {L"\u65e5\u672c", CP_UTF8, std::wstring::npos}, // UTF-8 holds everything
        {L"", 1252, std::wstring::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FindUnmappableChar(c.text, std::wcslen(c.text), c.codePage)) << c.codePage;
}
