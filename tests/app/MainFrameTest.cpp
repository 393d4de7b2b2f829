// The main frame on a hidden window of the tests' application: its seven bars, the
// Standard bar's buttons, the short menus' hidden commands, the looks chosen by the
// settings, the saved layout and shortcuts, and values written by others that must not
// break it.
#include "AppTestSupport.h"

#include "app/FrameThemes.h"
#include "app/FrameTimers.h"
#include "app/StatusBarEx.h"
#include "compare/DiffDoc.h"
#include "kit/CommandBars.h"
#include "kit/DockBar.h"
#include "kit/MenuBar.h"
#include "kit/PaintManager.h"
#include "kit/ShortcutManager.h"
#include "kit/KitMessages.h"
#include "kit/TabClientWnd.h"
#include "kit/ToolBar.h"
#include "core/RegKeyEx.h"
#include "editor/document/TextEditDoc.h"
#include "editor/view/ViewCommon.h"
#include "framework/docview/DocTemplate.h"
#include "framework/res/FrameworkRes.h"
#include "res/resource.h"

#include <algorithm>

namespace apptest
{
namespace
{
// FVIRTKEY is added here, so key is a virtual-key code such as 'Q' or VK_INSERT and callers pass
// just the modifiers. CommandOfKey adds the same flag when it compares.
ACCEL AccelKey(BYTE fVirt, WORD key, WORD cmd)
{
    ACCEL accel{};
    accel.fVirt = static_cast<BYTE>(fVirt | FVIRTKEY);
    accel.key = key;
    accel.cmd = cmd;
    return accel;
}

// The command of a key in the table, 0 when the key has none.
UINT CommandOfKey(const std::vector<ACCEL>& table, BYTE fVirt, WORD key)
{
    // FNOINVERT is masked out because it does not change which keys match. The other flags must be
    // equal: Ctrl+Shift+T is found with FCONTROL | FSHIFT, not with FCONTROL alone. The first
    // match in table order wins.
    for (const ACCEL& entry : table)
        if ((entry.fVirt & ~FNOINVERT) == (fVirt | FVIRTKEY) && entry.key == key)
            return entry.cmd;
    return 0;
}

// Copies the entries out of the handle, so the result stays usable after the frame that owned the
// table is gone. A null handle gives an empty vector.
std::vector<ACCEL> AccelTableOf(HACCEL table)
{
    // With a null buffer the call copies nothing and returns the number of entries; the second
    // call then fills a vector of that size.
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    std::vector<ACCEL> entries(static_cast<size_t>(std::max(count, 0)));
    if (count > 0)
        ::CopyAcceleratorTableW(table, entries.data(), count);
    return entries;
}
}

// Adds to the shell fixture what these tests share: short access to the bars, and a way to save
// their state and make the frame again. The accessors ask Frame() at every call, so they follow a
// Recreate; a bar, dock or tab pointer kept from before it belongs to the destroyed frame.
class MainFrameTest : public ShellTest
{
protected:
    CXTPCommandBars* Bars() const { return Frame()->GetCommandBars(); }
    CXTPToolBar* Bar(UINT id) const { return Bars()->GetToolBar(id); }
    // Recreate loads the bars from this path, and the test of damaged states reads and overwrites
    // the same file after SaveBars.
    CString StateFile() const { return dir / L"CommandBars"; }

