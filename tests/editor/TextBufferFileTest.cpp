// Loading and saving CCrystalTextBuffer: encodings and line ends on the way in and out,
// read-only states, URLs through the host, and saves that fail without touching the old file.
#include "BufferTestSupport.h"
#include "TextBufferHostSupport.h"

#include "core/LocString.h"
#include "framework/base/Handle.h"
#include "res/resource.h"

#include <gtest/gtest.h>

using qvtest::BufferText;
using qvtest::CRecordingTextHost;
using qvtest::CRecordingView;
using qvtest::ReadBytes;
using qvtest::WriteBytes;

namespace
{
class TextBufferFile : public testing::Test
{
protected:
    TextBufferFile()
    {
        host.downloadFolder = dir.Path();
        buffer.SetHost(&host);
    }

    // Writes the bytes to a file of the scratch folder and loads it.
    CString Load(const std::string& bytes, const wchar_t* name = L"doc.txt")
    {
        CString path = dir / name;
        EXPECT_TRUE(WriteBytes(path, bytes));
        EXPECT_TRUE(buffer.LoadFromFile(path));
        return path;
    }
    // Types text at the start of the first line, as one undo step.
    void Edit(const wchar_t* text = L"x")
    {
        int endLine = 0, endChar = 0;
        ASSERT_TRUE(buffer.InsertText(nullptr, 0, 0, text, endLine, endChar));
    }
    // The buffer's own temporary files left in the scratch folder.
    int StrayFiles() const
    {
        int n = 0;
        WIN32_FIND_DATAW data;
        CFindHandle find(::FindFirstFileW(dir / L"CRE*.tmp", &data));
        if (find)
            do
                ++n;
            while (::FindNextFileW(find.Get(), &data));
        return n;
    }
    static CString Formatted(UINT id, const CString& path)
    {
        CLocString text;
        text.Format(id, path.GetString());
        return text;
    }

    qvtest::ScratchDir dir;
    CRecordingTextHost host;
    CCrystalTextBuffer buffer;
};

struct RoundTrip
{
    const char* name;
    std::string bytes;
    int lines;
    int loadedMode;
    TextEncoding encoding;
    int saveMode;
    std::string saved;
};
}

TEST_F(TextBufferFile, LoadsAndSavesEncodingsAndLineEnds)
{
    const RoundTrip cases[] = {
        // A file keeps its final line end, or its lack of one, whatever the line ends become.
        {"empty file stays empty", "", 1, LineEndCrLf, TextEncodingAnsi, -1, ""},
        {"no final line end stays so", "a\nb", 2, LineEndLf, TextEncodingAnsi, LineEndCrLf, "a\r\nb"},
        {"a last empty line keeps its line end", "a\r\n\r\n", 2, LineEndCrLf, TextEncodingAnsi, LineEndLf, "a\n\n"},
        {"a lone line end", "\n", 1, LineEndLf, TextEncodingAnsi, -1, "\n"},
        {"mixed ends take the first", "a\rb\r\nc\nd", 4, LineEndCr, TextEncodingAnsi, -1, "a\rb\rc\rd"},
        {"mode 1 writes LF", "a\r\nb\r\n", 2, LineEndCrLf, TextEncodingAnsi, LineEndLf, "a\nb\n"},
        {"empty lines and NULs kept", std::string("a\0b\r\n\r\nc\r\n", 10), 3, LineEndCrLf, TextEncodingAnsi, -1,
         std::string("a\0b\r\n\r\nc\r\n", 10)},
        {"UTF-16 LE", std::string("\xFF\xFE" "a\0\n\0", 6), 1, LineEndLf, TextEncodingUtf16Le, -1,
         std::string("\xFF\xFE" "a\0\n\0", 6)},
        {"UTF-16 BE", std::string("\xFE\xFF\0a\0\r\0\n\0b", 10), 2, LineEndCrLf, TextEncodingUtf16Be, -1,
         std::string("\xFE\xFF\0a\0\r\0\n\0b", 10)},
        {"UTF-8 with BOM", "\xEF\xBB\xBF\xC3\xA9\r\n", 1, LineEndCrLf, TextEncodingUtf8, -1, "\xEF\xBB\xBF\xC3\xA9\r\n"},
    };
    for (const RoundTrip& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCrystalTextBuffer loaded;
        loaded.SetHost(&host);
        CRecordingView view;
        loaded.RegisterView(&view);
        const CString path = dir / L"round.txt";
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        ASSERT_TRUE(loaded.LoadFromFile(path));
        EXPECT_EQ(c.lines, loaded.GetLineCount());
        EXPECT_EQ(c.loadedMode, loaded.GetLineEndMode());
        EXPECT_EQ(c.encoding, loaded.GetEncoding());
        EXPECT_FALSE(loaded.IsModified());
        EXPECT_FALSE(loaded.IsReadOnly());
        EXPECT_FALSE(loaded.CanUndo());
        EXPECT_TRUE(loaded.GetPath().IsEmpty());
        ASSERT_EQ(1u, view.calls.size());
        EXPECT_EQ(static_cast<DWORD>(UpdateReset), view.calls[0].flags);
        EXPECT_EQ(-1, view.calls[0].line);

        const CString out = dir / L"out.txt";
        ASSERT_TRUE(loaded.SaveToFile(out, SaveFlags::None, UnmappableChars::Ask, c.saveMode));
        EXPECT_EQ(c.saved, ReadBytes(out));
        EXPECT_EQ(c.loadedMode, loaded.GetLineEndMode());
        loaded.UnregisterView(&view);
    }
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.fileErrors.empty());
    EXPECT_EQ(0, StrayFiles());
}

