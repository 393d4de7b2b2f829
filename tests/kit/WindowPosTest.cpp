// The window placement kept in "Settings"/"Window Position": what is saved, and what a value
// from the settings may do to a window.
#include "KitTestSupport.h"

#include "kit/ScreenFit.h"
#include "kit/WindowPos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
const wchar_t kSection[] = L"Settings";
const wchar_t kEntry[] = L"Window Position";

// Each test gets a fresh application object and one hidden top-level window. The helpers write
// records straight into the settings, so that LoadWindowPos can be fed values that SaveWindowPos
// would not write.
class WindowPosTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), L"placed", WS_OVERLAPPEDWINDOW, 100, 100, 400, 300,
                                    nullptr, nullptr));
    }
    void TearDown() override { window.DestroyWindow(); }

    // Copies the whole 44-byte structure and then cuts or pads it to the wanted size: 40 drops the
    // last four bytes, which belong to rcNormalPosition, and 48 adds four zero bytes at the end.
    void Store(const WINDOWPLACEMENT& wp, UINT bytes = sizeof(WINDOWPLACEMENT))
    {
        std::string data(reinterpret_cast<const char*>(&wp), sizeof(wp));
        data.resize(bytes, '\0');
        EXPECT_TRUE(app.WriteProfileBinary(kSection, kEntry, reinterpret_cast<LPBYTE>(data.data()), bytes));
    }
    // Everything not set here stays zero, so the cases differ in length, show state and rectangle
    // alone.
    static WINDOWPLACEMENT Placement(UINT showCmd, CRect rc)
    {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        wp.showCmd = showCmd;
        wp.rcNormalPosition = rc;
        return wp;
    }

    // Declared before the window, so it is constructed first and outlives it.
    kittest::KitTestApp app;
    CWnd window;
};
}