    // The frame made again with the settings and the saved state as they are now.
    void Recreate()
    {
        // The pointer is taken first because m_pMainWnd is cleared before the window is destroyed;
        // the application then no longer names a window that is going away.
        CMainFrame* frame = Frame();
        app.m_pMainWnd = nullptr;
        frame->DestroyWindow();
        // Settings are read while the frame is made, so a test writes them before it calls
        // Recreate. A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(app.CreateMainFrame(StateFile()));
        // The fixture's browser was set on the frame just destroyed, so the new frame has to be
        // given it again.
        Frame()->SetFileBrowser(&browser);
    }
    // What the frame's close saves: the command bars' options and state.
    void SaveBars()
    {
        // The two halves are stored apart: the options as registry values under this name, the
        // bars' state in the file that StateFile names.
        ASSERT_TRUE(Bars()->SaveOptions(L"CommandBars-Options"));
        ASSERT_TRUE(Bars()->SaveBarState(L"CommandBars"));
    }
    // The state of a frame with nothing saved. The test of damaged data calls this as well, so a
    // layout that was partly applied before its error was noticed fails here too.
    void ExpectDefaultBars()
    {
        EXPECT_TRUE(Bar(IDS_BAR_STANDARD)->IsVisible());
        EXPECT_TRUE(Bar(IDS_BAR_SEARCH)->IsVisible());
        EXPECT_TRUE(Bar(IDS_BAR_CODE_TEMPLATES)->IsVisible());
        EXPECT_FALSE(Bar(IDS_BAR_ADDRESS)->IsVisible());
        EXPECT_FALSE(Bar(IDS_BAR_EXTERNAL_TOOLS)->IsVisible());
        EXPECT_FALSE(Bar(IDS_BAR_FAVORITES)->IsVisible());
        CXTPDockBar* dock = Bars()->GetDockBar();
        EXPECT_EQ(dock->GetBarRow(Bar(IDS_BAR_STANDARD)), dock->GetBarRow(Bar(IDS_BAR_SEARCH)));
        EXPECT_TRUE(Bars()->GetCommandBarsOptions()->bAlwaysShowFullMenus);
        EXPECT_NE(nullptr, Bars()->GetMenuBar());
    }
};

TEST_F(MainFrameTest, MakesSevenBarsWithTheirIdsVisibilityAndPlaces)
{
    CXTPMenuBar* menuBar = Bars()->GetMenuBar();
    ASSERT_NE(nullptr, menuBar);
    EXPECT_EQ(static_cast<UINT>(IDS_BAR_MENU), menuBar->GetBarID());
    EXPECT_EQ(CString(L"Menu Bar"), menuBar->GetTitle());
    // Both bits of 0x300 must be set; the mask keeps the menu bar's other flags out of the
    // comparison.
    EXPECT_EQ(static_cast<DWORD>(0x300), menuBar->GetFlags() & 0x300);
    EXPECT_EQ(7, Bars()->GetCount());

    // The ids and resources stand as numbers here, so a constant renumbered in resource.h fails
    // this test instead of changing both sides of the comparison.
    const struct
    {
        UINT id;
        UINT resource;
        const wchar_t* title;
        BOOL visible;
    } bars[] = {
        {5253, 128, L"Standard Toolbar", TRUE},    {5254, 136, L"Search Bar", TRUE},
        {14, 287, L"Address Bar", FALSE},           {5255, 145, L"External Tools Bar", FALSE},
        {5277, 260, L"Code Templates Bar", TRUE},  {5280, 263, L"Favorites Bar", FALSE},
    };
    // Index 0 is left to the menu bar, so row i is bar i + 1: six rows and the menu bar make the
    // seven counted above.
    for (int i = 0; i < static_cast<int>(_countof(bars)); ++i)
    {
        auto* bar = dynamic_cast<CXTPToolBar*>(Bars()->GetAt(i + 1));
        ASSERT_NE(nullptr, bar) << i;
        EXPECT_EQ(bars[i].id, bar->GetBarID());
        EXPECT_EQ(bars[i].resource, bar->GetResourceID());
        EXPECT_EQ(CString(bars[i].title), bar->GetTitle());
        EXPECT_EQ(bars[i].visible, bar->IsVisible()) << bars[i].id;
    }
    ExpectDefaultBars();
    // The text view finds the Search bar by its resource.
    EXPECT_EQ(Bar(IDS_BAR_SEARCH), Frame()->GetToolBarOfResource(136));
    // A resource that belongs to no bar gives null, which callers have to expect.
    EXPECT_EQ(nullptr, Frame()->GetToolBarOfResource(999));
    // The Search bar stands right of the Standard bar.
    CXTPDockBar* dock = Bars()->GetDockBar();
    // Neighbouring band indexes mean that no other bar stands between the two, which the shared
    // row checked in ExpectDefaultBars does not show by itself.
    EXPECT_EQ(dock->BandIndexOf(Bar(IDS_BAR_STANDARD)) + 1, dock->BandIndexOf(Bar(IDS_BAR_SEARCH)));
}

TEST_F(MainFrameTest, StandardBarHoldsItsButtonsInOrderWithSeparators)
{
    // A 0 stands for a separator, which is no control of its own but a flag on the control after
    // it: "32815, 0, 57603" means that 57603 begins a group.
    const std::vector<UINT> expected = {
        12,    13,    32920, 57602, 32815, 0,     57603, 57604, 32816, 33080, 0,     57607, 57609, 0,
        57635, 57634, 57637, 0,     33321, 0,     32955, 32956, 0,     57643, 57644, 0,     10,    11,
        33010, 33011, 0,     57636, 33024, 0,     32838};
    std::vector<UINT> shown;
    CXTPToolBar* standard = Bar(IDS_BAR_STANDARD);
    for (int i = 0; i < standard->GetControlCount(); ++i)
    {
        CXTPControl* control = standard->GetControl(i);
        // The 0 goes in before the control's own id, so that it lands where the separator is
        // drawn.
        if (control->GetBeginGroup())
            shown.push_back(0);
        shown.push_back(control->GetID());
    }
    EXPECT_EQ(expected, shown);
}

TEST_F(MainFrameTest, ShortMenusLeaveOutTheTwentySixHiddenCommandsOnlyWhenAsked)
{
    const CXTPCommandBarsOptions* options = Bars()->GetCommandBarsOptions();
    EXPECT_TRUE(options->bAlwaysShowFullMenus);
    // The vectors are compared whole, so the order of the ids counts as well as their presence.
    // The list is filled even while full menus are shown; bAlwaysShowFullMenus decides whether it
    // matters.
    const std::vector<UINT> expected = {57607, 32920, 33089, 33080, 32937, 33019, 32863, 32851, 32852,
                                        33097, 33012, 33013, 33087, 32873, 33070, 33071, 33069, 33189,
                                        33215, 33222, 33259, 33273, 33281, 33280, 33377, 33330};
    EXPECT_EQ(expected, options->GetHiddenCommands());
}

TEST_F(MainFrameTest, SettingsChooseTheLooks)
{
    // The results are not simply setting + 1: value 4 is skipped, so setting 2 gives 3 and setting
    // 3 gives 5. Settings outside 0 to 7, here 8, 100 and -1, give 5, the same as setting 3.
    const struct
    {
        int setting;
        int paneTheme;
    } panes[] = {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 5}, {100, 5}, {-1, 5}};
    for (const auto& row : panes)
        EXPECT_EQ(row.paneTheme, PaneThemeFromSetting(row.setting)) << row.setting;

