// The progress window: its layout, Escape and the Cancel button (modal and not), the main
// window disabled while it is modal, its place in the profile, its text, WM_QUIT met while it
// pumps, and a worker feeding it while the user-interface thread cancels and waits.
#include "ControlsTestSupport.h"

#include "controls/ProgressWnd.h"

#include "framework/base/Handle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using ctltest::ControlsTestApp;

namespace
{
// Gives each test an application object and a visible main window of a known place and size, which
// the progress windows disable, centre over and hand the activation back to. The profile helpers
// read and write the same X and Y values that a progress window uses for its place.
class ProgressWndTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"Main", WS_OVERLAPPEDWINDOW, 100, 80, 600, 400,
                                  nullptr, nullptr));
        // Shown without being activated; tests that depend on the active window set it themselves.
        main.ShowWindow(SW_SHOWNA);
        app.m_pMainWnd = &main;
    }
    void TearDown() override
    {
        // Cleared before the window is destroyed, so the application never points to a dead main
        // window.
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
        ctltest::Pump();
    }
    void StorePosition(int x, int y)
    {
        EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"X", x));
        EXPECT_TRUE(app.WriteProfileInt(L"Settings", L"Y", y));
    }
    CPoint StoredPosition()
    {
        // The default -1 stands for a value that was never stored, and a progress window does not
        // use -1, -1 as a place either.
        return CPoint(static_cast<int>(app.GetProfileInt(L"Settings", L"X", -1)),
                      static_cast<int>(app.GetProfileInt(L"Settings", L"Y", -1)));
    }
    static CRect WindowRect(CWnd& wnd)
    {
        CRect rect;
        wnd.GetWindowRect(&rect);
        return rect;
    }
    static CString TextOf(CWnd& wnd) { return wnd.GetWindowText(); }

    // Declared before the window, so it is constructed first and destroyed last.
    ControlsTestApp app;
    CWnd main;
};

// Runs fn on a thread of its own; the thread's handle.
HANDLE StartThread(std::function<void()>* fn)
{
    // Only the pointer is handed over, so the function object must outlive the thread. The lambda
    // captures nothing, which lets it convert to the plain function pointer that CreateThread
    // takes. The caller owns the handle, null on failure.
    return ::CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            (*static_cast<std::function<void()>*>(parameter))();
            return 0;
        },
        fn, 0, nullptr);
}
}

TEST_F(ProgressWndTest, LaysOutFourLinesOfTextWithTheBarBesideCancelUnderneath)
{
    CProgressWnd wnd(&main, L"Copying", FALSE);
    ASSERT_TRUE(wnd.IsWindow());
    EXPECT_EQ(CString(L"Copying"), TextOf(wnd));
    EXPECT_EQ(CString(L" Cancel "), TextOf(wnd.GetCancelButton()));
    EXPECT_TRUE(wnd.IsWindowVisible());
    // Without a system menu the title bar has no close box.
    EXPECT_FALSE(wnd.GetStyle() & WS_SYSMENU);
    CRect text, bar, cancel, client;
    wnd.GetTextControl().GetWindowRect(&text);
    wnd.GetBar().GetWindowRect(&bar);
    wnd.GetCancelButton().GetWindowRect(&cancel);
    wnd.GetClientRect(&client);
    EXPECT_EQ(390, text.Width());
    TEXTMETRICW metrics{};
    {
        // The line height depends on the font, so it is measured with the control's own font
        // instead of being written as a number.
        CClientDC dc(&wnd.GetTextControl());
        CSelectObject font(dc, *wnd.GetTextControl().GetFont());
        dc.GetTextMetrics(&metrics);
    }
    EXPECT_EQ(4 * metrics.tmHeight, text.Height());
    EXPECT_EQ(text.right, cancel.right); // right-aligned under the text
    EXPECT_EQ(text.bottom + 10, cancel.top);
    EXPECT_EQ(text.left, bar.left);
    EXPECT_EQ(cancel.left - 10, bar.right);
    // The text's 390 pixels plus 20 for the margins.
    EXPECT_EQ(410, client.Width());
    // A COLORREF holds blue in its high byte, so this is a light blue (red 64, green 64, blue 255)
    // that runs to black.
    EXPECT_EQ(static_cast<COLORREF>(0x00FF4040), wnd.GetBar().GetStartColor());
    EXPECT_EQ(static_cast<COLORREF>(0), wnd.GetBar().GetEndColor());
}

