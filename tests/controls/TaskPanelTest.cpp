// A task panel hosting task-panel dialogs in three groups (one without caption): the dialogs
// never close themselves, take their group's colour (also after a theme change, without
// being made again) while edit boxes keep theirs, collapsing moves the groups below, and Tab
// walks across the groups.
#include "ControlsTestRes.h"
#include "ControlsTestSupport.h"

#include "controls/TaskPanelDlg.h"

#include "kit/TaskPanel.h"

#include "framework/win/WndMsgMap.h"

#include <gtest/gtest.h>

#include <vector>

using ctltest::ControlsTestApp;
using ctltest::Pump;

namespace
{
// A dialog of the panel that records the commands of its buttons.
class PanelDialog : public CTaskPanelDlg
{
public:
    explicit PanelDialog(UINT nIDTemplate) : CTaskPanelDlg(nIDTemplate, nullptr) {}
    std::vector<UINT> commands;
    BOOL closed = FALSE;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (HIWORD(wParam) == BN_CLICKED)
            commands.push_back(LOWORD(wParam));
        return CTaskPanelDlg::OnCommand(wParam, lParam);
    }
    void OnOK() override { closed = TRUE; }
    void OnCancel() override { closed = TRUE; }
};

// A panel that hands the focus it is given from outside to one control, as the find panes do.
class EntryPanel : public CXTPTaskPanel
{
public:
    HWND entry = nullptr;

protected:
    BOOL FocusEntryControl() override
    {
        if (!entry)
            return FALSE;
        ::SetFocus(entry);
        return TRUE;
    }
};

class TaskPanelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        host.CreateEx(0, AfxRegisterWndClass(0), L"pane", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 300, 420,
                      nullptr, nullptr);
        ASSERT_TRUE(panel.Create(WS_VISIBLE, CRect(0, 0, 300, 420), &host, 1));
        find = AddDialog(findDlg, IDD_CT_PANEL_FIND, nullptr);
        options = AddDialog(optionsDlg, IDD_CT_PANEL_OPTIONS, L"Options");
        scope = AddDialog(scopeDlg, IDD_CT_PANEL_SCOPE, L"Scope");
        scope->SetSpecialGroup();
        ::SendDlgItemMessageW(optionsDlg, IDC_CT_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one"));
        Pump();
    }
    void TearDown() override
    {
        findDlg.DestroyWindow();
        optionsDlg.DestroyWindow();
        scopeDlg.DestroyWindow();
        panel.DestroyWindow();
        host.DestroyWindow();
    }
    CXTPTaskPanelGroup* AddDialog(PanelDialog& dlg, UINT nIDTemplate, LPCWSTR caption)
    {
        EXPECT_TRUE(dlg.Create(nIDTemplate, &panel));
        CXTPTaskPanelGroup* group = panel.AddGroup(nIDTemplate);
        group->SetCaption(caption);
        dlg.SetHostItem(group->AddControlItem(dlg.m_hWnd));
        return group;
    }
    HWND Item(CDialog& dlg, int id) const { return ::GetDlgItem(dlg, id); }
    // The colour of the brush a dialog answers for a control's WM_CTLCOLORxxx.
    COLORREF AnsweredColour(CDialog& dlg, UINT message, int id)
    {
        HDC dc = ::GetDC(dlg);
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            ::SendMessageW(dlg, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Item(dlg, id))));
        ::ReleaseDC(dlg, dc);
        LOGBRUSH info{};
        if (!brush || !::GetObjectW(brush, sizeof(info), &info))
            return CLR_INVALID;
        return info.lbColor;
    }
    void PressTab(bool backward = false)
    {
        if (backward)
            ShiftKey(false);
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 1);
        Pump();
        if (backward)
            ShiftKey(true);
    }
    // Shift through this thread's own key state: input sent to the desktop is shared with the
    // other test programs running at the same time in the prefix.
    static void ShiftKey(bool up)
    {
        BYTE keys[256]{};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = up ? 0 : 0x80;
        keys[VK_LSHIFT] = keys[VK_SHIFT];
        ::SetKeyboardState(keys);
    }

    ControlsTestApp app;
    CWnd host;
    EntryPanel panel;
    PanelDialog findDlg{IDD_CT_PANEL_FIND}, optionsDlg{IDD_CT_PANEL_OPTIONS}, scopeDlg{IDD_CT_PANEL_SCOPE};
    CXTPTaskPanelGroup* find = nullptr;
    CXTPTaskPanelGroup* options = nullptr;
    CXTPTaskPanelGroup* scope = nullptr;
};
}

