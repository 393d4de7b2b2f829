/*
 * Runs shell file operations, the shared shell icon lists and the environment wrapper against the
 * real system. A file operation is built in steps, with the operation first, then the sources and
 * destinations, and Execute last; the tests judge it by the files left in a scratch folder. The
 * icon lists are shared by the whole process, so the tests compare picture counts taken before and
 * after a lookup instead of expecting fixed totals. The environment tests change the variables of
 * the test process itself and therefore end by removing the ones they set.
 */
#include "core/Env.h"
#include "core/ShellFileOperation.h"
#include "core/ShellIconLists.h"
#include "framework/base/Handle.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <initializer_list>
#include <string>

using qvtest::ScratchDir;
using qvtest::WriteBytes;

namespace
{
// No flag here lets the shell show a progress window, a question or an error box, so an unattended
// run cannot hang on a dialog. A failure shows only through what Execute reports.
const WORD kQuiet = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOCONFIRMMKDIR | FOF_NOERRORUI;

bool Exists(LPCWSTR path)
{
    return ::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Owns a window made for a test.
struct SWindow
{
    HWND hwnd;
    // A failed ASSERT returns from the test body early; the destructor still destroys the window
    // on that path. A null handle, left by a failed creation, is skipped.
    ~SWindow()
    {
        if (hwnd)
            ::DestroyWindow(hwnd);
    }
};
}

TEST(CShellFileOperation, CopiesSeveralSourcesIntoOneFolder)
{
    ScratchDir dir;
    ::CreateDirectoryW(dir / L"to", nullptr);
    CShellFileOperation operation;
    operation.SetOperation(FO_COPY, nullptr, kQuiet);
    for (LPCWSTR name : {L"a.txt", L"b.txt", L"c.txt"})
    {
        ASSERT_TRUE(WriteBytes(dir / name, "x"));
        operation.AddSource(dir / name);
    }
    // A single destination for several sources is the folder that receives them all.
    operation.AddDestination(dir / L"to");
    // Each value starts as the opposite of what is expected, so the checks pass only if Execute
    // writes all three.
    BOOL started = FALSE, aborted = TRUE;
    int result = -1;
    EXPECT_TRUE(operation.Execute(&started, &result, &aborted));
    EXPECT_TRUE(started);
    EXPECT_EQ(0, result);
    EXPECT_FALSE(aborted);
    // The last name is a source: it must still be there, which tells a copy from a move.
    for (LPCWSTR name : {L"to\\a.txt", L"to\\b.txt", L"to\\c.txt", L"a.txt"})
        EXPECT_TRUE(Exists(dir / name)) << name;
}

// The shell renames one file per FO_RENAME; pairs of names go by FO_MOVE, which one
// destination per source turns into a multi-destination request.
TEST(CShellFileOperation, MovesEachSourceToItsOwnDestination)
{
    ScratchDir dir;
    // The two files differ in content, so the reads below show that sources and destinations are
    // paired by position and not swapped.
    ASSERT_TRUE(WriteBytes(dir / L"one.txt", "1"));
    ASSERT_TRUE(WriteBytes(dir / L"two.txt", "22"));
    CShellFileOperation operation;
    operation.SetOperation(FO_MOVE, nullptr, kQuiet);
    operation.AddSource(dir / L"one.txt");
    operation.AddSource(dir / L"two.txt");
    operation.AddDestination(dir / L"first.txt");
    operation.AddDestination(dir / L"second.txt");
    EXPECT_TRUE(operation.Execute());
    EXPECT_EQ("1", qvtest::ReadBytes(dir / L"first.txt"));
    EXPECT_EQ("22", qvtest::ReadBytes(dir / L"second.txt"));
    EXPECT_FALSE(Exists(dir / L"one.txt") || Exists(dir / L"two.txt"));

    // The rename takes first.txt, which the move above has just made, so this part depends on the
    // move having worked.
    CShellFileOperation rename;
    rename.SetOperation(FO_RENAME, nullptr, kQuiet);
    rename.AddSource(dir / L"first.txt");
    rename.AddDestination(dir / L"renamed.txt");
    EXPECT_TRUE(rename.Execute());
    EXPECT_EQ("1", qvtest::ReadBytes(dir / L"renamed.txt"));
}

TEST(CShellFileOperation, DeletesWithoutDestination)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir / L"gone.txt", "x"));
    CShellFileOperation operation;
    // kQuiet does not contain FOF_ALLOWUNDO, so it does not ask for the recycle bin.
    operation.SetOperation(FO_DELETE, nullptr, kQuiet);
    operation.AddSource(dir / L"gone.txt");
    EXPECT_TRUE(operation.Execute());
    EXPECT_FALSE(Exists(dir / L"gone.txt"));
}

