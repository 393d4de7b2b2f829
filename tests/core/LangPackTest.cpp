/*
 * Checks language packs from the file on disk to the text a caller gets. The fixture writes a
 * small tree of pack files; a test scans it, selects a language by id and then loads strings by
 * resource id. LoadStringById, CString and CLocString are never handed the manager, so a selection
 * acts on shared state that they all read. Scan has to come before SelectLanguage, which finds
 * only listed packs. The tests at the end need no tree and look at unescaping, paths and the ids a
 * pack may not replace.
 */
#include "TestSupport.h"
#include "core/LangManager.h"
#include "core/RegKeyEx.h"
#include "framework/base/File.h"
#include "res/resource.h"
#include "SettingsTestIds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using qvtest::ScratchDir;

namespace
{
// With this mark in front a pack is read as UTF-8. The French pack has none, and its single byte
// E7 still has to arrive as U+00E7.
std::string Utf8Bom(const std::string& text)
{
    return "\xEF\xBB\xBF" + text;
}

// lang\German.lng (UTF-8), lang\zz-invalid.lng (id 0), lang\NoName.lng (no language name),
// lang\more\French.lng and lang\readme.txt, below a scratch folder.
class LangFolder : public testing::Test
{
protected:
    // CreateDirectoryW makes one level at a time, so lang must exist before lang\more, and both
    // before the files are written.
    void SetUp() override
    {
        ::CreateDirectoryW(m_dir / L"lang", nullptr);
        ::CreateDirectoryW(m_dir / L"lang\\more", nullptr);
        ASSERT_TRUE(qvtest::WriteBytes(Lang(L"more\\French.lng"),
                                       "[INFO]\r\nLanguageID=1036\r\nLanguage=Fran\xE7" "ais\r\n"
                                       "[STRINGTABLE]\r\nID64904=Fermer\r\n"));
        ASSERT_TRUE(qvtest::WriteBytes(Lang(L"German.lng"), Utf8Bom(kGerman)));
        ASSERT_TRUE(qvtest::WriteBytes(Lang(L"zz-invalid.lng"), "[INFO]\nLanguageID=0\nLanguage=Null\n"));
        ASSERT_TRUE(qvtest::WriteBytes(Lang(L"NoName.lng"), "[INFO]\nLanguageID=1040\n"));
        // The contents would make a valid pack, so only the *.lng mask keeps this one out of the
        // list.
        ASSERT_TRUE(qvtest::WriteBytes(Lang(L"readme.txt"), "[INFO]\nLanguageID=1041\nLanguage=x\n"));
    }

    CString Lang(const wchar_t* name) const { return m_dir / L"lang" + L"\\" + name; }

    static const std::string kGerman;
    // Declared before the manager and therefore destroyed after it, so the folder outlives the
    // object that read from it.
    ScratchDir m_dir;
    CLangManager m_manager;
};

// Each odd entry serves a test: an id in hexadecimal with a dollar sign and blanks around it, a
// date before 1900, a key given twice, an indented header, an empty text, a registry path and a
// format with its conversions swapped.
const std::string LangFolder::kGerman =
    "; German pack\r\n"
    "[INFO]\r\n"
    "LanguageID= $0407 \r\n"
    "Language=Deutsch\r\n"
    "HelpFile=Quilvern-de.chm\r\n"
    "LastUpdated=1850-01-01\r\n"
    "Twice=first\r\n"
    "Twice=second\r\n"
    "  [INFO]\r\n"
    "[STRINGTABLE]\r\n"
    "ID57344=Quilvern DE\r\n"
    "ID57345=\r\n"
    "ID5172=Software\\Evil\r\n"
    "ID64902=Zeile %s von %d\r\n"
    "ID64903=%2 wurde aus %1 kopiert.\r\n"
    "ID64904=Schlie\xC3\x9F" "en\\tAlt+F4\r\n";
}

// German.lng comes before French.lng although F sorts before G, because files in the folder itself
// are listed ahead of those in subfolders.
TEST_F(LangFolder, ScanListsValidPacksFolderFirst)
{
    EXPECT_TRUE(m_manager.Scan(m_dir / L"lang", L"*.lng"));
    const std::vector<CLangPack>& packs = m_manager.GetPackList();
    ASSERT_EQ(2u, packs.size());
    EXPECT_STREQ(L"German.lng", packs[0].GetName().GetString());
    EXPECT_EQ(1031, packs[0].GetLanguageID());
    EXPECT_STREQ(L"Deutsch", packs[0].GetLanguageName().GetString());
    EXPECT_STREQ(L"French.lng", packs[1].GetName().GetString());
    EXPECT_STREQ(L"Fran\x00e7" L"ais", packs[1].GetLanguageName().GetString());
    // FindPack returns the address of the entry in the list, not of a copy.
    EXPECT_EQ(&m_manager.GetPackList()[1], m_manager.FindPack(1036));
    EXPECT_EQ(nullptr, m_manager.FindPack(1040));
    // No file matches the mask there, and a scan that finds no pack returns FALSE.
    EXPECT_FALSE(m_manager.Scan(m_dir / L"lang\\more", L"*.txt"));
}

