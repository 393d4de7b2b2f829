// The settings package: its bytes, the packages an import refuses, and the General page's
// export and import over a scratch settings key, a scratch command-bars file and a host that
// records the registrations withdrawn and made again.
#include "OptionsTestSupport.h"
#include "TestSupport.h"

#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "kit/Button.h"
#include "kit/CommandBarsState.h"
#include "options/SettingsPackage.h"
#include "res/OptionsRes.h"

#include <algorithm>
#include <cstring>

namespace
{
// Checks settings packages at three depths: the bytes that BuildSettingsPackage writes and
// ParseSettingsPackage accepts, the texts that CheckSettingsPackage offers to a callback, and
// whole exports and imports through the General page. The helpers make registry text and bar state
// as raw bytes, and the fixture wraps them into a file that the page then imports. The fixture's
// host logs the page's calls in one list and its prompt handler supplies the answers, so a test
// can compare stored values, messages and the order of side effects. The host must be in place
// before the sheet opens.
std::vector<BYTE> AsBytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

// Puts the REGEDIT4 signature and its blank line before the sections, in the ANSI bytes this
// format uses. The text must bring its own line ends; an empty text would give the 12 header bytes
// alone, which is what an export writes for a machine part with no values.
std::vector<BYTE> RegFile(const CString& text)
{
    return AsBytes(qvtest::AnsiBytes(L"REGEDIT4\r\n\r\n" + text));
}

// Goes through the real serializer, so an import takes the bytes as a valid state, unlike the junk
// bytes of the damaged case further down.
std::vector<BYTE> BarsState()
{
    CXTPCommandBarsState state;
    state.strProfileName = L"CommandBars";
    CXTPBarState bar;
    bar.nBarId = 59392;
    bar.strTitle = L"Standard";
    state.bars.push_back(bar);
    return SerializeBarState(state);
}

// Gives an empty list when the package does not parse, so a comparison with expected names also
// fails on a damaged package.
std::vector<CString> EntryNames(const std::vector<BYTE>& package)
{
    std::vector<SPackageFile> files;
    std::vector<CString> names;
    if (ParseSettingsPackage(package.data(), package.size(), files))
        for (const SPackageFile& file : files)
            names.push_back(file.name);
    return names;
}

// The entry's data in the package, empty when it is absent.
std::string EntryText(const std::vector<BYTE>& package, LPCWSTR name)
{
    std::vector<SPackageFile> files;
    // A package that does not parse gives the same empty string as a missing entry. A test that
    // looks for the absence of a text therefore needs another check that finds something in the
    // same entry.
    if (ParseSettingsPackage(package.data(), package.size(), files))
        for (const SPackageFile& file : files)
            if (file.name == name)
                return std::string(file.data.begin(), file.data.end());
    return std::string();
}

// Keeps the calls of an export or import in the order they came. The overrides only record and do
// no work, so no shell registration is touched and a bars file written by a test stays as it was.
class PackageHost : public optest::RecordingHost
{
public:
    PackageHost(const CString& key, const CString& barsFile) : RecordingHost(key), m_barsFile(barsFile) {}
    CString GetCommandBarsFile() override { return m_barsFile; }
    // Read afresh at each call, so a test can raise the flag between two imports on the same
    // sheet.
    BOOL IsElevated() override { return elevated; }
    void SaveLayout() override { events.push_back(L"save layout"); }
    void RemoveShellAssociations() override { events.push_back(L"withdraw"); }
    void ApplyShellAssociations() override { events.push_back(L"register"); }
    void ReloadAccelerators() override { events.push_back(L"shortcuts"); }
    // Stands in for the areas' rules: a text holding a line break is refused.
    bool AcceptsImportedText(const SRegDataText& value) override { return value.text.FindOneOf(L"\r\n") < 0; }