TEST_F(TaskPanelTest, EnterAndEscNeverReachTheDialogs)
{
    ::SetFocus(Item(findDlg, IDC_CT_EDIT));
    for (UINT key : {VK_RETURN, VK_ESCAPE})
    {
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, key, 1);
        Pump();
    }
    EXPECT_FALSE(findDlg.closed);
    EXPECT_TRUE(findDlg.commands.empty()); // the default button was not pressed
    EXPECT_TRUE(findDlg.IsWindowVisible());
    MSG esc{Item(optionsDlg, IDC_CT_CHECK), WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    EXPECT_TRUE(optionsDlg.PreTranslateMessage(&esc));
}

TEST_F(TaskPanelTest, LabelsAndCheckBoxesTakeTheGroupColourEditsKeepTheirs)
{
    for (int theme : {xtpTaskPanelThemeBlue, xtpTaskPanelThemeListView, xtpTaskPanelThemeSystem})
    {
        SCOPED_TRACE(theme);
        panel.SetTheme(theme); // the same dialog windows throughout
        CXTPTaskPanelPaintManager* paint = panel.GetPaintManager();
        const COLORREF normal = paint->GetGroupBackColor(FALSE);
        const COLORREF special = paint->GetGroupBackColor(TRUE);
        EXPECT_EQ(normal, AnsweredColour(optionsDlg, WM_CTLCOLORBTN, IDC_CT_CHECK));
        EXPECT_EQ(normal, AnsweredColour(findDlg, WM_CTLCOLORSTATIC, IDC_CT_LABEL));
        EXPECT_EQ(special, AnsweredColour(scopeDlg, WM_CTLCOLORBTN, IDC_CT_RADIO1));
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), AnsweredColour(findDlg, WM_CTLCOLOREDIT, IDC_CT_EDIT));
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), AnsweredColour(optionsDlg, WM_CTLCOLORLISTBOX, IDC_CT_COMBO));
        // The repaint the theme change asked for has painted the dialogs in the new colour.
        panel.UpdateWindow();
        findDlg.UpdateWindow();
        scopeDlg.UpdateWindow();
        EXPECT_EQ(normal, findDlg.GetBackgroundColor());
        EXPECT_EQ(special, scopeDlg.GetBackgroundColor());
    }
    // A group kind without a client colour of its own shows its other background.
    panel.SetTheme(xtpTaskPanelThemeListView);
    const XTP_TASKPANEL_GROUPCOLORS& colours = panel.GetPaintManager()->GetGroupColors(FALSE);
    EXPECT_EQ(XTP_TASKPANEL_NOCOLOR, colours.clrClient);
    EXPECT_EQ(colours.clrClientBack, options->GetItem(0)->GetBackColor());
}

TEST_F(TaskPanelTest, CollapsingMovesTheGroupsBelowAndHidesTheItems)
{
    const CRect scopeCaption = scope->GetCaptionRect();
    const int optionsHeight = options->GetClientRect().Height();
    ASSERT_GT(optionsHeight, 0);
    options->SetExpanded(FALSE);
    EXPECT_FALSE(optionsDlg.IsWindowVisible());
    EXPECT_EQ(scopeCaption.top - optionsHeight, scope->GetCaptionRect().top);
    CRect scopeWindow;
    scopeDlg.GetWindowRect(&scopeWindow);
    panel.ScreenToClient(&scopeWindow);
    EXPECT_GT(scopeWindow.top, scope->GetCaptionRect().bottom - 1);

    // A click on the caption expands it again, Space on the focused caption collapses it.
    const CRect caption = options->GetCaptionRect();
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caption.left + 5, caption.top + 5));
    EXPECT_TRUE(options->IsExpanded());
    EXPECT_TRUE(optionsDlg.IsWindowVisible());
    EXPECT_EQ(options, panel.GetFocusedGroup());
    panel.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
    EXPECT_FALSE(options->IsExpanded());
    panel.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_TRUE(options->IsExpanded());

    // A group without caption cannot be clicked, and takes no room while collapsed.
    find->SetExpanded(FALSE);
    EXPECT_TRUE(find->GetCaptionRect().IsRectEmpty());
    EXPECT_TRUE(find->GetClientRect().IsRectEmpty());
    EXPECT_LT(options->GetCaptionRect().top, caption.top);
}