TEST_F(LangFolder, SelectedPackLocalisesTextsWithSafeFallbacks)
{
    ASSERT_TRUE(m_manager.Scan(m_dir / L"lang", L"*.lng"));
    ASSERT_TRUE(m_manager.SelectLanguage(1031));
    EXPECT_TRUE(m_manager.GetCurrentPack().HasContents());

    // An empty pack value leaves the built-in text.
    EXPECT_STREQ(L"Ready", LoadStringById(AFX_IDS_IDLEMESSAGE).GetString());
    EXPECT_STREQ(L"Schlie\x00df" L"en\tAlt+F4", LoadStringById(IDS_TEST_PLAIN).GetString());
    // The framework's own texts come through the pack too.
    EXPECT_STREQ(L"Quilvern DE", CString(MAKEINTRESOURCEW(AFX_IDS_APP_TITLE)).GetString());
    EXPECT_STREQ(L"Ready", CString(MAKEINTRESOURCEW(AFX_IDS_IDLEMESSAGE)).GetString());
    // A format with other conversions than the built-in one is not used.
    CLocString text;
    // The pack has "Zeile %s von %d" for the built-in "Line %d of %s". Used with these arguments,
    // %s would take the number 3 for a string's address. In the message checked next the inserts
    // are numbered, so a translation may change their order.
    text.Format(IDS_TEST_FORMAT, 3, L"a.txt");
    EXPECT_STREQ(L"Line 3 of a.txt", text.GetString());
    EXPECT_STREQ(L"%2 wurde aus %1 kopiert.", LoadStringById(IDS_TEST_MESSAGE).GetString());
    // Registry paths never come from a pack.
    EXPECT_STREQ(L"Software\\Brasmoor\\Quilvern", CLocString(MAKEINTRESOURCEW(IDS_APP_REG_KEY)).GetString());
    // Every way of loading by id gives the same text: the pack's, checked, or the built-in one.
    for (UINT id : {UINT(AFX_IDS_APP_TITLE), UINT(IDS_TEST_FORMAT), UINT(IDS_APP_REG_KEY), UINT(IDS_TEST_PLAIN)})
    {
        const CString expected = LoadStringById(id);
        EXPECT_EQ(expected, CString(MAKEINTRESOURCEW(id))) << id;
        EXPECT_EQ(expected, CLocString(MAKEINTRESOURCEW(id))) << id;
        // The pointer is really a resource id, so the narrow constructor has to recognise it as
        // one and must not read from that address.
        EXPECT_EQ(expected, CLocString(reinterpret_cast<LPCSTR>(MAKEINTRESOURCEW(id)))) << id;
        CLocString assigned;
        assigned = MAKEINTRESOURCEW(id);
        EXPECT_EQ(expected, assigned) << id;
    }
    EXPECT_STREQ(L"Quilvern DE", CLocString(MAKEINTRESOURCEW(AFX_IDS_APP_TITLE)).GetString());
    EXPECT_STREQ(L"Line %d of %s", CLocString(MAKEINTRESOURCEW(IDS_TEST_FORMAT)).GetString());
    EXPECT_STREQ(L"x", ReadRegStringById(HKEY_CURRENT_USER, IDS_TEST_MISSING, L"v", L"x").GetString());

    // 1040 is not in the list, as its file has no language name. The failed call does not keep
    // German: the current pack becomes empty and the built-in texts return.
    EXPECT_FALSE(m_manager.SelectLanguage(1040));
    EXPECT_TRUE(m_manager.GetCurrentPack().GetPath().IsEmpty());
    EXPECT_STREQ(L"Close", LoadStringById(IDS_TEST_PLAIN).GetString());
    EXPECT_STREQ(L"Quilvern", CString(MAKEINTRESOURCEW(AFX_IDS_APP_TITLE)).GetString());
}