    // Settings outside 0 to 4 fall back to Office XP in this function. The frame itself treats an
    // unknown "Theme" differently, as the end of the test shows.
    const struct
    {
        int setting;
        int theme;
    } themes[] = {{0, xtpThemeOffice2000}, {1, xtpThemeOfficeXP},   {2, xtpThemeOffice2003}, {3, xtpThemeNativeWinXP},
                  {4, xtpThemeWhidbey},    {5, xtpThemeOfficeXP},   {-7, xtpThemeOfficeXP}};
    for (const auto& row : themes)
        EXPECT_EQ(row.theme, CommandBarThemeFromSetting(row.setting)) << row.setting;

    // The rows from 1 to 14 fit 186 + setting: 1 gives 187, 3 gives 189 and 14 gives 200. Setting
    // 0 and those out of range give 128, the program's own icon.
    const struct
    {
        int setting;
        UINT icon;
    } trayIcons[] = {{0, 128}, {1, 187}, {3, 189}, {14, 200}, {15, 128}, {-1, 128}, {1000, 128}};
    for (const auto& row : trayIcons)
        EXPECT_EQ(row.icon, TrayIconFromSetting(row.setting)) << row.setting;

    // The frame takes "Theme" when it is made: 5 is no item of the options' list and reads
    // as the setting's default, as the Appearance page shows it.
    SetSetting(L"Theme", 3);
    Recreate();
    EXPECT_EQ(xtpThemeNativeWinXP, XTPPaintManager()->GetCurrentTheme());
    // The value 5 would give Office XP if it reached CommandBarThemeFromSetting. Office 2003 shows
    // that it was replaced by the setting's default, 2, before the conversion.
    SetSetting(L"Theme", 5);
    Recreate();
    EXPECT_EQ(xtpThemeOffice2003, XTPPaintManager()->GetCurrentTheme());
    EXPECT_TRUE(XTPPaintManager()->m_bUseDisabledIcons);
}