TEST_F(TextBufferFile, LoadReplacesWhatTheBufferHeld)
{
    qvtest::FillBuffer(buffer, {L"old", L"text"});
    buffer.ChangeLineFlags(1, LineFlagBookmark, TRUE);
    Edit();
    Load("new\n");
    EXPECT_EQ(L"new", BufferText(buffer));
    EXPECT_EQ(0u, buffer.GetLineFlags(0));
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(-1, buffer.GetLastEditPos().y);
}

TEST_F(TextBufferFile, ReadOnlyFollowsTheFileAndTheKindOfUrl)
{
    const CString path = dir / L"locked.txt";
    ASSERT_TRUE(WriteBytes(path, "text\r\n"));
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(buffer.LoadFromFile(path));
    EXPECT_TRUE(buffer.IsReadOnly());
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);

    host.remoteFiles[L"ftp://host/a.txt"] = "ftp\n";
    host.remoteFiles[L"http://host/b.txt"] = "http\r\n";
    ASSERT_TRUE(buffer.LoadFromFile(L"ftp://host/a.txt"));
    EXPECT_FALSE(buffer.IsReadOnly());
    EXPECT_EQ(L"ftp", BufferText(buffer));
    EXPECT_EQ(LineEndLf, buffer.GetLineEndMode());
    ASSERT_TRUE(buffer.LoadFromFile(L"http://host/b.txt"));
    EXPECT_TRUE(buffer.IsReadOnly());
    EXPECT_EQ(L"http", BufferText(buffer));

    // The downloaded copies are gone once read.
    ASSERT_EQ(2u, host.downloads.size());
    for (const CString& copy : host.downloads)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(copy));
}

