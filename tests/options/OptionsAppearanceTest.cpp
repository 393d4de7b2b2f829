// The Appearance, Text Editor, Hexadecimal Editor and File Types pages over a scratch key,
// with hidden text and hexadecimal views of the test shell: what they show for missing,
// short and out-of-range values, what they refuse, what they store and what the open views
// take.
#include "OptionsTestSupport.h"
#include "TestSupport.h"

#include "ShellParts.h"
#include "ShellRes.h"
#include "core/LocString.h"
#include "editor/document/DocumentHost.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/TextEditView.h"
#include "framework/docview/DocTemplate.h"
#include "hexedit/HexEditDoc.h"
#include "hexedit/HexEditView.h"
#include "kit/Button.h"
#include "kit/ColorPicker.h"
#include "editor/syntax/SyntaxFolder.h"
#include "editor/syntax/SyntaxList.h"
#include "options/PageFilters.h"
#include "options/PageSyntaxHighlight.h"
#include "res/OptionsAppearanceRes.h"
#include "res/resource.h"

#include <algorithm>
#include <fstream>

using optest::OptionsSheetTest;

namespace
{
// These numbers go to ShowPage to pick a page of the sheet. The tests skip 7, so the values are
// not contiguous and each one is written out or kept explicit.
enum PageIndex
{
    kAppearance = 3,
    kTextEdit = 4,
    kHexEdit = 5,
    kSyntax = 6,
    kFileTypes = 8,
};
// Control id under which the tests look up the sheet's Apply button, both to ask whether it is
// enabled and to read its button theme.
constexpr int kApplyButton = 0x3021;

// Answers the documents' request for a settings key with the scratch key. The views opened by a
// test therefore read the same values that the option pages read and store.
class ScratchDocumentHost : public CDocumentHost
{
public:
    explicit ScratchDocumentHost(const CString& key) : m_key(key) {}
    CString GetSettingsKey() override { return m_key; }

private:
    CString m_key;
};

// Keeps a record of the theme calls and lets a test change the language or the syntax list while
// the sheet is open. The overrides read the public fields at the time of the call, so an
// assignment takes effect at the next request.
class ThemeHost : public optest::RecordingHost
{
public:
    using RecordingHost::RecordingHost;
    void ApplyThemes(int nTheme, int nTabTheme, int nPaneTheme, BOOL bDisableLuna) override
    {
        // One row per call, in the order frame, tab, pane, colour scheme. The BOOL is reduced to 1
        // or 0 because any nonzero value means TRUE and the tests compare whole rows.
        themes.push_back({nTheme, nTabTheme, nPaneTheme, bDisableLuna ? 1 : 0});
    }
    int GetLanguageId() override { return language; }
    CSyntaxList* GetSyntaxList() override { return syntaxList; }

    std::vector<std::vector<int>> themes;
    int language = 1033;
    // Borrowed pointer. SyntaxPageTest owns the list and sets this back to null before it frees
    // it.
    CSyntaxList* syntaxList = nullptr;
};

class AppearanceTest : public OptionsSheetTest
{
protected:
    // The scratch key belongs to the base class and so exists before these members are built. The
    // initialisers run in declaration order, which is why themeHost is declared ahead of the scope
    // that takes its address.
    AppearanceTest() : themeHost(scratch.Path()), themeScope(&themeHost), documentHost(scratch.Path()) {}

    void SetUp() override
    {
        // The host has to be in place before a test opens a document, since the views read their
        // font and colours from the key it names.
        CDocumentHost::Install(&documentHost);
        textTemplate = new CMultiDocTemplate(IDR_SHELL_EDIT, RUNTIME_CLASS(CTextEditDoc), RUNTIME_CLASS(CMDIChildWnd),
                                             RUNTIME_CLASS(CTextEditView));
        app.AddDocTemplate(textTemplate);
        hexTemplate = new CMultiDocTemplate(IDR_SHELL_EDIT, RUNTIME_CLASS(CHexEditDoc), RUNTIME_CLASS(CMDIChildWnd),
                                            RUNTIME_CLASS(CHexEditView));
        app.AddDocTemplate(hexTemplate);
        // Created after both templates are registered with the application. TearDown takes the
        // frame down again through the same pair of shell functions.
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path that ends in a backslash, so none is added here. The process
        // id keeps two test processes that run at the same time out of each other's folder.
        folder.Format(L"%sqvoptions%lu", temp, ::GetCurrentProcessId());
        ::CreateDirectoryW(folder, nullptr);
    }
    void TearDown() override
    {
        // The chooser is static and outlives the test, while the font test installs a lambda that
        // refers to its own local variables. It must be gone before another test can click a font
        // button.
        CFontSample::SetChooser(nullptr);
        // A test may have opened no sheet or may have destroyed its window already, as the Add
        // test does. The sheet goes before the main frame and before the hosts it uses.
        if (sheet && sheet->m_hWnd)
            sheet->DestroyWindow();
        // The frame pointer is passed on only while the application still has a main window;
        // otherwise it may point to a window that is gone.
        ShellDestroyMainFrame(app, app.m_pMainWnd ? frame : nullptr);
        CDocumentHost::Install(nullptr);
        // The files go first because RemoveDirectoryW removes only an empty directory. Failures
        // are ignored here, so a file that is already missing does no harm.
        for (const CString& file : files)
            ::DeleteFileW(file);
        ::RemoveDirectoryW(folder);
    }