    BOOL elevated = FALSE;
    // One list for all four kinds of call, because the tests compare their order and not just
    // their number.
    std::vector<CString> events;

private:
    CString m_barsFile;
};

class SettingsPackageTest : public optest::OptionsSheetTest
{
protected:
    // The host works on the base fixture's scratch key, which exists by now because bases are
    // constructed before members.
    SettingsPackageTest() : packageHost(scratch.Path(), dir / L"CommandBars"), packageScope(&packageHost)
    {
        // Only the two confirmation questions get the test's answer; every other message is closed
        // with OK. The lambda reads the member when the prompt comes, so a test may change the
        // answer after the sheet is open.
        app.onPrompt = [this](const CString& text) {
            return text == LoadStringById(IDS_PACKAGE_CONFIRM_IMPORT) || text == LoadStringById(IDS_PACKAGE_CONFIRM_MACHINE)
                       ? answer
                       : IDOK;
        };
    }
    // An elevated import writes below HKEY_LOCAL_MACHINE at the same path as the user's scratch
    // key, and that copy has to be removed here.
    ~SettingsPackageTest() override
    {
        CRegKeyEx parent;
        // The key is deleted by name from its parent, so the path is split at the last backslash:
        // "A\B\C" opens "A\B" and deletes "C". When the parent cannot be opened there is nothing
        // to delete.
        const int slash = scratch.Path().ReverseFind(L'\\');
        if (parent.Open(HKEY_LOCAL_MACHINE, scratch.Path().Left(slash)) == ERROR_SUCCESS)
            parent.RecurseDeleteKey(scratch.Path().Mid(slash + 1));
    }

    // Opens the sheet on first use and returns the same page afterwards. This lets a test store
    // its starting values before any page reads them.
    CPageGeneral& General()
    {
        if (!sheet)
            OpenSheet();
        return sheet->m_pageGeneral;
    }
    // A package of these entries in the scratch folder.
    CString WritePackage(const std::vector<SPackageFile>& files, const wchar_t* name = L"in.qvc")
    {
        // With the default name a later call writes over the earlier package, which suits the
        // loops that import one package after another.
        const std::vector<BYTE> bytes = BuildSettingsPackage(files);
        EXPECT_TRUE(qvtest::WriteBytes(dir / name, std::string(bytes.begin(), bytes.end())));
        return dir / name;
    }
    // Each value line must end with its own CR LF; the one added here is the blank line that
    // closes the section. A caller can open a second section by starting it with a blank line, as
    // the case of the refused text does.
    std::vector<BYTE> UserSettings(const CString& values)
    {
        return RegFile(L"[HKEY_CURRENT_USER\\" + scratch.Path() + L"]\r\n" + values + L"\r\n");
    }

    // The order of these members matters: the host's constructor takes a path from the folder, and
    // the scope takes the host's address. Destruction runs backwards, so the scope ends before the
    // host it points to.
    qvtest::ScratchDir dir;
    PackageHost packageHost;
    COptionsHostScope packageScope;
    int answer = IDYES;
};
}

// A user name whose line breaks would send a command of its own at the login, in the form
// an export writes a text with line breaks: "anna\r\nDELE index.html".
const CString kInjectedUser = L"\"UserName\"=hex(1):61,6e,6e,61,0d,0a,44,45,4c,45,20,69,6e,64,65,78,2e,68,74,6d,6c,00\r\n";

