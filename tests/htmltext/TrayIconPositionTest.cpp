// The tray-icon locator on a fake notification area of the test's own ("Shell_TrayWnd" >
// "TrayNotifyWnd" > a real toolbar whose buttons' data point to window-and-id records), its
// pixel scan on a picture, its cache and its fallback where there is no tray at all.
#include "htmltext/TrayIconPosition.h"

#include "core/PixelImage.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdint>
#include <vector>

namespace
{
// Each test replaces what the locator asks of the system (shell rectangle, tray window, clock,
// screen pixels, icon change) with answers held in the fixture, then checks the point and the
// return value of GetIconRect. That value is 1 for an icon found, 0 for a fallback point and -1
// when nothing is tracked. Where a tray is wanted, MakeTray comes before AddButton, and
// StartTracking before GetIconRect. The tray window sits at the screen's origin, so the
// notification window's offsets inside it are also its screen position.
const RECT kNotifyRect = {100, 100, 300, 140};

ATOM RegisterPlainClass(const wchar_t* name)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    return ::RegisterClassW(&wc);
}

class TrayIconPositionTest : public testing::Test
{
protected:
    TrayIconPositionTest()
    {
        // The static makes the registration run once per process. A fixture is built for every
        // test, and registering the same class name again would fail and return 0.
        static const bool registered = RegisterPlainClass(L"Shell_TrayWnd") && RegisterPlainClass(L"TrayNotifyWnd");
        EXPECT_TRUE(registered);
        owner = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        // Giving no rectangle here sends the locator on to the toolbar, the scan or the fallback
        // point.
        locator.shellIconRect = [](HWND, UINT, RECT&) { return false; };
        locator.findTrayWindow = [this] { return tray; };
        // A scan changes the tracked icon once, so the tests read iconChanges as the number of
        // scans.
        locator.notifyIcon = [this](DWORD message, NOTIFYICONDATAW& data) {
            EXPECT_EQ(DWORD(NIM_MODIFY), message);
            EXPECT_EQ(owner, data.hWnd);
            ++iconChanges;
            return TRUE;
        };
        locator.clock = [this] { return now; };
        picture.Create(kNotifyRect.right - kNotifyRect.left, kNotifyRect.bottom - kNotifyRect.top);
        picture.Fill(0xFFFFFF);
        // Turns a screen position into a picture position: (150, 104) on screen reads the pixel at
        // (50, 4).
        locator.readScreenPixel = [this](int x, int y) {
            return ::GetPixel(picture.GetDC(), x - kNotifyRect.left, y - kNotifyRect.top);
        };
    }
    ~TrayIconPositionTest() override
    {
        // Destroying the tray also destroys its children, the notification window and the toolbar.
        if (tray)
            ::DestroyWindow(tray);
        ::DestroyWindow(owner);
    }
    // The fake tray: the notification window at kNotifyRect, with a toolbar when asked.
    void MakeTray(bool withToolbar)
    {
        tray = ::CreateWindowExW(0, L"Shell_TrayWnd", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        HWND notify = ::CreateWindowExW(0, L"TrayNotifyWnd", L"", WS_CHILD | WS_VISIBLE, kNotifyRect.left,
                                        kNotifyRect.top, 200, 40, tray, nullptr, nullptr, nullptr);
        if (withToolbar)
            toolbar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NODIVIDER,
                                        0, 0, 200, 40, notify, nullptr, nullptr, nullptr);
    }
    // A button whose data leads to the record (window, id); records are reserved beforehand.
    void AddButton(HWND window, UINT id, bool hidden)
    {
        // The button keeps the address of this record, so the vector must not reallocate: a test
        // reserves room before its first button. The handle can be stored in 32 bits because
        // Windows uses only the low 32 bits of a window handle.
        records.push_back({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)), id});
        TBBUTTON button = {};
        button.iBitmap = I_IMAGENONE;
        button.idCommand = static_cast<int>(100 + buttonCount++);
        button.fsState = static_cast<BYTE>(TBSTATE_ENABLED | (hidden ? TBSTATE_HIDDEN : 0));
        button.fsStyle = BTNS_BUTTON;
        button.dwData = reinterpret_cast<DWORD_PTR>(&records.back());
        ::SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        ::SendMessageW(toolbar, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    // TB_GETITEMRECT answers in toolbar coordinates; mapping the rectangle as two points moves
    // both corners to screen coordinates.
    RECT ButtonOnScreen(int index)
    {
        RECT rect = {};
        ::SendMessageW(toolbar, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        ::MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // The block is 32 by 32 pixels and has to fit the picture of 200 by 40, so x may be at most
    // 168 and y at most 8.
    void BlackBlock(int x, int y)
    {
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column)
                picture.GetPixels()[(y + row) * picture.GetWidth() + x + column] = 0;
    }

    // The order and the 32-bit width of the fields matter, because the record is reached only
    // through the button's data pointer.
    struct Record
    {
        uint32_t window;
        uint32_t id;
    };
    HWND owner = nullptr;
    HWND tray = nullptr;
    HWND toolbar = nullptr;
    std::vector<Record> records;
    int buttonCount = 0;
    int iconChanges = 0;
    time_t now = 1000;
    CPixelImage picture;
    CTrayIconPosition locator;
};
}

