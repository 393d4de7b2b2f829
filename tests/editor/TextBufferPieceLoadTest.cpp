// Loading a large file piece by piece: the text, line ends, final line end and replaced
// bytes come out as a whole load gives them; an edit, a search or a save made while the file
// arrives meets the whole file; closing the buffer mid-way stops the load; stored bookmarks
// of lines not yet read survive. Loading a large file in parts read side by side: whatever the
// cuts, the lines, line ends, encoding, final line end and replaced bytes come out as one
// reader gives them; a text loaded in parts edits, undoes and saves back to its bytes.
#include "BufferTestSupport.h"
#include "TextBufferHostSupport.h"

#include "core/ScratchRegKey.h"
#include "core/TextConvert.h"
#include "editor/buffer/ParallelLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

using qvtest::CRecordingTextHost;
using qvtest::CRecordingView;
using qvtest::ReadBytes;
using qvtest::WriteBytes;

namespace
{
// Lines of source-like text up to size bytes, each ended by lineEnd; the last one without it
// unless finalLineEnd.
std::string MakeText(size_t size, const std::string& lineEnd, bool finalLineEnd, const std::string& lastLine = "")
{
    std::string text;
    text.reserve(size + 128);
    for (unsigned n = 0; text.size() < size; ++n)
    {
        text += std::string(n % 7, ' ') + "value_" + std::to_string(n) + " = compute(" + std::to_string(n * 31 % 977) +
                ");";
        text += lineEnd;
    }
    text += lastLine;
    if (!finalLineEnd && lastLine.empty())
        text.resize(text.size() - lineEnd.size());
    return text;
}

// Pumps the thread's messages until the buffer's file has arrived (or a minute went by).
void PumpUntilLoaded(const CCrystalTextBuffer& buffer)
{
    const ULONGLONG deadline = ::GetTickCount64() + qvtest::Patient(60000);
    MSG message;
    while (buffer.IsLoading() && ::GetTickCount64() < deadline)
    {
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

bool SameLines(const CCrystalTextBuffer& a, const CCrystalTextBuffer& b)
{
    if (a.GetLineCount() != b.GetLineCount())
        return false;
    for (int line = 0; line < a.GetLineCount(); ++line)
        if (a.GetLineLength(line) != b.GetLineLength(line) ||
            std::wmemcmp(a.GetLineText(line), b.GetLineText(line), static_cast<size_t>(a.GetLineLength(line))) != 0)
            return false;
    return true;
}

// Well above the size that loads in pieces, and more than the first piece reads in its tenth of
// a second on a fast machine (16 MB was read whole there).
constexpr size_t kFileBytes = 64u << 20;

class TextBufferPieceLoad : public testing::Test
{
protected:
    TextBufferPieceLoad() { buffer.SetHost(&host); }

    // Writes the bytes and starts loading them in pieces; the first piece is there.
    CString StartLoad(const std::string& bytes, const wchar_t* name = L"large.txt")
    {
        const CString path = dir / name;
        EXPECT_TRUE(WriteBytes(path, bytes));
        EXPECT_TRUE(buffer.LoadFromFile(path, TRUE, LoadPace::InPieces));
        EXPECT_TRUE(buffer.IsLoading()) << "the first piece held the whole file";
        EXPECT_GT(buffer.GetLineCount(), 0);
        return path;
    }

    qvtest::ScratchDir dir;
    CRecordingTextHost host;
    CCrystalTextBuffer buffer;
};
}

TEST_F(TextBufferPieceLoad, GivesWhatAWholeLoadGives)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        int lineEndMode;
        BOOL finalLineEnd;
        BOOL replacedBytes;
    };
    const Case cases[] = {
        {"CR LF, final line end", MakeText(kFileBytes, "\r\n", true), LineEndCrLf, TRUE, FALSE},
        {"LF, no final line end", MakeText(kFileBytes, "\n", false), LineEndLf, FALSE, FALSE},
        {"CR", MakeText(kFileBytes, "\r", true), LineEndCr, TRUE, FALSE},
        // A multi-byte character early makes it UTF-8; the invalid byte lies beyond the first
        // piece (and the 16 MB the encoding check reads), so only the end of the load knows it.
        {"UTF-8 with an invalid byte at the end", "\xC3\xA4\n" + MakeText(kFileBytes + 1024, "\n", false, "tail \xFF"),
         LineEndLf, FALSE, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CString path = StartLoad(c.bytes);
        EXPECT_LT(buffer.GetLoadProgress(), 1000);
        EXPECT_FALSE(buffer.HasReplacedBytes());
        ASSERT_TRUE(buffer.FinishLoading());
        EXPECT_FALSE(buffer.IsLoading());
        EXPECT_EQ(1000, buffer.GetLoadProgress());

        CCrystalTextBuffer whole;
        whole.SetHost(&host);
        ASSERT_TRUE(whole.LoadFromFile(path));
        EXPECT_TRUE(SameLines(whole, buffer));
        EXPECT_EQ(c.lineEndMode, buffer.GetLineEndMode());
        EXPECT_EQ(whole.GetEncoding(), buffer.GetEncoding());
        EXPECT_EQ(c.finalLineEnd, buffer.HasFinalLineEnd());
        EXPECT_EQ(c.replacedBytes, buffer.HasReplacedBytes());
        EXPECT_EQ(whole.HasReplacedBytes(), buffer.HasReplacedBytes());
        EXPECT_FALSE(buffer.IsModified());
        EXPECT_FALSE(buffer.CanUndo());
    }
}

TEST_F(TextBufferPieceLoad, SmallFilesAndTheWholePaceLoadAtOnce)
{
    const CString small = dir / L"small.txt";
    ASSERT_TRUE(WriteBytes(small, MakeText(1u << 20, "\r\n", true)));
    ASSERT_TRUE(buffer.LoadFromFile(small, TRUE, LoadPace::InPieces));
    EXPECT_FALSE(buffer.IsLoading());

    const CString large = dir / L"large.txt";
    ASSERT_TRUE(WriteBytes(large, MakeText(kFileBytes, "\r\n", true)));
    ASSERT_TRUE(buffer.LoadFromFile(large));
    EXPECT_FALSE(buffer.IsLoading());
}

TEST_F(TextBufferPieceLoad, IdleTimeBringsTheRestAndTellsTheViews)
{
    CRecordingView view;
    buffer.RegisterView(&view);
    std::vector<BOOL> told;
    buffer.SetLoadListener([&](BOOL done) { told.push_back(done); });
    StartLoad(MakeText(kFileBytes, "\r\n", true));
    const int firstPiece = buffer.GetLineCount();
    view.calls.clear();
    std::vector<int> countsTold;
    view.onChanged = [&] { countsTold.push_back(buffer.GetLineCount()); };

    PumpUntilLoaded(buffer);
    ASSERT_FALSE(buffer.IsLoading());
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(TRUE, told.back());
    EXPECT_EQ(1, std::count(told.begin(), told.end(), TRUE));
    // Each piece is told as lines after the ones before, the views' positions left alone.
    ASSERT_FALSE(view.calls.empty());
    for (size_t i = 0; i < view.calls.size(); ++i)
    {
        EXPECT_FALSE(view.calls[i].hasContext);
        EXPECT_EQ(DWORD(UpdateHorzRange | UpdateVertRange), view.calls[i].flags);
        EXPECT_EQ(i == 0 ? firstPiece : countsTold[i - 1], view.calls[i].line);
    }
    EXPECT_EQ(buffer.GetLineCount(), countsTold.back());
    CCrystalTextBuffer whole;
    ASSERT_TRUE(whole.LoadFromFile(dir / L"large.txt"));
    EXPECT_TRUE(SameLines(whole, buffer));
    buffer.UnregisterView(&view);
}

TEST_F(TextBufferPieceLoad, AnEditDuringTheLoadKeepsTheWholeFile)
{
    const std::string bytes = MakeText(kFileBytes, "\r\n", true);
    const CString path = StartLoad(bytes);
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, L"edited ", endLine, endChar));
    EXPECT_FALSE(buffer.IsLoading());
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ("edited " + bytes, ReadBytes(path));

    POINT cursor{};
    ASSERT_TRUE(buffer.Undo(cursor));
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ(bytes, ReadBytes(path));
}

