// The window list: what it lists, what its buttons do, and where it opens.
#include "PanesTestSupport.h"

#include "kit/WindowList.h"
#include "kit/res/DockingRes.h"

#include <functional>

using kittest::MainShellTest;

namespace
{
// Runs the real modal dialog without a user: a callback at the end of the dialog's initialisation
// selects entries, clicks buttons, checks the outcome and closes the dialog, so DoModal returns to
// the test. The list entries are compared with the frame's document windows by handle. The size
// test also passes state from one dialog to the next through the application's profile.
class CDrivenWindowList : public CXTWindowList
{
public:
    using CXTWindowList::CXTWindowList;
    // Set it before DoModal. It has to end the dialog, by EndDialog or by a button that does so,
    // or DoModal keeps waiting.
    std::function<void(CDrivenWindowList&)> onInit;
    BOOL OnInitDialog() override
    {
        // The base class goes first, so the callback finds the list filled and the active window
        // selected.
        BOOL result = CXTWindowList::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
    std::vector<HWND> Listed() const
    {
        std::vector<HWND> windows;
        for (int i = 0; i < m_lboxWindows.GetCount(); ++i)
            windows.push_back(reinterpret_cast<HWND>(m_lboxWindows.GetItemData(i)));
        return windows;
    }
    // Gives -1 for a window that is not listed, which the tests use as proof of absence.
    int IndexOf(HWND hWnd) const
    {
        for (int i = 0; i < m_lboxWindows.GetCount(); ++i)
            if (reinterpret_cast<HWND>(m_lboxWindows.GetItemData(i)) == hWnd)
                return i;
        return -1;
    }
    // Sends the message a real button sends to its parent. It is sent, not posted, so the command
    // has run when this returns.
    void Click(UINT nID) { SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, nID))); }
    BOOL Enabled(UINT nID) const { return ::IsWindowEnabled(::GetDlgItem(m_hWnd, nID)); }
};
}

TEST_F(MainShellTest, TheWindowListShowsTheVisibleDocumentsAndActivatesOne)
{
    CKitShellChildFrame* first = dynamic_cast<CKitShellChildFrame*>(frame->MDIGetActive());
    // With the document already open this makes three windows; hiding this one leaves two to list.
    CKitShellChildFrame* hidden = NewDocument();
    CKitShellChildFrame* last = NewDocument();
    hidden->ShowWindow(SW_HIDE);
    CDrivenWindowList dialog(frame);
    dialog.onInit = [&](CDrivenWindowList& d) {
        std::vector<HWND> listed = d.Listed();
        EXPECT_EQ(2u, listed.size());
        EXPECT_EQ(-1, d.IndexOf(hidden->m_hWnd));
        // The active window is selected: one entry, Activate can run.
        ASSERT_GE(d.IndexOf(last->m_hWnd), 0);
        EXPECT_TRUE(d.m_lboxWindows.GetSel(d.IndexOf(last->m_hWnd)));
        EXPECT_EQ(1, d.m_lboxWindows.GetSelCount());
        EXPECT_TRUE(d.Enabled(XTP_IDC_WINDOWLIST_ACTIVATE));
        // Two selected: no Activate; none: nothing but OK.
        d.m_lboxWindows.SetSel(-1, TRUE);
        // Index -1 addresses all entries at once. A selection set from code sends no change notice
        // to the dialog, so the button states are refreshed by hand.
        d.SetButtonStates();
        EXPECT_FALSE(d.Enabled(XTP_IDC_WINDOWLIST_ACTIVATE));
        EXPECT_TRUE(d.Enabled(XTP_IDC_WINDOWLIST_CLOSE));
        EXPECT_TRUE(d.Enabled(XTP_IDC_WINDOWLIST_SAVE));
        d.m_lboxWindows.SetSel(-1, FALSE);
        d.SetButtonStates();
        EXPECT_FALSE(d.Enabled(XTP_IDC_WINDOWLIST_CLOSE));
        EXPECT_FALSE(d.Enabled(XTP_IDC_WINDOWLIST_MINIMIZE));
        EXPECT_TRUE(d.Enabled(IDOK));

        d.m_lboxWindows.SetSel(d.IndexOf(first->m_hWnd), TRUE);
        // In a list with multiple selection the caret is kept apart from the selection, so both
        // are put on the same entry.
        d.m_lboxWindows.SetCaretIndex(d.IndexOf(first->m_hWnd));
        d.SetButtonStates();
        // Activate closes the dialog itself with IDOK, so no EndDialog follows.
        d.Click(XTP_IDC_WINDOWLIST_ACTIVATE);
    };
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(first->m_hWnd, frame->MDIGetActive()->m_hWnd);
}