    // Writes the bytes into the test's folder and notes the path so that TearDown deletes the
    // file.
    CString MakeFile(const wchar_t* name, const std::string& bytes)
    {
        const CString path = folder + L"\\" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be opened as soon as the path is returned. Binary mode keeps "\r\n" as the
        // two bytes given.
        std::ofstream(path.GetString(), std::ios::binary) << bytes;
        files.push_back(path);
        return path;
    }
    CTextEditView* OpenTextView()
    {
        CDocument* doc = textTemplate->OpenDocumentFile(MakeFile(L"a.c", "int main;\r\n"));
        // Null when the document did not open or its first view has another type. The callers
        // assert on the result before they use it.
        return doc ? dynamic_cast<CTextEditView*>(doc->GetViews().front()) : nullptr;
    }
    CHexEditView* OpenHexView()
    {
        CDocument* doc = hexTemplate->OpenDocumentFile(MakeFile(L"b.bin", std::string("\x01\x02\x03", 3)));
        return doc ? dynamic_cast<CHexEditView*>(doc->GetViews().front()) : nullptr;
    }

    // Returns null when the page has no such control or the control is not a colour picker, so a
    // wrong id shows up as a null pointer and not as a bad cast.
    static CXTColorPicker* Picker(CPropertyPage* page, int id)
    {
        return DYNAMIC_DOWNCAST(CXTColorPicker, page->GetDlgItem(id));
    }
    static int ListIndex(CPropertyPage* page, int id)
    {
        // Yields CB_ERR, which is -1, when nothing is selected, so a list left blank cannot pass
        // for its first entry.
        return static_cast<int>(::SendDlgItemMessageW(page->m_hWnd, id, CB_GETCURSEL, 0, 0));
    }
    // CB_SETCURSEL does not notify the parent window. The CBN_SELCHANGE that a user's choice would
    // cause is therefore sent by hand; without it the page would not learn of the new selection.
    static void Choose(CPropertyPage* page, int id, int index)
    {
        ::SendDlgItemMessageW(page->m_hWnd, id, CB_SETCURSEL, index, 0);
        ::SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, id)));
        qvtest::PumpPending();
    }
    // Sends the click notification straight to the page, which reaches the handler even if the
    // button is disabled. Tests that care about the disabled state have to check Enabled
    // themselves.
    static void Click(CPropertyPage* page, int id)
    {
        ::SendMessageW(page->m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page->m_hWnd, id)));
        qvtest::PumpPending();
    }
    // Needs an open sheet, since it reads the sheet's window without a null check.
    bool ApplyEnabled() const { return ::IsWindowEnabled(::GetDlgItem(sheet->m_hWnd, kApplyButton)) != FALSE; }
    // The byte count is separate from the data so that a test can store a value that is too short.
    // A failed assertion leaves only this helper, not the test that called it.
    void SetBinary(LPCWSTR name, const void* data, ULONG bytes, LPCWSTR sub = nullptr)
    {
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, sub ? scratch / sub : scratch.Path()));
        ASSERT_EQ(ERROR_SUCCESS, key.SetBinaryValue(name, data, bytes));
    }
    // True only if the value exists and has exactly the size of T. A longer value makes the query
    // fail, and a shorter one is caught by the comparison of the byte count, in which case part of
    // the output may already be overwritten.
    template <typename T> bool StoredBinary(LPCWSTR name, T& value, LPCWSTR sub = nullptr) const
    {
        CRegKeyEx key;
        ULONG bytes = sizeof(T);
        return key.Open(HKEY_CURRENT_USER, sub ? scratch / sub : scratch.Path(), KEY_READ) == ERROR_SUCCESS &&
               key.QueryBinaryValue(name, &value, &bytes) == ERROR_SUCCESS && bytes == sizeof(T);
    }

    ThemeHost themeHost;
    // Declared after themeHost, whose address it holds, so it is also destroyed before it.
    COptionsHostScope themeScope;
    ScratchDocumentHost documentHost;
    CMultiDocTemplate* textTemplate = nullptr;
    CMultiDocTemplate* hexTemplate = nullptr;
    CShellMainFrame* frame = nullptr;
    CString folder;
    // Paths that TearDown deletes. MakeFile adds its own; a test that puts a file into the folder
    // in another way has to add it here.
    std::vector<CString> files;
};

// Builds a font with the remaining fields zero. A negative height asks for a character height
// rather than a cell height.
LOGFONTW Font(const wchar_t* face, LONG height)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    wcscpy_s(font.lfFaceName, face);
    return font;
}
}

// --- Appearance

TEST_F(AppearanceTest, AppearanceWithoutValuesShowsTheReadersDefaultsAndOkAppliesNothing)
{
    OpenSheet();
    CPropertyPage* page = ShowPage(kAppearance);
    EXPECT_EQ(2, ListIndex(page, IDC_APP_THEME));
    EXPECT_EQ(2, ListIndex(page, IDC_APP_TAB_THEME));
    EXPECT_EQ(3, ListIndex(page, IDC_APP_PANE_THEME));
    EXPECT_EQ(1, ListIndex(page, IDC_APP_BUTTON_THEME));
    EXPECT_TRUE(Ticked(page, IDC_APP_DISABLE_LUNA));
    // These counts bound the valid indexes: 0 to 7 for the pane list and 0 to 4 for the frame
    // list. The test of unknown values relies on 9 and 12 lying outside them.
    EXPECT_EQ(8, static_cast<int>(::SendDlgItemMessageW(page->m_hWnd, IDC_APP_PANE_THEME, CB_GETCOUNT, 0, 0)));
    EXPECT_EQ(5, static_cast<int>(::SendDlgItemMessageW(page->m_hWnd, IDC_APP_THEME, CB_GETCOUNT, 0, 0)));
    // Nothing was changed, yet applying writes the five values that were shown. The host gets no
    // theme call, because what is shown is what was already in effect.
    ASSERT_TRUE(Apply());
    EXPECT_TRUE(themeHost.themes.empty());
    EXPECT_EQ(2u, StoredDword(L"Theme"));
    EXPECT_EQ(2u, StoredDword(L"TabTheme"));
    EXPECT_EQ(3u, StoredDword(L"PaneTheme"));
    EXPECT_EQ(1u, StoredDword(L"ButtonTheme"));
    EXPECT_EQ(1u, StoredDword(L"DisableLunaColors"));
}