TEST_F(TextBufferFile, MissingFileOrFailedTransferSaysCannotOpenWhenAsked)
{
    for (const wchar_t* path : {L"missing.txt", L"ftp://host/missing.txt"})
    {
        const CString full = path[0] == L'f' ? CString(path) : dir / path;
        host.messages.clear();
        EXPECT_FALSE(buffer.LoadFromFile(full, FALSE));
        EXPECT_TRUE(host.messages.empty());
        EXPECT_FALSE(buffer.LoadFromFile(full, TRUE));
        ASSERT_EQ(1u, host.messages.size());
        EXPECT_EQ(Formatted(IDS_CANNOT_OPEN_FILE, full).Str(), host.messages[0].Str());
    }
    EXPECT_TRUE(host.fileErrors.empty());

    host.messages.clear();
    host.cancelTransfers = TRUE;
    host.remoteFiles[L"ftp://host/a.txt"] = "a";
    EXPECT_FALSE(buffer.LoadFromFile(L"ftp://host/a.txt"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TextBufferFile, UnreadableFileIsReportedEvenWithMessagesOff)
{
    const CString path = dir / L"busy.txt";
    ASSERT_TRUE(WriteBytes(path, "text"));
    CFileHandle exclusive(::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(exclusive);
    EXPECT_FALSE(buffer.LoadFromFile(path, FALSE));
    ASSERT_EQ(1u, host.fileErrors.size());
    EXPECT_EQ(CFileException::sharingViolation, host.fileErrors[0]);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(TextBufferFile, SaveClearsModifiedOnlyWhenAsked)
{
    const CString path = Load("one\r\n");
    Edit();
    ASSERT_TRUE(buffer.SaveToFile(dir / L"recovery.txt", SaveFlags::KeepModified | SaveFlags::Quiet));
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_EQ("one\r\n", ReadBytes(path));

    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ("xone\r\n", ReadBytes(path));
    // The saved state is the edited text: undoing the edit departs from it.
    POINT cursor{};
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_TRUE(buffer.IsModified());
    ASSERT_TRUE(buffer.Redo(cursor));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(0, StrayFiles());
}

TEST_F(TextBufferFile, SaveKeepsTheTargetsAttributes)
{
    const CString path = Load("one\r\n");
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_HIDDEN));
    Edit();
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ("xone\r\n", ReadBytes(path));
    EXPECT_TRUE(::GetFileAttributesW(path) & FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(TextBufferFile, FailedSaveLeavesTheOldFileAndTheBufferModified)
{
    const CString path = Load("old\r\n");
    Edit();

    // A read-only target, where no elevation is possible.
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(buffer.SaveToFile(path));
    ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(1u, host.fileErrors.size());
    EXPECT_EQ(CFileException::accessDenied, host.fileErrors[0]);

    // A target another program holds open without letting it be replaced.
    {
        CFileHandle held(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                       0, nullptr));
        ASSERT_TRUE(held);
        EXPECT_FALSE(buffer.SaveToFile(path));
        EXPECT_EQ(2u, host.fileErrors.size());
    }
    // A folder that does not exist, messages off.
    EXPECT_FALSE(buffer.SaveToFile(dir / L"none\\doc.txt", SaveFlags::Quiet));
    EXPECT_EQ(2u, host.fileErrors.size());

    EXPECT_EQ("old\r\n", ReadBytes(path));
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(0, StrayFiles());
}

TEST_F(TextBufferFile, AccessDeniedOffersTheElevatedSave)
{
    const CString path = Load("old\r\n");
    Edit();
    ASSERT_TRUE(::SetFileAttributesW(path, FILE_ATTRIBUTE_READONLY));
    host.canElevate = TRUE;

    // No: nothing more happens.
    host.answer = IDNO;
    EXPECT_FALSE(buffer.SaveToFile(path));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(Formatted(IDS_SAVE_AS_ADMIN_PROMPT, path).Str(), host.messages[0].Str());
    EXPECT_TRUE(host.elevatedCopies.empty());

    // Messages off: no question at all.
    EXPECT_FALSE(buffer.SaveToFile(path, SaveFlags::Quiet));
    EXPECT_EQ(1u, host.messages.size());

    // Yes, but the elevated copy does not happen: still modified, and the saved state is
    // still the file's text.
    host.answer = IDYES;
    host.elevationWorks = FALSE;
    EXPECT_FALSE(buffer.SaveToFile(path));
    EXPECT_EQ(1u, host.elevatedCopies.size());
    EXPECT_TRUE(buffer.IsModified());
    POINT cursor{};
    ASSERT_TRUE(buffer.Undo(cursor));
    EXPECT_FALSE(buffer.IsModified());
    ASSERT_TRUE(buffer.Redo(cursor));
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_EQ("old\r\n", ReadBytes(path));

    // Yes, and the copy arrives.
    host.elevationWorks = TRUE;
    EXPECT_TRUE(buffer.SaveToFile(path, SaveFlags::None, UnmappableChars::Ask, LineEndLf));
    EXPECT_EQ("xold\n", ReadBytes(path));
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_TRUE(host.fileErrors.empty());
    EXPECT_EQ(0, StrayFiles());
}

TEST_F(TextBufferFile, FtpSaveUploadsAndHttpSaveIsRefused)
{
    host.remoteFiles[L"ftp://host/a.txt"] = "a\n";
    ASSERT_TRUE(buffer.LoadFromFile(L"ftp://host/a.txt"));
    Edit();

    host.uploadWorks = FALSE;
    EXPECT_FALSE(buffer.SaveToFile(L"ftp://host/a.txt"));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(LoadStringById(IDS_CANNOT_SAVE_FILE).Str(), host.messages[0].Str());
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_EQ("a\n", host.remoteFiles[L"ftp://host/a.txt"]);

    host.cancelTransfers = TRUE;
    EXPECT_FALSE(buffer.SaveToFile(L"ftp://host/a.txt"));
    EXPECT_EQ(1u, host.messages.size());
    host.cancelTransfers = FALSE;

    host.uploadWorks = TRUE;
    EXPECT_TRUE(buffer.SaveToFile(L"ftp://host/a.txt"));
    EXPECT_EQ("xa\n", host.remoteFiles[L"ftp://host/a.txt"]);
    EXPECT_FALSE(buffer.IsModified());

    Edit();
    EXPECT_FALSE(buffer.SaveToFile(L"http://host/b.txt"));
    ASSERT_EQ(2u, host.messages.size());
    EXPECT_EQ(Formatted(IDS_HEX_CANNOT_SAVE_HTTP, L"http://host/b.txt").Str(), host.messages[1].Str());
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_EQ(0u, host.remoteFiles.count(L"http://host/b.txt"));

    // The local copies sent are gone, whether the upload worked or not.
    ASSERT_EQ(3u, host.uploads.size());
    for (const CString& copy : host.uploads)
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(copy));
}

TEST(TextBufferHostDefault, RefusesUrlsWithTheUsualMessages)
{
    // The stand-alone host cannot transfer: loading a URL fails, and with messages off
    // nothing waits for an answer.
    CCrystalTextBuffer buffer;
    EXPECT_FALSE(buffer.LoadFromFile(L"ftp://host/a.txt", FALSE));
    EXPECT_EQ(0, buffer.GetLineCount());
    buffer.InitEmpty();
    EXPECT_FALSE(buffer.SaveToFile(L"ftp://host/a.txt", SaveFlags::Quiet));
    CBufferHost host;
    EXPECT_EQ(UrlKind::Ftp, host.GetUrlServiceType(L"FTP://host/a"));
    EXPECT_EQ(UrlKind::Http, host.GetUrlServiceType(L"https://host/a"));
    EXPECT_EQ(UrlKind::Local, host.GetUrlServiceType(L"C:\\ftp\\a.txt"));
    EXPECT_FALSE(host.SaveFileAsAdministrator(L"a", L"b"));
}

TEST_F(TextBufferFile, FinalLineEndFollowsTheTextThroughEditsAndChanges)
{
    // A new text ends with a line end.
    buffer.InitEmpty();
    EXPECT_TRUE(buffer.HasFinalLineEnd());
    ASSERT_TRUE(buffer.SaveToFile(dir / L"new.txt"));
    EXPECT_EQ("\r\n", ReadBytes(dir / L"new.txt"));

    // A loaded text without one keeps that through edits, line-end and encoding changes and
    // copies; a line end typed at the end gives the file its final line end.
    const CString path = Load("a\r\nb");
    EXPECT_FALSE(buffer.HasFinalLineEnd());
    Edit(L"x");
    buffer.SetLineEndMode(LineEndLf);
    buffer.SetEncoding(TextEncodingUtf8);
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ("\xEF\xBB\xBFxa\nb", ReadBytes(path));
    CCrystalTextBuffer copy;
    copy.CopyFrom(buffer);
    EXPECT_FALSE(copy.HasFinalLineEnd());
    int endLine = 0, endChar = 0;
    ASSERT_TRUE(buffer.InsertText(nullptr, 1, 1, L"\n", endLine, endChar));
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ("\xEF\xBB\xBFxa\nb\n", ReadBytes(path));

    // The owner may make a text without a final line end.
    buffer.SetFinalLineEnd(FALSE);
    buffer.SetEncoding(TextEncodingAnsi);
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ("xa\nb\n", ReadBytes(path)); // the last line is the empty one after "b"
    EXPECT_TRUE(host.messages.empty());
}

// An ANSI (Windows-1252) file with "\u20ac \u65e5" typed at its start: the code page holds
// the euro sign but not the ideograph. A save that would write "?" for it asks first (the
// default, UTF-8, loses nothing); a save without messages, or one nobody watches, writes
// nothing; the recovery copy is written in UTF-8 and leaves the text as it was.
TEST_F(TextBufferFile, CharactersTheCodePageLacksAreNeverLostUnasked)
{
    const std::string original = "caf\xE9 \x93quoted\x94\r\n";
    const std::string asUtf8 = "\xEF\xBB\xBF\xE2\x82\xAC \xE6\x97\xA5" "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D\r\n";
    const UnmappableChars ask = UnmappableChars::Ask;
    const struct
    {
        const char* name;
        const wchar_t* typed;
        BOOL showMessages;
        UnmappableChars unmappable;
        int answer;
        BOOL saved;
        size_t questions;
        TextEncoding encoding;
        std::string bytes;
    } cases[] = {
        {"all held", L"\u20ac ", TRUE, ask, IDCANCEL, TRUE, 0, TextEncodingAnsi, "\x80 caf\xE9 \x93quoted\x94\r\n"},
        {"as UTF-8", L"\u20ac \u65e5", TRUE, ask, IDYES, TRUE, 1, TextEncodingUtf8, asUtf8},
        {"anyway", L"\u20ac \u65e5", TRUE, ask, IDNO, TRUE, 1, TextEncodingAnsi, "\x80 ?caf\xE9 \x93quoted\x94\r\n"},
        {"cancelled", L"\u20ac \u65e5", TRUE, ask, IDCANCEL, FALSE, 1, TextEncodingAnsi, original},
        {"no messages", L"\u20ac \u65e5", FALSE, ask, IDYES, FALSE, 0, TextEncodingAnsi, original},
        {"unattended", L"\u20ac \u65e5", TRUE, UnmappableChars::Refuse, IDYES, FALSE, 0, TextEncodingAnsi, original},
    };
    CLocString question;
    question.Format(IDS_SAVE_LOSES_CHARACTERS, (dir / L"doc.txt").GetString(), L"\u65e5", 1);
    for (const auto& c : cases)
    {
        const CString path = Load(original);
        ASSERT_EQ(TextEncodingAnsi, buffer.GetEncoding()) << c.name;
        Edit(c.typed);
        host.messages.clear();
        host.answer = c.answer;
        EXPECT_EQ(c.saved, buffer.SaveToFile(path, c.showMessages ? SaveFlags::None : SaveFlags::Quiet, c.unmappable)) << c.name;
        ASSERT_EQ(c.questions, host.messages.size()) << c.name;
        if (c.questions)
        {
            EXPECT_EQ(question.Str(), host.messages[0].Str()) << c.name;
        }
        EXPECT_EQ(c.encoding, buffer.GetEncoding()) << c.name;
        EXPECT_EQ(c.bytes, ReadBytes(path)) << c.name;
        EXPECT_EQ(!c.saved, buffer.IsModified()) << c.name;
        EXPECT_EQ(0, StrayFiles()) << c.name;
        buffer.ReleaseAll();
    }

    // The recovery copy holds every character and changes nothing of the text.
    Load(original);
    Edit(L"\u20ac \u65e5");
    host.messages.clear();
    ASSERT_TRUE(buffer.SaveToFile(dir / L"copy.txt", SaveFlags::KeepModified | SaveFlags::Quiet, UnmappableChars::Utf8Copy));
    EXPECT_EQ(asUtf8, ReadBytes(dir / L"copy.txt"));
    EXPECT_EQ(TextEncodingAnsi, buffer.GetEncoding());
    EXPECT_TRUE(buffer.IsModified());
    EXPECT_TRUE(host.messages.empty());
}

// A UTF-8 file whose bytes were not all valid shows U+FFFD where they were: saving over it
// asks first (default No), refuses without messages, and goes through once the user agrees.
// Another target, such as a recovery copy, is written without a question.
TEST_F(TextBufferFile, SavingOverReplacedBytesAsksFirst)
{
    const std::string original = "\xEF\xBB\xBF" "caf\xE9\r\nok\r\n";
    const CString path = Load(original);
    EXPECT_TRUE(buffer.HasReplacedBytes());
    EXPECT_EQ(L"caf\xFFFD\nok", BufferText(buffer));

    host.answer = IDNO;
    EXPECT_FALSE(buffer.SaveToFile(path));
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_EQ(Formatted(IDS_SAVE_REPLACES_INVALID_UTF8, path).Str(), host.messages[0].Str());
    EXPECT_FALSE(buffer.SaveToFile(path, SaveFlags::Quiet));
    EXPECT_EQ(1u, host.messages.size());
    EXPECT_EQ(original, ReadBytes(path));

    ASSERT_TRUE(buffer.SaveToFile(dir / L"copy.txt", SaveFlags::KeepModified | SaveFlags::Quiet));
    EXPECT_EQ(1u, host.messages.size());

    host.answer = IDYES;
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ("\xEF\xBB\xBF" "caf\xEF\xBF\xBD\r\nok\r\n", ReadBytes(path));
    EXPECT_FALSE(buffer.HasReplacedBytes());
    ASSERT_TRUE(buffer.SaveToFile(path));
    EXPECT_EQ(2u, host.messages.size());

    // A file that decodes cleanly never asks.
    Load("\xEF\xBB\xBF" "caf\xC3\xA9");
    EXPECT_FALSE(buffer.HasReplacedBytes());
}
