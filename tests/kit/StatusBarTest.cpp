// The status bar: panes as wide as their strings, texts from the idle update (a disabled
// pane shows nothing), the frame's prompts and menu descriptions with "Ready" after menus,
// clicks that reach the frame, and a pane icon.
#include "KitTestSupport.h"
#include "KitShellRes.h"

#include "kit/CommandBars.h"
#include "kit/ImageManager.h"

#include "framework/res/FrameworkRes.h"

#include <commctrl.h>

using kittest::KitShellTest;
using kittest::PaneShownText;

namespace
{
CRect PaneRect(CWnd& bar, int nPane)
{
    CRect rect;
    bar.SendMessage(SB_GETRECT, nPane, reinterpret_cast<LPARAM>(&rect));
    return rect;
}
}

TEST_F(KitShellTest, PanesAreAsWideAsTheStringsOfTheirIds)
{
    CXTPStatusBar& bar = frame->m_wndStatusBar;
    ASSERT_EQ(4, bar.GetCount());
    EXPECT_EQ(3, bar.CommandToIndex(ID_INDICATOR_NUM));
    EXPECT_EQ(-1, bar.CommandToIndex(12345));
    EXPECT_EQ(static_cast<UINT>(ID_INDICATOR_CAPS), bar.GetItemID(2));
    EXPECT_EQ(0u, bar.GetItemID(9));
    EXPECT_EQ(L"CAP", bar.GetPaneText(2));

    CDC* dc = bar.GetDC();
    HGDIOBJ old = ::SelectObject(dc->m_hDC, reinterpret_cast<HGDIOBJ>(bar.SendMessage(WM_GETFONT)));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc->m_hDC, L"Ln 99999, Col 999", 17, &extent);
    ::SelectObject(dc->m_hDC, old);
    bar.ReleaseDC(dc);
    CRect position = PaneRect(bar, 1), caps = PaneRect(bar, 2);
    EXPECT_GE(position.Width(), extent.cx);
    EXPECT_LT(caps.Width(), position.Width());
    EXPECT_GT(PaneRect(bar, 0).Width(), position.Width()); // the message pane takes the rest
    CRect itemRect;
    bar.GetItemRect(1, &itemRect);
    EXPECT_EQ(position, itemRect);
}

TEST_F(KitShellTest, IdleUpdatesSetPaneTextsAndDisabledPanesShowNothing)
{
    CXTPStatusBar& bar = frame->m_wndStatusBar;
    kittest::IdleUpdate(frame);
    EXPECT_EQ(L"Ln 0, Col 1", PaneShownText(&bar, 1));
    // Caps Lock is off: the indicator is disabled, keeps its text and shows none.
    EXPECT_FALSE(bar.IsPaneEnabled(2));
    EXPECT_EQ(L"", PaneShownText(&bar, 2));
    EXPECT_EQ(L"CAP", bar.GetPaneText(2));
}

TEST_F(KitShellTest, APaneNoLongerAnsweredShowsNothingUntilAViewAnswersItAgain)
{
    CXTPStatusBar& bar = frame->m_wndStatusBar;
    kittest::IdleUpdate(frame);
    ASSERT_EQ(L"Ln 0, Col 1", PaneShownText(&bar, 1));

    // The last document goes: no view answers the position pane, which must not go on
    // showing the figures of the view that is gone.
    frame->MDIGetActive()->DestroyWindow();
    kittest::Pump();
    ASSERT_EQ(nullptr, frame->MDIGetActive());
    kittest::IdleUpdate(frame);
    EXPECT_EQ(L"", PaneShownText(&bar, 1));
    EXPECT_FALSE(bar.IsPaneEnabled(1));

    // A new document's view answers it again.
    app->OnFileNew();
    kittest::Pump();
    kittest::IdleUpdate(frame);
    EXPECT_TRUE(bar.IsPaneEnabled(1));
    EXPECT_EQ(L"Ln 0, Col 1", PaneShownText(&bar, 1));
}

TEST_F(KitShellTest, PromptsAndMenuDescriptionsShowAndReadyComesBackAfterMenus)
{
    CXTPStatusBar& bar = frame->m_wndStatusBar;
    EXPECT_EQ(L"Ready", PaneShownText(&bar, 0));
    frame->SendMessage(WM_SETMESSAGESTRING, ID_KS_CUT);
    EXPECT_EQ(L"Cuts the selection", PaneShownText(&bar, 0));

    CXTPCommandBar* edit = kittest::MenuPopup(Bars(), L"&Edit");
    kittest::OpenMenu(frame, edit);
    HMENU menu = edit->GetNativeMenu();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        if (edit->GetNativeItem(i) && edit->GetNativeItem(i)->GetID() == ID_KS_COPY)
            frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(::GetMenuItemID(menu, i), MF_STRING),
                               reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(L"Copies the selection", PaneShownText(&bar, 0));
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(L"Ready", PaneShownText(&bar, 0));
}

TEST_F(KitShellTest, ClicksOnPanesReachTheFrame)
{
    CXTPStatusBar& bar = frame->m_wndStatusBar;
    CPoint center = PaneRect(bar, 1).CenterPoint();
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(center.x, center.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(center.x, center.y));
    std::vector<CString> expected = {L"frame:statusclick 1"};
    EXPECT_EQ(expected, kitshell::Events());
}

TEST_F(KitShellTest, APaneShowsACopyOfAnIcon)
{
    CXTPStatusBar& bar = frame->m_wndStatusBar;
    HICON icon = XTPImageManager()->GetIcon(ID_KS_CUT);
    ASSERT_NE(nullptr, icon);
    ASSERT_TRUE(bar.SetPaneIcon(1, icon));
    HICON shown = reinterpret_cast<HICON>(bar.SendMessage(SB_GETICON, 1));
    EXPECT_NE(nullptr, shown);
    EXPECT_NE(icon, shown);
    EXPECT_TRUE(bar.SetPaneIcon(1, nullptr));
    EXPECT_EQ(nullptr, reinterpret_cast<HICON>(bar.SendMessage(SB_GETICON, 1)));
}
