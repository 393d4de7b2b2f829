// The General, View and Save pages over a scratch key: what they show for stored, missing,
// mistyped and out-of-range values, what they refuse, what they write and what they push.
#include "OptionsTestSupport.h"
#include "TestSupport.h"

#include "core/TextFileRead.h"
#include "editor/IntelliSenseOptions.h"
#include "options/PageGeneral.h"
#include "options/PageView.h"
#include "res/OptionsRes.h"

using optest::OptionsSheetTest;

namespace
{
// The index counts from 0 and is -1 when nothing is selected, so a comparison with 0 does not pass
// for an empty selection.
int ListIndex(CPropertyPage* page, int id)
{
    return static_cast<int>(::SendDlgItemMessageW(page->m_hWnd, id, CB_GETCURSEL, 0, 0));
}

// Puts a string value where a number belongs. The constructor does all the work, creating the key
// if it is absent, and there is no destructor that takes the value away again. The text is "12",
// so a reader that turned text into a number would show 12, which differs from the default of 10
// the test expects.
class StoredWrongType
{
public:
    StoredWrongType(const CString& key, LPCWSTR name)
    {
        CRegKeyEx reg;
        EXPECT_EQ(ERROR_SUCCESS, reg.Create(HKEY_CURRENT_USER, key));
        EXPECT_EQ(ERROR_SUCCESS, reg.SetStringValue(name, L"12"));
    }
};
}

// Nothing is stored before the sheet opens, so each expected text, list index and tick is a
// default that the page got by reading a missing key.
TEST_F(OptionsSheetTest, GeneralShowsTheReadersDefaultsForAMissingKeyOrValue)
{
    // No key at all: what the program itself reads, never the switched-off members.
    OpenSheet();
    CPropertyPage* general = ShowPage(0);
    EXPECT_EQ(L"4", Text(general, IDC_GEN_TAB_SIZE));
    EXPECT_EQ(L"10", Text(general, IDC_GEN_MAX_CLIPBOARDS));
    EXPECT_EQ(2, ListIndex(general, IDC_GEN_CHECK_UPDATE));
    EXPECT_TRUE(Ticked(general, IDC_GEN_DETECT_UTF8));
    EXPECT_TRUE(Ticked(general, IDC_GEN_DETECT_CHANGES));
}

TEST_F(OptionsSheetTest, GeneralReadsOutOfRangeAndMistypedValuesAsDefaults)
{
    // Each of these numbers lies outside what its setting accepts. The update list falls back to
    // entry 2, the same entry that a missing value gives, and the encoding list to entry 0.
    SetDword(L"CheckUpdate", 7);
    SetDword(L"DefaultEncoding", 9);
    SetDword(L"OpenFolder", 5);
    // Stored as 0xFFFFFFFB. Of the negative widths only -1 has a meaning, as the wrap width test
    // below shows, so -5 has to read as no wrapping.
    SetDword(L"AutoWrapWidth", static_cast<DWORD>(-5));
    StoredWrongType mistyped(scratch.Path(), L"MaxRecentFiles");
    SetDword(L"TabSize", 100); // kept: shown and stored as typed
    OpenSheet();
    CPropertyPage* general = ShowPage(0);
    EXPECT_EQ(2, ListIndex(general, IDC_GEN_CHECK_UPDATE));
    EXPECT_EQ(0, ListIndex(general, IDC_GEN_ENCODING));
    EXPECT_FALSE(Ticked(general, IDC_GEN_OPEN_FOLDER));
    EXPECT_FALSE(Ticked(general, IDC_GEN_AUTO_WRAP));
    EXPECT_EQ(L"10", Text(general, IDC_GEN_MAX_RECENT));
    EXPECT_EQ(L"100", Text(general, IDC_GEN_TAB_SIZE));
    // Apply writes what the controls show, so the bad values are replaced in the key: CheckUpdate
    // goes from 7 to 2 and AutoWrapWidth from -5 to 0. TabSize stays 100 because it was shown
    // unchanged.
    ASSERT_TRUE(Apply());
    EXPECT_EQ(2u, StoredDword(L"CheckUpdate"));
    EXPECT_EQ(100u, StoredDword(L"TabSize"));
    EXPECT_EQ(0u, StoredDword(L"AutoWrapWidth"));
}