// An entry's header is four bytes of magic, four of data size, four of attributes, all
// little-endian, and a name field of 260 bytes filled up with zeros: 12 + 260 = 272.
TEST(SettingsPackageFormat, EntriesAreAHeaderOf272BytesAndTheData)
{
    const std::vector<BYTE> bytes = BuildSettingsPackage({{L"Quilvern.reg", 0x20, {'a', 'b', 'c'}}, {L"CommandBars", 0x21, {}}});
    // Two headers and the three bytes "abc" make 547; the second entry has no data and ends with
    // its header.
    ASSERT_EQ(2u * 272u + 3u, bytes.size());
    // The 25 bytes are the 12 before the name, the 12 characters of the name and its closing zero.
    EXPECT_EQ(0, std::memcmp(bytes.data(), "\x23\x2F\xA3\x9E\x03\x00\x00\x00\x20\x00\x00\x00Quilvern.reg\0", 25));
    EXPECT_TRUE(std::all_of(bytes.begin() + 25, bytes.begin() + 272, [](BYTE b) { return b == 0; }));
    // The second header follows the data directly, without padding: 3 + 12 + 11 = 26 bytes. The
    // literal is split before the name because its "C" would otherwise be read as a further
    // hexadecimal digit of the escape.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 272, "abc\x23\x2F\xA3\x9E\x00\x00\x00\x00\x21\x00\x00\x00" "CommandBars", 26));
    std::vector<SPackageFile> files;
    ASSERT_TRUE(ParseSettingsPackage(bytes.data(), bytes.size(), files));
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ(std::vector<BYTE>({'a', 'b', 'c'}), files[0].data);
    EXPECT_EQ(0x21u, files[1].attributes);
}

// Each case damages one thing in a package that parses, mostly in the second entry, so a parser
// that looked closely at the first entry only would be caught.
TEST(SettingsPackageFormat, AnythingTheProgramWouldNotWriteIsRefused)
{
    const std::vector<BYTE> good = BuildSettingsPackage({{L"Quilvern.reg", 0x20, {'x'}}, {L"QuilvernLM.reg", 0x20, {'y'}}});
    // Overwrites bytes in a copy and never lengthens it, so offset plus length must stay within
    // the 546 bytes of the good package. The longest change, 260 bytes at 285, ends at 545, just
    // before the last data byte.
    auto changed = [&](size_t offset, const std::string& bytes) {
        std::vector<BYTE> copy = good;
        std::memcpy(copy.data() + offset, bytes.data(), bytes.size());
        return copy;
    };
    // The first entry takes 272 bytes of header and one of data. From here the size field lies at
    // +4 and the name at +12.
    const size_t second = 273;
    // The strings carry explicit lengths because they hold zero bytes that a plain literal would
    // stop at. The cut package keeps 253 of the second header's 272 bytes. The size of 2 claims
    // one byte more than is left, and 0x7FFFFFFF would overflow a signed 32-bit sum of offset and
    // size.
    const struct
    {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"an empty file", {}},
        {"a wrong second magic", changed(second, std::string("\x24", 1))},
        {"a name with a folder part", changed(second + 12, std::string("..\\x\0", 5))},
        {"a name with a drive", changed(second + 12, std::string("C:x\0", 4))},
        {"another name", changed(second + 12, std::string("evil.dll\0", 9))},
        {"a name given twice", changed(second + 12, std::string("Quilvern.reg\0", 13))},
        {"a name without its end", changed(second + 12, std::string(260, 'a'))},
        {"a cut header", std::vector<BYTE>(good.begin(), good.end() - 20)},
        {"a size past the end", changed(second + 4, std::string("\x02\x00\x00\x00", 4))},
        {"a huge size", changed(4, std::string("\xFF\xFF\xFF\x7F", 4))},
    };
    std::vector<SPackageFile> files;
    // The unchanged package must parse first; otherwise the refusals below would prove nothing
    // about the changes.
    EXPECT_TRUE(ParseSettingsPackage(good.data(), good.size(), files));
    for (const auto& c : cases)
        EXPECT_FALSE(ParseSettingsPackage(c.bytes.data(), c.bytes.size(), files)) << c.what;
}

// The buttons show their captions beside their pictures (a button too narrow for both shows
// the picture alone).
TEST_F(SettingsPackageTest, ImportAndExportHaveRoomForTheirPictureAndCaption)
{
    CPageGeneral& page = General();
    ASSERT_TRUE(::IsWindow(page.m_hWnd));
    for (int id : {IDC_GEN_IMPORT, IDC_GEN_EXPORT})
    {
        // The permanent map returns the page's own button object, so the cast sees its real class.
        // A temporary wrapper would be a plain CWnd and fail the cast.
        auto* button = dynamic_cast<CXTButton*>(CWnd::FromHandlePermanent(::GetDlgItem(page.m_hWnd, id)));
        ASSERT_NE(nullptr, button);
        EXPECT_NE(nullptr, button->GetIconHandle());
        EXPECT_EQ(0, qvtest::ButtonCaptionShortfall(button->m_hWnd, button->GetIconSize().cx))
            << CStringA(button->GetWindowText()).GetString();
    }
}