TEST_F(MainFrameTest, TabThemesFollowTheirTable)
{
    // What the tab client's paint manager shows now.
    auto shown = [&] {
        // Fetched at each call, so the lambda also works after Recreate, when the earlier paint
        // manager is gone.
        CXTPTabPaintManager* paint = Frame()->GetTabClient().GetPaintManager();
        // STabTheme has one flag, bOptionsAB, for both hot tracking and the bold selected tab.
        // They have to agree, or reading just one of them below would hide a difference.
        EXPECT_EQ(paint->m_bHotTracking, paint->m_bBoldSelected);
        STabTheme theme;
        theme.nAppearance = paint->GetAppearance();
        theme.nColorSet = paint->GetColor();
        theme.bOptionsAB = paint->m_bHotTracking;
        theme.bDisableLuna = paint->m_bDisableLunaColors;
        theme.bOptionC = paint->m_bOneNoteColors;
        theme.bOptionD = paint->m_bStaticFrame;
        return theme;
    };
    // The second argument matters for kinds 2 and 3, where it changes the fourth value and nothing
    // else: {2, 1} gives TRUE there and {2, 0} FALSE. Kinds 0, 1, 4 and 5 have TRUE even with 0.
    // The unknown kinds 7 and -2 give the theme of kind 1.
    const struct
    {
        int kind;
        int luna;
        STabTheme theme;
    } rows[] = {
        {0, 0, {5, 1, TRUE, TRUE, FALSE, FALSE}},   {1, 0, {0, 1, FALSE, TRUE, FALSE, FALSE}},
        {2, 1, {3, 4, FALSE, TRUE, FALSE, TRUE}},   {2, 0, {3, 4, FALSE, FALSE, FALSE, TRUE}},
        {3, 1, {3, 4, FALSE, TRUE, TRUE, TRUE}},    {3, 0, {3, 4, FALSE, FALSE, TRUE, TRUE}},
        {4, 0, {0, 8, FALSE, TRUE, FALSE, TRUE}},   {5, 0, {3, 16, TRUE, TRUE, FALSE, FALSE}},
        {7, 0, {0, 1, FALSE, TRUE, FALSE, FALSE}},  {-2, 1, {0, 1, FALSE, TRUE, FALSE, FALSE}},
    };
    for (const auto& row : rows)
    {
        // The conversion is checked by itself first, then through the live tabs, so a failure
        // tells whether the table or its application is wrong.
        EXPECT_TRUE(row.theme == TabThemeFromSetting(row.kind, row.luna)) << row.kind << " " << row.luna;
        Frame()->ApplyTabTheme(row.kind, row.luna);
        EXPECT_TRUE(row.theme == shown()) << row.kind << " " << row.luna;
    }
    // The frame applies "TabTheme" and "DisableLunaColors" when it is made; the tabs no
    // longer follow the command bars' theme by themselves.
    SetSetting(L"TabTheme", 3);
    // With kind 3 this setting is visible in the result: 0 gives FALSE for bDisableLuna, where 1
    // would give TRUE. The loop ended on kind -2, so a match must come from the new frame.
    SetSetting(L"DisableLunaColors", 0);
    Recreate();
    EXPECT_TRUE(TabThemeFromSetting(3, 0) == shown());
    EXPECT_FALSE(Frame()->GetTabClient().GetAutoTheme());
}