TEST_F(LangFolder, WorkersLookUpTextsWhileTheLanguageChanges)
{
    // Asserted before the thread starts. A return from the test while the thread is still joinable
    // would end the whole program.
    ASSERT_TRUE(m_manager.Scan(m_dir / L"lang", L"*.lng"));
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread worker([&] {
        while (!stop)
        {
            CLocString text = LoadStringById(IDS_TEST_PLAIN);
            // "Close" is allowed because the worker may look before the first selection. Any other
            // text would mean it saw a pack in the middle of a change.
            if (text != L"Fermer" && text != L"Schlie\x00df" L"en\tAlt+F4" && text != L"Close")
                ++wrong;
        }
    });
    for (int i = 0; i < 200; ++i)
        m_manager.SelectLanguage(i % 2 ? 1031 : 1036);
    // The worker uses stop and wrong by reference, so it has to be told to end and joined before
    // the count is read and before these locals go away.
    stop = true;
    worker.join();
    EXPECT_EQ(0, wrong.load());
}

TEST_F(LangFolder, CurrentPackAndListedPackReadTheFileDifferently)
{
    ASSERT_TRUE(m_manager.Scan(m_dir / L"lang", L"*.lng"));
    const CLangPack& listed = m_manager.GetPackList()[0];
    ASSERT_TRUE(m_manager.SelectLanguage(1031));
    const CLangPack& current = m_manager.GetCurrentPack();
    // For a key given twice the listed pack takes the first value and the current pack the last.
    EXPECT_STREQ(L"first", listed.GetInfo(L"Twice").GetString());
    EXPECT_STREQ(L"second", current.GetInfo(L"Twice").GetString());
    // An indented header is a header for the line scan, an entry in the current pack.
    EXPECT_STREQ(L"", current.GetValue(L"INFO", L"  [INFO]", L"none").GetString());
    EXPECT_STREQ(L"none", listed.GetValue(L"INFO", L"  [INFO]", L"none").GetString());
}

TEST_F(LangFolder, SelectingTheCurrentLanguageDoesNotReadAgainUntilRescan)
{
    ASSERT_TRUE(m_manager.Scan(m_dir / L"lang", L"*.lng"));
    ASSERT_TRUE(m_manager.SelectLanguage(1036));
    EXPECT_STREQ(L"Fermer", LoadStringById(IDS_TEST_PLAIN).GetString());
    // Only the file changes here. Selecting 1036 again keeps "Fermer", Rescan drops the selection
    // and so gives the built-in "Close", and the selection after it reads the new "Clore".
    ASSERT_TRUE(qvtest::WriteBytes(Lang(L"more\\French.lng"),
                                   "[INFO]\r\nLanguageID=1036\r\nLanguage=F\r\n[STRINGTABLE]\r\nID64904=Clore\r\n"));
    EXPECT_TRUE(m_manager.SelectLanguage(1036));
    EXPECT_STREQ(L"Fermer", LoadStringById(IDS_TEST_PLAIN).GetString());
    EXPECT_TRUE(m_manager.Rescan());
    EXPECT_STREQ(L"Close", LoadStringById(IDS_TEST_PLAIN).GetString());
    EXPECT_TRUE(m_manager.SelectLanguage(1036));
    EXPECT_STREQ(L"Clore", LoadStringById(IDS_TEST_PLAIN).GetString());
}

// Pack texts whose conversions the C run time would read otherwise than the built-in text's
// never reach a format: a digit of another script read by its low byte as "%n" (which wrote
// through the argument), a width that would allocate gigabytes, an insert format left open.
TEST_F(LangFolder, HostileFormatTextsFallBackToTheBuiltInOnes)
{
    const char* const hostile[] = {
        "Zeile %\xE0\xA5\xAE" "d von %s",     // U+096E
        "Zeile %d von %-999999999s",
        "Zeile %d von %.999999999s",
        "Zeile %d von %s %1!n",
    };
    for (const char* text : hostile)
    {
        ASSERT_TRUE(qvtest::WriteBytes(Lang(L"Hindi.lng"), Utf8Bom(std::string("[INFO]\r\nLanguageID=1081\r\n"
                                                                                "Language=Hindi\r\n[STRINGTABLE]\r\n"
                                                                                "ID64902=") + text + "\r\n")));
        // The same file and id are used in each round, so a new scan is needed: selecting the
        // language that is already current would not read the file again.
        ASSERT_TRUE(m_manager.Scan(m_dir / L"lang", L"*.lng"));
        // The pack as a whole is still accepted; just the one text is refused when it is looked
        // up.
        ASSERT_TRUE(m_manager.SelectLanguage(1081));
        CLocString formatted;
        formatted.Format(IDS_TEST_FORMAT, 3, L"a.txt");
        EXPECT_STREQ(L"Line 3 of a.txt", formatted.GetString()) << text;
    }
}

