// The program's text view: the settings it loads, its syntax hooks, status panes and clicks,
// display toggles and automatic wrapping, on views made by the text template.
#include "TextEditViewTestSupport.h"

#include "core/RegKeyEx.h"
#include "editor/buffer/CrystalTextBuffer.h"
#include "editor/document/TextEditDoc.h"
#include "res/resource.h"

#include <cstring>

using tevtest::CTestTextEditView;
using tevtest::NullPageInfo;
using tevtest::TextEditViewTest;

TEST_F(TextEditViewTest, WithoutSettingsKeyShowsCourierNewInTheDefaultColours)
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, reg.Path());
    // The key is already gone when the file is opened. The new view therefore has nothing to read
    // and must fall back on its own values.
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    EXPECT_STREQ(L"Courier New", view->GetViewFont().lfFaceName);
    // A negative LOGFONT height asks for a character height of 14 units, without the internal
    // leading a positive (cell) height includes.
    EXPECT_EQ(-14, view->GetViewFont().lfHeight);
    EXPECT_EQ(FW_NORMAL, view->GetViewFont().lfWeight);
    const STextColors defaults;
    // The table holds switches as well as colours, SyntaxHighlighting among them, so comparing it
    // whole covers the default switches too.
    EXPECT_EQ(0, std::memcmp(&defaults, &view->m_colors, sizeof(STextColors)));
    // The other display settings stay as the base views set them.
    EXPECT_EQ(4, view->GetTabSize());
    EXPECT_EQ(0, view->m_nAutoWrapWidth);
}

TEST_F(TextEditViewTest, AppliesTheStoredDisplaySettings)
{
    const struct
    {
        const wchar_t* name;
        DWORD value;
    } settings[] = {{L"TabSize", 70}, {L"ViewTabs", 1}, {L"ViewSpaces", 1}, {L"ShowLinesInMargin", 1},
                    {L"MarkCurrentLine", 1}, {L"AutoWrapWidth", 72}, {L"WordWrap", 1}};
    // These must be stored before Open: the view has already taken its settings when Open returns,
    // and no LoadSettings call follows before the checks.
    for (const auto& s : settings)
        SetSetting(s.name, s.value);
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    // An out-of-range size is dropped, not clamped: 70 gives the default 4, not 64.
    EXPECT_EQ(4, view->GetTabSize()); // 70 is outside 1-64
    EXPECT_TRUE(view->GetShowTabs());
    EXPECT_TRUE(view->GetShowSpaces());
    EXPECT_TRUE(view->GetShowLineNumbers());
    EXPECT_TRUE(view->GetMarkCurrentLine());
    EXPECT_EQ(72, view->m_nAutoWrapWidth);
    EXPECT_TRUE(view->GetWordWrap());

    // A reload reaches a view that is already open, and 8 is inside the range, so it replaces the
    // 4 kept above.
    SetSetting(L"TabSize", 8);
    view->LoadSettings();
    EXPECT_EQ(8, view->GetTabSize());
}

TEST_F(TextEditViewTest, ShortColorsReplaceOnlyTheirEntries)
{
    // Ten entries, 40 bytes, fewer than the table has. Entry 0 is 0x010101 and entry 9 is
    // 0x0A0A0A; as no two are equal, a value landing in the wrong slot would show.
    DWORD colours[10];
    for (DWORD i = 0; i < 10; ++i)
        colours[i] = 0x010101 * (i + 1);
    SetBinarySetting(L"Colors", colours, sizeof(colours));
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    const STextColors defaults;
    for (int i = 0; i < STextColors::EntryCount; ++i)
        EXPECT_EQ(i < 10 ? colours[i] : defaults.m_adwEntries[i], view->m_colors.m_adwEntries[i]) << i;

    // A value longer than the table is refused whole.
    BYTE tooLong[96] = {};
    SetBinarySetting(L"Colors", tooLong, sizeof(tooLong));
    // The ten colours loaded earlier must go as well: a refused value brings back the defaults
    // instead of leaving the previous table in place.
    view->LoadSettings();
    EXPECT_EQ(0, std::memcmp(&defaults, &view->m_colors, sizeof(STextColors)));
}