TEST_F(WindowPosTest, AMaximisedWindowStaysMaximisedAndEveryOtherStateComesBackNormal)
{
    const struct
    {
        const char* what;
        int show;
        UINT saved;
    } cases[] = {{"normal", SW_SHOWNORMAL, SW_SHOWNORMAL},
                 {"maximised", SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
                 {"minimised", SW_SHOWMINIMIZED, SW_SHOWNORMAL}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Back to normal first, because the round before may have left the window maximised or
        // minimised. The move then sets the normal rectangle, which the following ShowWindow
        // leaves as it is.
        window.ShowWindow(SW_SHOWNORMAL);
        window.MoveWindow(120, 90, 420, 310);
        window.ShowWindow(c.show);
        CXTWindowPos saved;
        ASSERT_TRUE(saved.SaveWindowPos(&window));

        // Stored as the 44-byte record.
        LPBYTE data = nullptr;
        UINT bytes = 0;
        ASSERT_TRUE(app.GetProfileBinary(kSection, kEntry, &data, &bytes));
        delete[] data;
        // Three UINTs, two POINTs and a RECT: 12 + 16 + 16 bytes.
        EXPECT_EQ(44u, bytes);

        // Wipes out the saved state: the window becomes normal, small and hidden, so whatever is
        // found after loading must come from the record.
        window.ShowWindow(SW_HIDE);
        window.ShowWindow(SW_SHOWNORMAL);
        window.MoveWindow(0, 0, 100, 100);
        window.ShowWindow(SW_HIDE);
        CXTWindowPos loaded;
        ASSERT_TRUE(loaded.LoadWindowPos(&window));
        EXPECT_EQ(c.saved, loaded.showCmd);
        EXPECT_FALSE(window.IsWindowVisible()); // placed, not shown: showing is the caller's
        WINDOWPLACEMENT now{};
        window.GetWindowPlacement(&now);
        // MoveWindow took a width and a height, the record holds edges: 120 + 420 = 540 and 90 +
        // 310 = 400.
        EXPECT_EQ(CRect(120, 90, 540, 400), CRect(now.rcNormalPosition));
    }
}

TEST_F(WindowPosTest, ValuesThatAreNoPlacementLeaveTheWindowAlone)
{
    const struct
    {
        const char* what;
        WINDOWPLACEMENT wp;
        UINT bytes;
    } cases[] = {
        {"a record of another size", Placement(SW_SHOWNORMAL, CRect(10, 10, 500, 400)), 40},
        {"a longer record", Placement(SW_SHOWNORMAL, CRect(10, 10, 500, 400)), 48},
        {"a wrong length field", [] { auto wp = Placement(SW_SHOWNORMAL, CRect(10, 10, 500, 400)); wp.length = 12; return wp; }(), 44},
        {"an empty rectangle", Placement(SW_SHOWNORMAL, CRect(10, 10, 10, 400)), 44},
        {"an absurd rectangle", Placement(SW_SHOWNORMAL, CRect(-900000, 10, 500, 400)), 44},
        // Reversed, with a width and height that wrap around in an int to a plausible size.
        {"a reversed rectangle that overflows", Placement(SW_SHOWNORMAL, CRect(2000000000, 2000000000, -2000000000, -2000000000)), 44},
        {"a reversed rectangle", Placement(SW_SHOWNORMAL, CRect(500, 400, 10, 10)), 44},
        {"a left edge beyond any desktop", Placement(SW_SHOWNORMAL, CRect(900000, 10, 500, 400)), 44},
        {"a width beyond an int", Placement(SW_SHOWMAXIMIZED, CRect(-2000000000, 10, 2000000000, 400)), 44},
        {"a show state of nothing", Placement(77, CRect(10, 10, 500, 400)), 44},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Puts the window at the rectangle expected below, so a case that did move it cannot spoil
        // the next one.
        window.MoveWindow(100, 100, 400, 300);
        Store(c.wp, c.bytes);
        CXTWindowPos loaded;
        EXPECT_FALSE(loaded.LoadWindowPos(&window));
        // A refused record leaves nothing of itself behind: showCmd is SW_SHOW even where the
        // record said 77 or SW_SHOWMAXIMIZED.
        EXPECT_EQ(static_cast<UINT>(SW_SHOW), loaded.showCmd);
        CRect rc;
        window.GetWindowRect(&rc);
        EXPECT_EQ(CRect(100, 100, 500, 400), rc);
    }
    // Nothing saved at all.
    EXPECT_TRUE(app.WriteProfileString(kSection, nullptr, nullptr));
    // The null entry name above removes the whole section, so this load finds no value to judge.
    CXTWindowPos missing;
    EXPECT_FALSE(missing.LoadWindowPos(&window));
    EXPECT_EQ(static_cast<UINT>(SW_SHOW), missing.showCmd);
}

TEST_F(WindowPosTest, APlacementOffEveryMonitorComesOntoTheNearestWorkArea)
{
    // 600 wide and 450 high, far to the right and below. Only the position may change, since that
    // size fits a usual screen.
    Store(Placement(SW_SHOWMAXIMIZED, CRect(30000, 20000, 30600, 20450)));
    CXTWindowPos loaded;
    ASSERT_TRUE(loaded.LoadWindowPos(&window));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMAXIMIZED), loaded.showCmd);
    CRect rc(loaded.rcNormalPosition);
    EXPECT_EQ(600, rc.Width());
    EXPECT_EQ(450, rc.Height());
    CRect work = XTPWorkAreaOf(rc);
    CRect both;
    EXPECT_TRUE(both.IntersectRect(&rc, &work));
    // The intersection equals the rectangle only when no part of it sticks out of the work area.
    EXPECT_EQ(rc, both);

    // Larger than the screen: it is made to fit.
    CRect huge(0, 0, work.Width() + 500, work.Height() + 500);
    EXPECT_TRUE(XTPFitRectToWorkArea(huge));
    EXPECT_LE(huge.Width(), work.Width());
    EXPECT_LE(huge.Height(), work.Height());
    // Where it can be reached, it stays.
    CRect fine(work.left + 10, work.top + 10, work.left + 300, work.top + 200);
    // The function changes its argument in place and returns TRUE when it had to, so the original
    // is kept for comparison.
    CRect same = fine;
    EXPECT_FALSE(XTPFitRectToWorkArea(same));
    EXPECT_EQ(fine, same);
}
