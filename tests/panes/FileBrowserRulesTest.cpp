// The file browser's rules without windows: the drop effect by drives and keys, the size
// texts, refused renames, and stored column widths that are out of shape.
#include "TestSupport.h"

#include "panes/FileBrowserRules.h"

#include <gtest/gtest.h>

#include <oleidl.h>

// Each row runs once through FileDropEffect. With no key the drive decides: C: to C: moves, Z: to
// C: copies, and two paths on one share count as one drive. On a list, a source folder equal to
// the target in any letter case gives no effect, even with Ctrl; on a tree node the same pair
// still gives a move.
TEST(FileBrowserRules, DropEffectFollowsDrivesAndKeys)
{
    const struct
    {
        const wchar_t* target;
        const wchar_t* source;
        DWORD keys;
        DropTargetKind kind;
        DWORD effect;
    } cases[] = {
        {L"C:\\to", L"C:\\from", 0, DropTargetKind::Tree, DROPEFFECT_MOVE},
        {L"C:\\to", L"c:\\from", MK_CONTROL, DropTargetKind::Tree, DROPEFFECT_COPY},
        {L"C:\\to", L"Z:\\from", 0, DropTargetKind::Tree, DROPEFFECT_COPY},
        {L"C:\\to", L"Z:\\from", MK_SHIFT, DropTargetKind::List, DROPEFFECT_MOVE},
        {L"C:\\to", L"Z:\\from", MK_CONTROL, DropTargetKind::List, DROPEFFECT_COPY},
        {L"C:\\Same", L"c:\\same", 0, DropTargetKind::List, DROPEFFECT_NONE},
        {L"C:\\Same", L"c:\\same", MK_CONTROL, DropTargetKind::List, DROPEFFECT_NONE},
        {L"C:\\Same", L"C:\\Same", 0, DropTargetKind::Tree, DROPEFFECT_MOVE}, // the shell says it is the same
        {L"", L"Z:\\from", 0, DropTargetKind::NoFolder, DROPEFFECT_MOVE},
        {L"", L"Z:\\from", MK_CONTROL, DropTargetKind::NoFolder, DROPEFFECT_COPY},
        {L"\\\\server\\share", L"\\\\server\\share\\sub", 0, DropTargetKind::List, DROPEFFECT_MOVE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.effect, FileDropEffect(c.target, c.source, c.keys, c.kind)) << c.target << L" <- " << c.source;
}

TEST(FileBrowserRules, SizeTextsRoundUpToTheNextKilobyteInDigitGroups)
{
    // The expected texts are built with the user's own thousands separator, so the test holds
    // under any regional setting.
    wchar_t separator[8] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
    EXPECT_EQ(L"1 KB", FileSizeText(0));
    EXPECT_EQ(L"1 KB", FileSizeText(1023));
    // An exact multiple also goes up: the result is bytes / 1024 + 1 in whole numbers. So 1023
    // gives 0 + 1, 1024 gives 1 + 1, 999'999 gives 976 + 1, and 4'294'967'296 gives 4'194'304 + 1.
    EXPECT_EQ(L"2 KB", FileSizeText(1024));
    EXPECT_EQ(L"977 KB", FileSizeText(999'999));
    EXPECT_EQ(CString(L"1") + separator + L"000 KB", FileSizeText(999ull * 1024));
    EXPECT_EQ(CString(L"4") + separator + L"194" + separator + L"305 KB", FileSizeText(4'294'967'296ull));
}

TEST(FileBrowserRules, RenamesToBadOrTakenNamesAreRefused)
{
    qvtest::ScratchDir dir;
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "a"));
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"b.txt", "b"));
    ASSERT_TRUE(::CreateDirectoryW(dir / L"sub", nullptr));
    const CString a = dir / L"a.txt";
    // CheckRename answers with the reason for a refusal; an empty text means the name may be used.
    for (const wchar_t* bad : {L"", L".", L"..", L"x\\y", L"x/y", L"c:x", L"*.txt", L"a?", L"\"q\"", L"<", L">", L"|"})
        EXPECT_NE(L"", CheckRename(a, bad)) << bad;
    EXPECT_NE(L"", CheckRename(a, L"B.TXT")); // another file
    EXPECT_NE(L"", CheckRename(a, L"sub"));   // a folder
    // The path A.txt exists on a disk that ignores case, yet it is the file being renamed, so it
    // must not count as taken.
    EXPECT_EQ(L"", CheckRename(a, L"A.txt")); // the same file in other letters
    EXPECT_EQ(L"", CheckRename(a, L"c.txt"));
    EXPECT_EQ(L"", CheckRename(dir / L"sub", L"sub2"));
    // A name shown without its extension: what is typed must stand alone, the file keeps it.
    for (const wchar_t* bad : {L"", L".", L"..", L"x:y"})
        EXPECT_NE(L"", CheckRename(a, bad, L".txt")) << bad;
    // The hidden extension is added before the look at the disk: b becomes b.txt, which exists.
    // With .c below it becomes b.c, which is free.
    EXPECT_NE(L"", CheckRename(a, L"b", L".txt"));
    EXPECT_EQ(L"", CheckRename(a, L"b", L".c"));
}

TEST(FileBrowserRules, ColumnWidthsOutOfShapeGiveTheDefaults)
{
    const std::vector<int> defaults{140, 70, 100, 125};
    const struct
    {
        const wchar_t* stored;
        std::vector<int> widths;
    } cases[] = {
        {L"200,50,90,300,", {200, 50, 90, 300}},
        {L"0,0,0,0,", defaults},
        {L"0,10,0,0,", {0, 10, 0, 0}},
        {L"", defaults},
        {L"200,50,90,300", defaults},      // no last comma
        {L"200,50,90,", defaults},         // three widths
        {L"200,50,90,300,5,", defaults},   // five
        {L"200,-5,90,300,", defaults},
        {L"200,99999,90,300,", defaults},
        {L"200,,90,300,", defaults},
        {L"200,5x,90,300,", defaults},
    };
    // One bad field drops the whole text; good widths are never mixed with defaults. A zero is a
    // valid width as long as another column has one above zero, as in 0,10,0,0.
    for (const auto& c : cases)
        EXPECT_EQ(c.widths, ParseColumnWidths(c.stored, defaults)) << c.stored;
    // The writer ends with the comma that the parser insists on, so a written text can be read
    // back.
    EXPECT_EQ(L"140,70,100,125,", FormatColumnWidths(defaults));
}