TEST_F(TextEditViewTest, FontMustHoldExactly92BytesAndItsFaceNameEnds)
{
    LOGFONTW font{};
    font.lfHeight = -20;
    font.lfWeight = FW_BOLD;
    wcscpy_s(font.lfFaceName, L"Consolas");
    // One byte short of a LOGFONTW (five LONGs, eight single bytes and 32 characters of two bytes
    // make 92). The height in these bytes is intact, yet nothing of the value may be used.
    SetBinarySetting(L"Font", &font, 91);
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    EXPECT_STREQ(L"Courier New", view->m_lfFont.lfFaceName);
    EXPECT_EQ(-14, view->m_lfFont.lfHeight);

    SetBinarySetting(L"Font", &font, sizeof(font));
    view->LoadSettings();
    EXPECT_STREQ(L"Consolas", view->m_lfFont.lfFaceName);
    EXPECT_EQ(-20, view->GetViewFont().lfHeight);

    // An imported font whose face name fills the field keeps 31 characters and its end.
    for (int i = 0; i < LF_FACESIZE; ++i)
        font.lfFaceName[i] = L'A' + static_cast<wchar_t>(i % 26);
    // All 32 characters of the field are now letters, so the stored value has no terminating null.
    SetBinarySetting(L"Font", &font, sizeof(font));
    view->LoadSettings();
    // The count is bounded by the field: were the terminator missing, wcsnlen would return 32
    // instead of reading on past the end.
    EXPECT_EQ(LF_FACESIZE - 1, static_cast<int>(wcsnlen(view->m_lfFont.lfFaceName, LF_FACESIZE)));
    EXPECT_EQ(0, std::wmemcmp(font.lfFaceName, view->m_lfFont.lfFaceName, LF_FACESIZE - 1));
}

TEST_F(TextEditViewTest, LoadSettingsMakesTheNextPrintReadItsSettingsAgain)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    EXPECT_EQ(nullptr, view->GetPageInfo());
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    view->OnPrepareDC(&dc, nullptr); // screen drawing makes no print object
    EXPECT_EQ(nullptr, view->GetPageInfo());
    CPrintInfo info;
    // A non-null CPrintInfo marks the call as one for printing, and this is what creates the page
    // info object.
    view->OnPrepareDC(&dc, &info);
    ICrystalPageInfo* first = view->GetPageInfo();
    ASSERT_NE(nullptr, first);
    view->LoadSettings();
    EXPECT_EQ(nullptr, view->GetPageInfo());
    view->OnPrepareDC(&dc, &info);
    // Only its presence is checked. A new object may be given the address the old one had, so
    // comparing it with first would prove nothing.
    EXPECT_NE(nullptr, view->GetPageInfo());
    // Print preview waits for the print engine.
    EXPECT_FALSE(Update(ID_FILE_PRINT_PREVIEW).m_bEnabled);
}

TEST_F(TextEditViewTest, ASettingsReloadDuringAPrintJobReleasesTheEngineOnlyAfterTheJob)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    // Starts as false, so the test also fails if the print command never reaches the hook.
    bool keptDuringJob = false;
    NullPageInfo::s_duringPrint = [&](NullPageInfo& engine) {
        view->LoadSettings();
        keptDuringJob = view->GetPageInfo() == &engine;
    };
    Command(ID_FILE_PRINT);
    // The hook is static and refers to this test's locals, so it must be cleared before they go
    // out of scope.
    NullPageInfo::s_duringPrint = nullptr;
    EXPECT_TRUE(keptDuringJob);
    EXPECT_EQ(nullptr, view->GetPageInfo());
}

