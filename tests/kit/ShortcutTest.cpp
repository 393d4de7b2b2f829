// Keyboard shortcuts: key names, the checked reading of "Accelerators", the Insert rule of
// start-up, the order kept by saving, and menus and tooltips that show the current keys.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/ShortcutManager.h"

#include "framework/res/FrameworkRes.h"

#include <commctrl.h>

using kittest::KitShellTest;

namespace
{
// Checks key tables at two levels. The first two tests call the key naming and the byte reader and
// writer directly, with no window; the others work on the shortcut manager of a running frame, and
// two of them destroy and remake the frame to see what start-up makes of the stored table. Bars()
// then belongs to the new frame, so a manager pointer from before must be fetched again.
ACCEL Accel(BYTE fVirt, WORD key, WORD cmd)
{
    ACCEL accel{};
    accel.fVirt = fVirt;
    accel.key = key;
    accel.cmd = cmd;
    return accel;
}

// Counts the key without Shift, Ctrl or Alt, so Ctrl+Insert would not add to the count for
// VK_INSERT. FVIRTKEY and FNOINVERT are not looked at.
int CountKey(const std::vector<ACCEL>& entries, WORD key)
{
    int count = 0;
    for (const ACCEL& entry : entries)
        count += entry.key == key && !(entry.fVirt & (FSHIFT | FCONTROL | FALT)) ? 1 : 0;
    return count;
}

// Order counts. FNOINVERT is masked out on both sides, so flags 3 (FVIRTKEY | FNOINVERT) and 1
// (FVIRTKEY) are equal. Fields are compared one by one because ACCEL has a padding byte after
// fVirt that memcmp would take in.
BOOL SameEntries(const std::vector<ACCEL>& a, const std::vector<ACCEL>& b)
{
    if (a.size() != b.size())
        return FALSE;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i].fVirt & ~FNOINVERT) != (b[i].fVirt & ~FNOINVERT) || a[i].key != b[i].key || a[i].cmd != b[i].cmd)
            return FALSE;
    return TRUE;
}
}