TEST_F(MainShellTest, ClosingFromTheWindowListKeepsAWindowThatStaysOpen)
{
    CKitShellChildFrame* first = dynamic_cast<CKitShellChildFrame*>(frame->MDIGetActive());
    CKitShellChildFrame* stubborn = NewDocument();
    CKitShellChildFrame* third = NewDocument();
    stubborn->m_bKeepOpen = TRUE;
    // Closing a frame window also ends its object, so later checks use handles taken beforehand.
    const HWND firstWnd = first->m_hWnd, thirdWnd = third->m_hWnd;
    CDrivenWindowList dialog(frame);
    dialog.onInit = [&](CDrivenWindowList& d) {
        // The active third window starts out selected; without this it would be closed too.
        d.m_lboxWindows.SetSel(-1, FALSE);
        d.m_lboxWindows.SetSel(d.IndexOf(firstWnd), TRUE);
        d.m_lboxWindows.SetSel(d.IndexOf(stubborn->m_hWnd), TRUE);
        d.SetButtonStates();
        d.Click(XTP_IDC_WINDOWLIST_CLOSE);
        // Refilled: the window that would not close is still there, the other one is gone.
        EXPECT_EQ(-1, d.IndexOf(firstWnd));
        EXPECT_GE(d.IndexOf(stubborn->m_hWnd), 0);
        EXPECT_GE(d.IndexOf(thirdWnd), 0);
        EXPECT_EQ(2, d.m_lboxWindows.GetCount());
        // The active window is selected again.
        EXPECT_EQ(1, d.m_lboxWindows.GetSelCount());
        // Close leaves the dialog open, so the callback ends it.
        d.EndDialog(IDOK);
    };
    dialog.DoModal();
    EXPECT_FALSE(::IsWindow(firstWnd));
    EXPECT_TRUE(Logged(L"child:kept"));
    stubborn->m_bKeepOpen = FALSE;
}

TEST_F(MainShellTest, TheWindowListOpensAtTheSizeItWasClosedAt)
{
    CRect closedAt;
    {
        CDrivenWindowList dialog(frame);
        dialog.onInit = [&](CDrivenWindowList& d) {
            d.MoveWindow(40, 50, 600, 420);
            // Read back instead of assumed, since the window may adjust the size it is asked to
            // take.
            d.GetWindowRect(&closedAt);
            d.EndDialog(IDOK);
        };
        dialog.DoModal();
    }
    LPBYTE raw = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app->GetProfileBinary(L"WindowList", L"WindowPlacement", &raw, &bytes));
    // GetProfileBinary allocates the buffer with new[] and leaves it to the caller.
    delete[] raw;
    // The size of a WINDOWPLACEMENT: three 4-byte fields, two points of 8 bytes and a rectangle of
    // 16, so 12 + 16 + 16 = 44.
    EXPECT_EQ(44u, bytes);

    // Opens a new dialog on each call and returns the rectangle it came up with. Closing stores a
    // placement again, so a test value has to be written right before the call that should read
    // it.
    auto openedAt = [&] {
        CRect rc;
        CDrivenWindowList dialog(frame);
        dialog.onInit = [&](CDrivenWindowList& d) {
            d.GetWindowRect(&rc);
            d.EndDialog(IDOK);
        };
        dialog.DoModal();
        return rc;
    };
    CRect again = openedAt();
    EXPECT_EQ(closedAt, again);
    // The list grew with the dialog; the buttons kept to its right edge.

    // A value of another size is no placement: the template's size.
    BYTE junk[40] = {};
    // 40 bytes instead of 44, so the stored value is turned down by its length.
    EXPECT_TRUE(app->WriteProfileBinary(L"WindowList", L"WindowPlacement", junk, sizeof(junk)));
    EXPECT_NE(closedAt.Size(), openedAt().Size());

    // Off every monitor: it opens on the nearest work area, at its size.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    wp.showCmd = SW_SHOWNORMAL;
    // 40560 - 40000 gives the width 560 and 30380 - 30000 the height 380, which must survive the
    // move onto a monitor.
    wp.rcNormalPosition = CRect(40000, 30000, 40560, 30380);
    EXPECT_TRUE(app->WriteProfileBinary(L"WindowList", L"WindowPlacement", reinterpret_cast<LPBYTE>(&wp), sizeof(wp)));
    CRect moved = openedAt();
    EXPECT_EQ(CSize(560, 380), moved.Size());
    EXPECT_LT(moved.left, ::GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_LT(moved.top, ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TEST_F(MainShellTest, TheListGrowsWithTheDialogAndTheButtonsKeepToItsRightEdge)
{
    CDrivenWindowList dialog(frame);
    dialog.onInit = [&](CDrivenWindowList& d) {
        CRect list, button, client;
        auto place = [&] {
            d.m_lboxWindows.GetWindowRect(&list);
            d.m_btnActivate.GetWindowRect(&button);
            d.GetClientRect(&client);
            // Brings the client area into screen coordinates like the other two rectangles, so
            // that edges can be subtracted.
            d.ClientToScreen(&client);
        };
        place();
        // The gaps are measured before resizing: the list's to the right and bottom edges, the
        // button's to the right and top.
        const int listRight = client.right - list.right, buttonRight = client.right - button.right;
        const int listBottom = client.bottom - list.bottom, buttonTop = button.top - client.top;
        CRect window;
        d.GetWindowRect(&window);
        // With 120 more in width and 80 in height, equal gaps mean that the list's right edge
        // moved by 120 and its bottom by 80, while the button moved 120 to the right and stayed at
        // its height.
        d.MoveWindow(window.left, window.top, window.Width() + 120, window.Height() + 80);
        place();
        EXPECT_EQ(listRight, client.right - list.right);
        EXPECT_EQ(listBottom, client.bottom - list.bottom);
        EXPECT_EQ(buttonRight, client.right - button.right);
        EXPECT_EQ(buttonTop, button.top - client.top);
        d.EndDialog(IDOK);
    };
    dialog.DoModal();
}