TEST(CShellFileOperation, RefusesIncompleteRequestsBeforeTheShell)
{
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir / L"a.txt", "a"));
    ASSERT_TRUE(WriteBytes(dir / L"b.txt", "b"));
    // Each row breaks one rule. Destinations must number one or as many as the sources, so 2
    // against 3 is refused; at least one source is needed; a copy needs a destination;
    // SetOperation must have been called; and 9 lies outside the FO_ values, which run from 1 to
    // 4.
    const struct
    {
        const char* what;
        bool setOperation;
        UINT operation;
        int sources, destinations;
    } cases[] = {
        {"two sources, three destinations", true, FO_RENAME, 2, 3},
        {"no source", true, FO_DELETE, 0, 0},
        {"copy without destination", true, FO_COPY, 1, 0},
        {"operation never set", false, FO_DELETE, 1, 0},
        {"unknown operation", true, 9, 1, 1},
    };
    for (const auto& c : cases)
    {
        CShellFileOperation operation;
        if (c.setOperation)
            operation.SetOperation(c.operation, nullptr, kQuiet);
        const LPCWSTR sources[] = {L"a.txt", L"b.txt"};
        for (int i = 0; i < c.sources; ++i)
            operation.AddSource(dir / sources[i]);
        // The names are 0.txt, 1.txt and so on, which never match the two source files.
        for (int i = 0; i < c.destinations; ++i)
            operation.AddDestination(dir / (std::to_wstring(i) + L".txt").c_str());
        // A refused request must reset started to FALSE but leave result alone, because there is
        // no shell result to report. The odd start value makes any write to it visible. The null
        // third argument shows that the aborted flag is optional.
        BOOL started = TRUE;
        int result = 12345;
        EXPECT_FALSE(operation.Execute(&started, &result, nullptr)) << c.what;
        EXPECT_FALSE(started) << c.what;
        EXPECT_EQ(12345, result) << c.what;
    }
    EXPECT_TRUE(Exists(dir / L"a.txt") && Exists(dir / L"b.txt"));
}

TEST(CShellFileOperation, BuildsDoubleNulLists)
{
    const std::vector<CString> list = {L"ab", L"c"};
    // The size is in bytes and counts every terminator: "ab" takes 3 characters, "c" takes 2 and
    // the closing NUL 1, so 6 characters of 2 bytes give 12. An empty list still needs the closing
    // NUL, hence 2 bytes.
    ASSERT_EQ(12, CShellFileOperation::GetFileListSize(list));
    wchar_t buffer[6];
    // The filler makes a terminator that was not written show up as '#'.
    wmemset(buffer, L'#', 6);
    CShellFileOperation::BuildFileList(buffer, list);
    // Both strings get an explicit length of 6, since a plain conversion would stop at the first
    // NUL.
    EXPECT_EQ(std::wstring(L"ab\0c\0\0", 6), std::wstring(buffer, 6));
    EXPECT_EQ(2, CShellFileOperation::GetFileListSize({}));
}

