// Files written by other editors and tools survive being opened and saved unchanged: the
// encoding is detected without damaging code-page text, UTF-8 that starts with a multi-byte
// character is recognised, and the final line end (or its lack) is kept. A UTF-8 file whose
// bytes are not all valid is only overwritten after the user agreed.
#include "DocumentTestSupport.h"

#include "core/TextFileRead.h"
#include "res/resource.h"

#include <string>

using namespace doctest;
using qvtest::ReadBytes;
using qvtest::WriteBytes;

namespace
{
using TextRoundTripTest = DocumentTest;

TEST_F(TextRoundTripTest, FilesOfOtherEditorsSaveUnchangedToTheirOwnBytes)
{
    // The row with one invalid byte expects each two-byte UTF-8 character as two code-page
    // characters: without a byte order mark, a single bad byte makes the whole file code-page
    // text. The bytes C3 9F, for example, show as U+00C3 and U+0178.
    const struct
    {
        const wchar_t* name;
        TextEncoding encoding;
        const wchar_t* firstLine;
    } cases[] = {
        {L"utf8-emoji-first.txt", TextEncodingUtf8NoBom, L"\xD83D\xDE00 starts this line"},
        {L"utf8-umlaut-first.txt", TextEncodingUtf8NoBom, L"\u00c4rger \u00fcber \u00d6l"},
        {L"cp1252-quotes.txt", TextEncodingAnsi, L"\u201eGru\u00df\u201c aus K\u00f6ln"},
        {L"cp1252-valid-looking-pair.txt", TextEncodingAnsi, L"\u00abCAF\u00c9\u00bb \u2014 pr\u00eat"},
        {L"utf8-one-invalid-byte.txt", TextEncodingAnsi, L"Gr\u00c3\u00bc\u00c3\u0178e aus Z\u00c3\u00bcrich"},
        {L"no-final-line-end-crlf.txt", TextEncodingAnsi, L"first"},
        {L"no-final-line-end-lf.txt", TextEncodingAnsi, L"first"},
        {L"final-empty-line.txt", TextEncodingAnsi, L"text"},
        {L"utf8-bom-no-final-line-end.txt", TextEncodingUtf8, L"caf\u00e9"},
        {L"utf16le-no-final-line-end.txt", TextEncodingUtf16Le, L"a"},
        {L"empty.txt", TextEncodingAnsi, L""},
    };
    // The expected encodings of the UTF-8 files without a mark depend on this switch.
    ASSERT_TRUE(g_bAutoDetectUTF8);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.name).GetString());
        const std::string original = ReadBytes(CString(L"fixtures\\roundtrip\\") + c.name);
        // An empty read is accepted for empty.txt alone; otherwise a fixture that could not be
        // read would compare equal to an empty save.
        ASSERT_FALSE(original.empty() && wcscmp(c.name, L"empty.txt") != 0);
        const CString path = dir / c.name;
        // The test saves over a copy in the scratch folder, so the fixture keeps its bytes for the
        // next run.
        ASSERT_TRUE(WriteBytes(path, original));
        CTextEditDoc* doc = OpenDoc(path);
        ASSERT_NE(nullptr, doc);
        CCrystalTextBuffer* buffer = doc->GetTextBuffer();
        EXPECT_EQ(c.encoding, buffer->GetEncoding());
        EXPECT_EQ(std::wstring(c.firstLine), std::wstring(buffer->GetLineText(0), buffer->GetLineLength(0)));
        EXPECT_FALSE(buffer->HasReplacedBytes());
        ASSERT_TRUE(doc->OnSaveDocument(path));
        EXPECT_EQ(original, ReadBytes(path));
        doc->OnCloseDocument();
    }
}

TEST_F(TextRoundTripTest, ReplacedBytesAreOverwrittenOnlyWhenTheUserAgrees)
{
    // E9 opens a three-byte sequence, but a carriage return follows, so the byte is invalid. The
    // literal is split because "caf" consists of hex digits and would otherwise extend the \xBF
    // escape.
    const std::string original = "\xEF\xBB\xBF" "caf\xE9\r\n";
    const CString path = dir / L"invalid.txt";
    ASSERT_TRUE(WriteBytes(path, original));
    CTextEditDoc* doc = OpenDoc(path);
    ASSERT_NE(nullptr, doc);
    EXPECT_TRUE(doc->GetTextBuffer()->HasReplacedBytes());

    app.answers = {IDNO};
    EXPECT_FALSE(doc->OnSaveDocument(path));
    EXPECT_EQ(original, ReadBytes(path));
    // An empty list shows that the question was really asked and took the answer; a save that
    // failed for another reason would leave IDNO behind.
    EXPECT_TRUE(app.answers.empty());

    app.answers = {IDYES};
    EXPECT_TRUE(doc->OnSaveDocument(path));
    // The bad byte is written as EF BF BD, the UTF-8 form of the replacement character U+FFFD, so
    // one byte becomes three while the mark and line end stay.
    EXPECT_EQ("\xEF\xBB\xBF" "caf\xEF\xBF\xBD\r\n", ReadBytes(path));
    doc->OnCloseDocument();
}
}
