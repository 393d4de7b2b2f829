// The icon boxes (sizes at 100 % and 150 %, drawing, items owning their icons) and the
// icon picker over the system's dialog, answered by the test.
#include "ControlsTestSupport.h"
#include "ControlsTestRes.h"
#include "FileEditTestSupport.h"

#include "controls/IconComboBox.h"
#include "controls/IconDialog.h"

#include "framework/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The tray icons of the program's resources.
constexpr UINT kIcons[] = {187, 188, 189};

// GetIconInfo hands out new bitmaps that the caller has to delete, or each call would leak two. A
// monochrome icon has no colour bitmap, so the mask is measured then. The answer is -1 when the
// handle is not a valid icon.
int IconWidth(HICON icon)
{
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info))
        return -1;
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// Takes a failing GetIconInfo as the sign that the icon has been destroyed. When it succeeds, its
// two bitmap copies must be deleted here; the icon itself is left alone.
bool IconAlive(HICON icon)
{
    ICONINFO info{};
    if (!::GetIconInfo(icon, &info))
        return false;
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return true;
}

// Draws item 0 of the box into a red bitmap of one item; the colours at the given points.
std::vector<COLORREF> DrawFirstItem(CSmallIconComboBox& box, UINT action, UINT state, std::vector<POINT> points)
{
    // The bitmap is four pixels larger than the item is high. Points must lie inside it, because
    // GetPixel answers CLR_INVALID elsewhere, which DrawsInside would count as painted.
    const int size = box.GetItemSize() + 4;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen DC, because a new memory DC holds a monochrome bitmap and one
    // compatible with it would have no colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, size, size);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, size, size};
    // Red marks what DrawItem left alone: a pixel that is still red afterwards was not painted.
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &all, red);
    ::DeleteObject(red);
    // Filled by hand and passed straight to DrawItem, so action and state are exactly what the
    // test asks for, whatever the real window shows. The box must have an item 0, since its item
    // data goes along.
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.itemID = 0;
    draw.itemAction = action;
    draw.itemState = state;
    draw.hwndItem = box.m_hWnd;
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, size, box.GetItemSize()};
    draw.itemData = box.GetItemData(0);
    box.DrawItem(&draw);
    std::vector<COLORREF> colours;
    for (POINT p : points)
        colours.push_back(::GetPixel(dc, p.x, p.y));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return colours;
}

// Whether any pixel of the square (from, from) to (to, to) of item 0 is not red.
bool DrawsInside(CSmallIconComboBox& box, int from, int to)
{
    std::vector<POINT> points;
    // Both ends are included: from 1 to 16 gives 16 x 16 points. One painted pixel is enough for
    // the caller, since an icon may have transparent parts.
    for (int y = from; y <= to; ++y)
        for (int x = from; x <= to; ++x)
            points.push_back(POINT{x, y});
    for (COLORREF c : DrawFirstItem(box, ODA_DRAWENTIRE, 0, points))
        if (c != RGB(255, 0, 0))
            return true;
    return false;
}

// The order of the members matters. They are built as declared, so the scale is set before the
// constructor body creates the dialog and subclasses the boxes, which is when they measure it.
// They go in reverse, with the scale still in force while the boxes are destroyed.
struct IconBoxes
{
    explicit IconBoxes(UINT percent) : scale(percent)
    {
        dialog.Create(IDD_CT_ICON_BOXES);
        small.SubclassDlgItem(IDC_CT_SMALL_ICONS, &dialog);
        large.SubclassDlgItem(IDC_CT_LARGE_ICONS, &dialog);
    }
    ~IconBoxes()
    {
        // A test may have destroyed the dialog itself, as the one on icon ownership does.
        if (dialog.m_hWnd)
            dialog.DestroyWindow();
    }
    ctltest::ControlsTestApp app;
    ctltest::ScaleGuard scale;
    CDialog dialog;
    CSmallIconComboBox small;
    CLargeIconComboBox large;
};
}

