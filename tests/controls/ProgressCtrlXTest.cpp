// The extended progress control on a dialog item of a hidden dialog: the progress messages it
// answers itself, the bar styles taken from its window style, the owner's two timers (and
// every timer still reaching the standard control), and its tooltip text.
#include "ControlsTestRes.h"
#include "ControlsTestSupport.h"

#include "controls/ProgressCtrlX.h"

#include "framework/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// What reached the standard control's own procedure.
std::vector<UINT_PTR> g_standardTimers;
// Set by SetUp before the recorder can forward anything to it.
WNDPROC g_standardProc = nullptr;

// Notes the timer ids and passes every message on unchanged, so the standard control behaves as
// usual.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER)
        g_standardTimers.push_back(wParam);
    return ::CallWindowProcW(g_standardProc, hwnd, message, wParam, lParam);
}

class ProgressCtrlXTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list is global and would otherwise still hold the timers of the previous test.
        g_standardTimers.clear();
        ASSERT_TRUE(dialog.Create(IDD_CT_PROGRESS, nullptr));
        HWND item = ::GetDlgItem(dialog, IDC_CT_PROGRESS);
        // The recorder is installed before the bar subclasses the item. It therefore sits beneath
        // the bar and sees only what the bar hands on.
        g_standardProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
        ASSERT_TRUE(bar.SubclassDlgItem(IDC_CT_PROGRESS, &dialog));
    }
    void TearDown() override { dialog.DestroyWindow(); }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return bar.SendMessage(message, wParam, lParam); }

    CDialog dialog;
    CProgressCtrlX bar;
};
}

TEST_F(ProgressCtrlXTest, AnswersTheRangeAndPositionMessagesItself)
{
    // 0x80000000: the high word is taken unsigned.
    EXPECT_EQ(MAKELRESULT(0, 100), Send(PBM_SETRANGE, 0, static_cast<LPARAM>(0x80000000u)));
    EXPECT_EQ(0, Send(PBM_GETRANGE, TRUE, 0));
    // The high word 0x8000 is read as 32768, not as -32768.
    EXPECT_EQ(32768, Send(PBM_GETRANGE, FALSE, 0));
    // The answer is the previous range, packed into two words; the new one is 10 to 200.
    EXPECT_EQ(MAKELRESULT(0, 32768), Send(PBM_SETRANGE32, 10, 200));
    PBRANGE range{};
    EXPECT_EQ(200, Send(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)));
    EXPECT_EQ(10, range.iLow);
    EXPECT_EQ(200, range.iHigh);

    // These messages answer with the value before the change. The new lower limit had lifted the
    // position to 10; it then goes to 50, 55 and, with a step of 20, 75.
    EXPECT_EQ(10, Send(PBM_SETPOS, 50));
    EXPECT_EQ(50, Send(PBM_DELTAPOS, 5));
    EXPECT_EQ(10, Send(PBM_SETSTEP, 20));
    EXPECT_EQ(55, Send(PBM_STEPIT));
    EXPECT_EQ(75, Send(PBM_GETPOS));
    EXPECT_EQ(75, bar.GetPos());
    // SetPos also returns the old position, and 500 is cut to the upper limit of 200.
    EXPECT_EQ(75, bar.SetPos(500));
    EXPECT_EQ(200, Send(PBM_GETPOS));
}

TEST_F(ProgressCtrlXTest, TakesColoursTextAndFontWithoutTheStandardControl)
{
    EXPECT_EQ(static_cast<LRESULT>(CLR_DEFAULT), Send(PBM_SETBARCOLOR, 0, RGB(200, 0, 0)));
    // With wParam 0 the one colour is used for both ends. A non-zero wParam, as in the next
    // message, is the second colour.
    EXPECT_EQ((std::vector<COLORREF>{RGB(200, 0, 0), RGB(200, 0, 0)}), bar.GetColors());
    Send(PBM_SETBARCOLOR, RGB(0, 0, 90), RGB(200, 0, 0));
    EXPECT_EQ((std::vector<COLORREF>{RGB(200, 0, 0), RGB(0, 0, 90)}), bar.GetColors());
    EXPECT_EQ(static_cast<LRESULT>(CLR_DEFAULT), Send(PBM_SETBKCOLOR, 0, RGB(1, 2, 3)));
    EXPECT_EQ(RGB(1, 2, 3), bar.GetBkColor());

    EXPECT_EQ(TRUE, Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Files: %d")));
    EXPECT_EQ(CString(L"Files: %d"), bar.GetTextFormat());
    EXPECT_EQ(9, Send(WM_GETTEXTLENGTH));
    wchar_t shortBuffer[5] = {L'x', L'x', L'x', L'x', L'x'};
    // A buffer of five holds four characters and the terminating null.
    EXPECT_EQ(4, Send(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(shortBuffer)));
    EXPECT_STREQ(L"File", shortBuffer);

    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(0, Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE));
    EXPECT_EQ(reinterpret_cast<LRESULT>(font), Send(WM_GETFONT));
}