// One number feeds a box, a pair of radio buttons and a field: 0 is off, -1 wraps at the editor
// and a positive number is the width. With 0 the width radio is still the ticked one, and without
// a stored width the field offers 80. Applying untouched controls must give back the number that
// was read, so 80 must not leak into the key for 0 or -1.
TEST_F(OptionsSheetTest, GeneralShowsTheWrapWidthInThreeControls)
{
    const struct
    {
        DWORD stored;
        bool on;
        bool widthMode;
        const wchar_t* width;
        bool widthEnabled;
    } cases[] = {
        {0, false, true, L"80", false},
        {static_cast<DWORD>(-1), true, false, L"80", false},
        {100, true, true, L"100", true},
    };
    for (const auto& c : cases)
    {
        SetDword(L"AutoWrapWidth", c.stored);
        OpenSheet();
        CPropertyPage* general = ShowPage(0);
        EXPECT_EQ(c.on, Ticked(general, IDC_GEN_AUTO_WRAP)) << c.stored;
        EXPECT_EQ(c.widthMode, Ticked(general, IDC_GEN_WRAP_WIDTH_MODE)) << c.stored;
        EXPECT_EQ(!c.widthMode, Ticked(general, IDC_GEN_WRAP_EDITOR)) << c.stored;
        EXPECT_EQ(c.width, Text(general, IDC_GEN_WRAP_WIDTH)) << c.stored;
        EXPECT_EQ(c.widthEnabled, Enabled(general, IDC_GEN_WRAP_WIDTH)) << c.stored;
        ASSERT_TRUE(Apply());
        EXPECT_EQ(c.stored, StoredDword(L"AutoWrapWidth")) << c.stored;
        // Ends this case's window before OpenSheet replaces the sheet object; the next case then
        // reads its own stored number into new pages.
        sheet->DestroyWindow();
    }
}

// A refusal has four parts here: Apply fails, exactly one prompt appears, the focus goes to the
// field at fault, and the key keeps its earlier content.
TEST_F(OptionsSheetTest, GeneralRefusesWhatItCannotStore)
{
    const struct
    {
        int field;
        const wchar_t* text;
        bool wrapOn;
        const wchar_t* prompt;
    } cases[] = {
        {IDC_GEN_TAB_SIZE, L"0", false, L"Value is not valid."},
        {IDC_GEN_TAB_SIZE, L"abc", false, L"Enter a positive integer."},
        {IDC_GEN_WRAP_WIDTH, L"0", true, L"Value is not valid."},
    };
    // A dump of the whole scratch key rather than of one value, so that a write of a neighbouring
    // setting during a refused Apply is noticed too.
    const CString nothing = Stored();
    for (const auto& c : cases)
    {
        // The application keeps adding to this list, and the check below compares it whole, so the
        // prompt of the case before has to go.
        app.prompts.clear();
        OpenSheet();
        CPropertyPage* general = ShowPage(0);
        if (c.wrapOn)
        {
            // The width field is in use only with wrapping on and the width radio ticked; in the
            // other combinations of the wrap test it is disabled.
            Tick(general, IDC_GEN_AUTO_WRAP, true);
            Tick(general, IDC_GEN_WRAP_WIDTH_MODE, true);
        }
        SetText(general, c.field, c.text);
        EXPECT_FALSE(Apply()) << c.text;
        EXPECT_EQ(std::vector<CString>{c.prompt}, app.prompts) << c.text;
        EXPECT_EQ(::GetDlgItem(general->m_hWnd, c.field), ::GetFocus()) << c.text;
        EXPECT_EQ(nothing, Stored()) << c.text;
        sheet->DestroyWindow();
    }
}