TEST_F(AppearanceTest, AppearanceEnablesTheColourSchemeForTheGradientLooksOnly)
{
    // Three looks without a colour scheme give a known start in which the check box is disabled.
    // With the defaults, a single list set to 0 would not show which of the others keeps it
    // enabled.
    SetDword(L"Theme", 0);
    SetDword(L"TabTheme", 0);
    SetDword(L"PaneTheme", 0);
    OpenSheet();
    CPropertyPage* page = ShowPage(kAppearance);
    EXPECT_FALSE(Enabled(page, IDC_APP_DISABLE_LUNA));
    // Each row changes one list while the other two stay at 0, so the result depends on that list
    // alone. For the tabs, 2 and 3 enable the box and 5 does not.
    const struct
    {
        int list;
        int index;
        bool enabled;
    } cases[] = {
        {IDC_APP_THEME, 2, true},       {IDC_APP_THEME, 4, false},     {IDC_APP_TAB_THEME, 2, true},
        {IDC_APP_TAB_THEME, 3, true},   {IDC_APP_TAB_THEME, 5, false}, {IDC_APP_PANE_THEME, 3, true},
        {IDC_APP_PANE_THEME, 1, false},
    };
    for (const auto& c : cases)
    {
        Choose(page, c.list, c.index);
        EXPECT_EQ(c.enabled, Enabled(page, IDC_APP_DISABLE_LUNA)) << c.list << " " << c.index;
        // Back to 0 before the next row; otherwise pane theme 3 would still enable the box when
        // the last row selects pane theme 1 only if the selection did not change, and a row for
        // another list would inherit it.
        Choose(page, c.list, 0);
    }
}

TEST_F(AppearanceTest, AppearanceAppliesAChangedPaneThemeAndReadsUnknownValuesAsDefaults)
{
    // Both numbers lie past the end of their lists, which hold 5 and 8 entries, and so are read as
    // the defaults 2 and 3.
    SetDword(L"Theme", 9);
    SetDword(L"PaneTheme", 12);
    OpenSheet();
    CPropertyPage* page = ShowPage(kAppearance);
    EXPECT_EQ(2, ListIndex(page, IDC_APP_THEME));
    EXPECT_EQ(3, ListIndex(page, IDC_APP_PANE_THEME));
    Choose(page, IDC_APP_PANE_THEME, 1);
    EXPECT_TRUE(ApplyEnabled());
    ASSERT_TRUE(Apply());
    // One call carries the whole set: frame 2 from the unknown 9, tabs 2 and colour scheme 1 from
    // missing values, and the pane theme 1 that was chosen.
    EXPECT_EQ((std::vector<std::vector<int>>{{2, 2, 1, 1}}), themeHost.themes);
    EXPECT_EQ(1u, StoredDword(L"PaneTheme"));
    // Applying replaces the stored 9 with the value that was shown.
    EXPECT_EQ(2u, StoredDword(L"Theme"));
}

TEST_F(AppearanceTest, AppearanceButtonsThemeAloneRethemesOnlyTheSheetsButtons)
{
    CConfigPropertySheet& options = OpenSheet();
    CPropertyPage* page = ShowPage(kAppearance);
    // Collected first and asserted in a second loop, so that the casts are checked before a
    // pointer is used. The same three pointers serve after both applies.
    std::vector<CXTButton*> buttons;
    for (int id : {IDOK, IDCANCEL, kApplyButton})
        buttons.push_back(DYNAMIC_DOWNCAST(CXTButton, options.GetDlgItem(id)));
    for (CXTButton* button : buttons)
        ASSERT_NE(nullptr, button);
    // Index 1 is also what a missing value shows, so this first round sets the state from which
    // the change to 0 below is seen.
    Choose(page, IDC_APP_BUTTON_THEME, 1);
    ASSERT_TRUE(Apply());
    for (CXTButton* button : buttons)
        EXPECT_EQ(xtButtonThemeOffice2003, button->GetThemeId());
    Choose(page, IDC_APP_BUTTON_THEME, 0);
    ASSERT_TRUE(Apply());
    for (CXTButton* button : buttons)
        EXPECT_EQ(xtButtonThemeStandard, button->GetThemeId());
    // The button theme does not pass through the host's ApplyThemes, even though it changed and
    // was stored.
    EXPECT_TRUE(themeHost.themes.empty());
    EXPECT_EQ(0u, StoredDword(L"ButtonTheme"));
}

// --- File types