TEST_F(TextBufferPieceLoad, SavesAndSearchesDuringTheLoadSeeTheWholeFile)
{
    const std::string bytes = MakeText(kFileBytes, "\n", false, "the last line");
    const CString path = StartLoad(bytes);
    ASSERT_TRUE(buffer.SaveToFile(dir / L"copy.txt", SaveFlags::KeepModified));
    EXPECT_EQ(bytes, ReadBytes(dir / L"copy.txt"));

    // The caller asks up to the end of what has arrived: that is the end of the file.
    StartLoad(bytes);
    const POINT origin{0, 0};
    POINT arrivedEnd{0, buffer.GetLineCount() - 1};
    arrivedEnd.x = buffer.GetLineLength(arrivedEnd.y);
    POINT begin{}, end{};
    ASSERT_TRUE(buffer.FindText(L"the last line", origin, origin, arrivedEnd, 0, TRUE, &begin, &end));
    EXPECT_EQ(buffer.GetLineCount() - 1, begin.y);

    StartLoad(bytes);
    arrivedEnd = POINT{0, buffer.GetLineCount() - 1};
    arrivedEnd.x = buffer.GetLineLength(arrivedEnd.y);
    int found = 0;
    EXPECT_EQ(1, buffer.FindAllText(L"the last line", origin, arrivedEnd, 0, [&](POINT, POINT) { return ++found, true; }));
}