TEST_F(OptionsSheetTest, GeneralOkSetsDetectionDropsBookmarksAndEnablesApplyOnAChange)
{
    // Starts with bookmarks being kept, so that the first Apply below must leave the planted entry
    // alone and only unticking the box removes it.
    SetDword(L"SaveBookmarks", 1);
    {
        // The block ends the key object before the sheet opens. The value 0 below Bookmarks\file
        // is the trace by which the test later sees whether the bookmarks were dropped.
        CRegKeyEx bookmarks;
        ASSERT_EQ(ERROR_SUCCESS, bookmarks.Create(HKEY_CURRENT_USER, scratch / L"Bookmarks\\file"));
        EXPECT_EQ(ERROR_SUCCESS, bookmarks.SetDWORDValue(L"0", 3));
    }
    // The flag belongs to the whole process, so its value is put back at the end. Setting it to
    // TRUE first makes sure that the FALSE seen after Apply was put there by the page.
    const BOOL before = g_bAutoDetectUTF8;
    g_bAutoDetectUTF8 = TRUE;
    OpenSheet();
    CPropertyPage* general = ShowPage(0);
    // Tick sends the click notification as well as setting the box. Setting the box alone would
    // not tell the page that anything had changed.
    Tick(general, IDC_GEN_DETECT_UTF8, false);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(sheet->m_hWnd, 0x3021)));
    ASSERT_TRUE(Apply());
    EXPECT_FALSE(g_bAutoDetectUTF8);
    EXPECT_EQ(0u, StoredDword(L"AutoDetectUTF8"));
    EXPECT_TRUE(HasValue(L"0", L"Bookmarks\\file"));

    Tick(general, IDC_GEN_SAVE_BOOKMARKS, false);
    ASSERT_TRUE(Apply());
    EXPECT_FALSE(HasValue(L"0", L"Bookmarks\\file"));
    g_bAutoDetectUTF8 = before;
}

// The stored number is a sum: 1 marks modified lines, 2 clears the marks without undo and 256
// clears them on saving. So 259 is 1 + 2 + 256 and ticks all three boxes, while 257 leaves the
// middle one off. Each number must survive being shown and applied.
TEST_F(OptionsSheetTest, ViewStoresEditMarksAsTheBoxesShowThem)
{
    const struct
    {
        DWORD stored;
        bool mark, noUndo, onSave;
    } cases[] = {{0, false, false, false}, {1, true, false, false}, {3, true, true, false},
                 {257, true, false, true}, {259, true, true, true}};
    for (const auto& c : cases)
    {
        SetDword(L"EditMarks", c.stored);
        OpenSheet();
        CPropertyPage* view = ShowPage(1);
        EXPECT_EQ(c.mark, Ticked(view, IDC_VIEW_MARK_MODIFIED)) << c.stored;
        EXPECT_EQ(c.noUndo, Ticked(view, IDC_VIEW_CLEAR_NO_UNDO)) << c.stored;
        EXPECT_EQ(c.onSave, Ticked(view, IDC_VIEW_CLEAR_ON_SAVE)) << c.stored;
        // The sub-option can be reached only while modified lines are marked, so its enabled state
        // follows the first box and not its own tick.
        EXPECT_EQ(c.mark, Enabled(view, IDC_VIEW_CLEAR_ON_SAVE)) << c.stored;
        ASSERT_TRUE(Apply());
        EXPECT_EQ(c.stored, StoredDword(L"EditMarks")) << c.stored;
        sheet->DestroyWindow();
    }
    // Modified lines unmarked: the sub-options count for nothing.
    EXPECT_EQ(0, CPageView::EditMarksFromBoxes(FALSE, TRUE, TRUE));
}

// Checks the calls that reach the host on Apply, which RecordingHost keeps in order. The stored
// tray icon 3 arrives there as icon id 189, and a hidden icon is recorded as 0.
TEST_F(OptionsSheetTest, ViewPushesTheWindowValuesToTheHost)
{
    SetDword(L"TrayIcon", 3);
    SetDword(L"ShowTrayIcon", 1);
    SetDword(L"KeepWindowVisible", 1);
    OpenSheet();
    CPropertyPage* view = ShowPage(1);
    ASSERT_TRUE(Apply());
    EXPECT_EQ(std::vector<BOOL>{TRUE}, host.onTop);
    EXPECT_EQ(std::vector<int>{189}, host.tray);
    Tick(view, IDC_VIEW_TRAY, false);
    ASSERT_TRUE(Apply());
    // The first entry stays from the Apply before, so the list shows one call for each Apply. The
    // extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<int>{189, 0}), host.tray);
    // Neither value was stored beforehand: Apply writes the page's defaults as well, the row
    // length into the HexEdit subkey.
    EXPECT_EQ(16u, StoredDword(L"BytePerRow", L"HexEdit"));
    EXPECT_EQ(0u, StoredDword(L"WordWrapMarksVisible"));

    SetDword(L"TrayIcon", 15); // names no icon: the program's own
    OpenSheet();
    view = ShowPage(1);
    EXPECT_EQ(0, ListIndex(view, IDC_VIEW_TRAY_ICON));
}