TEST(FileTypesText, FillsPairsAsStored)
{
    using Pairs = std::vector<CPageFilters::SPair>;
    // The built-in list comes from the string resource, in the same bar-separated form as a stored
    // one, and is what a language without a stored value shows.
    const CString builtIn = LoadStringById(IDS_DOC_FILE_FILTERS);
    const Pairs defaults = CPageFilters::ParsePairs(builtIn);
    ASSERT_EQ(8u, defaults.size());
    EXPECT_EQ(CPageFilters::SPair(L"All Files (*.*)", L"*.*"), defaults.front());
    EXPECT_EQ(L"*.xml;*.xsl", defaults.back().second);

    // A pair counts only once a bar closes its pattern. "A|*.a|B|*.b" therefore yields A alone,
    // and "A|*.a|B" drops the B that has no pattern. A bar in front of a description is skipped,
    // as the second and third bar in "||B" show.
    const struct
    {
        const wchar_t* text;
        Pairs pairs;
    } cases[] = {
        {L"|", {}},
        {L"", {}},
        {L"A|*.a||B|*.b||", {{L"A", L"*.a"}, {L"B", L"*.b"}}},
        {L"|A|*.a|", {{L"A", L"*.a"}}},
        {L"A|*.a|B|*.b", {{L"A", L"*.a"}}},
        {L"A|*.a|B", {{L"A", L"*.a"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.pairs, CPageFilters::ParsePairs(c.text)) << CStringA(c.text).GetString();
    // Each item is followed by a bar and the list ends with one more, so the last pattern is
    // closed and ParsePairs can read the result back in full.
    EXPECT_EQ(L"A|*.a|B|*.b||", CPageFilters::JoinPairs({{L"A", L"*.a"}, {L"B", L"*.b"}}));
    // An empty list becomes a single bar rather than an empty text, which lets a stored empty list
    // be told from a missing value.
    EXPECT_EQ(L"|", CPageFilters::JoinPairs({}));
}

TEST_F(AppearanceTest, FileTypesEditsTheListOfTheCurrentLanguage)
{
    CConfigPropertySheet& options = OpenSheet();
    CPropertyPage* page = ShowPage(kFileTypes);
    // Asks the page anew at each call, so the checks see the list as it is after the latest click
    // and not a copy from the start.
    auto pairs = [&] { return options.m_pageFilters.GetPairs(); };
    ASSERT_EQ(8u, pairs().size());
    EXPECT_EQ(L"All Files (*.*)", Text(page, IDC_FILTERS_DESCRIPTION));
    EXPECT_FALSE(Enabled(page, IDC_FILTERS_UP));
    EXPECT_TRUE(Enabled(page, IDC_FILTERS_DOWN));

    // Insert goes before the selection, without blanks in the pattern.
    SetText(page, IDC_FILTERS_DESCRIPTION, L"Rust");
    SetText(page, IDC_FILTERS_PATTERN, L" *.rs ; *.toml ");
    Click(page, IDC_FILTERS_INSERT);
    ASSERT_EQ(9u, pairs().size());
    // The first row was selected, so the new pair lands at index 0 and the eight others move down
    // by one.
    EXPECT_EQ(CPageFilters::SPair(L"Rust", L"*.rs;*.toml"), pairs()[0]);
    // The cleaned pattern goes back into the edit field too, so the field and the list agree.
    EXPECT_EQ(L"*.rs;*.toml", Text(page, IDC_FILTERS_PATTERN));

    // Down moves it; on the last row Down is disabled.
    for (int i = 0; i < 8; ++i)
        Click(page, IDC_FILTERS_DOWN);
    // Eight moves take the row from index 0 to index 8, the last of nine.
    EXPECT_EQ(L"Rust", pairs().back().first);
    EXPECT_FALSE(Enabled(page, IDC_FILTERS_DOWN));
    EXPECT_TRUE(Enabled(page, IDC_FILTERS_UP));
    Click(page, IDC_FILTERS_UP);
    EXPECT_EQ(L"Rust", pairs()[7].first);

    // Replace, then a refused bar and a refused empty pattern.
    SetText(page, IDC_FILTERS_DESCRIPTION, L"Rust sources");
    // Only the description was edited. The pattern field still shows that of the selected row, so
    // the pair keeps its pattern.
    Click(page, IDC_FILTERS_REPLACE);
    EXPECT_EQ(CPageFilters::SPair(L"Rust sources", L"*.rs;*.toml"), pairs()[7]);
    // A bar inside an item would be read back as a separator and shift the pairs after it, and a
    // pattern of blanks has nothing left once the blanks are removed.
    for (const auto& bad : {std::make_pair(L"A|B", L"*.a"), std::make_pair(L"A", L"*.a|*.b"), std::make_pair(L"A", L"  ")})
    {
        app.prompts.clear();
        SetText(page, IDC_FILTERS_DESCRIPTION, bad.first);
        SetText(page, IDC_FILTERS_PATTERN, bad.second);
        Click(page, IDC_FILTERS_INSERT);
        Click(page, IDC_FILTERS_REPLACE);
        // One prompt from Insert and one from Replace; the list and the selected row stay as they
        // were.
        EXPECT_EQ(2u, app.prompts.size()) << CStringA(bad.first).GetString();
        EXPECT_EQ(9u, pairs().size());
        EXPECT_EQ(L"Rust sources", pairs()[7].first);
    }

    // Delete selects the row that took its place, or the new last row.
    Click(page, IDC_FILTERS_DELETE);
    // The deleted row was at index 7 and the XML row moves up from 8 to take its place. It is now
    // the last row, so the next deletion selects the SQL row at index 6.
    EXPECT_EQ(L"XML Files (*.xml;*.xsl)", Text(page, IDC_FILTERS_DESCRIPTION));
    Click(page, IDC_FILTERS_DELETE);
    EXPECT_EQ(L"SQL Files (*.sql)", Text(page, IDC_FILTERS_DESCRIPTION));
    ASSERT_TRUE(Apply());
    CString stored;
    {
        // The inner scope closes the key before the page is used again.
        CRegKeyEx key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, scratch.Path(), KEY_READ));
        // The value name ends in the language id the host reports, here 1033.
        ASSERT_EQ(ERROR_SUCCESS, key.QueryString(L"Filters1033", stored));
    }
    EXPECT_EQ(CPageFilters::JoinPairs(pairs()), stored);
    // Eight built-in pairs and one inserted, less the two deleted.
    EXPECT_EQ(7u, CPageFilters::ParsePairs(stored).size());

    // With no row selected Insert appends.
    ListView_SetItemState(::GetDlgItem(page->m_hWnd, IDC_FILTERS_LIST), -1, 0, LVIS_SELECTED);
    qvtest::PumpPending();
    SetText(page, IDC_FILTERS_DESCRIPTION, L"Go");
    SetText(page, IDC_FILTERS_PATTERN, L"*.go");
    Click(page, IDC_FILTERS_INSERT);
    EXPECT_EQ(L"Go", pairs().back().first);
}

TEST_F(AppearanceTest, FileTypesKeepsAnEmptyListAndOneListPerLanguage)
{
    CConfigPropertySheet& options = OpenSheet();
    CPropertyPage* page = ShowPage(kFileTypes);
    // Ends only because a deletion selects another row as long as one is left; a click with no row
    // selected would remove nothing.
    while (!options.m_pageFilters.GetPairs().empty())
        Click(page, IDC_FILTERS_DELETE);
    EXPECT_FALSE(Enabled(page, IDC_FILTERS_DELETE));
    ASSERT_TRUE(Apply());

    // The page asks the host for the language when it loads, so loading again switches lists.
    // Nothing is stored for 1031 yet, and the eight built-in pairs appear.
    themeHost.language = 1031;
    options.m_pageFilters.LoadSettings();
    EXPECT_EQ(8u, options.m_pageFilters.GetPairs().size());
    ASSERT_TRUE(Apply());
    // Going back must find the emptied list. If it had been stored like a missing value, the
    // built-in pairs would return here.
    themeHost.language = 1033;
    options.m_pageFilters.LoadSettings();
    EXPECT_TRUE(options.m_pageFilters.GetPairs().empty());

    CRegKeyEx key;
    CString english, german;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, scratch.Path(), KEY_READ));
    ASSERT_EQ(ERROR_SUCCESS, key.QueryString(L"Filters1033", english));
    ASSERT_EQ(ERROR_SUCCESS, key.QueryString(L"Filters1031", german));
    EXPECT_EQ(L"|", english);
    EXPECT_EQ(8u, CPageFilters::ParsePairs(german).size());
}