TEST_F(TrayIconPositionTest, UntrackedIconLeavesThePointAlone)
{
    // The -7 is a mark that would be lost if the locator wrote a point.
    POINT point = {-7, -7};
    EXPECT_EQ(-1, locator.GetIconRect(point, 0, 0));
    EXPECT_EQ(-7, point.x);
    EXPECT_EQ(-7, point.y);
}

TEST_F(TrayIconPositionTest, ToolbarButtonOfTheTrackedIconGivesItsCornerOnScreen)
{
    MakeTray(true);
    records.reserve(3);
    AddButton(owner, 2, false); // another id
    AddButton(owner, 1, false);
    locator.StartTracking(owner, 1);
    POINT point = {};
    EXPECT_EQ(1, locator.GetIconRect(point, 2, 0));
    const RECT button = ButtonOnScreen(1);
    EXPECT_EQ(button.left + 4, point.x);
    EXPECT_EQ(button.top + 6, point.y);
    // The toolbar gave the answer, so no scan ran and the icon was not touched.
    EXPECT_EQ(0, iconChanges);
}

TEST_F(TrayIconPositionTest, HiddenMatchEndsTheSearch)
{
    MakeTray(true);
    records.reserve(3);
    // The hidden button matches first and stops the search, although the next button matches too
    // and is visible. The result is 0 and the point falls back to the area's corner, (104, 106).
    AddButton(owner, 1, true);
    AddButton(owner, 1, false);
    locator.StartTracking(owner, 1);
    POINT point = {};
    EXPECT_EQ(0, locator.GetIconRect(point, 2, 0));
    EXPECT_EQ(kNotifyRect.left + 4, point.x);
    EXPECT_EQ(kNotifyRect.top + 6, point.y);
}

TEST_F(TrayIconPositionTest, PixelScanFindsTheBlackSquare)
{
    // The block covers columns 50 to 81 and rows 4 to 35. Row 33 is the lowest with black at both
    // 31 and 35, so x is 100 + 58 - 1 = 157 and y is 100 + 33 - 6 = 127.
    BlackBlock(50, 4);
    POINT point = {};
    ASSERT_TRUE(locator.ScanForBlackIcon(kNotifyRect, point));
    // The lowest row with black two rows above and below, at the ninth black column.
    EXPECT_EQ(kNotifyRect.left + 50 + 8 - 1, point.x);
    EXPECT_EQ(kNotifyRect.top + 4 + 29 - 6, point.y);

    picture.Fill(0xFFFFFF);
    for (int x = 0; x < 8; ++x) // eight black columns are not enough
        picture.GetPixels()[20 * picture.GetWidth() + 10 + x] = 0;
    EXPECT_FALSE(locator.ScanForBlackIcon(kNotifyRect, point));
}

TEST_F(TrayIconPositionTest, ScanIsCachedForTheAgeOfItsPrecision)
{
    MakeTray(false); // no toolbar: the notification window itself is the area
    BlackBlock(50, 4);
    locator.StartTracking(owner, 1);
    // The scan counts are running totals. A result still holds when its age equals the limit: the
    // scan made at 1000 serves at 1010 and is renewed at 1011. The limit follows the precision of
    // the current call, so the scan of 1011 still serves at 1041 under precision 2.
    const struct
    {
        time_t at;
        int precision;
        int scans;
    } steps[] = {
        {1000, 3, 1}, {1010, 3, 1}, {1011, 3, 2}, // precision 3: 10 seconds
        {1041, 2, 2}, {1042, 2, 3},               // precision 2: 30 seconds
        {1102, 1, 3}, {1103, 1, 4},               // precision 1: 60 seconds
        {1113, 9, 4}, {1114, 0, 5},               // unknown and 0: the default, 10 seconds
    };
    for (const auto& step : steps)
    {
        now = step.at;
        POINT point = {};
        // A cached answer returns 1 just like a fresh scan; only iconChanges tells them apart.
        EXPECT_EQ(1, locator.GetIconRect(point, 3, step.precision)) << step.at;
        EXPECT_EQ(step.scans, iconChanges) << step.at;
        EXPECT_EQ(kNotifyRect.left + 57, point.x);
    }
}

TEST_F(TrayIconPositionTest, MethodOneFailingBothGivesTheAreaCorner)
{
    MakeTray(false);
    locator.StartTracking(owner, 1);
    POINT point = {};
    // Method 1 has no toolbar to search here, and the scan that follows sees only white.
    EXPECT_EQ(0, locator.GetIconRect(point, 1, 3));
    EXPECT_EQ(kNotifyRect.left + 4, point.x);
    EXPECT_EQ(kNotifyRect.top + 6, point.y);
    EXPECT_EQ(1, iconChanges); // the scan ran (and failed): the caller restores its icon
}

TEST_F(TrayIconPositionTest, WithoutAnyTrayNothingIsScannedAndTheIconStays)
{
    locator.StartTracking(owner, 1);
    BlackBlock(0, 0); // black in the guessed corner would have been taken for the icon
    // Every pixel now reads black, so a count of 0 icon changes at the end shows that no scan was
    // tried.
    locator.readScreenPixel = [](int, int) { return RGB(0, 0, 0); };
    for (int method : {0, 3})
    {
        POINT point = {};
        EXPECT_EQ(0, locator.GetIconRect(point, method, 0));
        // The fallback point is derived from the primary screen's size: on 1920 by 1080 it is
        // (1886, 1070).
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(width - 40 + 6, point.x);
        EXPECT_EQ(height - 10, point.y);
    }
    EXPECT_EQ(0, iconChanges);
}