// The two ends are refused with different prompts: 0 is called not valid, while 5000 is answered
// with the range of 1 to 4096. HasValue also returns false if the HexEdit subkey was not created
// at all.
TEST_F(OptionsSheetTest, ViewRefusesRowsOfNoBytesOrMoreThanTheViewDraws)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* prompt;
    } cases[] = {{L"0", L"Value is not valid."}, {L"5000", L"Enter an integer between 1 and 4096."}};
    for (const auto& c : cases)
    {
        app.prompts.clear();
        OpenSheet();
        CPropertyPage* view = ShowPage(1);
        SetText(view, IDC_VIEW_HEX_BYTES, c.text);
        EXPECT_FALSE(Apply()) << c.text;
        EXPECT_EQ(std::vector<CString>{c.prompt}, app.prompts) << c.text;
        EXPECT_FALSE(HasValue(L"BytePerRow", L"HexEdit")) << c.text;
        sheet->DestroyWindow();
    }
}

// The steps share one sheet and build on each other: what one step leaves in the controls is still
// there for the next Apply, so their order matters.
TEST_F(OptionsSheetTest, SaveChecksOnlyTheMinutesInUseAndAnExistingBackupFolder)
{
    OpenSheet();
    CPropertyPage* save = ShowPage(2);
    EXPECT_FALSE(Ticked(save, IDC_SAVE_AUTO_TEXT));
    EXPECT_EQ(L"10", Text(save, IDC_SAVE_AUTO_TEXT_MINUTES));
    // Unticked text minutes: 0 goes back to 10.
    SetText(save, IDC_SAVE_AUTO_TEXT_MINUTES, L"0");
    // Because the box is off, the 0 does not stop Apply. The field is reset to 10, and the key
    // gets 0, which stands for no automatic saving.
    ASSERT_TRUE(Apply());
    EXPECT_EQ(L"10", Text(save, IDC_SAVE_AUTO_TEXT_MINUTES));
    EXPECT_EQ(0u, StoredDword(L"AutoSaveFiles"));
    EXPECT_EQ(1, host.timerResets);

    // Binary minutes are checked ticked or not.
    SetText(save, IDC_SAVE_AUTO_BINARY_MINUTES, L"0");
    app.prompts.clear();
    EXPECT_FALSE(Apply());
    EXPECT_EQ(std::vector<CString>{L"Enter an integer between 1 and 60000."}, app.prompts);
    // A valid number has to replace the 0, or the next Apply would still be refused for the
    // minutes and the folder prompt would not be the only one.
    SetText(save, IDC_SAVE_AUTO_BINARY_MINUTES, L"5");
    Tick(save, IDC_SAVE_AUTO_BINARY, true);

    // A copy into a folder needs the folder.
    Tick(save, IDC_SAVE_BACKUP, true);
    Tick(save, IDC_SAVE_BACKUP_FOLDER_MODE, true);
    EXPECT_TRUE(Enabled(save, IDC_SAVE_BACKUP_FOLDER));
    SetText(save, IDC_SAVE_BACKUP_FOLDER, L"");
    app.prompts.clear();
    EXPECT_FALSE(Apply());
    EXPECT_EQ(std::vector<CString>{L"Enter an existing folder."}, app.prompts);
    // The temp folder serves as one that exists. Its path ends in a backslash, which the page has
    // to accept.
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    SetText(save, IDC_SAVE_BACKUP_FOLDER, temp);
    ASSERT_TRUE(Apply());
    EXPECT_EQ(4u, StoredDword(L"CreateBackup"));
    EXPECT_EQ(5u, StoredDword(L"AutoSaveBinaryFiles"));
    // The count was 1 after the first Apply and two refused attempts came in between, so 2 shows
    // that a refused Apply does not reset the timers.
    EXPECT_EQ(2, host.timerResets);

    // The folder radio button stays ticked, but with the box off the stored number must be 0 and
    // not 4.
    Tick(save, IDC_SAVE_BACKUP, false);
    ASSERT_TRUE(Apply());
    EXPECT_EQ(0u, StoredDword(L"CreateBackup"));
}