// --- Text editor

TEST_F(AppearanceTest, TextEditorWithoutFontShowsCourierNewAndIgnoresAShortFont)
{
    // LOGFONTW has 92 bytes: 20 for the five long fields, 8 for the byte fields and 64 for the
    // face name. The value stored below is one byte short and must be ignored as a whole, although
    // its face name could be read.
    const LOGFONTW stored = Font(L"Lucida Console", -16);
    SetBinary(L"Font", &stored, 91);
    CTextEditView* view = OpenTextView();
    ASSERT_NE(nullptr, view);
    EXPECT_STREQ(L"Courier New", view->GetViewFont().lfFaceName);
    CConfigPropertySheet& options = OpenSheet();
    CPropertyPage* page = ShowPage(kTextEdit);
    EXPECT_STREQ(L"Courier New", options.m_pageTextEdit.GetViewFont().lfFaceName);
    // Position 0 means that the sample text starts with the face name. The size after the comma is
    // left open.
    EXPECT_EQ(0, Text(page, IDC_APPEARANCE_SAMPLE).Find(L"Courier New, "));
    // Falling back to the default font does not count as a change by the user.
    EXPECT_FALSE(ApplyEnabled());
}

TEST_F(AppearanceTest, TextEditorStoresItsElevenColoursAndKeepsTheOthers)
{
    // Each entry gets its own value, 0x100 plus its index, so an entry that is lost, swapped or
    // overwritten shows up in the comparison.
    STextColors stored;
    for (int i = 0; i < STextColors::EntryCount; ++i)
        stored.m_adwEntries[i] = 0x100 + i;
    SetBinary(L"Colors", &stored, sizeof(stored));
    CTextEditView* view = OpenTextView();
    ASSERT_NE(nullptr, view);
    // Changes the open view only, not the stored value. If applying the page handed the whole
    // table to the view, this colour would be replaced by the stored one.
    view->SetColorEntry(STextColors::Comment, 0x123456);

    OpenSheet();
    CPropertyPage* page = ShowPage(kTextEdit);
    ASSERT_NE(nullptr, Picker(page, IDC_TE_BACKGROUND));
    EXPECT_EQ(0x100u, Picker(page, IDC_TE_BACKGROUND)->GetColor());
    EXPECT_EQ(0x100u + STextColors::EditMarkSaved, Picker(page, IDC_TE_EDIT_SAVED)->GetColor());
    Picker(page, IDC_TE_BACKGROUND)->ChooseColor(RGB(1, 2, 3));
    EXPECT_TRUE(ApplyEnabled());
    ASSERT_TRUE(Apply());

    STextColors after;
    ASSERT_TRUE(StoredBinary(L"Colors", after));
    EXPECT_EQ(RGB(1, 2, 3), after[STextColors::Background]);
    // Starts at 1 because the background, the one colour that was changed, is entry 0. The rest
    // must be written back as read, including those this page does not show.
    for (int i = 1; i < STextColors::EntryCount; ++i)
        EXPECT_EQ(0x100u + i, after.m_adwEntries[i]) << i;
    LOGFONTW font{};
    EXPECT_TRUE(StoredBinary(L"Font", font));
    // The view takes the page's eleven entries and keeps its own others.
    EXPECT_EQ(RGB(1, 2, 3), view->GetColorEntry(STextColors::Background));
    EXPECT_EQ(0x100u + STextColors::CurrentLine, view->GetColorEntry(STextColors::CurrentLine));
    EXPECT_EQ(0x123456u, view->GetColorEntry(STextColors::Comment));
}

TEST_F(AppearanceTest, TextAndHexFontDialogsOfferFixedPitchScreenFonts)
{
    CTextEditView* textView = OpenTextView();
    CHexEditView* hexView = OpenHexView();
    ASSERT_NE(nullptr, textView);
    ASSERT_NE(nullptr, hexView);
    std::vector<DWORD> flags;
    bool answer = false;
    // Stands in for the font dialog. It fills in the font even when it answers FALSE, so a page
    // that took the font without looking at the answer would fail the first check in the loop.
    CFontSample::SetChooser([&](LOGFONTW& font, DWORD dialogFlags) {
        flags.push_back(dialogFlags);
        font = Font(L"Lucida Console", -16);
        return answer ? TRUE : FALSE;
    });
    CConfigPropertySheet& options = OpenSheet();
    for (int index : {kTextEdit, kHexEdit})
    {
        CPropertyPage* page = ShowPage(index);
        answer = false;
        Click(page, IDC_APPEARANCE_FONT);
        EXPECT_EQ(0, Text(page, IDC_APPEARANCE_SAMPLE).Find(L"Courier New, ")) << index;
        answer = true;
        Click(page, IDC_APPEARANCE_FONT);
        // At 96 dots per inch a height of -16 is 16 * 72 / 96 = 12 points.
        EXPECT_EQ(L"Lucida Console, 12", Text(page, IDC_APPEARANCE_SAMPLE)) << index;
    }
    // Two pages with two clicks each.
    ASSERT_EQ(4u, flags.size());
    for (DWORD f : flags)
    {
        EXPECT_TRUE(f & CF_FIXEDPITCHONLY);
        EXPECT_TRUE(f & CF_SCREENFONTS);
    }
    // A single apply stores the fonts of both pages that were visited.
    ASSERT_TRUE(Apply());
    EXPECT_STREQ(L"Lucida Console", textView->GetViewFont().lfFaceName);
    LOGFONTW stored{};
    ASSERT_TRUE(StoredBinary(L"Font", stored));
    EXPECT_STREQ(L"Lucida Console", stored.lfFaceName);
    // The two fonts share the value name; the hexadecimal one lies in the HexEdit subkey.
    ASSERT_TRUE(StoredBinary(L"Font", stored, L"HexEdit"));
    EXPECT_STREQ(L"Lucida Console", stored.lfFaceName);
    EXPECT_STREQ(L"Lucida Console", options.m_pageHexEdit.GetViewFont().lfFaceName);
}