TEST_F(TextBufferPieceLoad, ClosingOrReloadingDuringTheLoadStopsIt)
{
    const std::string bytes = MakeText(kFileBytes, "\r\n", true);
    {
        CCrystalTextBuffer closing;
        closing.SetHost(&host);
        ASSERT_TRUE(WriteBytes(dir / L"first.txt", bytes));
        ASSERT_TRUE(closing.LoadFromFile(dir / L"first.txt", TRUE, LoadPace::InPieces));
        ASSERT_TRUE(closing.IsLoading());
    }
    // The file is free again and no tick reaches the buffer that is gone.
    EXPECT_TRUE(::DeleteFileW(dir / L"first.txt"));
    const CString path = StartLoad(bytes);
    ASSERT_TRUE(WriteBytes(dir / L"small.txt", "small\r\n"));
    ASSERT_TRUE(buffer.LoadFromFile(dir / L"small.txt", TRUE, LoadPace::InPieces));
    EXPECT_FALSE(buffer.IsLoading());
    PumpUntilLoaded(buffer);
    EXPECT_EQ(1, buffer.GetLineCount());
    EXPECT_TRUE(::DeleteFileW(path));
}

TEST_F(TextBufferPieceLoad, StoredBookmarksOfLinesNotYetReadSurvive)
{
    qvtest::ScratchRegKey key;
    const CString path = StartLoad(MakeText(kFileBytes, "\r\n", true));
    buffer.SetPath(path);
    const int late = buffer.GetLineCount() + 50000; // well past the first piece
    {
        CCrystalTextBuffer stored;
        ASSERT_TRUE(stored.LoadFromFile(path));
        stored.SetPath(path);
        stored.ChangeLineFlags(1, LineFlagBookmark, TRUE);
        stored.ChangeLineFlags(late, LineFlagNumberedBookmark(3), TRUE);
        ASSERT_TRUE(stored.SaveBookmarks(HKEY_CURRENT_USER, key.Path()));
    }
    ASSERT_TRUE(buffer.LoadBookmarks(HKEY_CURRENT_USER, key.Path()));
    EXPECT_EQ(DWORD(LineFlagBookmark), buffer.GetLineFlags(1));
    // Closing now stores both, as they were.
    ASSERT_TRUE(buffer.SaveBookmarks(HKEY_CURRENT_USER, key.Path()));
    CCrystalTextBuffer reopened;
    ASSERT_TRUE(reopened.LoadFromFile(path));
    reopened.SetPath(path);
    ASSERT_TRUE(reopened.LoadBookmarks(HKEY_CURRENT_USER, key.Path()));
    EXPECT_EQ(DWORD(LineFlagNumberedBookmark(3)), reopened.GetLineFlags(late));

    PumpUntilLoaded(buffer);
    EXPECT_EQ(DWORD(LineFlagNumberedBookmark(3)), buffer.GetLineFlags(late));
    EXPECT_TRUE(buffer.HasMarkedLines(TRUE));
}