// The binary minutes of 70000 exceed the limit of 60000, so their box is off, while the valid 5 is
// shown with its box ticked. A backup mode of 9 reads as no backup; the .bak choice is then
// preselected but disabled.
TEST_F(OptionsSheetTest, SaveShowsStoredMinutesAndRangesAsTheReadersDo)
{
    SetDword(L"AutoSaveFiles", 5);
    SetDword(L"AutoSaveBinaryFiles", 70000); // above the largest period: off
    SetDword(L"OnClose", 3);
    SetDword(L"CreateBackup", 9);
    OpenSheet();
    CPropertyPage* save = ShowPage(2);
    EXPECT_TRUE(Ticked(save, IDC_SAVE_AUTO_TEXT));
    EXPECT_EQ(L"5", Text(save, IDC_SAVE_AUTO_TEXT_MINUTES));
    EXPECT_FALSE(Ticked(save, IDC_SAVE_AUTO_BINARY));
    EXPECT_TRUE(Ticked(save, IDC_SAVE_ON_CLOSE_ASK));
    EXPECT_FALSE(Ticked(save, IDC_SAVE_BACKUP));
    EXPECT_TRUE(Ticked(save, IDC_SAVE_BACKUP_BAK));
    EXPECT_FALSE(Enabled(save, IDC_SAVE_BACKUP_BAK));
}

// Transparency is shown in steps, so 35 appears as 30%, and Apply stores the rounded 30 although
// nobody touched that control.
TEST_F(OptionsSheetTest, IntelliSenseShowsDefaultsRoundsTransparencyAndRefreshesTheViewsRecord)
{
    SetDword(L"Transparency", 35, L"IntelliSense");
    SetDword(L"NumberOfChars", 40, L"IntelliSense"); // outside 1 to 32: the default
    OpenSheet();
    CPropertyPage* page = ShowPage(7);
    EXPECT_FALSE(Ticked(page, IDC_IS_AUTO_CORRECT));
    EXPECT_FALSE(Ticked(page, IDC_IS_FORMAT_PASTE));
    EXPECT_TRUE(Ticked(page, IDC_IS_TEMPLATES_TAB));
    EXPECT_TRUE(Ticked(page, IDC_IS_SUGGEST_KEYWORDS));
    EXPECT_EQ(L"1", Text(page, IDC_IS_CHARS));
    EXPECT_EQ(L"30%", Text(page, IDC_IS_TRANSPARENCY));

    // The two numbers just outside the range, so that both limits are checked.
    for (const wchar_t* refused : {L"0", L"33"})
    {
        app.prompts.clear();
        SetText(page, IDC_IS_CHARS, refused);
        EXPECT_FALSE(Apply()) << refused;
        EXPECT_EQ(std::vector<CString>{L"Enter an integer between 1 and 32."}, app.prompts) << refused;
    }
    SetText(page, IDC_IS_CHARS, L"3");
    Tick(page, IDC_IS_AUTO_CORRECT, true);
    // Apply refreshes this process-wide record from the new values. The copy is taken before that
    // and put back at the end, so later tests find the record as it was.
    const SIntelliSenseOptions before = g_IntelliSenseOptions;
    ASSERT_TRUE(Apply());
    EXPECT_EQ(30u, StoredDword(L"Transparency", L"IntelliSense"));
    EXPECT_EQ(1u, StoredDword(L"AutoCorrectKeywords", L"IntelliSense"));
    EXPECT_TRUE(g_IntelliSenseOptions.m_bAutoCorrectKeywords);
    EXPECT_EQ(3, g_IntelliSenseOptions.m_nNumberOfChars);
    g_IntelliSenseOptions = before;
}