TEST_F(MainFrameTest, DocumentTabsInGroupsAndDockingPanesWithTheirTheme)
{
    CXTPTabClientWnd& tabs = Frame()->GetTabClient();
    ASSERT_TRUE(tabs.IsAttached());
    // FromHandlePermanent finds just objects already attached to a handle and makes no temporary
    // wrapper, so equality proves that the tab client took over the MDI client window itself.
    EXPECT_EQ(&tabs, CWnd::FromHandlePermanent(Frame()->m_hWndMDIClient));
    // The tab groups' commands reach the tab client first.
    AFX_CMDHANDLERINFO info{};
    // With an info structure passed, OnCmdMsg looks for the handler and reports its target without
    // running the command.
    ASSERT_TRUE(Frame()->OnCmdMsg(9423, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(static_cast<CCmdTarget*>(&tabs), info.pTarget);
    Frame()->ShowWindow(SW_SHOWNOACTIVATE);
    CDocument* doc = app.OpenDocumentFile(MakeFile(L"tabbed.txt", "text\r\n"));
    ASSERT_NE(nullptr, doc);
    tabs.SendMessage(WM_IDLEUPDATECMDUI, TRUE); // the tab follows the title at idle time
    ASSERT_EQ(1, tabs.GetItemCount(0));
    EXPECT_EQ(std::wstring(L"tabbed.txt"), std::wstring(tabs.GetItem(0, 0)->GetCaption()));
    doc->SetTitle(L"renamed.txt");
    ::SetWindowTextW(tabs.GetItem(0, 0)->GetHandle(), L"renamed.txt");
    tabs.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(std::wstring(L"renamed.txt"), std::wstring(tabs.GetItem(0, 0)->GetCaption()));

    EXPECT_EQ(Frame(), Frame()->GetPaneManager().GetSite());
    EXPECT_EQ(xtpPaneThemeOffice2003, Frame()->GetPaneManager().GetCurrentTheme());
    // The values cover both ends of the valid range and three outside it. From the first Recreate
    // on, the tabs reference above belongs to a destroyed frame, which is why the checks after the
    // loop call GetTabClient again.
    for (int setting : {8, 100, -1, 0, 7})
    {
        // The cast stores -1 as 0xFFFFFFFF, as the registry holds unsigned values; it must still
        // come out as an unknown setting.
        SetSetting(L"PaneTheme", static_cast<DWORD>(setting));
        Recreate();
        EXPECT_EQ(PaneThemeFromSetting(setting), Frame()->GetPaneManager().GetCurrentTheme()) << setting;
    }
    // A docking layout that is not one leaves the panes as they are made.
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg / L"NormalLayout", L"Layout", L"garbage {{{"));
    Recreate();
    EXPECT_TRUE(Frame()->GetTabClient().IsAttached());
    EXPECT_EQ(Frame(), Frame()->GetPaneManager().GetSite());
}