// --- Hexadecimal editor

TEST_F(AppearanceTest, HexEditorShowsDefaultsAndAColourAloneIsStoredAndShown)
{
    CHexEditView* view = OpenHexView();
    ASSERT_NE(nullptr, view);
    OpenSheet();
    CPropertyPage* page = ShowPage(kHexEdit);
    EXPECT_EQ(L"Courier New, 10", Text(page, IDC_APPEARANCE_SAMPLE));
    // The default background follows the system's window colour, so the test asks for it instead
    // of naming a fixed one.
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), Picker(page, IDC_HE_BACKGROUND)->GetColor());
    EXPECT_EQ(RGB(0, 0, 0xFF), Picker(page, IDC_HE_ADDRESS_TEXT)->GetColor());
    EXPECT_EQ(RGB(0xCC, 0xFF, 0xCC), Picker(page, IDC_HE_FINDMARK_BACKGROUND)->GetColor());
    EXPECT_FALSE(ApplyEnabled());

    // The page stores no value for this colour, so the view has to keep its own when it takes the
    // new set.
    const COLORREF disabledBefore = view->GetColors().disabledBk;
    Picker(page, IDC_HE_BOOKMARK_BACKGROUND)->ChooseColor(RGB(9, 8, 7));
    EXPECT_TRUE(ApplyEnabled());
    ASSERT_TRUE(Apply());
    EXPECT_EQ(RGB(9, 8, 7), view->GetColors().bookmarkBk);
    EXPECT_EQ(disabledBefore, view->GetColors().disabledBk);

    // The thirteen values (the registry lists them by name).
    const wchar_t* const names[] = {L"BkColor",          L"TextColor",         L"HighlightBkColor",
                                    L"HighlightTextColor", L"AddressBkColor",  L"AddressTextColor",
                                    L"ModifiedBkColor",  L"ModifiedTextColor", L"BookmarkBkColor",
                                    L"BookmarkTextColor", L"FindmarkBkColor",  L"FindmarkTextColor",
                                    L"Font"};
    // Opened through the plain API because the loop below lists the value names, which also
    // reveals a value that should not be there.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, scratch / L"HexEdit", 0, KEY_READ, &key));
    std::vector<CString> stored;
    for (DWORD i = 0;; ++i)
    {
        wchar_t name[64] = {};
        // RegEnumValueW overwrites the length with that of the name it returns, so it has to be
        // set again for each value. The loop ends at the first result other than success, normally
        // when no values are left.
        DWORD length = _countof(name);
        if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        stored.push_back(name);
    }
    ::RegCloseKey(key);
    // The registry returns values in no promised order, so both lists are sorted the same way
    // before they are compared.
    std::vector<CString> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    std::sort(stored.begin(), stored.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    EXPECT_EQ(expected, stored);
    // Colours are stored as one DWORD each here, unlike the text editor's single binary table.
    EXPECT_EQ(RGB(9, 8, 7), StoredDword(L"BookmarkBkColor", L"HexEdit"));
}

// --- Syntax highlight

