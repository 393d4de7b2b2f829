// The language download without a network: the ZIP reader and the unpacking of pack
// archives (good, broken and hostile ones made at run time), the server's list, and the
// download of a pack through a fetcher that serves bytes from memory.
#include "LangDownloadTestSupport.h"
#include "LocTestSupport.h"
#include "core/FileUtil.h"
#include "core/LangDownloader.h"
#include "core/LangPackArchive.h"
#include "core/ZipReader.h"

#include <gtest/gtest.h>

using dltest::MakeZip;
using dltest::MemoryFetcher;
using dltest::ZipMember;

namespace
{
std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The names of the files in a folder, sorted.
std::vector<CString> FilesIn(const CString& folder)
{
    std::vector<CString> names;
    ListFiles(folder + L"\\*", names, FALSE);
    // The order in which a file system lists names is not fixed, so they are sorted for
    // comparison. Compare is case-sensitive.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return names;
}

// The names must be given in the order FilesIn sorts them, or equal sets compare as different:
// French.lng before German.lng.
std::vector<CString> Names(std::initializer_list<const wchar_t*> names)
{
    return std::vector<CString>(names.begin(), names.end());
}

time_t LocalMidnight(int year, int month, int day)
{
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // A negative value lets mktime find out whether summer time applied on that day. With 0, a
    // date in summer could come out an hour away from local midnight.
    t.tm_isdst = -1;
    return mktime(&t);
}

// A scratch program folder with an empty "lang" folder.
struct Folders
{
    qvtest::ScratchDir dir;
    // Members are initialised in the order they are declared, so dir has to stand before lang,
    // which is built from it.
    CString lang = dir / L"lang";
    Folders() { ::CreateDirectoryW(lang, nullptr); }
};
}

TEST(ZipReader, ExtractsStoredAndDeflatedMembersWithTheirNames)
{
    // 25 bytes repeated 200 times make 5000, a text with enough repetition for deflate to shorten
    // it by matches and not only by literals.
    const std::string text = Repeated("[INFO]\r\nLanguageID=1031\r\n", 200);
    CZipReader reader;
    ASSERT_EQ(ZipResult::Ok, reader.Open(MakeZip({{"German.lng", text},
                                                  {"docs/readme.txt", "plain", false},
                                                  {"empty.lng", ""},
                                                  {"\xC3\xBC.lng", "u"}})));
    ASSERT_EQ(4u, reader.GetEntryCount());
    EXPECT_EQ(CString(L"German.lng"), reader.GetEntry(0).strName);
    EXPECT_EQ(CString(L"docs/readme.txt"), reader.GetEntry(1).strName);
    // The two name bytes C3 BC are one character in UTF-8, U+00FC. MakeZip sets the flag 0x800
    // that declares names to be UTF-8.
    EXPECT_EQ(CString(L"\u00FC.lng"), reader.GetEntry(3).strName);
    std::string out;
    EXPECT_EQ(ZipResult::Ok, reader.Extract(0, out, 1 << 20));
    EXPECT_EQ(text, out);
    EXPECT_EQ(ZipResult::Ok, reader.Extract(1, out, 1 << 20));
    EXPECT_EQ("plain", out);
    // The buffer still holds "plain" from the member before, so this also shows that an empty
    // member replaces old contents.
    EXPECT_EQ(ZipResult::Ok, reader.Extract(2, out, 1 << 20));
    EXPECT_EQ("", out);
}