TEST(IconComboBox, ItemsAndIconsFollowTheScaleMeasuredWhenSubclassed)
{
    struct Case
    {
        UINT percent;
        int smallIcon, smallItem, largeIcon, largeItem;
    };
    // At 150 % the sizes double instead of growing by half: the small icon goes from 16 to 32
    // pixels, and the item from 16 + 2 = 18 to 32 + 4 = 36.
    for (const Case& c : {Case{100, 16, 18, 32, 34}, Case{150, 32, 36, 64, 68}})
    {
        SCOPED_TRACE(testing::Message() << c.percent << " %");
        IconBoxes boxes(c.percent);
        for (UINT id : kIcons)
        {
            EXPECT_GE(boxes.small.AddIcon(id), 0);
            EXPECT_GE(boxes.large.AddIcon(id), 0);
        }
        EXPECT_EQ(3, boxes.small.GetCount());
        EXPECT_EQ(c.smallItem, boxes.small.GetItemHeight(0));
        EXPECT_EQ(c.largeItem, boxes.large.GetItemHeight(0));
        // The selection field: Wine answers with its two frame pixels included.
        EXPECT_GE(boxes.small.GetItemHeight(-1), c.smallItem);
        EXPECT_LE(boxes.small.GetItemHeight(-1), c.smallItem + 2);
        MEASUREITEMSTRUCT measure{};
        boxes.large.MeasureItem(&measure);
        EXPECT_EQ(static_cast<UINT>(c.largeItem), measure.itemHeight);

        // The item data is a pointer to the record that AddIcon made. Items stay in the order they
        // were added, so index 1 belongs to the second id, 188.
        auto* item = reinterpret_cast<CSmallIconComboBox::SIconItem*>(boxes.small.GetItemData(1));
        EXPECT_EQ(188, item->nResourceId);
        EXPECT_EQ(c.smallIcon, IconWidth(item->hIcon));
        EXPECT_EQ(c.largeIcon, IconWidth(reinterpret_cast<CSmallIconComboBox::SIconItem*>(boxes.large.GetItemData(0))->hIcon));

        // Drawn from (1, 1): the first row and column stay, the icon's square is painted.
        std::vector<POINT> edge;
        // For an item of 18 pixels this collects (0, 0) to (17, 0) and (0, 0) to (0, 17). The
        // drawing below is neither selected nor a selection change, so no background covers the
        // red there.
        for (int i = 0; i < c.smallItem; ++i)
        {
            edge.push_back(POINT{i, 0});
            edge.push_back(POINT{0, i});
        }
        for (COLORREF colour : DrawFirstItem(boxes.small, ODA_DRAWENTIRE, 0, edge))
            EXPECT_EQ(RGB(255, 0, 0), colour);
        EXPECT_TRUE(DrawsInside(boxes.small, 1, c.smallIcon));
        EXPECT_TRUE(DrawsInside(boxes.large, 1, c.largeIcon));
    }
}

TEST(IconComboBox, OnlySelectionChangesPaintTheBackground)
{
    IconBoxes boxes(100);
    ASSERT_EQ(0, boxes.small.AddIcon(187));
    // The corner lies outside the icon, which starts at (1, 1), so its colour shows the background
    // alone.
    const std::vector<POINT> corner{POINT{0, 0}};
    EXPECT_EQ(RGB(255, 0, 0), DrawFirstItem(boxes.small, ODA_DRAWENTIRE, 0, corner)[0]);
    // A selection change without the selected state is an item losing its selection. The
    // background has to be painted here, or the old highlight would stay visible.
    EXPECT_EQ(RGB(255, 255, 255), DrawFirstItem(boxes.small, ODA_SELECT, 0, corner)[0]);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), DrawFirstItem(boxes.small, ODA_DRAWENTIRE, ODS_SELECTED, corner)[0]);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), DrawFirstItem(boxes.small, ODA_SELECT, ODS_SELECTED, corner)[0]);
}

TEST(IconComboBox, AnUnknownIconAddsNothingAndEveryItemDestroysItsIcon)
{
    IconBoxes boxes(100);
    // No icon resource has this id. The failure must leave no empty item behind, hence the count
    // of 0 afterwards.
    EXPECT_EQ(-1, boxes.small.AddIcon(31999));
    EXPECT_EQ(0, boxes.small.GetCount());
    std::vector<HICON> icons;
    for (UINT id : kIcons)
    {
        boxes.small.AddIcon(id);
        boxes.large.AddIcon(id);
    }
    // The handles are copied out now because the items that hold them are about to go; afterwards
    // there would be no way to ask for them.
    for (int i = 0; i < 3; ++i)
    {
        icons.push_back(reinterpret_cast<CSmallIconComboBox::SIconItem*>(boxes.small.GetItemData(i))->hIcon);
        icons.push_back(reinterpret_cast<CSmallIconComboBox::SIconItem*>(boxes.large.GetItemData(i))->hIcon);
    }
    for (HICON icon : icons)
        EXPECT_TRUE(IconAlive(icon));
    // Two ways for items to end are covered: the small box is emptied while its window lives, the
    // large one loses its items with its window. Both must destroy the icons.
    boxes.small.ResetContent();
    boxes.dialog.DestroyWindow();
    for (HICON icon : icons)
        EXPECT_FALSE(IconAlive(icon));
}