namespace
{
// Adds a syntax folder with two definitions, cpp.syn and java.syn, and a list read from it. The
// tests can add, import and remove definitions without touching another folder.
class SyntaxPageTest : public AppearanceTest
{
protected:
    void SetUp() override
    {
        // Has to run first, as it creates the folder in which the syntax folder is placed.
        AppearanceTest::SetUp();
        syntaxFolder = folder + L"\\syntax";
        ::CreateDirectoryW(syntaxFolder, nullptr);
        // The override comes before the definitions are written and before the list is built,
        // since both work on the current syntax folder.
        OverrideSyntaxFolder(syntaxFolder);
        ASSERT_TRUE(WriteDefinition(L"cpp.syn", L"C/C++", L"c,h"));
        ASSERT_TRUE(WriteDefinition(L"java.syn", L"Java", L"java"));
        list = std::make_unique<CSyntaxList>();
        themeHost.syntaxList = list.get();
    }
    void TearDown() override
    {
        // Both hooks are static and may hold lambdas that refer to variables of the finished test.
        CPageSyntaxHighlight::s_runDefinitionDialog = nullptr;
        CPageSyntaxHighlight::s_askImportFiles = nullptr;
        // The sheet and the views go first, while the list still exists; they may hold definitions
        // that belong to it.
        AppearanceTest::TearDown();
        themeHost.syntaxList = nullptr;
        list.reset();
        OverrideSyntaxFolder(nullptr);
        WIN32_FIND_DATAW data;
        HANDLE find = ::FindFirstFileW(syntaxFolder + L"\\*", &data);
        if (find != INVALID_HANDLE_VALUE)
        {
            do
            {
                const CString path = syntaxFolder + L"\\" + data.cFileName;
                ::SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
                // The Add test leaves a folder named blocked.syn behind, which DeleteFileW cannot
                // remove.
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    ::RemoveDirectoryW(path);
                else
                    ::DeleteFileW(path);
            } while (::FindNextFileW(find, &data));
            ::FindClose(find);
        }
        ::RemoveDirectoryW(syntaxFolder);
    }
    // Writes a definition into the syntax folder and, if a target path is given, moves it there.
    // The file thus passes through the syntax folder under its own name even when it is meant for
    // another place.
    bool WriteDefinition(const wchar_t* file, const wchar_t* description, const wchar_t* extensions,
                         const CString& into = CString())
    {
        CSyntaxColoring definition;
        definition.m_strFileName = file;
        definition.m_strDescription = description;
        definition.m_strExtensions = extensions;
        if (!definition.WriteToFile())
            return false;
        return into.IsEmpty() || ::MoveFileW(syntaxFolder + L"\\" + file, into);
    }
    // Add answers its dialog with these fields.
    void AnswerDialog(const wchar_t* file, const wchar_t* description, INT_PTR answer = IDOK,
                      const wchar_t* extensions = L"zz")
    {
        // Copies the pointers, not the texts, so the arguments must outlive the hook; the tests
        // pass literals. The hook stays for later calls of OnAdd until it is replaced, and it
        // fills in the fields even when the answer is IDCANCEL.
        CPageSyntaxHighlight::s_runDefinitionDialog = [=](CSyntaxColoring& definition) {
            definition.m_strFileName = file;
            definition.m_strDescription = description;
            definition.m_strExtensions = extensions;
            return answer;
        };
    }
    // File names in the order in which the page lists the definitions, so that a comparison covers
    // the sorting too.
    std::vector<CString> Listed(CConfigPropertySheet& options) const
    {
        std::vector<CString> names;
        for (CSyntaxColoring* definition : options.m_pageSyntax.GetListedDefinitions())
            names.push_back(definition->m_strFileName);
        return names;
    }
    bool Exists(const wchar_t* file) const
    {
        return ::GetFileAttributesW(syntaxFolder + L"\\" + file) != INVALID_FILE_ATTRIBUTES;
    }

    CString syntaxFolder;
    std::unique_ptr<CSyntaxList> list;
};
}

TEST_F(SyntaxPageTest, StoresItsTenEntriesAndSwitchingOffStopsColouringInOpenViews)
{
    STextColors stored;
    for (int i = 0; i < STextColors::EntryCount; ++i)
        stored.m_adwEntries[i] = 0x200 + i;
    // These two entries are switches kept in the colour table, so they get 1 instead of a pattern
    // value.
    stored[STextColors::HighlightBrackets] = 1;
    stored[STextColors::SyntaxHighlighting] = 1;
    SetBinary(L"Colors", &stored, sizeof(stored));
    CTextEditView* view = OpenTextView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(1u, view->GetColorEntry(STextColors::SyntaxHighlighting));

    OpenSheet();
    CPropertyPage* page = ShowPage(kSyntax);
    EXPECT_TRUE(Ticked(page, IDC_SH_ENABLE));
    EXPECT_EQ(0x200u + STextColors::Keyword2, Picker(page, IDC_SH_KEYWORDS2)->GetColor());
    Picker(page, IDC_SH_COMMENTS)->ChooseColor(RGB(4, 5, 6));
    EXPECT_TRUE(ApplyEnabled());
    Tick(page, IDC_SH_ENABLE, false);
    ASSERT_TRUE(Apply());

    STextColors after;
    ASSERT_TRUE(StoredBinary(L"Colors", after));
    EXPECT_EQ(RGB(4, 5, 6), after[STextColors::Comment]);
    EXPECT_EQ(0u, after[STextColors::SyntaxHighlighting]);
    EXPECT_EQ(1u, after[STextColors::HighlightBrackets]);
    // The indexes left out, 4 to 6 and 8 to 14, are the ten entries this page stores. The ones
    // listed here belong to others and must survive unchanged.
    for (int i : {0, 1, 2, 3, 7, 15, 16, 17, 18, 19, 20, 21, 22})
        EXPECT_EQ(0x200u + i, after.m_adwEntries[i]) << i;
    EXPECT_EQ(0u, view->GetColorEntry(STextColors::SyntaxHighlighting));
    EXPECT_EQ(RGB(4, 5, 6), view->GetColorEntry(STextColors::Comment));
}