namespace
{
// The text's bytes in the encoding, with its byte-order mark.
std::string Encode(const std::wstring& text, TextEncoding encoding)
{
    std::string bytes;
    switch (encoding)
    {
    case TextEncodingUtf16Le:
    case TextEncodingUtf16Be:
        bytes = encoding == TextEncodingUtf16Le ? "\xFF\xFE" : "\xFE\xFF";
        for (wchar_t unit : text)
        {
            const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
            bytes += encoding == TextEncodingUtf16Le ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    case TextEncodingAnsi:
        WideToAnsi(text.data(), text.size(), bytes, CP_ACP);
        return bytes;
    default:
        WideToAnsi(text.data(), text.size(), bytes, CP_UTF8);
        return encoding == TextEncodingUtf8 ? "\xEF\xBB\xBF" + bytes : bytes;
    }
}

class TextBufferParallelLoad : public testing::Test
{
protected:
    TextBufferParallelLoad() { buffer.SetHost(&host); }
    ~TextBufferParallelLoad() override { CParallelLoad::SetSliceLimits(0, 0); }

    // Loads the file whole, at most parts parts of at least minSliceBytes each.
    bool LoadInParts(CCrystalTextBuffer& into, const CString& path, int parts, ULONGLONG minSliceBytes = 1)
    {
        CParallelLoad::SetSliceLimits(parts, minSliceBytes);
        into.SetHost(&host);
        const bool loaded = into.LoadFromFile(path) != FALSE;
        CParallelLoad::SetSliceLimits(0, 0);
        return loaded;
    }

    // Loads the file on one thread and in parts; both give the same.
    void ExpectSameInParts(const CString& path, int parts)
    {
        CCrystalTextBuffer one, cut;
        ASSERT_TRUE(LoadInParts(one, path, 1));
        ASSERT_TRUE(LoadInParts(cut, path, parts));
        EXPECT_TRUE(SameLines(one, cut));
        EXPECT_EQ(one.GetEncoding(), cut.GetEncoding());
        EXPECT_EQ(one.GetLineEndMode(), cut.GetLineEndMode());
        EXPECT_EQ(one.HasFinalLineEnd(), cut.HasFinalLineEnd());
        EXPECT_EQ(one.HasReplacedBytes(), cut.HasReplacedBytes());
        EXPECT_FALSE(cut.IsModified());
        EXPECT_FALSE(cut.CanUndo());
    }

    qvtest::ScratchDir dir;
    CRecordingTextHost host;
    CCrystalTextBuffer buffer;
};
}

TEST_F(TextBufferParallelLoad, EveryCutGivesWhatOneReaderGives)
{
    const std::wstring texts[] = {
        L"alpha\r\nbeta\r\n\r\ngamma\r\n",
        L"one\ntwo\nthree",
        L"a\rb\r\rc\r",
        L"x\r\ny\nz\rw\r\n\n\rq",
        L"caf\u00e9\n\u20ac\u20ac\r\n\U0001F600x\r\U0001F600\n",
        L"a\r\u00e9b\r\u20ac\r\n\u00e9",
        L"\n\n\n\n",
        std::wstring(L"a\0b\nc\0\n", 8),
        L"abc\r",
    };
    const TextEncoding encodings[] = {TextEncodingUtf8, TextEncodingUtf8NoBom, TextEncodingUtf16Le,
                                      TextEncodingUtf16Be, TextEncodingAnsi};
    const CString path = dir / L"cut.txt";
    for (const std::wstring& text : texts)
        for (TextEncoding encoding : encodings)
        {
            // A first line of pad characters before the text, or pad characters after it, move
            // the place where the cut is looked for over every unit of the text.
            const size_t unitBytes = encoding == TextEncodingUtf16Le || encoding == TextEncodingUtf16Be ? 2 : 1;
            for (size_t pad = 0; pad <= Encode(text, encoding).size() / unitBytes; ++pad)
                for (const bool before : {true, false})
                {
                    SCOPED_TRACE(testing::Message() << "text " << (&text - texts) << ", encoding " << encoding
                                                    << ", pad " << pad << (before ? " before" : " after"));
                    const std::wstring padding(pad, L'p');
                    ASSERT_TRUE(WriteBytes(path, Encode(before ? padding + L"\n" + text : text + padding, encoding)));
                    ExpectSameInParts(path, pad % 3 == 2 ? 3 : 2);
                }
        }

    // Bytes UTF-8 cannot decode, a sequence cut short by a line end among them.
    const std::string invalid = "\xEF\xBB\xBFok\n\xC3\n\xE2\x82\nz\xFF\r\x80\n\xF0\x9F\x98\r\n\xC3\xA4";
    for (size_t pad = 0; pad <= invalid.size(); ++pad)
        for (const bool before : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "invalid UTF-8, pad " << pad << (before ? " before" : " after"));
            const std::string padding(pad, 'p');
            ASSERT_TRUE(WriteBytes(path, before ? "\xEF\xBB\xBF" + padding + "\n" + invalid.substr(3) : invalid + padding));
            ExpectSameInParts(path, pad % 3 == 2 ? 3 : 2);
            CCrystalTextBuffer cut;
            ASSERT_TRUE(LoadInParts(cut, path, 2));
            EXPECT_TRUE(cut.HasReplacedBytes());
        }
}