// Each archive opens without complaint and fails only in Extract: the directory alone does not
// show that a member's data disagree with it, and an encrypted or oversized member does not spoil
// the whole archive.
TEST(ZipReader, RefusesMembersThatDisagreeWithTheDirectoryOrExceedTheLimit)
{
    // With a delta of -199000 these 200000 bytes are declared as 1000. That is below the limit of
    // 100000 used here, so the size limit cannot catch the lie; inflating has to notice it.
    // Without the delta the declared size itself exceeds the limit.
    const std::string zeros(200000, '\0');
    struct Case
    {
        const char* what;
        ZipMember member;
        ZipResult expected;
    } cases[] = {
        {"bad crc", {"a.lng", "some text", true, true}, ZipResult::BadCrc},
        {"bad crc, stored", {"a.lng", "some text", false, true}, ZipResult::BadCrc},
        {"inflates beyond its declared size", {"a.lng", zeros, true, false, -199000}, ZipResult::Malformed},
        {"inflates short of its declared size", {"a.lng", "some text", true, false, 5}, ZipResult::Malformed},
        {"declares more than the limit", {"a.lng", zeros, true}, ZipResult::TooLarge},
        {"encrypted", {"a.lng", "some text", true, false, 0, true}, ZipResult::Unsupported},
    };
    for (const Case& c : cases)
    {
        CZipReader reader;
        ASSERT_EQ(ZipResult::Ok, reader.Open(MakeZip({c.member}))) << c.what;
        // Filled beforehand to prove that a failed Extract empties the buffer, so a caller cannot
        // take old or half-read bytes for the member.
        std::string out = "stale";
        EXPECT_EQ(c.expected, reader.Extract(0, out, 100000)) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(ZipReader, RefusesArchivesThatAreNotWhole)
{
    const std::string good = MakeZip({{"German.lng", Repeated("text ", 100)}, {"French.lng", "x"}});
    std::string cutInData = good;
    // The first local header has 30 fixed bytes and a name of 10, so its packed data begin at
    // offset 40. Everything behind the gap moves forward by 20 bytes while the recorded offsets
    // stay as they were.
    cutInData.erase(40, 20); // the central directory now points past the members
    std::string badOffset = good;
    // The end record closes with the 4-byte directory offset and a 2-byte comment length, so the
    // sixth byte from the end is the lowest byte of that offset.
    badOffset[good.size() - 6] = '\x7F'; // directory offset beyond the end record
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not an archive", "PK but nothing else of an archive"},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"bytes missing inside", cutInData},
        {"directory offset out of range", badOffset},
    };
    for (const Case& c : cases)
    {
        CZipReader reader;
        // The damage may show in Open or only in a member. The loop below stops at the first
        // member that fails, so result holds the earliest refusal either way, and it has to be
        // Malformed.
        ZipResult result = reader.Open(c.bytes);
        std::string out;
        if (result == ZipResult::Ok) // the directory may still parse; the members must not
            for (size_t i = 0; i < reader.GetEntryCount() && result == ZipResult::Ok; ++i)
                result = reader.Extract(i, out, 1 << 20);
        EXPECT_EQ(ZipResult::Malformed, result) << c.what;
    }
}

// A pack loses its folder inside the archive: lang/German.lng lands directly in the folder given
// for packs. Files of other kinds, such as readme.txt, are passed over without an error.
TEST(LangPackArchive, PutsPacksIntoLangAndHelpFilesIntoTheHelpFolder)
{
    Folders f;
    const std::string archive = MakeZip({{"lang/German.lng", "pack"}, {"German.chm", "help"}, {"readme.txt", "r"}});
    ASSERT_TRUE(qvtest::WriteBytes(f.dir / L"German.zip", archive));

    EXPECT_TRUE(UnpackLangArchive(f.dir / L"German.zip", f.lang, f.dir.Path()));
    EXPECT_EQ(Names({L"German.lng"}), FilesIn(f.lang));
    EXPECT_EQ("pack", qvtest::ReadBytes(f.lang + L"\\German.lng"));
    EXPECT_EQ("help", qvtest::ReadBytes(f.dir / L"German.chm"));
    // The archive is still there: unpacking does not delete its source. That is left to whoever
    // put the file there, as DownloadFile does with its own.
    EXPECT_EQ(Names({L"German.chm", L"German.zip"}), FilesIn(f.dir.Path()));

    // Without a help folder the help file stays in the archive; without a pack the result is FALSE.
    Folders g;
    ASSERT_TRUE(qvtest::WriteBytes(g.dir / L"a.zip", MakeZip({{"German.chm", "help"}})));
    EXPECT_FALSE(UnpackLangArchive(g.dir / L"a.zip", g.lang, nullptr));
    EXPECT_TRUE(FilesIn(g.lang).empty());
    EXPECT_EQ(Names({L"a.zip"}), FilesIn(g.dir.Path()));
}

TEST(LangPackArchive, RefusesArchivesWithUnsafeNamesAndWritesNothing)
{
    // The names climb to a parent, start at a root or a drive, name a stream or a device, or hold
    // characters Windows does not allow. One of them ends in .txt, a kind that is not unpacked
    // anyway: a bad name refuses the archive even on a member that would have been passed over.
    const char* names[] = {"../evil.lng",       "lang/../../evil.lng", "/evil.lng",  "\\evil.lng",
                           "C:/evil.lng",       "C:evil.lng",          "a\\..\\x.txt", "German.lng:stream",
                           "CON.lng",           "sub/nul.chm",         "bad\x01name.lng", "what?.lng",
                           // Windows reserves the device names with superscript digits too.
                           "COM\xC2\xB9.lng",   "lpt\xC2\xB2.lng",     "LPT\xC2\xB3 .chm"};
    for (const char* name : names)
    {
        Folders f;
        // The good member comes first, so an empty lang folder afterwards shows that its turn
        // before the bad name left nothing behind.
        ASSERT_TRUE(qvtest::WriteBytes(f.dir / L"a.zip", MakeZip({{"German.lng", "good"}, {name, "evil"}})));
        EXPECT_THROW(UnpackLangArchive(f.dir / L"a.zip", f.lang, f.dir.Path()), CDownloadException) << name;
        EXPECT_TRUE(FilesIn(f.lang).empty()) << name;
        EXPECT_EQ(Names({L"a.zip"}), FilesIn(f.dir.Path())) << name;
    }
}

TEST(LangPackArchive, DeviceNamesAreNoPlainFileNamesWithOrWithoutExtension)
{
    const struct
    {
        const wchar_t* name;
        bool plain;
    } cases[] = {
        {L"COM1", false},          {L"com9.lng", false},         {L"COM\x00B9", false},
        {L"LPT\x00B2.txt", false}, {L"Com\x00B3.lng.lng", false}, {L"LPT\x00B9 .chm", false},
        {L"COM\x2074.lng", true},  {L"COMA.lng", true},           {L"COM10.lng", true},
        {L"German.lng", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << CStringA(c.name).GetString();
}

TEST(LangPackArchive, BrokenArchiveLeavesTheInstalledPackAsItWas)
{
    // Larger than the limit of 100000 passed below. With a delta of -299000 the same data claim to
    // be 1000 bytes, which fits the limit, so that case fails on the mismatch instead.
    const std::string zeros(300000, '\0');
    const std::string good = MakeZip({{"German.lng", "new"}});
    // In two cases a sound German.lng stands before the member that fails. It must not replace the
    // installed "old" one, so a unpacking that writes member by member as it reads would fail
    // here.
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"bad crc in the second member", MakeZip({{"German.lng", "new"}, {"French.lng", "x", true, true}})},
        {"truncated", good.substr(0, good.size() - 5)},
        {"zip bomb beyond the limit", MakeZip({{"German.lng", "new"}, {"Big.lng", zeros}})},
        {"member lies about its size", MakeZip({{"German.lng", zeros, true, false, -299000}})},
        {"not an archive", "<html>404 Not Found</html>"},
    };
    for (const Case& c : cases)
    {
        Folders f;
        ASSERT_TRUE(qvtest::WriteBytes(f.lang + L"\\German.lng", "old"));
        ASSERT_TRUE(qvtest::WriteBytes(f.dir / L"a.zip", c.bytes));
        try
        {
            // Called in a try block and not through EXPECT_THROW, because the exception's message
            // is looked at as well.
            UnpackLangArchive(f.dir / L"a.zip", f.lang, f.dir.Path(), 100000);
            ADD_FAILURE() << c.what << ": no error";
        }
        catch (CDownloadException& e)
        {
            EXPECT_FALSE(e.GetErrorMessage().IsEmpty()) << c.what;
        }
        // An exact list of names, so a leftover French.lng or temporary file would fail here as
        // well as a missing German.lng.
        EXPECT_EQ(Names({L"German.lng"}), FilesIn(f.lang)) << c.what;
        EXPECT_EQ("old", qvtest::ReadBytes(f.lang + L"\\German.lng")) << c.what;
    }
}

TEST(LangDownloader, ParsesListLines)
{
    const CString prefix = L"http://langs.test/";
    struct Case
    {
        const wchar_t* line;
        CLangDownloader::LineResult result;
        // The line gives the id in hexadecimal without a prefix: 0407 is 4 * 256 + 7 = 1031. An id
        // of 0 or one with a letter beyond F makes the line Skipped.
        int id;
        const wchar_t* name;
        const wchar_t* url;
        const wchar_t* version;
        const wchar_t* author;
        // Compared, like the fields above, only for a Record. A missing date gives BadDate and not
        // Skipped, and so does a year before 1900 or a month or day out of range.
        time_t date;
    } cases[] = {
        {L"0407;Deutsch;lang/German.zip;1.2;Translator;2011-05-03", CLangDownloader::LineResult::Record, 1031,
         L"Deutsch", L"http://langs.test/lang/German.zip", L"1.2", L"Translator", LocalMidnight(2011, 5, 3)},
        {L"040C;{lang fr}Fran\u00E7ais{/lang}{lang en}French{/lang};French.lng;2;A;2020-1-31",
         CLangDownloader::LineResult::Record, 1036, L"French", L"http://langs.test/French.lng", L"2", L"A",
         LocalMidnight(2020, 1, 31)},
        {L"0410;{Italiano} {lang en};It.lng;;;1999-12-01", CLangDownloader::LineResult::Record, 0x410,
         L"{Italiano} {lang en}", L"http://langs.test/It.lng", L"", L"", LocalMidnight(1999, 12, 1)},
        {L"", CLangDownloader::LineResult::Skipped},
        {L"0;Nothing;x.lng;1;a;2011-05-03", CLangDownloader::LineResult::Skipped},
        {L"04G7;Bad id;x.lng;1;a;2011-05-03", CLangDownloader::LineResult::Skipped},
        {L"0407;;x.lng;1;a;2011-05-03", CLangDownloader::LineResult::Skipped},
        {L"0407;Deutsch;;1;a;2011-05-03", CLangDownloader::LineResult::Skipped},
        {L"0407;Deutsch;x.lng;1;a;1899-12-31", CLangDownloader::LineResult::BadDate},
        {L"0407;Deutsch;x.lng;1;a;2011-13-01", CLangDownloader::LineResult::BadDate},
        {L"0407;Deutsch;x.lng;1;a;2011-05-32", CLangDownloader::LineResult::BadDate},
        {L"0407;Deutsch;x.lng", CLangDownloader::LineResult::BadDate},
    };
    for (const Case& c : cases)
    {
        CLangDownloader::FileInfo info;
        // An assertion that ends the test, since the fields of info mean nothing once the result
        // is another than expected.
        ASSERT_EQ(c.result, CLangDownloader::ParseLine(c.line, prefix, info)) << CStringA(c.line).GetString();
        if (c.result != CLangDownloader::LineResult::Record)
            continue;
        EXPECT_EQ(c.id, info.GetLanguageID());
        EXPECT_EQ(CString(c.name), info.GetName());
        EXPECT_EQ(CString(c.url), info.GetUrl());
        EXPECT_EQ(CString(c.version), info.GetVersion());
        EXPECT_EQ(CString(c.author), info.GetAuthor());
        EXPECT_EQ(c.date, info.GetDate());
    }
}

TEST(LangDownloader, ReadsTheWholeListAndAsksForText)
{
    loctest::LocTestApp app;
    MemoryFetcher fetcher;
    // The second name holds the single byte E7, which is not valid UTF-8 before an "a", so the
    // list is read without failing on such text. The literal is split there because "a" would
    // otherwise be taken as another digit of the escape.
    fetcher.bodies[L"http://langs.test/applangs.php?app=quilvern"] =
        "0407;Deutsch;lang/German.zip;1.2;Translator;2011-05-03\r\n"
        "040c;Fran\xE7" "ais;lang/French.lng;1.0;B;2012-01-02\r\n"
        "\r\n";
    CLangDownloader downloader(&fetcher);
    CLangDownloader::FileList list;
    list.resize(3); // emptied first
    CString error;
    ASSERT_TRUE(downloader.GetLanguageList(L"http://langs.test/applangs.php?app=quilvern", list, error));
    // Two lines with contents give two records: the three entries from before are gone and the
    // blank line adds none.
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(CString(L"http://langs.test/lang/French.lng"), list[1].GetUrl());
    EXPECT_EQ(0x40C, list[1].GetLanguageID());
    EXPECT_EQ(CString(L"Accept: text/txt\r\n"), CString(fetcher.headers.at(0).c_str()));
    EXPECT_TRUE(app.prompts.empty());
}

TEST(LangDownloader, AFailedListGivesItsReasonAndKeepsWhatWasRead)
{
    const wchar_t* url = L"http://langs.test/list";
    struct Case
    {
        const char* what;
        const char* body; // null: the server cannot be reached
        size_t records;
    } cases[] = {
        {"bad date on line 2", "0407;Deutsch;German.lng;1;a;2011-05-03\n0410;It;It.lng;1;a;1899-12-31\n0C0A;Es;Es.lng;1;a;2011-05-03\n", 1},
        {"no connection", nullptr, 0},
    };
    for (const Case& c : cases)
    {
        loctest::LocTestApp app;
        MemoryFetcher fetcher;
        // Without an entry the fetcher throws its connection error. GetLanguageList must turn that
        // exception into FALSE and a text, not let it through.
        if (c.body)
            fetcher.bodies[url] = c.body;
        CLangDownloader::FileList list;
        CString error;
        EXPECT_FALSE(CLangDownloader(&fetcher).GetLanguageList(url, list, error)) << c.what;
        EXPECT_EQ(c.records, list.size()) << c.what;
        // The caller shows the reason, in its own one message.
        EXPECT_FALSE(error.IsEmpty()) << c.what;
        EXPECT_TRUE(app.prompts.empty()) << c.what;
    }
}

TEST(LangDownloader, ListAndPackUrlsMustBeHttp)
{
    loctest::LocTestApp app;
    MemoryFetcher fetcher;
    CLangDownloader downloader(&fetcher);
    CLangDownloader::FileList list;
    CString error;
    EXPECT_FALSE(downloader.GetLanguageList(L"file:///C:/list.txt", list, error));
    EXPECT_FALSE(error.IsEmpty());

    Folders f;
    // Four of the five end in a proper German.lng, so it is the scheme, the missing host or the
    // user part that gets them refused, not the file name.
    const wchar_t* urls[] = {L"file:///C:/x/German.lng", L"ftp://h/German.lng", L"http:///German.lng",
                             L"http://user@h/German.lng", L"http://h/Ger man.lng"};
    for (const wchar_t* url : urls)
        EXPECT_THROW(downloader.DownloadFile(url, f.lang, f.dir.Path()), CDownloadException)
            << CStringA(url).GetString();
    // The throws above do not prove enough, since the fetcher has no bodies and would itself throw
    // the same type. An empty request list shows that the URLs were refused before any fetch.
    EXPECT_TRUE(fetcher.requested.empty());
}

TEST(LangDownloader, DownloadsPlainPacksAndArchives)
{
    Folders f;
    MemoryFetcher fetcher;
    fetcher.bodies[L"http://h/lang/German.lng"] = "[INFO]\r\nLanguageID=1031\r\n";
    // The extension in capitals must still be recognised as an archive, or the ZIP would be
    // refused for its file name.
    fetcher.bodies[L"https://h/French.ZIP"] = MakeZip({{"French.lng", "fr"}, {"French.chm", "help"}, {"readme.txt", "r"}});
    CLangDownloader downloader(&fetcher);

    // FALSE is no failure here, as failures are thrown: the plain pack gives FALSE and the archive
    // TRUE.
    EXPECT_FALSE(downloader.DownloadFile(L"http://h/lang/German.lng", f.lang, f.dir.Path()));
    EXPECT_TRUE(downloader.DownloadFile(L"https://h/French.ZIP", f.lang, f.dir.Path()));
    EXPECT_EQ(Names({L"French.lng", L"German.lng"}), FilesIn(f.lang));
    EXPECT_EQ("[INFO]\r\nLanguageID=1031\r\n", qvtest::ReadBytes(f.lang + L"\\German.lng"));
    EXPECT_EQ(Names({L"French.chm"}), FilesIn(f.dir.Path())); // the archive is gone
}

TEST(LangDownloader, RefusesOtherFileNamesAndLeavesNoHalfPack)
{
    Folders f;
    ASSERT_TRUE(qvtest::WriteBytes(f.lang + L"\\German.lng", "old"));
    MemoryFetcher fetcher;
    // The file name is the last part of the path. In get.php?f=German.lng that is get.php,
    // whatever the query says, and a URL that ends in a slash has none.
    const wchar_t* refused[] = {L"http://h/setup.exe", L"http://h/lang/", L"http://h/..",
                                L"http://h/get.php?f=German.lng", L"http://h/CON.lng"};
    CLangDownloader downloader(&fetcher);
    for (const wchar_t* url : refused)
    {
        // With a body in place a fetch would succeed, so the exception can only come from the
        // check of the name.
        fetcher.bodies[url] = "MZ";
        EXPECT_THROW(downloader.DownloadFile(url, f.lang, f.dir.Path()), CDownloadException)
            << CStringA(url).GetString();
    }
    // Has to stand before the next part, which does reach the fetcher.
    EXPECT_TRUE(fetcher.requested.empty());

    fetcher.bodies[L"http://h/German.lng"] = "a new pack that breaks off";
    // The fetcher writes 13 of the 26 bytes, "a new pack th", and then throws. The installed pack
    // must not be the file those bytes went to.
    fetcher.failHalfway = L"http://h/German.lng";
    EXPECT_THROW(downloader.DownloadFile(L"http://h/German.lng", f.lang, f.dir.Path()), CDownloadException);
    EXPECT_EQ(Names({L"German.lng"}), FilesIn(f.lang));
    EXPECT_EQ("old", qvtest::ReadBytes(f.lang + L"\\German.lng"));
}

TEST(LangDownloader, SelectsThePacksNotInstalledInListOrder)
{
    CLangDownloader::FileList list(4);
    // 0x407 stands at index 0 and 3. Two packs for one language are both offered while it is not
    // installed, and both vanish once it is.
    const int ids[] = {0x407, 0x40C, 0x410, 0x407};
    for (size_t i = 0; i < list.size(); ++i)
        list[i].m_nLanguageId = ids[i];
    struct Case
    {
        std::vector<int> installed;
        std::vector<size_t> shown;
    } cases[] = {
        {{}, {0, 1, 2, 3}},
        {{0x407}, {1, 2}},
        {{0x407, 0x40C, 0x410}, {}},
        {{0x409}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        auto installed = [&](int id) { return std::find(c.installed.begin(), c.installed.end(), id) != c.installed.end(); };
        // Pointers are compared, not contents: the selection must point into the caller's list.
        // Such pointers are good only until the list is resized or destroyed.
        std::vector<const CLangDownloader::FileInfo*> expected;
        for (size_t i : c.shown)
            expected.push_back(&list[i]);
        EXPECT_EQ(expected, SelectNotInstalled(list, installed));
    }
}