TEST_F(TextEditViewTest, ElapsedPaneCountsHoursAndMinutesSinceOpening)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    const __time64_t opened = DocOf(view)->m_timeOpened;
    const struct
    {
        // Seconds since opening. 125 * 60 gives 2 hours 5 minutes; 6000 * 60 + 59 gives 100 hours,
        // with the odd 59 seconds dropped and the hours growing to three digits. A clock set back
        // behind the opening time (-600) shows zero, not a negative time.
        long long seconds;
        const wchar_t* shown;
    } cases[] = {{125 * 60, L" 02:05"}, {6000 * 60 + 59, L" 100:00"}, {59, L" 00:00"}, {-600, L" 00:00"}};
    for (const auto& c : cases)
    {
        CTestTextEditView::s_now = opened + c.seconds;
        EXPECT_EQ(CString(c.shown), Update(ID_INDICATOR_ELAPSED).m_strText);
    }
    const CString clock = Update(ID_INDICATOR_CLOCK).m_strText;
    // Only the leading space and a least length are checked, so both " 9:05" and a longer form of
    // the time pass.
    EXPECT_EQ(L' ', clock[0]);
    EXPECT_GE(clock.GetLength(), 5);
}

TEST_F(TextEditViewTest, EncodingPaneNamesTheBuffersEncoding)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    // Indexed by the TextEncoding value. 3 and 4 share one pane text, so only the check marks
    // below tell them apart.
    const wchar_t* names[] = {L"ANSI/ASCII", L"UNICODE", L"UNICODE BE", L"UTF-8", L"UTF-8"};
    for (int encoding = 0; encoding < 5; ++encoding)
    {
        view->GetTextBuffer()->SetEncoding(static_cast<TextEncoding>(encoding));
        EXPECT_EQ(CString(names[encoding]), Update(ID_INDICATOR_ENCODING).m_strText);
        // The radio mark sits on the encoding's own item; 4 has its own item outside menu 270.
        for (UINT id : {ID_ENCODING_ANSI, ID_ENCODING_UNICODE, ID_ENCODING_UNICODE_BE, ID_ENCODING_UTF8,
                        ID_ENCODING_UTF8_NO_BOM})
            EXPECT_EQ(EncodingOfCommand(id) == encoding ? 1 : 0, Update(id).m_nCheck) << encoding << " " << id;
    }
}

TEST_F(TextEditViewTest, SyntaxFlagOffGivesPlainTextButBracketsStillMatch)
{
    ASSERT_NE(nullptr, Open(L"a.cpp", "int f(int a) { return a; }\r\n"));
    ASSERT_NE(nullptr, view->GetSyntaxColoring());
    std::vector<SColourRun> runs(100);
    int count = 0;
    view->ColourLine(0, 0, runs.data(), &count);
    EXPECT_GT(count, 0);

    // Changed in the view's own table, which takes effect on the next ColourLine call without a
    // reload.
    view->m_colors[STextColors::SyntaxHighlighting] = 0;
    count = 0;
    view->ColourLine(0, 0, runs.data(), &count);
    EXPECT_EQ(0, count);
    // Set by hand so that the result does not depend on the test window really having the focus.
    view->m_bHasFocus = TRUE;
    view->SetCaretTextPos(CPoint(12, 0)); // after ")"
    view->HighlightMatchingBracket();
    // In "int f(int a)" the closing bracket is character 11, just before the caret at 12, and its
    // partner is character 5.
    EXPECT_EQ(CPoint(5, 0), view->GetMatchingBracket());

    // Plain text matches no bracket.
    CTestTextEditView* cpp = view;
    // Open points view at the new document's view; the last check of the test makes sure it is not
    // still the C++ one.
    ASSERT_NE(nullptr, Open(L"b.txt", "f(a)\r\n"));
    EXPECT_EQ(nullptr, view->GetSyntaxColoring());
    view->m_bHasFocus = TRUE;
    // The caret is again just after a closing bracket, where a language with brackets would find
    // the partner at character 1.
    view->SetCaretTextPos(CPoint(4, 0));
    view->HighlightMatchingBracket();
    EXPECT_EQ(-1, view->GetMatchingBracket().y);
    EXPECT_NE(cpp, view);
}