TEST_F(MainFrameTest, LayoutKeepsTheWindowOnTopAndHidesTheStatusBar)
{
    EXPECT_EQ(0, Frame()->m_nAlwaysOnTop);
    // The member tells what the frame believes and the extended style what the window really has;
    // both are checked because either could change without the other.
    EXPECT_FALSE(Frame()->GetExStyle() & WS_EX_TOPMOST);
    // The style bit is read because the frame is hidden: IsWindowVisible would be false for each
    // child of a hidden parent, whatever the setting says.
    EXPECT_TRUE(Frame()->GetStatusBar().GetStyle() & WS_VISIBLE);

    SetSetting(L"KeepWindowVisible", 1);
    SetSetting(L"ShowStatusBar", 0);
    Recreate();
    EXPECT_EQ(1, Frame()->m_nAlwaysOnTop);
    EXPECT_TRUE(Frame()->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_FALSE(Frame()->GetStatusBar().GetStyle() & WS_VISIBLE);

    // Loaded again (after an import of settings) the values apply at once.
    SetSetting(L"KeepWindowVisible", 0);
    SetSetting(L"ShowStatusBar", 1);
    // No Recreate here: LoadLayout has to undo both changes on the living window, taking off the
    // topmost style and showing the status bar again.
    Frame()->LoadLayout();
    EXPECT_EQ(0, Frame()->m_nAlwaysOnTop);
    EXPECT_FALSE(Frame()->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(Frame()->GetStatusBar().GetStyle() & WS_VISIBLE);
}

TEST_F(MainFrameTest, BarsMovedAndHiddenComeBackAtTheNextCreation)
{
    Bars()->ShowCommandBar(Bar(IDS_BAR_SEARCH), FALSE);
    Bars()->ShowCommandBar(Bar(IDS_BAR_FAVORITES), TRUE);
    // The Code Templates bar moves into the first row, right of the Standard bar.
    Frame()->DockRightOf(Bar(IDS_BAR_CODE_TEMPLATES), Bar(IDS_BAR_STANDARD));
    CXTPDockBar* dock = Bars()->GetDockBar();
    // The row is kept as a plain number because the dock bar and the bars are replaced with the
    // frame; the number can still be compared afterwards.
    const int row = dock->GetBarRow(Bar(IDS_BAR_CODE_TEMPLATES));
    ASSERT_EQ(dock->GetBarRow(Bar(IDS_BAR_STANDARD)), row);
    // Recreate calls DestroyWindow, which sends no WM_CLOSE, so the state is saved here first.
    SaveBars();

    Recreate();
    dock = Bars()->GetDockBar();
    EXPECT_FALSE(Bar(IDS_BAR_SEARCH)->IsVisible());
    EXPECT_TRUE(Bar(IDS_BAR_FAVORITES)->IsVisible());
    EXPECT_TRUE(Bar(IDS_BAR_STANDARD)->IsVisible());
    EXPECT_EQ(row, dock->GetBarRow(Bar(IDS_BAR_CODE_TEMPLATES)));
    EXPECT_EQ(dock->GetBarRow(Bar(IDS_BAR_STANDARD)), dock->GetBarRow(Bar(IDS_BAR_CODE_TEMPLATES)));
}

TEST_F(MainFrameTest, StateOrOptionsWrittenByOthersGiveTheDefaults)
{
    // A saved state whose bytes are garbage, cut short, or far too long.
    SaveBars();
    // A real state is the base for the damaged ones: half of it begins correctly and then breaks
    // off, which tests the reader further in than plain garbage does.
    const std::string saved = qvtest::ReadBytes(StateFile());
    ASSERT_GT(saved.size(), 16u);
    // In order: 300 bytes of one value, the first half of a real state, a real state followed by 1
    // MiB of extra bytes, and an empty file.
    const std::string states[] = {std::string(300, '\x5A'), saved.substr(0, saved.size() / 2),
                                  saved + std::string(1 << 20, '\x01'), std::string()};
    for (const std::string& state : states)
    {
        ASSERT_TRUE(qvtest::WriteBytes(StateFile(), state));
        Recreate();
        ExpectDefaultBars();
    }
    // Options of the wrong types and sizes.
    const CString options = reg / L"CommandBars-Options";
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, options, L"AlwaysShowFullMenus", L"no"));
    CRegKeyEx key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, options));
    // Five bytes divide into neither 2-byte nor 4-byte items, so the value fits no list of numbers
    // of those sizes.
    const BYTE odd[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(ERROR_SUCCESS, key.SetBinaryValue(L"HiddenCommands", odd, sizeof(odd)));
    ASSERT_EQ(ERROR_SUCCESS, key.SetBinaryValue(L"LargeIcons", odd, sizeof(odd)));
    key.Close();
    // Layout values of the wrong types.
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"KeepWindowVisible", L"1"));
    EXPECT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"ShowStatusBar", L"0"));
    Recreate();
    ExpectDefaultBars();
    EXPECT_EQ(26u, Bars()->GetCommandBarsOptions()->GetHiddenCommands().size());
    // The strings "1" and "0" written above are the opposite of the defaults. Had they been read
    // as numbers, the window would now be on top and the status bar hidden.
    EXPECT_EQ(0, Frame()->m_nAlwaysOnTop);
    EXPECT_TRUE(Frame()->GetStatusBar().GetStyle() & WS_VISIBLE);
}