TEST_F(SyntaxPageTest, AddListsANewDefinitionAndRefusesListedOnesAndUnwritableOnes)
{
    CConfigPropertySheet& options = OpenSheet();
    ShowPage(kSyntax);
    // Sorted by description, not by file name: "C/C++" comes before "Java".
    EXPECT_EQ((std::vector<CString>{L"cpp.syn", L"java.syn"}), Listed(options));

    const struct
    {
        const wchar_t* file;
        // The first row repeats a listed description under a new file name, the second a listed
        // file name in other case. Either match is enough for a refusal.
        const wchar_t* description;
    } refused[] = {{L"new.syn", L"Java"}, {L"CPP.SYN", L"Other"}};
    for (const auto& c : refused)
    {
        app.prompts.clear();
        AnswerDialog(c.file, c.description);
        options.m_pageSyntax.OnAdd();
        EXPECT_EQ(std::vector<CString>{L"The syntax definition file already exists."}, app.prompts) << c.file;
        EXPECT_EQ(2, list->GetCount());
    }

    // A file that cannot be written (a folder of that name is in the way): not listed.
    ::CreateDirectoryW(syntaxFolder + L"\\blocked.syn", nullptr);
    app.prompts.clear();
    AnswerDialog(L"blocked.syn", L"Blocked");
    options.m_pageSyntax.OnAdd();
    EXPECT_EQ(1u, app.prompts.size());
    EXPECT_EQ(2, list->GetCount());

    AnswerDialog(L"new.syn", L"Ada", IDCANCEL);
    options.m_pageSyntax.OnAdd();
    EXPECT_EQ(2, list->GetCount());

    AnswerDialog(L"new.syn", L"Ada");
    options.m_pageSyntax.OnAdd();
    EXPECT_TRUE(Exists(L"new.syn"));
    // "Ada" sorts ahead of "C/C++", so new.syn comes first although its file name would place it
    // last.
    EXPECT_EQ((std::vector<CString>{L"new.syn", L"cpp.syn", L"java.syn"}), Listed(options));
    EXPECT_EQ(0, options.m_pageSyntax.GetSelectedRow());

    // A definition that also claims files without an extension (its list ends with an empty
    // item) shows its extensions without the trailing comma.
    AnswerDialog(L"make.syn", L"Makefile", IDOK, L"mak,mk,");
    options.m_pageSyntax.OnAdd();
    wchar_t shown[64] = {};
    ListView_GetItemText(::GetDlgItem(options.m_pageSyntax.m_hWnd, IDC_SH_LIST), options.m_pageSyntax.GetSelectedRow(), 1,
                         shown, _countof(shown));
    EXPECT_EQ(CString(L"mak,mk"), CString(shown));
    // Only the displayed text is trimmed; the definition keeps the final comma, which carries the
    // meaning.
    EXPECT_EQ(CString(L"mak,mk,"), list->FindByFileName(L"make.syn")->m_strExtensions);

    // Cancelling the sheet keeps it, as the definition commands take effect at once.
    sheet->DestroyWindow();
    EXPECT_NE(nullptr, list->FindByFileName(L"new.syn"));
}

TEST_F(SyntaxPageTest, ImportCopiesDefinitionsAndSkipsWhatCannotBeTaken)
{
    const CString outside = folder + L"\\";
    ASSERT_TRUE(WriteDefinition(L"ruby.syn", L"Ruby", L"rb", outside + L"ruby.syn"));
    ASSERT_TRUE(WriteDefinition(L"Cpp.syn", L"Other C", L"cc", outside + L"Cpp.syn"));
    // Has to be moved out before the hidden leftover is written below, because both use the name
    // perl.syn in the syntax folder.
    ASSERT_TRUE(WriteDefinition(L"perl.syn", L"Perl", L"pl", outside + L"perl.syn"));
    // WriteDefinition does not note the files it moves out, so they are added by hand for
    // TearDown. MakeFile does this itself for junk.syn.
    files.push_back(outside + L"ruby.syn");
    files.push_back(outside + L"Cpp.syn");
    files.push_back(outside + L"perl.syn");
    const CString notDefinition = MakeFile(L"junk.syn", "not a definition");
    // A hidden leftover of a removed definition is in the way of the perl file.
    ASSERT_TRUE(WriteDefinition(L"perl.syn", L"Old Perl", L"plx"));
    ::SetFileAttributesW(syntaxFolder + L"\\perl.syn", FILE_ATTRIBUTE_HIDDEN);

    CConfigPropertySheet& options = OpenSheet();
    ShowPage(kSyntax);
    CPageSyntaxHighlight::s_askImportFiles = [&](std::vector<CString>& paths) {
        // The one file that can be taken comes last, so the test also shows that a refusal does
        // not end the import. The prompts follow this order.
        paths = {outside + L"Cpp.syn", notDefinition, outside + L"perl.syn", outside + L"ruby.syn"};
        return TRUE;
    };
    app.prompts.clear();
    options.m_pageSyntax.OnImport();
    ASSERT_EQ(3u, app.prompts.size());
    EXPECT_EQ(L"The syntax definition file already exists.\n\nCpp.syn", app.prompts[0]);
    EXPECT_EQ(L"File format is not valid\n\n" + notDefinition, app.prompts[1]);
    // Only the file name is looked for, as the rest of this message is left open.
    EXPECT_NE(-1, app.prompts[2].Find(L"perl.syn"));
    EXPECT_FALSE(Exists(L"junk.syn"));
    EXPECT_TRUE(Exists(L"perl.syn"));
    EXPECT_EQ(nullptr, list->FindByDescription(L"Old Perl"));
    EXPECT_EQ(nullptr, list->FindByDescription(L"Perl"));
    EXPECT_NE(nullptr, list->FindByDescription(L"Ruby"));
    // The two definitions from SetUp and Ruby.
    EXPECT_EQ(3, list->GetCount());
    // The chosen files stay as they were.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(notDefinition));
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(outside + L"ruby.syn"));
}

TEST_F(SyntaxPageTest, RemoveHidesOrDeletesTheFileAndCancelKeepsIt)
{
    CConfigPropertySheet& options = OpenSheet();
    ShowPage(kSyntax);
    const struct
    {
        // The answer to the prompt and the number of definitions that should be left after it.
        int answer;
        int count;
    } steps[] = {{IDCANCEL, 2}, {IDNO, 1}, {IDYES, 0}};
    app.onPrompt = [&](const CString&) { return steps[0].answer; };
    for (const auto& step : steps)
    {
        app.onPrompt = [&](const CString&) { return step.answer; };
        // Row 0 is cpp.syn in the first two rounds, as cancelling keeps it. Once "No" has taken it
        // off the list, java.syn moves up and is the one removed with "Yes".
        options.m_pageSyntax.SelectRow(0);
        options.m_pageSyntax.OnRemove();
        EXPECT_EQ(step.count, list->GetCount()) << step.answer;
        EXPECT_EQ(static_cast<size_t>(step.count), Listed(options).size());
    }
    // No: cpp.syn stays, hidden; Yes: java.syn is gone.
    const DWORD cpp = ::GetFileAttributesW(syntaxFolder + L"\\cpp.syn");
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, cpp);
    EXPECT_TRUE(cpp & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_FALSE(Exists(L"java.syn"));
    // The handler refers to local variables of this test and must not stay behind when they are
    // gone.
    app.onPrompt = nullptr;
}