TEST_F(ProgressWndTest, EscapeWaitingInTheQueueCancelsOnSetPosModalOrNot)
{
    for (BOOL modal : {FALSE, TRUE})
    {
        CProgressWnd wnd(&main, L"Working", FALSE);
        if (modal)
        {
            ASSERT_TRUE(wnd.BeginModal());
        }
        wnd.SetRange(0, 100, 1);
        wnd.SetPos(3);
        ASSERT_FALSE(wnd.IsCancelled());
        // Posted, not sent: the key stays in the queue until the next SetPos pumps messages.
        wnd.PostMessage(WM_CHAR, VK_ESCAPE, 0);
        wnd.SetPos(10);
        EXPECT_TRUE(wnd.IsCancelled()) << "modal " << modal;
        if (modal)
        {
            // Cancelling a modal window destroys it, while a modeless one is only hidden.
            EXPECT_FALSE(wnd.IsWindow());
            continue;
        }
        // Hidden, and shown again by the next position.
        ASSERT_TRUE(wnd.IsWindow());
        EXPECT_FALSE(wnd.IsWindowVisible());
        wnd.SetPos(20);
        EXPECT_TRUE(wnd.IsWindowVisible());
        // Showing the window again does not take the cancellation back.
        EXPECT_TRUE(wnd.IsCancelled());
    }
    EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(ProgressWndTest, AModalButtonReleaseOverCancelCancelsAndGivesTheMainWindowTheKeyboardBackAtOnce)
{
    CWnd edit;
    // A child with the focus, to show that the focus returns to the same control and not merely to
    // the main window.
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main.m_hWnd, nullptr));
    main.SetActiveWindow();
    edit.SetFocus();
    // On the heap, so that the test can destroy it and check the main window afterwards.
    auto wnd = std::make_unique<CProgressWnd>(&main, L"Working", FALSE);
    ASSERT_TRUE(wnd->BeginModal(L"Ignored"));
    EXPECT_EQ(CString(L"Working"), TextOf(*wnd)); // the title of the creation stays
    EXPECT_FALSE(main.IsWindowEnabled());
    wnd->SetRange(0, 50, 1);
    wnd->SetPos(7);
    wnd->SetText(L"Step %d", 7);
    EXPECT_EQ(wnd->m_hWnd, ::GetActiveWindow());
    // Taken while the window still exists; cancelling destroys it and must store this same place.
    const CPoint place = WindowRect(*wnd).TopLeft();

    // The caller may still wind its work down: the main window takes input again meanwhile.
    ::PostMessageW(wnd->GetCancelButton().m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    // The button release posted above is handled in here.
    wnd->SetPos(8);
    EXPECT_TRUE(wnd->IsCancelled());
    EXPECT_FALSE(wnd->IsWindow());
    EXPECT_EQ(place, StoredPosition());
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(main.m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(edit.m_hWnd, ::GetFocus());
    // Without a window: the last position given, and nothing else.
    EXPECT_EQ(8, wnd->SetPos(9));
    wnd->SetText(L"gone");
    wnd->Show();
    EXPECT_FALSE(wnd->IsWindow());
    // Destroying the object after the cancellation must not disturb the main window, which is
    // already enabled.
    wnd.reset();
    EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(ProgressWndTest, AModalWindowOverAModalDialogLeavesItsOwnerDisabledAndTheDialogActive)
{
    // A modal dialog of the main window, as the date dialog over the frame.
    CWnd dialog;
    ASSERT_TRUE(dialog.CreateEx(0, AfxRegisterWndClass(0), L"Dialog", WS_POPUP | WS_CAPTION, 200, 200, 200, 100,
                                main.m_hWnd, nullptr));
    // Does by hand what a running modal dialog does to its owner.
    main.EnableWindow(FALSE);
    dialog.ShowWindow(SW_SHOW);
    dialog.SetActiveWindow();
    {
        // No window exists yet; BeginModal creates it, and so its title is used here.
        CProgressWnd wnd;
        ASSERT_TRUE(wnd.BeginModal(L"Made here"));
        EXPECT_EQ(CString(L"Made here"), TextOf(wnd));
        EXPECT_TRUE(wnd.IsModal());
        wnd.SetPos(1); // the pump gives it the focus
        EXPECT_EQ(wnd.m_hWnd, ::GetActiveWindow());
    }
    // The main window was already disabled when the progress window became modal, so ending that
    // must not enable it under the dialog.
    EXPECT_FALSE(main.IsWindowEnabled());
    EXPECT_EQ(dialog.m_hWnd, ::GetActiveWindow());
    // Enabled before the dialog goes, because Windows cannot activate a disabled owner when its
    // dialog is destroyed.
    main.EnableWindow(TRUE);
    dialog.DestroyWindow();
}

TEST_F(ProgressWndTest, AStoredPlaceOnTheScreenIsUsedAndAnyOtherCentresOverTheOwner)
{
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const struct
    {
        // In turn: nothing stored, beyond the right edge of the screen, above its top edge, and a
        // usable place.
        int x, y;
        bool used;
    } cases[] = {{-1, -1, false}, {screenWidth + 5, 10, false}, {40, -3, false}, {40, 30, true}};
    for (const auto& c : cases)
    {
        // Written anew for each case, since the window of the previous case stored 55, 66 when it
        // was destroyed.
        StorePosition(c.x, c.y);
        CProgressWnd wnd(&main, L"Place", FALSE);
        const CRect rect = WindowRect(wnd);
        if (c.used)
        {
            EXPECT_EQ(CPoint(40, 30), rect.TopLeft());
        }
        else
        {
            const CPoint centre = WindowRect(main).CenterPoint();
            // One pixel of tolerance, as halving an odd size rounds.
            EXPECT_LE(std::abs(rect.CenterPoint().x - centre.x), 1) << c.x << "," << c.y;
            EXPECT_LE(std::abs(rect.CenterPoint().y - centre.y), 1) << c.x << "," << c.y;
        }
        // Moved away from where it opened, so that the stored place can only come from the
        // destruction at the end of this pass.
        wnd.SetWindowPos(nullptr, 55, 66, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    EXPECT_EQ(CPoint(55, 66), StoredPosition()); // saved as it went
}

TEST_F(ProgressWndTest, TextsAreCutAt511CharactersAndShowTheirAmpersands)
{
    CProgressWnd wnd(&main, L"Text", FALSE);
    wnd.SetText(L"%s", CString(L'x', 600).GetString());
    EXPECT_EQ(511, TextOf(wnd.GetTextControl()).GetLength());
    wnd.SetText(L"Save & Close %d%%", 50);
    EXPECT_EQ(CString(L"Save & Close 50%"), TextOf(wnd.GetTextControl()));
    // The window text holds the ampersand either way; it is this style that stops the control from
    // drawing it as an underline.
    EXPECT_TRUE(wnd.GetTextControl().GetStyle() & SS_NOPREFIX);
}

TEST_F(ProgressWndTest, AQuitMetWhilePumpingIsPostedAgainWithItsExitCode)
{
    CProgressWnd wnd(&main, L"Quit", FALSE);
    ::PostQuitMessage(42);
    // Its pump meets the quit message. Swallowing it there would leave the program's own message
    // loop running.
    wnd.SetPos(5);
    MSG msg{};
    // Removing the message also keeps it from reaching the pumping in TearDown.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(42u, msg.wParam);
    // The position is applied although the pump was interrupted.
    EXPECT_EQ(5, wnd.GetBar().GetPos());
}

TEST_F(ProgressWndTest, AWorkerFeedingTheWindowNeverBlocksTheUserInterfaceThreadWaitingForIt)
{
    CProgressWnd wnd(&main, L"Worker", FALSE);
    ASSERT_TRUE(wnd.BeginModal());
    wnd.SetShowPercent(TRUE);
    wnd.SetRange(0, 1000, 1);
    wnd.SetPos(0);
    std::atomic<int> steps{0};
    // Captures the window and the counter by reference, so the thread has to end before this test
    // returns. Cancellation is its only way out.
    std::function<void()> worker = [&] {
        while (!wnd.IsCancelled())
        {
            // fetch_add returns the value before the addition, so the steps run 0 to 999 and start
            // over, always within the range.
            const int step = steps.fetch_add(1) % 1000;
            wnd.SetText(L"Step %d", step);
            wnd.SetPos(step);
            wnd.Show();
        }
    };
    CObjectHandle thread(StartThread(&worker));
    ASSERT_TRUE(thread);
    // The window takes the worker's news while this thread pumps, and the worker goes on past
    // its first step (on a busy machine it may not have reached its second when the first
    // news arrives).
    const DWORD end = ::GetTickCount() + qvtest::Patient(10000);
    // Waits for both signs of progress, a text that arrived and a second step, with the deadline
    // as the way out if either fails to come.
    while ((TextOf(wnd.GetTextControl()).IsEmpty() || steps.load() < 2) && ::GetTickCount() < end)
        wnd.PumpPendingMessages(FALSE);
    EXPECT_EQ(0, TextOf(wnd.GetTextControl()).Find(L"Step "));

    // Cancel, then wait for the worker without pumping.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(CProgressWnd::kCancelId, BN_CLICKED),
                    reinterpret_cast<LPARAM>(wnd.GetCancelButton().m_hWnd));
    EXPECT_TRUE(wnd.IsCancelled());
    // This thread handles no messages while it waits. A worker call that needed an answer from it
    // would hang, and the wait would time out.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread.Get(), qvtest::Patient(10000)));
    EXPECT_GT(steps.load(), 1);
    // Handles what the worker may have left in the queue, now that the cancelled modal window is
    // gone.
    ctltest::Pump();
}