TEST_F(TaskPanelTest, TabWalksTheCaptionsAndControlsOfEveryExpandedGroup)
{
    HWND edit = Item(findDlg, IDC_CT_EDIT);
    findDlg.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    ASSERT_EQ(edit, ::GetFocus());
    PressTab();
    EXPECT_EQ(Item(findDlg, IDC_CT_FIND), ::GetFocus());
    PressTab();
    EXPECT_EQ(panel.m_hWnd, ::GetFocus());
    EXPECT_EQ(options, panel.GetFocusedGroup());
    PressTab();
    EXPECT_EQ(Item(optionsDlg, IDC_CT_CHECK), ::GetFocus());
    PressTab();
    EXPECT_EQ(Item(optionsDlg, IDC_CT_COMBO), ::GetFocus());
    PressTab();
    EXPECT_EQ(scope, panel.GetFocusedGroup());
    PressTab();
    EXPECT_EQ(Item(scopeDlg, IDC_CT_RADIO1), ::GetFocus());
    PressTab(); // round to the start
    EXPECT_EQ(edit, ::GetFocus());
    PressTab(true);
    EXPECT_EQ(Item(scopeDlg, IDC_CT_RADIO1), ::GetFocus());

    // The controls of a collapsed group are left out.
    options->SetExpanded(FALSE);
    findDlg.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(findDlg, IDC_CT_FIND)), TRUE);
    PressTab();
    EXPECT_EQ(options, panel.GetFocusedGroup());
    PressTab();
    EXPECT_EQ(scope, panel.GetFocusedGroup());
}

TEST_F(TaskPanelTest, FocusFromOutsideGoesToTheEntryControlWhileCaptionsKeepWhatTheyAreGiven)
{
    const HWND edit = Item(findDlg, IDC_CT_EDIT);
    panel.entry = edit;
    // Given from outside (the pane shown or activated): the entry control.
    host.SetFocus();
    panel.SetFocus();
    EXPECT_EQ(edit, ::GetFocus());
    // Tab from a control of the panel to a caption: the caption.
    findDlg.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(findDlg, IDC_CT_FIND)), TRUE);
    PressTab();
    EXPECT_EQ(panel.m_hWnd, ::GetFocus());
    EXPECT_EQ(options, panel.GetFocusedGroup());
    // A click on a caption while the focus is outside: the clicked caption.
    host.SetFocus();
    const CPoint point = scope->GetCaptionRect().CenterPoint();
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    EXPECT_EQ(panel.m_hWnd, ::GetFocus());
    EXPECT_EQ(scope, panel.GetFocusedGroup());
    // A panel without an entry control keeps the focus on a caption.
    panel.entry = nullptr;
    host.SetFocus();
    panel.SetFocus();
    EXPECT_EQ(panel.m_hWnd, ::GetFocus());
}

TEST_F(TaskPanelTest, ATooShortPanelScrollsTheFocusIntoView)
{
    panel.MoveWindow(0, 0, 300, 90);
    EXPECT_EQ(0, panel.GetScrollOffset());
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE};
    ::GetScrollInfo(panel, SB_VERT, &info);
    EXPECT_GT(info.nMax + 1, static_cast<int>(info.nPage));
    scopeDlg.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(scopeDlg, IDC_CT_RADIO1)), TRUE);
    PressTab(true); // back to the Scope caption, then forward to its radio button
    PressTab();
    EXPECT_GT(panel.GetScrollOffset(), 0);
    CRect radio;
    ::GetWindowRect(Item(scopeDlg, IDC_CT_RADIO1), &radio);
    panel.ScreenToClient(&radio);
    CRect client;
    panel.GetClientRect(&client);
    EXPECT_GE(radio.top, client.top);
    EXPECT_LE(radio.bottom, client.bottom);
}