TEST_F(MainFrameTest, StoredShortcutsReplaceTheBuiltInTableAndInsertStaysWithTheHexEditor)
{
    // Start-up's steps: the user's shortcuts, then Insert; the frame's table afterwards.
    auto startWith = [&](const std::vector<BYTE>* stored) {
        // A null pointer means that nothing is written; it does not delete a value from an earlier
        // call. The case without "Accelerators" therefore has to run first.
        if (stored)
        {
            EXPECT_TRUE(app.WriteProfileBinary(L"", L"Accelerators", const_cast<BYTE*>(stored->data()),
                                               static_cast<UINT>(stored->size())));
        }
        Recreate();
        // The order matters: a stored table replaces the whole one, so an Insert key added before
        // this call would be lost with it.
        Frame()->LoadUserShortcuts();
        Frame()->AddInsertModeKey();
        return AccelTableOf(Frame()->GetDefaultAccelerator());
    };

    // Without "Accelerators": the built-in table and Insert.
    std::vector<ACCEL> table = startWith(nullptr);
    EXPECT_EQ(static_cast<UINT>(ID_FILE_OPEN), CommandOfKey(table, FCONTROL, 'O'));
    EXPECT_EQ(static_cast<UINT>(ID_FILE_SAVE), CommandOfKey(table, FCONTROL, 'S'));
    EXPECT_EQ(static_cast<UINT>(ID_HEX_INSERT_MODE), CommandOfKey(table, 0, VK_INSERT));
    EXPECT_EQ(static_cast<UINT>(ID_PANE_CODE_TEMPLATES), CommandOfKey(table, FCONTROL | FSHIFT, 'T'));

    // A stored array replaces the table; Insert is still added.
    const std::vector<BYTE> stored = CXTPShortcutManager::SerializeAccelerators(
        {AccelKey(FCONTROL, 'Q', ID_FILE_NEW), AccelKey(FSHIFT, VK_INSERT, ID_EDIT_PASTE)});
    table = startWith(&stored);
    // The two stored entries and the added Insert. Shift+Insert does not count as Insert, since
    // its modifiers differ, so paste and the insert mode stand side by side.
    EXPECT_EQ(3u, table.size());
    EXPECT_EQ(static_cast<UINT>(ID_FILE_NEW), CommandOfKey(table, FCONTROL, 'Q'));
    // Ctrl+O is in the built-in table, so 0 shows that the stored entries replaced it and were not
    // merged into it.
    EXPECT_EQ(0u, CommandOfKey(table, FCONTROL, 'O'));
    EXPECT_EQ(static_cast<UINT>(ID_HEX_INSERT_MODE), CommandOfKey(table, 0, VK_INSERT));

    // A value that is no table (7 bytes, or an entry without a command) leaves the built-in one.
    for (const std::vector<BYTE>& garbage : {std::vector<BYTE>(7, 1), std::vector<BYTE>{1, 0, 'Q', 0, 0, 0}})
    {
        // An ACCEL takes six bytes, so seven are no whole number of entries; the other value reads
        // as one entry with fVirt 1, key 'Q' and cmd 0. Each write replaces the valid table stored
        // before, so Ctrl+O must be back.
        table = startWith(&garbage);
        EXPECT_EQ(static_cast<UINT>(ID_FILE_OPEN), CommandOfKey(table, FCONTROL, 'O'));
        EXPECT_EQ(static_cast<UINT>(ID_HEX_INSERT_MODE), CommandOfKey(table, 0, VK_INSERT));
    }
}

TEST_F(MainFrameTest, MenusShowTheKeysOfTheActiveDocumentWindowToo)
{
    CXTPShortcutManager* shortcuts = Bars()->GetShortcutManager();
    EXPECT_EQ(CString(L"Ctrl+S"), shortcuts->GetShortcutText(ID_FILE_SAVE));
    // Copy has no key yet because its shortcut comes from the document window's table, not the
    // frame's. The same manager gives Ctrl+C once a document is open.
    EXPECT_TRUE(shortcuts->GetShortcutText(ID_EDIT_COPY).IsEmpty());
    ASSERT_NE(nullptr, app.OpenDocumentFile(nullptr));
    EXPECT_EQ(CString(L"Ctrl+C"), shortcuts->GetShortcutText(ID_EDIT_COPY));
    EXPECT_EQ(CString(L"F7"), shortcuts->GetShortcutText(ID_COLUMN_MODE));
}

TEST_F(MainFrameTest, TheClockTimerBringsTheStatusBarsTimesUpToDateWithoutInput)
{
    ASSERT_NE(nullptr, app.OpenDocumentFile(nullptr));
    CStatusBarEx& bar = Frame()->GetStatusBar();
    const int clock = bar.CommandToIndex(ID_INDICATOR_CLOCK);
    const int elapsed = bar.CommandToIndex(ID_INDICATOR_ELAPSED);
    // CommandToIndex gives a negative index for a pane that does not exist, and the index is used
    // directly below.
    ASSERT_GE(clock, 0);
    bar.SetPaneText(clock, L"stale");
    bar.SetPaneText(elapsed, L"stale");
    // SendMessage runs the timer's handler before it returns, so the test neither waits for a real
    // tick nor pumps messages.
    Frame()->SendMessage(WM_TIMER, CFrameTimers::kStatusClockTimer);
    EXPECT_EQ(ClockPaneText(), bar.GetPaneText(clock));
    EXPECT_EQ(CString(L" 00:00"), bar.GetPaneText(elapsed));
}