// The password and the host name lie side by side in one subkey, so the test shows that a single
// value is left out and not the whole key.
TEST_F(SettingsPackageTest, ExportWritesTheThreeEntriesInOrderWithoutPasswords)
{
    SetDword(L"TabSize", 7);
    CRegKeyEx ftp;
    ASSERT_EQ(ERROR_SUCCESS, ftp.Create(HKEY_CURRENT_USER, scratch / L"FTP\\Server1"));
    ASSERT_EQ(ERROR_SUCCESS, ftp.SetStringValue(L"Password", L"secret-ftp"));
    ASSERT_EQ(ERROR_SUCCESS, ftp.SetStringValue(L"Host", L"ftp.example.org"));
    ftp.Close();
    const std::vector<BYTE> bars = BarsState();
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"CommandBars", std::string(bars.begin(), bars.end())));

    ASSERT_TRUE(General().ExportSettingsTo(dir / L"out.qvc"));
    const std::string text = qvtest::ReadBytes(dir / L"out.qvc");
    const std::vector<BYTE> package(text.begin(), text.end());
    EXPECT_EQ((std::vector<CString>{L"Quilvern.reg", L"QuilvernLM.reg", L"CommandBars"}), EntryNames(package));
    // The layout is saved once and nothing else is asked of the host: an export leaves
    // registrations and shortcuts alone.
    EXPECT_EQ(std::vector<CString>{L"save layout"}, packageHost.events);
    const std::string user = EntryText(package, L"Quilvern.reg");
    EXPECT_NE(std::string::npos, user.find("\"TabSize\"=dword:00000007"));
    EXPECT_NE(std::string::npos, user.find("ftp.example.org"));
    EXPECT_EQ(std::string::npos, user.find("secret-ftp"));
    // The machine's entry is present even with no values, as a bare header; only the bars entry
    // depends on a file.
    EXPECT_EQ("REGEDIT4\r\n\r\n", EntryText(package, L"QuilvernLM.reg"));
    EXPECT_EQ(std::string(bars.begin(), bars.end()), EntryText(package, L"CommandBars"));

    // Without a state file there is no third entry.
    ASSERT_TRUE(::DeleteFileW(dir / L"CommandBars"));
    ASSERT_TRUE(General().ExportSettingsTo(dir / L"out.qvc"));
    const std::string second = qvtest::ReadBytes(dir / L"out.qvc");
    EXPECT_EQ((std::vector<CString>{L"Quilvern.reg", L"QuilvernLM.reg"}), EntryNames(AsBytes(second)));
}