TEST_F(LangFolder, InfoValuesFromOutsideAreCheckedWhereTheyEnter)
{
    CLangPack pack;
    ASSERT_TRUE(pack.Load(Lang(L"German.lng")));
    EXPECT_STREQ(L"Quilvern-de.chm", pack.GetHelpFile().GetString());
    // A date before 1900 counts as not given: the day the file was written.
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(pack.GetPath(), status));
    // Cut down to local midnight, since GetLastUpdated gives a day without a time.
    CTime day(status.m_mtime.GetYear(), status.m_mtime.GetMonth(), status.m_mtime.GetDay(), 0, 0, 0);
    EXPECT_EQ(day.GetTime(), pack.GetLastUpdated());

    struct Case
    {
        const char* info;
        const wchar_t* helpFile;
        // True where the date given is unusable and the file's own day is expected. The first case
        // has a bad help path with a good date, which shows that one refused value does not spoil
        // the other.
        bool fileDay;
    };
    const Case cases[] = {
        {"HelpFile=..\\..\\Windows\\evil.chm\nLastUpdated=2024-03-15\n", L"", false},
        {"HelpFile=C:evil.chm\nLastUpdated=not a date\n", L"", true},
        {"HelpFile=\\\\server\\share\\x.chm\nLastUpdated=2024-13-45\n", L"", true},
        {"HelpFile=sub/x.chm\n", L"", true},
    };
    for (const Case& c : cases)
    {
        CString path = m_dir / L"info.lng";
        ASSERT_TRUE(qvtest::WriteBytes(path, std::string("[INFO]\nLanguageID=7\nLanguage=x\n") + c.info));
        CLangPack info;
        ASSERT_TRUE(info.Load(path));
        EXPECT_STREQ(c.helpFile, info.GetHelpFile().GetString()) << c.info;
        ASSERT_TRUE(CFile::GetStatus(path, status));
        CTime fileDay(status.m_mtime.GetYear(), status.m_mtime.GetMonth(), status.m_mtime.GetDay(), 0, 0, 0);
        EXPECT_EQ(c.fileDay ? fileDay.GetTime() : CTime(2024, 3, 15, 0, 0, 0).GetTime(), info.GetLastUpdated())
            << c.info;
    }
}

TEST(CLangPack, UnescapesBackslashSequences)
{
    struct Case
    {
        const wchar_t* raw;
        const wchar_t* text;
    };
    // Two backslashes before n give one and the letter, three give two and the letter. Reading
    // them in pairs from the left would end the second case in a line feed, which is not what is
    // expected. An unknown sequence such as \q and a lone backslash at the end stay as they are.
    const Case cases[] = {
        {L"a\\nb", L"a\nb"},
        {L"\\\\n", L"\\n"},
        {L"\\\\\\n", L"\\\\n"},
        {L"\\r\\t", L"\r\t"},
        {L"\\q\\", L"\\q\\"},
        {L"tab\\tend", L"tab\tend"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, UnescapeLangValue(c.raw).GetString()) << c.raw;
}

TEST(CLangPack, PathWithoutDriveLiesBelowTheProgramFolder)
{
    CLangPack pack;
    pack.SetPath(L"lang\\German.lng");
    EXPECT_STREQ((GetProgramFolder() + L"\\lang\\German.lng").GetString(), pack.GetPath().GetString());
    EXPECT_STREQ(L"German.lng", pack.GetName().GetString());
    pack.SetPath(L"C:\\packs\\x.lng");
    EXPECT_STREQ(L"C:\\packs\\x.lng", pack.GetPath().GetString());
    pack.SetPath(L"\\\\server\\share\\lang\\x.lng");
    EXPECT_STREQ(L"\\\\server\\share\\lang\\x.lng", pack.GetPath().GetString());
    pack.SetPath(nullptr);
    EXPECT_TRUE(pack.GetPath().IsEmpty());
    // With nothing loaded the default comes back exactly as passed: its backslash and n are not
    // turned into a line feed.
    EXPECT_STREQ(L"d\\n", pack.GetValue(L"INFO", L"Language", L"d\\n").GetString());
    EXPECT_FALSE(pack.Load(L"C:\\no\\such\\pack.lng"));
}

TEST(CLangPack, AddressesOfTheProgramsServersNeverComeFromAPack)
{
    // Settings root, language server and list, the update paths and the home page.
    for (UINT id : {5172u, 19u, 5021u, 5022u, 5026u, 5030u, 5158u})
        EXPECT_TRUE(IsLanguageNeutralString(id)) << id;
    // 5023 and 5024 lie between blocked ids and are still translatable, so the check must go by
    // single ids and not by a range from 5021 to 5030.
    for (UINT id : {5023u, 5024u, 5250u})
        EXPECT_FALSE(IsLanguageNeutralString(id)) << id;
}