TEST_F(MainFrameTest, TheClockTicksAndNoPaneKeepsAnotherViewsFiguresWhateverIsActive)
{
    // What is active when the clock's timer ticks with no input: each case opens one more
    // window, which becomes the active one.
    enum class Active
    {
        None,
        Text,
        Hexadecimal,
        Comparison,
    };
    const struct
    {
        Active active;
        const wchar_t* name;
    } cases[] = {{Active::None, L"no document"},
                 {Active::Text, L"a text view"},
                 {Active::Hexadecimal, L"a hexadecimal view"},
                 {Active::Comparison, L"a comparison"}};
    // This reference can be kept for all cases because the frame is not made again in this test.
    CStatusBarEx& bar = Frame()->GetStatusBar();
    const UINT figures[] = {ID_INDICATOR_POSITION, ID_INDICATOR_ENCODING, ID_INDICATOR_LINEEND,
                            ID_INDICATOR_ELAPSED, ID_INDICATOR_CLOCK};
    for (const auto& c : cases)
    {
        // The case without a document has to come first, since the windows opened by the later
        // cases stay open.
        switch (c.active)
        {
        case Active::None:
            break;
        case Active::Text:
            ASSERT_NE(nullptr, app.OpenDocumentFile(nullptr));
            break;
        case Active::Hexadecimal:
            // The length is given because the data begins with a zero byte; without it the string
            // would end there and the file would be empty.
            ASSERT_NE(nullptr, app.OpenDocumentFileAsBinary(MakeFile(L"b.bin", std::string("\0\1\2", 3))));
            break;
        case Active::Comparison:
            ASSERT_NE(nullptr, CDiffDoc::OpenNew(*app.m_pDiffDocTemplate));
            break;
        }
        // The mark is set again for each case, after the window is opened, so that updates made
        // during opening cannot pass for the timer's work.
        for (UINT id : figures)
            bar.SetPaneText(bar.CommandToIndex(id), L"stale");
        Frame()->SendMessage(WM_TIMER, CFrameTimers::kStatusClockTimer);
        const int clock = bar.CommandToIndex(ID_INDICATOR_CLOCK);
        EXPECT_TRUE(bar.IsPaneEnabled(clock)) << c.name;
        EXPECT_EQ(ClockPaneText(), bar.GetPaneText(clock)) << c.name;
        // Each pane shows the active view's figure or nothing, never the one before.
        for (UINT id : figures)
        {
            const int pane = bar.CommandToIndex(id);
            // A disabled pane counts as empty: it may still hold its old text, but does not show
            // it. The clock is the one pane that must be enabled in each case.
            const CString shown = bar.IsPaneEnabled(pane) ? bar.GetPaneText(pane) : CString();
            EXPECT_NE(CString(L"stale"), shown) << c.name << " pane " << pane;
        }
    }
}

TEST_F(MainFrameTest, KeysInAPaneGoToTheFrameTableAlone)
{
    ASSERT_NE(nullptr, app.OpenDocumentFile(nullptr));
    Frame()->ShowWindow(SW_SHOW);
    // A text box of a pane or a bar: Delete and Ctrl+C are its own, Ctrl+N is the frame's.
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), Frame(), 1234));
    edit.SetFocus();
    // Without the focus in the edit box the messages below would test another situation, so the
    // test stops here if it was not obtained.
    ASSERT_EQ(edit.m_hWnd, ::GetFocus());
    MSG del = {edit.m_hWnd, WM_KEYDOWN, VK_DELETE, 0};
    // FALSE means that the frame did not take the message, so it goes on to the edit box. The
    // document window's Delete key must not catch it first.
    EXPECT_FALSE(Frame()->PreTranslateMessage(&del));
    MSG copy = {edit.m_hWnd, WM_KEYDOWN, 'C', 0};
    MSG newDocument = {edit.m_hWnd, WM_KEYDOWN, 'N', 0};
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // WM_KEYDOWN does not say whether Ctrl is down; accelerator translation reads that from the
    // thread's key state. The high bit, 0x80, marks the key as pressed.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    EXPECT_FALSE(Frame()->PreTranslateMessage(&copy));
    EXPECT_TRUE(Frame()->PreTranslateMessage(&newDocument));
    // Ctrl is released again, or later tests on this thread would see it as still held down.
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    // One document was opened at the start and one by Ctrl+N, which shows that the command ran and
    // the key was not merely swallowed.
    EXPECT_EQ(2u, DocumentsOf(app.m_pTextDocTemplate).size());
    edit.DestroyWindow();
}
}