TEST_F(SettingsPackageTest, AFailedExportKeepsTheOldFileAndSaysSo)
{
    const CString target = dir / L"old.qvc";
    ASSERT_TRUE(qvtest::WriteBytes(target, "old package"));
    // Makes the replacement of the target fail. The attribute is cleared again below because
    // Windows does not delete read-only files.
    ASSERT_TRUE(::SetFileAttributesW(target, FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(General().ExportSettingsTo(target));
    ::SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("old package", qvtest::ReadBytes(target));
    EXPECT_EQ(1u, app.prompts.size());
}

// Every text value of both settings entries reaches the check, named below the settings key
// and decoded; one refusal refuses the package.
TEST(SettingsPackageCheck, EveryTextOfTheSettingsIsChecked)
{
    const CString key = L"Software\\Brasmoor\\Quilvern";
    // Three values in two sections, one of them a number. The number must not be offered to the
    // check, which is for texts only.
    const std::vector<BYTE> user = RegFile(L"[HKEY_CURRENT_USER\\" + key + L"]\r\n\"Lang\"=\"x\"\r\n\"N\"=dword:00000001\r\n\r\n"
                                           L"[HKEY_CURRENT_USER\\" + key + L"\\FTP\\Home]\r\n" + kInjectedUser);
    const std::vector<BYTE> machine = RegFile(L"[HKEY_LOCAL_MACHINE\\" + key + L"]\r\n\"Url\"=\"https://x\"\r\n");
    const std::vector<BYTE> bytes =
        BuildSettingsPackage({{L"Quilvern.reg", 0x20, user}, {L"QuilvernLM.reg", 0x20, machine}});
    std::vector<CString> offered;
    SCheckedPackage package;
    ASSERT_TRUE(CheckSettingsPackage(bytes, key, package, [&offered](const SRegDataText& value) {
        offered.push_back(value.subKey + L"|" + value.name + L"|" + value.text);
        return true;
    }));
    // The settings key itself gives an empty subkey, hence the leading bar. The hex(1) bytes
    // arrive as text without their closing zero, line break included, and the user's entry comes
    // before the machine's.
    EXPECT_EQ((std::vector<CString>{L"|Lang|x", L"FTP\\Home|UserName|anna\r\nDELE index.html", L"|Url|https://x"}),
              offered);
    // One refused text comes from each registry entry, so a check that skipped either of them
    // would let a package through.
    for (const CString& refused : {CString(L"x"), CString(L"https://x")})
        EXPECT_FALSE(CheckSettingsPackage(bytes, key, package,
                                          [&refused](const SRegDataText& value) { return value.text != refused; }))
            << CStringA(refused).GetString();
}

TEST_F(SettingsPackageTest, ARefusedPackageChangesNothing)
{
    SetDword(L"TabSize", 3);
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"CommandBars", "current bars"));
    const CString before = Stored();
    // Valid by itself, so where it is paired with another entry that entry alone causes the
    // refusal. It would set TabSize to 9, which shows at once if the registry part were written
    // before the rest was checked.
    const std::vector<BYTE> good = UserSettings(L"\"TabSize\"=dword:00000009\r\n");
    // The first section is allowed and the second lies outside the settings key, so every section
    // has to be looked at and not just the first.
    const std::vector<BYTE> runKey =
        RegFile(L"[HKEY_CURRENT_USER\\" + scratch.Path() + L"]\r\n\r\n"
                L"[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run]\r\n\"x\"=\"evil.exe\"\r\n");
    const struct
    {
        const char* what;
        std::vector<SPackageFile> files;
    } cases[] = {
        {"no Quilvern.reg", {{L"CommandBars", 0x20, BarsState()}}},
        {"the start-up programs' key", {{L"Quilvern.reg", 0x20, runKey}}},
        {"a machine part naming the user's key", {{L"Quilvern.reg", 0x20, good}, {L"QuilvernLM.reg", 0x20, good}}},
        {"a damaged CommandBars", {{L"Quilvern.reg", 0x20, good}, {L"CommandBars", 0x20, AsBytes("QVCB junk")}}},
        {"no entry at all", {}},
        {"a text the host refuses",
         {{L"Quilvern.reg", 0x20,
           UserSettings(L"\r\n[HKEY_CURRENT_USER\\" + scratch.Path() + L"\\FTP\\Home]\r\n" + kInjectedUser)}}},
    };
    for (const auto& c : cases)
    {
        app.prompts.clear();
        EXPECT_FALSE(General().ImportSettingsFrom(WritePackage(c.files))) << c.what;
        // The question comes before the verdict on the contents, so even an empty package asks
        // first and then reports itself as invalid.
        EXPECT_EQ((std::vector<CString>{LoadStringById(IDS_PACKAGE_CONFIRM_IMPORT), LoadStringById(IDS_PACKAGE_INVALID)}),
                  app.prompts)
            << c.what;
        EXPECT_EQ(before, Stored()) << c.what;
        EXPECT_EQ("current bars", qvtest::ReadBytes(dir / L"CommandBars")) << c.what;
    }
    // The registrations are not withdrawn until a package has passed all checks, so a refusal
    // leaves nothing to restore.
    EXPECT_TRUE(packageHost.events.empty());

    // No at the question: nothing is read or changed.
    answer = IDNO;
    EXPECT_FALSE(General().ImportSettingsFrom(WritePackage({{L"Quilvern.reg", 0x20, good}})));
    EXPECT_EQ(3u, StoredDword(L"TabSize"));
}