TEST_F(TextBufferParallelLoad, ALineLongerThanAPartStaysWhole)
{
    const std::string longLine(3u << 20, 'x');
    const CString path = dir / L"long.txt";
    ASSERT_TRUE(WriteBytes(path, "first\r\n" + longLine + "\r\nlast\r\n"));
    ExpectSameInParts(path, 4);
    CCrystalTextBuffer cut;
    ASSERT_TRUE(LoadInParts(cut, path, 4));
    ASSERT_EQ(3, cut.GetLineCount());
    EXPECT_EQ(static_cast<int>(longLine.size()), cut.GetLineLength(1));
}

TEST_F(TextBufferParallelLoad, ALargeTextLoadedInPartsEditsUndoesAndSavesToItsBytes)
{
    std::string bytes;
    for (unsigned n = 0; bytes.size() < (12u << 20); ++n)
        bytes += std::string(n % 9, ' ') + "line " + std::to_string(n) + " caf\xC3\xA9 = f(" + std::to_string(n * 7) + ");\r\n";
    const CString path = dir / L"large.txt";
    ASSERT_TRUE(WriteBytes(path, bytes));
    ASSERT_TRUE(LoadInParts(buffer, path, CParallelLoad::kMaxSlices, 1u << 20));
    ExpectSameInParts(path, CParallelLoad::kMaxSlices);

    // Edits around each quarter, where the parts meet: lines joined, split and typed into.
    const int lines = buffer.GetLineCount();
    int endLine = 0, endChar = 0;
    for (int quarter = 1; quarter < 4; ++quarter)
    {
        const int line = lines * quarter / 4;
        ASSERT_TRUE(buffer.DeleteText(nullptr, line - 2, 3, line + 2, 1));
        ASSERT_TRUE(buffer.InsertText(nullptr, line - 2, 3, L"typed\r\nsplit", endLine, endChar));
    }
    ASSERT_TRUE(buffer.InsertText(nullptr, buffer.GetLineCount() - 1, 0, L"end", endLine, endChar));
    const CString edited = dir / L"edited.txt";
    ASSERT_TRUE(buffer.SaveToFile(edited, SaveFlags::KeepModified));
    EXPECT_NE(bytes, ReadBytes(edited));

    POINT cursor{};
    while (buffer.CanUndo())
        ASSERT_TRUE(buffer.Undo(cursor));
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ(bytes, ReadBytes(path));
}