TEST_F(ProgressCtrlXTest, SnakeStylesAreWindowStylesAndAWrapTogglesReverseThere)
{
    bar.ModifyStyle(0, PBSX_SNAKE);
    Send(PBM_SETRANGE32, 0, 100);
    Send(PBM_SETSTEP, 10);
    for (int i = 0; i < 14; ++i)
        Send(PBM_STEPIT);
    // After fourteen steps the tail has reached 100. The next step wraps: the position starts
    // again at 10 and the reverse bit flips in the window style.
    EXPECT_EQ(100, bar.GetSnakeTail());
    EXPECT_FALSE(bar.GetStyle() & PBSX_REVERSE);
    Send(PBM_STEPIT);
    EXPECT_EQ(10, bar.GetPos());
    EXPECT_TRUE(bar.GetStyle() & PBSX_REVERSE);
}

TEST_F(ProgressCtrlXTest, TheOwnersTimersStepAndRotateAndEveryTimerReachesTheStandardControl)
{
    Send(PBM_SETRANGE32, 0, 100);
    Send(PBM_SETPOS, 100);
    bar.SetAnimationStep(2);
    // Each tick adds 2 to the offset: 25 ticks give 50, and 50 ticks reach 100, where it returns
    // to 0.
    for (int tick = 1; tick <= 50; ++tick)
    {
        Send(WM_TIMER, CProgressCtrlX::kAnimationTimer);
        if (tick == 25)
        {
            EXPECT_EQ(50, bar.GetAnimationOffset());
        }
    }
    EXPECT_EQ(0, bar.GetAnimationOffset()); // one full rotation

    Send(PBM_SETPOS, 0);
    Send(WM_TIMER, CProgressCtrlX::kStepTimer);
    EXPECT_EQ(10, bar.GetPos());
    // An id that is neither of the two timers moves nothing, but must still be passed on.
    Send(WM_TIMER, 13);
    EXPECT_EQ(10, bar.GetPos());
    EXPECT_EQ(0, bar.GetAnimationOffset());
    // 50 animation ticks, one step and the foreign timer make 52, so the last two are at indexes
    // 50 and 51.
    ASSERT_EQ(52u, g_standardTimers.size());
    EXPECT_EQ(CProgressCtrlX::kStepTimer, g_standardTimers[50]);
    EXPECT_EQ(13u, g_standardTimers[51]);

    // A real timer of the owner's.
    bar.SetTimer(CProgressCtrlX::kAnimationTimer, 10);
    const DWORD end = ::GetTickCount() + qvtest::Patient(5000);
    // WM_TIMER arrives only through the message queue, so the loop has to pump. It ends at the
    // first movement or when the time is up.
    while (bar.GetAnimationOffset() == 0 && ::GetTickCount() < end)
    {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        ctltest::Pump();
    }
    bar.KillTimer(CProgressCtrlX::kAnimationTimer);
    EXPECT_NE(0, bar.GetAnimationOffset());
}

TEST_F(ProgressCtrlXTest, AnEmptyRangeNeitherRotatesNorFailsToPaint)
{
    // Both limits are 5, so the width of the range, by which a share would be divided, is zero.
    Send(PBM_SETRANGE32, 5, 5);
    bar.SetAnimationStep(3);
    Send(WM_TIMER, CProgressCtrlX::kAnimationTimer);
    EXPECT_EQ(0, bar.GetAnimationOffset());
    bar.ModifyStyle(0, PBSX_SHOW_PERCENT | PBSX_TEXT_CENTER);
    dialog.ShowWindow(SW_SHOWNA);
    // RDW_UPDATENOW paints before the call returns, so the percent text is drawn within this test.
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(bar.IsWindow());
}

TEST_F(ProgressCtrlXTest, TheTooltipFollowsThePosition)
{
    CLocToolTipCtrl& tip = bar.GetToolTip();
    ASSERT_TRUE(tip.Create(&dialog));
    ASSERT_TRUE(tip.AddToolString(&bar, L"start"));
    bar.SetToolTipFormat(L"%d%% done", PBSX_SHOW_PERCENT);
    Send(PBM_SETRANGE32, 0, 200);
    Send(PBM_SETPOS, 50);
    wchar_t text[80] = {};
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = dialog.m_hWnd; // tool 0: the control itself
    info.uFlags = TTF_IDISHWND;
    info.uId = reinterpret_cast<UINT_PTR>(bar.m_hWnd);
    info.lpszText = text;
    tip.SendMessage(TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
    // 50 of 200 is 25 percent, and the doubled percent sign of the format comes out as one.
    EXPECT_STREQ(L"25% done", text);
    tip.DestroyWindow();
}