TEST_F(SettingsPackageTest, AGoodImportReplacesTheSettingsAndAppliesThem)
{
    SetDword(L"TabSize", 3);
    // Not in the package, so it must be gone afterwards: an import replaces the settings and does
    // not merge into them.
    SetDword(L"OnlyHere", 1);
    General();
    CPropertyPage* page = ShowPage(0);
    // Fixes the shown value before the import, so the later 9 proves that the open page was filled
    // again.
    ASSERT_EQ(CString(L"3"), Text(page, IDC_GEN_TAB_SIZE));
    const std::vector<BYTE> bars = BarsState();
    const CString machineLine = L"\"Machine\"=dword:00000001\r\n";
    // The same file serves all three imports below; only the elevation and the answers differ.
    const CString path = WritePackage(
        {{L"Quilvern.reg", 0x20, UserSettings(L"\"TabSize\"=dword:00000009\r\n")},
         {L"QuilvernLM.reg", 0x20,
          RegFile(L"[HKEY_LOCAL_MACHINE\\" + scratch.Path() + L"]\r\n" + machineLine + L"\r\n")},
         {L"CommandBars", 0x20, bars}});

    ASSERT_TRUE(General().ImportSettingsFrom(path));
    EXPECT_EQ(9u, StoredDword(L"TabSize"));
    EXPECT_FALSE(HasValue(L"OnlyHere"));
    EXPECT_EQ(std::string(bars.begin(), bars.end()), qvtest::ReadBytes(dir / L"CommandBars"));
    // The page and the rest of the program follow at once; the sheet stays.
    EXPECT_EQ(CString(L"9"), Text(page, IDC_GEN_TAB_SIZE));
    EXPECT_EQ(1, packageHost.layoutLoads);
    // The old registrations go before the new ones are made, and the shortcuts are reloaded last.
    EXPECT_EQ((std::vector<CString>{L"withdraw", L"register", L"shortcuts"}), packageHost.events);
    EXPECT_TRUE(::IsWindow(sheet->m_hWnd));
    // Not elevated: the machine's settings are not touched and nobody is asked about them.
    EXPECT_EQ(-1, ReadRegDword(HKEY_LOCAL_MACHINE, scratch.Path(), L"Machine", -1));

    // Elevated, the user says no, then yes.
    packageHost.elevated = TRUE;
    // Replaces the fixture's handler. Refusing the machine part still counts as a successful
    // import, since the user's part is applied.
    app.onPrompt = [](const CString& text) {
        return text == LoadStringById(IDS_PACKAGE_CONFIRM_MACHINE) ? IDNO : IDYES;
    };
    ASSERT_TRUE(General().ImportSettingsFrom(path));
    EXPECT_EQ(-1, ReadRegDword(HKEY_LOCAL_MACHINE, scratch.Path(), L"Machine", -1));
    // The host's flag only tells the page that it is elevated; the write to HKEY_LOCAL_MACHINE
    // still needs the rights of the process that runs the test.
    app.onPrompt = [](const CString&) { return IDYES; };
    ASSERT_TRUE(General().ImportSettingsFrom(path));
    EXPECT_EQ(1, ReadRegDword(HKEY_LOCAL_MACHINE, scratch.Path(), L"Machine", -1));

    // An export now carries the same three names.
    ASSERT_TRUE(General().ExportSettingsTo(dir / L"again.qvc"));
    EXPECT_EQ((std::vector<CString>{L"Quilvern.reg", L"QuilvernLM.reg", L"CommandBars"}),
              EntryNames(AsBytes(qvtest::ReadBytes(dir / L"again.qvc"))));
}