TEST_F(TextEditViewTest, DisplaySpacesChangesOnlyItsOwnView)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "a b\r\n"));
    CTestTextEditView* first = view;
    CTestTextEditView* second = NewWindow(first);
    ASSERT_NE(nullptr, second);
    Command(ID_VIEW_SPACES, first);
    EXPECT_TRUE(first->m_bShowSpaces);
    EXPECT_FALSE(second->m_bShowSpaces);
    EXPECT_EQ(1, Update(ID_VIEW_SPACES, first).m_nCheck);
    EXPECT_EQ(0, Update(ID_VIEW_SPACES, second).m_nCheck);
    Command(ID_VIEW_TABS, second);
    EXPECT_TRUE(second->m_bShowTabs);
    // The toggle works in the other direction too: the second view's tabs leave the first view as
    // it was.
    EXPECT_FALSE(first->m_bShowTabs);
    // Nothing is stored.
    EXPECT_EQ(-1, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"ViewSpaces", -1));
}

TEST_F(TextEditViewTest, AutomaticallyOnWriteSwitchesAndStoresTheWidth)
{
    SetSetting(L"AutoWrapWidth", 72);
    ASSERT_NE(nullptr, Open(L"a.txt", "text\r\n"));
    EXPECT_EQ(1, Update(ID_EDIT_AUTO_WRAP).m_nCheck);
    // With a width set, the command switches wrapping off without asking, and stores 0. The
    // fallback -5 is neither 0 nor -1, so a missing value cannot pass for a stored one.
    Command(ID_EDIT_AUTO_WRAP);
    EXPECT_EQ(0, view->m_nAutoWrapWidth);
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"AutoWrapWidth", -5));

    // Off, and the dialog cancelled: nothing changes, but the width 0 is stored again.
    SetSetting(L"AutoWrapWidth", 33);
    int asked = 0;
    CTestTextEditView::s_askWrap = [&](int&) {
        ++asked;
        return FALSE;
    };
    Command(ID_EDIT_AUTO_WRAP);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(0, view->m_nAutoWrapWidth);
    EXPECT_EQ(0, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"AutoWrapWidth", -5));

    // Off, and the window's width chosen.
    CTestTextEditView::s_askWrap = [](int& width) {
        width = -1;
        return TRUE;
    };
    Command(ID_EDIT_AUTO_WRAP);
    // -1 stands for the window's width and counts as on, so the menu item is checked just as for a
    // fixed width.
    EXPECT_EQ(-1, view->m_nAutoWrapWidth);
    EXPECT_EQ(-1, ReadRegDword(HKEY_CURRENT_USER, reg.Path(), L"AutoWrapWidth", -5));
    EXPECT_EQ(1, Update(ID_EDIT_AUTO_WRAP).m_nCheck);
    EXPECT_TRUE(Update(ID_EDIT_AUTO_WRAP).m_bEnabled);
}

TEST_F(TextEditViewTest, StatusPaneClicksActOnTheirPane)
{
    ASSERT_NE(nullptr, Open(L"a.txt", "one\r\ntwo\r\nthree\r\n"));
    // Pairs a pane's index with the indicator it shows. The view gets only an index and has to
    // look the indicator up here.
    host.panes = {{1, ID_INDICATOR_POSITION}, {4, ID_INDICATOR_OVR}, {9, ID_INDICATOR_CLOCK}};
    int asked = 0;
    CTestTextEditView::s_askLine = [&](int current, int count) {
        ++asked;
        EXPECT_EQ(1, current);
        EXPECT_EQ(3, count);
        return 3;
    };
    view->ClickStatusPane(1);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(CPoint(0, 2), view->GetCaretTextPos());

    EXPECT_FALSE(view->m_bOverwrite);
    view->ClickStatusPane(4);
    EXPECT_TRUE(view->m_bOverwrite);
    // The pane's enabled state is what shows the overwrite mode: enabled while it is on, disabled
    // after the second click.
    EXPECT_TRUE(Update(ID_INDICATOR_OVR).m_bEnabled);
    view->ClickStatusPane(4);
    EXPECT_FALSE(Update(ID_INDICATOR_OVR).m_bEnabled);

    view->ClickStatusPane(9);
    EXPECT_EQ(1, CTestTextEditView::s_timeSettingsRuns);
    // No pane, or one the view does not act on: nothing happens.
    view->ClickStatusPane(-1);
    // Index 7 is not in host.panes, so the lookup finds no indicator to act on.
    view->ClickStatusPane(7);
    EXPECT_EQ(1, asked);
    EXPECT_EQ(1, CTestTextEditView::s_timeSettingsRuns);
}