TEST(ShellIconLists, GiveIconsByExtensionAndSurviveTheirListView)
{
    const HIMAGELIST small = GetShellSmallImageList();
    const HIMAGELIST large = GetShellImageList();
    ASSERT_TRUE(small && large);
    // With TRUE the name alone decides, so no file has to exist and every .txt name gives the same
    // index. With FALSE the file itself is asked, and a missing one gives -1.
    const int textIcon = GetShellIconIndex(L"readme.txt", TRUE);
    EXPECT_GE(textIcon, 0);
    EXPECT_EQ(textIcon, GetShellIconIndex(L"C:\\nowhere\\other.txt", TRUE));
    EXPECT_LT(textIcon, ImageList_GetImageCount(small));
    EXPECT_EQ(-1, GetShellIconIndex(L"C:\\nowhere\\missing.txt", FALSE));

    // Registers the list view class; without it the window below could not be created.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES};
    ASSERT_TRUE(::InitCommonControlsEx(&controls));
    {
        SWindow list{::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_POPUP | LVS_REPORT, 0, 0, 100, 100, nullptr, nullptr,
                                       nullptr, nullptr)};
        ASSERT_TRUE(list.hwnd);
        AttachShellImageLists(list.hwnd);
        EXPECT_EQ(small, reinterpret_cast<HIMAGELIST>(::SendMessageW(list.hwnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
        EXPECT_EQ(large, reinterpret_cast<HIMAGELIST>(::SendMessageW(list.hwnd, LVM_GETIMAGELIST, LVSIL_NORMAL, 0)));
        // This list view was created without LVS_SHAREIMAGELISTS, and such a control destroys the
        // image lists it still holds when it goes away. Detaching has to come before the window is
        // destroyed at the end of the block.
        DetachShellImageLists(list.hwnd);
        EXPECT_EQ(nullptr, reinterpret_cast<HIMAGELIST>(::SendMessageW(list.hwnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)));
    }
    // The window is gone by now; the shared list must still hold the text icon.
    EXPECT_GT(ImageList_GetImageCount(small), textIcon);
}

TEST(ShellIconLists, ReadEachIconOnceAndKeepBothSizesInStep)
{
    wchar_t windows[MAX_PATH] = {};
    ASSERT_GT(::GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    LPITEMIDLIST folder = ::ILCreateFromPathW(windows);
    ASSERT_TRUE(folder);
    const int closed = GetShellItemIconIndex(folder, FALSE);
    const int open = GetShellItemIconIndex(folder, TRUE);
    ::ILFree(folder);
    ASSERT_GE(closed, 0);
    ASSERT_GE(open, 0);
    EXPECT_NE(closed, open);
    // Counted after both the closed and the open folder icon were fetched, so any growth from here
    // on would be a duplicate.
    const int count = ImageList_GetImageCount(GetShellSmallImageList());
    // The same folder by its path, and another folder with the same icon, add nothing.
    EXPECT_EQ(closed, GetShellIconIndex(windows, FALSE));
    ScratchDir dir;
    EXPECT_EQ(closed, GetShellIconIndex(dir.Path(), FALSE));
    EXPECT_EQ(count, ImageList_GetImageCount(GetShellSmallImageList()));
    EXPECT_EQ(count, ImageList_GetImageCount(GetShellImageList()));
    // The shortcut mark has a picture in both lists.
    EXPECT_EQ(2, ShellLinkOverlay());
    // The overlay may have added a picture, so the lists are compared with each other and not with
    // the earlier count.
    EXPECT_EQ(ImageList_GetImageCount(GetShellSmallImageList()), ImageList_GetImageCount(GetShellImageList()));
    EXPECT_EQ(-1, GetShellItemIconIndex(nullptr, FALSE));
}

TEST(ShellIconLists, CopyAnIconInTheSizeAskedFor)
{
    const struct
    {
        BOOL bSmall;
        int metric;
    } sizes[] = {{TRUE, SM_CXSMICON}, {FALSE, SM_CXICON}};
    for (const auto& size : sizes)
    {
        // By attributes: neither the file nor the folder needs to exist.
        for (DWORD attributes : {static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY)})
        {
            CIconHandle icon(CopyShellIcon(L"C:\\nowhere\\notes.txt", attributes, size.bSmall));
            ASSERT_TRUE(icon) << size.bSmall << " " << attributes;
            ICONINFO info{};
            ASSERT_TRUE(::GetIconInfo(icon.Get(), &info));
            // A monochrome icon has no colour bitmap, so its mask is measured instead; the mask is
            // doubled only in height, which leaves the width valid.
            BITMAP bitmap{};
            ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
            // GetIconInfo makes new bitmaps that the caller must delete, and these handles take
            // them over.
            CGdiHandle color(info.hbmColor), mask(info.hbmMask);
            EXPECT_EQ(::GetSystemMetrics(size.metric), bitmap.bmWidth);
        }
    }
    // No name, no icon, and nothing added to the lists.
    const int count = ImageList_GetImageCount(GetShellSmallImageList());
    EXPECT_EQ(nullptr, CopyShellIcon(L"", FILE_ATTRIBUTE_NORMAL, TRUE));
    EXPECT_EQ(nullptr, CopyShellIcon(nullptr, FILE_ATTRIBUTE_NORMAL, TRUE));
    EXPECT_EQ(count, ImageList_GetImageCount(GetShellSmallImageList()));
}

TEST(CEnv, ExpandsLongValuesAndLeavesUnsetReferences)
{
    CEnv env;
    const CString value(L'v', 3000);
    // Set in lower case and expanded in upper case below: names are matched without regard to
    // case.
    ASSERT_TRUE(env.SetVariable(L"qv_long_value", value));
    CString expanded;
    ASSERT_TRUE(env.Expand(L"%QV_LONG_VALUE%", expanded));
    EXPECT_EQ(3000, expanded.GetLength());
    EXPECT_STREQ(value, expanded);

    CString text = L"[%qv_long_value%] %QV_NEVER_SET%";
    ASSERT_TRUE(env.Expand(text));
    EXPECT_STREQ((L"[" + value + L"] %QV_NEVER_SET%").GetString(), text);
    ASSERT_TRUE(env.Expand(L"short %QV_NEVER_SET%", expanded));
    EXPECT_STREQ(L"short %QV_NEVER_SET%", expanded);
    EXPECT_FALSE(env.Expand(nullptr, expanded));
    // An empty value removes the variable, so the long text does not stay in the process for later
    // tests.
    EXPECT_TRUE(env.SetVariable(L"QV_LONG_VALUE", L""));
}

TEST(CEnv, SetsVariablesOnceByNameAndRemovesEmptyOnes)
{
    {
        CEnv env;
        EXPECT_TRUE(env.SetVariable(L"path_extra", L"one"));
        EXPECT_TRUE(env.SetVariable(L"path_extra", L"two"));
        // Setting the same name twice records it once, in upper case, while the later value wins.
        ASSERT_EQ(1u, env.GetNames().size());
        EXPECT_STREQ(L"PATH_EXTRA", env.GetNames()[0]);
        EXPECT_FALSE(env.SetVariable(L"", L"x"));
    }
    // Still set for the process (and its children) after the object is gone.
    wchar_t buffer[16] = {};
    // The call returns the length without the terminator, 3 for "two".
    ASSERT_EQ(3u, ::GetEnvironmentVariableW(L"PATH_EXTRA", buffer, 16));
    EXPECT_STREQ(L"two", buffer);

    // This object never set the variable itself, yet it can remove it: the state lives in the
    // process, not in CEnv.
    CEnv env;
    EXPECT_TRUE(env.SetVariable(L"PATH_EXTRA", L""));
    EXPECT_EQ(0u, ::GetEnvironmentVariableW(L"PATH_EXTRA", buffer, 16));
    CString text = L"%PATH_EXTRA%";
    ASSERT_TRUE(env.Expand(text));
    // A variable that was set but empty would expand to nothing; the reference staying as text
    // shows that it is really gone.
    EXPECT_STREQ(L"%PATH_EXTRA%", text);
}