namespace
{
// Makes one check per call and books the next through itself with one try fewer, so it gives up in
// the end. The lambda copies its arguments because it runs after this function has returned.
void PollForPicker(std::shared_ptr<bool> running, std::function<void(HWND)> answer, int triesLeft)
{
    ctltest::After(100, [=] {
        // Comes first because a check may still be pending when the picker has closed. The answer
        // can refer to local variables of a test that is over by then.
        if (!*running)
            return;
        // #32770 is the window class of standard dialogs. A window that exists but is not yet
        // visible counts as not found and is tried again.
        if (HWND picker = ctltest::FindThreadWindow(L"#32770"); picker && ::IsWindowVisible(picker))
            answer(picker);
        else if (triesLeft > 0)
            PollForPicker(running, answer, triesLeft - 1);
    });
}

// Runs the picker; `answer` is called with its window once shown (never after it returned).
INT_PTR RunPicker(CIconDialog& dialog, std::function<void(HWND)> answer)
{
    // Shared with the pending check, which may run after this function has returned and still has
    // to read the flag.
    auto running = std::make_shared<bool>(true);
    // Must be booked before DoModal, which returns only when the picker has closed.
    PollForPicker(running, answer, static_cast<int>(qvtest::Patient(100)));
    const INT_PTR result = dialog.DoModal();
    *running = false;
    return result;
}

// Looks at direct children only and takes the first edit field; without one the result is empty.
// The buffer holds 1023 characters, so the path of about 300 used below would not be shortened
// here.
CString EditTextOf(HWND dialog)
{
    HWND edit = ::FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    wchar_t text[1024] = {};
    if (edit)
        ::GetWindowTextW(edit, text, 1024);
    return text;
}

// The result has no backslash at its end, so callers add one before a file name.
CString ProgramFolder()
{
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    CString folder(module);
    return folder.Left(folder.ReverseFind(L'\\'));
}
}

TEST(IconDialog, OkGivesTheExpandedPathAndTheChosenIndex)
{
    ctltest::ControlsTestApp app;
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const CString shell32 = CString(system) + L"\\shell32.dll";

    CIconDialog expand(L"%SystemRoot%\\system32\\shell32.dll", 3, CIconDialog::kExpandEnvironment);
    // Wine's picker may answer OK at once without a window; the test presses OK otherwise.
    ASSERT_EQ(IDOK, RunPicker(expand, [](HWND picker) { fectest::PressButton(picker, IDOK); }));
    // Letter case may differ between the two paths. MakeLower changes its string in place, so it
    // works on copies.
    EXPECT_EQ(CString(shell32).MakeLower(), CString(expand.GetPath()).MakeLower());
    EXPECT_EQ(3, expand.GetIconIndex());

    // Relative to the program's folder when the file lies on its drive; absolute elsewhere.
    const CString program = ProgramFolder() + L"\\test_controls.exe";
    CIconDialog nearby(program, 0, CIconDialog::kRelativeToProgram);
    ASSERT_EQ(IDOK, RunPicker(nearby, [](HWND picker) { fectest::PressButton(picker, IDOK); }));
    const CString relative = CString(nearby.GetPath()).MakeLower();
    EXPECT_TRUE(relative == L"test_controls.exe" || relative == L".\\test_controls.exe") << relative;
    // Only a different drive makes an absolute path certain. On the same drive the test checks
    // just that the picker was confirmed.
    const bool otherDrive = ::towlower(program[0]) != ::towlower(shell32[0]);
    CIconDialog elsewhere(shell32, 1, CIconDialog::kRelativeToProgram);
    ASSERT_EQ(IDOK, RunPicker(elsewhere, [](HWND picker) { fectest::PressButton(picker, IDOK); }));
    if (otherDrive)
    {
        EXPECT_EQ(CString(shell32).MakeLower(), CString(elsewhere.GetPath()).MakeLower());
    }
}

TEST(IconDialog, CancelKeepsTheCallersValuesAndALongPathIsNeverCut)
{
    ctltest::ControlsTestApp app;
    // Opened without a path, an answer with none is no choice.
    const CString longPath = L"C:\\" + CString(L'i', 300) + L".ico";
    // The path has 3 + 300 + 4 = 307 characters, more than MAX_PATH allows. The picker must then
    // start without it instead of showing its beginning, and the caller's value must stay whole.
    CIconDialog tooLong(longPath, 2, CIconDialog::kExpandEnvironment);
    // This start value contains no "iiii", so the check below also passes on a system whose picker
    // opens no window.
    CString shownPath = L"(not shown)";
    EXPECT_EQ(IDCANCEL, RunPicker(tooLong, [&](HWND picker) {
        shownPath = EditTextOf(picker);
        fectest::PressButton(picker, IDCANCEL);
    }));
    EXPECT_EQ(-1, shownPath.Find(L"iiii")) << shownPath; // no cut path
    EXPECT_EQ(longPath, tooLong.GetPath());
    EXPECT_EQ(2, tooLong.GetIconIndex());

    bool shown = false;
    CIconDialog cancelled(L"%SystemRoot%\\system32\\shell32.dll", 5, CIconDialog::kExpandEnvironment);
    const INT_PTR answer = RunPicker(cancelled, [&](HWND picker) {
        shown = true;
        fectest::PressButton(picker, IDCANCEL);
    });
    // Without a window nothing was cancelled, so the values below would say nothing about Cancel.
    if (!shown)
        GTEST_SKIP() << "this system's icon picker shows no window to cancel";
    EXPECT_EQ(IDCANCEL, answer);
    // The variable must still be unexpanded: expansion belongs to an accepted choice, not to a
    // cancelled one.
    EXPECT_EQ(L"%SystemRoot%\\system32\\shell32.dll", cancelled.GetPath());
    EXPECT_EQ(5, cancelled.GetIconIndex());
}