TEST(KeyHelperTest, NamesKeysAsMenusShowThem)
{
    struct Case
    {
        ACCEL accel;
        const wchar_t* text;
    };
    // Modifiers come out in the order Ctrl, Shift, Alt, and an entry without FVIRTKEY holds a
    // character, here 'q', shown as a capital.
    const Case cases[] = {
        {Accel(FVIRTKEY | FCONTROL, 'S', 1), L"Ctrl+S"},
        {Accel(FVIRTKEY | FCONTROL, VK_HOME, 1), L"Ctrl+Home"},
        {Accel(FVIRTKEY, VK_HOME, 1), L"Home"},
        {Accel(FVIRTKEY, VK_INSERT, 1), L"Insert"},
        {Accel(FVIRTKEY | FSHIFT, VK_DELETE, 1), L"Shift+Delete"},
        {Accel(FVIRTKEY, VK_NUMPAD7, 1), L"Num 7"},
        {Accel(FVIRTKEY, VK_F3, 1), L"F3"},
        {Accel(FVIRTKEY | FCONTROL | FSHIFT | FALT, VK_F12, 1), L"Ctrl+Shift+Alt+F12"},
        {Accel(FVIRTKEY | FALT, VK_NEXT, 1), L"Alt+Page Down"},
        {Accel(FVIRTKEY | FCONTROL, VK_ADD, 1), L"Ctrl+Num +"},
        {Accel(0, 'q', 1), L"Q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, CKeyHelper(&c.accel).Format());
}

TEST(ShortcutManagerTest, ReadsOnlyWholeValidTables)
{
    std::vector<ACCEL> entries = {Accel(FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE), Accel(FVIRTKEY, VK_F3, ID_KS_FIND_NEXT)};
    std::vector<BYTE> bytes = CXTPShortcutManager::SerializeAccelerators(entries);
    ASSERT_EQ(12u, bytes.size());
    EXPECT_EQ(0, bytes[1]); // the filler byte of the 6-byte record
    std::vector<ACCEL> read;
    EXPECT_TRUE(CXTPShortcutManager::ParseAccelerators(bytes.data(), bytes.size(), read));
    EXPECT_TRUE(SameEntries(entries, read));

    // The second record starts at byte 6: flags at 6, key at 8 and 9, command at 10 and 11.
    // Spoiling one record leaves the other valid, so a reader that kept the good part would be
    // caught. 0x40 is none of the ACCEL flags.
    std::vector<BYTE> unknownFlag = bytes;
    unknownFlag[6] |= 0x40;
    std::vector<BYTE> noCommand = bytes;
    noCommand[10] = noCommand[11] = 0;
    std::vector<BYTE> noKey = bytes;
    noKey[2] = noKey[3] = 0;
    // 13 - 6 gives 7 bytes, one record and one byte over; 13 bytes are two records and one over.
    const std::vector<BYTE> cases[] = {std::vector<BYTE>(), std::vector<BYTE>(bytes.begin(), bytes.begin() + 13 - 6),
                                       std::vector<BYTE>(13, 1), unknownFlag, noCommand, noKey};
    for (const std::vector<BYTE>& c : cases)
    {
        EXPECT_FALSE(CXTPShortcutManager::ParseAccelerators(c.data(), c.size(), read)) << c.size() << " bytes";
        // On the first pass read still holds the two entries parsed above, so a refusal has to
        // empty it.
        EXPECT_TRUE(read.empty());
    }
}

TEST_F(KitShellTest, WithoutSavedShortcutsTheFrameTableStandsWithInsertAdded)
{
    CXTPShortcutManager* shortcuts = Bars()->GetShortcutManager();
    EXPECT_EQ(L"Ctrl+S", shortcuts->GetShortcutText(ID_FILE_SAVE));
    EXPECT_EQ(L"Ctrl+Home", shortcuts->GetShortcutText(ID_KS_GO_TOP));
    ACCEL insert{};
    ASSERT_TRUE(shortcuts->FindShortcut(ID_KS_INSERT_MODE, &insert));
    EXPECT_EQ(VK_INSERT, insert.key);
    EXPECT_EQ(shortcuts->GetAccelTable(), frame->GetDefaultAccelerator());
}

TEST_F(KitShellTest, ABrokenAcceleratorsValueLeavesTheDefaults)
{
    const std::vector<ACCEL> defaults = Bars()->GetShortcutManager()->GetAccelerators();
    // The length is two whole records and a stray byte; the value must be refused as a whole, not
    // cut to 12 bytes.
    BYTE thirteen[13] = {FVIRTKEY, 0, 'T', 0, 0x1B, 0x7C, FVIRTKEY, 0, 'U', 0, 0x1C, 0x7C, 0};
    ASSERT_TRUE(app->WriteProfileBinary(L"", L"Accelerators", thirteen, sizeof(thirteen)));
    DestroyFrame();
    MakeFrame();
    EXPECT_TRUE(SameEntries(defaults, Bars()->GetShortcutManager()->GetAccelerators()));
}

TEST_F(KitShellTest, TheInsertRuleReplacesTheKeysCommandAndSavingKeepsTheOrder)
{
    CXTPShortcutManager* shortcuts = Bars()->GetShortcutManager();
    // The user's table: Insert runs Cut, and the entries are in an order of their own.
    std::vector<ACCEL> user = {Accel(FVIRTKEY, VK_F3, ID_KS_FIND_NEXT), Accel(FVIRTKEY | FNOINVERT, VK_INSERT, ID_KS_CUT),
                               Accel(FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE),
                               Accel(FVIRTKEY | FCONTROL | FSHIFT, 'B', ID_KS_BOLD)};
    ASSERT_TRUE(shortcuts->SetAccelerators(user));
    frame->SaveLayout();
    DestroyFrame();
    MakeFrame();
    shortcuts = Bars()->GetShortcutManager();
    std::vector<ACCEL> expected = user;
    // Just the command of entry 1 changes and its place in the table stays; the count of 1 below
    // shows that Insert was not added a second time.
    expected[1].cmd = ID_KS_INSERT_MODE;
    EXPECT_TRUE(SameEntries(expected, shortcuts->GetAccelerators()));
    EXPECT_EQ(1, CountKey(shortcuts->GetAccelerators(), VK_INSERT));
    EXPECT_EQ(L"Ctrl+Shift+B", shortcuts->GetShortcutText(ID_KS_BOLD));
}

TEST_F(KitShellTest, MenusAndTooltipsShowAChangedShortcut)
{
    CXTPShortcutManager* shortcuts = Bars()->GetShortcutManager();
    shortcuts->SetShortcut(FVIRTKEY | FCONTROL, 'T', ID_KS_CUT);
    // Ctrl+X now runs another command, so Cut must not be shown with it.
    shortcuts->SetShortcut(FVIRTKEY | FCONTROL, 'X', ID_KS_GO_TOP);
    CXTPCommandBar* edit = kittest::MenuPopup(Bars(), L"&Edit");
    kittest::OpenMenu(frame, edit);
    EXPECT_EQ(L"Cu&t\tCtrl+T", kittest::ItemText(edit, ID_KS_CUT));

    // The tooltip of the Cut button asks for its text when it shows.
    EXPECT_EQ(L"Cut (Ctrl+T)", kittest::TooltipOf(Bar(IDS_KS_STANDARD_BAR), ID_KS_CUT));
}
