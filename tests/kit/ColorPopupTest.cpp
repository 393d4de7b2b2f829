// The colour drop-down and the colour dialog: a colour chosen with the keys reaches the
// active view, Esc or a click elsewhere sends nothing, More Colors sends its command, and
// both pages of the dialog set its colour.
#include "PanesTestSupport.h"

#include "KitShellDockingRes.h"

#include "kit/ColorDialog.h"
#include "kit/ColorPopupWnd.h"
#include "kit/CommandBars.h"
#include "kit/ControlPopupColor.h"
#include "kit/res/DockingRes.h"

#include "framework/win/WndMsgMap.h"

#include <functional>

using kittest::MainShellTest;

namespace
{
// A window that keeps the commands it is sent.
class CCommandSink : public CWnd
{
public:
    // The ids in the order they came, so a test can check both what was sent and that nothing else
    // was.
    std::vector<UINT> commands;
    std::vector<UINT> notified;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    // A zero result leaves the choice unanswered: the command still follows, as the drop-down test
    // below expects.
    BOOL OnNotify(WPARAM wParam, LPARAM, LRESULT* pResult) override
    {
        notified.push_back(static_cast<UINT>(wParam));
        *pResult = 0;
        return TRUE;
    }
};

// Null when the toolbar is missing or the control is not a colour drop-down, so callers assert on
// the result first.
CXTPControlPopupColor* ColorControl(CXTPCommandBars* pBars)
{
    CXTPToolBar* bar = pBars->GetToolBar(IDS_KS_DOCKING_BAR);
    return bar ? dynamic_cast<CXTPControlPopupColor*>(kittest::Find(bar, ID_KS_COLOR)) : nullptr;
}

// Runs a test's steps from inside the dialog's modal run. The steps must press a sheet button at
// the end, or DoModal would not return.
class CDrivenColorDialog : public CXTColorDialog
{
public:
    using CXTColorDialog::CXTColorDialog;
    std::function<void(CDrivenColorDialog&)> onInit;
    // Counts the Localize calls, to show that the override is reached.
    int localized = 0;
    BOOL OnInitDialog() override
    {
        // The base class first, so that the pages and their controls are there when onInit uses
        // them.
        BOOL result = CXTColorDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
    // As the program's colour dialog does: its own button texts, then the sheet's.
    BOOL Localize() override
    {
        ++localized;
        ::SetDlgItemTextW(m_hWnd, IDOK, L"Fine");
        return CXTColorDialog::Localize();
    }
};
}

TEST_F(MainShellTest, AColourChosenWithTheKeysReachesTheActiveView)
{
    CXTPControlPopupColor* color = ColorControl(frame->GetCommandBars());
    ASSERT_NE(nullptr, color);
    // Black (the first colour) is where the choice starts: right, down, Enter.
    kittest::PostKeys(frame, {VK_RIGHT, VK_DOWN, VK_RETURN});
    // The drop-down runs its own message loop inside this call, so the keys had to be posted
    // before it.
    color->OnClick();
    kittest::Pump();
    EXPECT_TRUE(Logged(L"view:color #FF6600"));
    EXPECT_EQ(RGB(0xFF, 0x66, 0x00), color->GetColor());
    EXPECT_EQ(nullptr, CXTColorPopupWnd::GetOpenPopup());

    // Opened again it starts from that colour.
    kitshell::Events().clear();
    // Left of #FF6600 lies #800000. A start from black again would give another colour. Space
    // chooses just as Enter does.
    kittest::PostKeys(frame, {VK_LEFT, VK_SPACE});
    auto* toolBar = dynamic_cast<CXTPToolBar*>(color->GetParent());
    ASSERT_NE(nullptr, toolBar);
    EXPECT_TRUE(toolBar->ShowControlPopup(color)); // what the drop-down arrow does
    kittest::Pump();
    EXPECT_TRUE(Logged(L"view:color #800000"));
}

namespace
{
// While the drop-down runs: a click on its third colour, as the mouse makes it.
void CALLBACK ClickThirdColour(HWND, UINT, UINT_PTR nIDEvent, DWORD)
{
    ::KillTimer(nullptr, nIDEvent);
    // The timer was ended first, as it would otherwise fire again every 20 milliseconds and click
    // more than once.
    CXTColorPopupWnd* popup = CXTColorPopupWnd::GetOpenPopup();
    if (!popup)
        return;
    CXTColorSelectorCtrl& palette = popup->GetSelectorCtrl();
    // Cells count from zero, so 2 is the third colour, #333300.
    const CPoint at = palette.GetCellRect(2).CenterPoint();
    // Posted, so the drop-down's loop handles move, press and release in this order after the
    // callback has returned. The point is in the palette's client coordinates.
    kittest::PostMouse(palette.m_hWnd, WM_MOUSEMOVE, at);
    kittest::PostMouse(palette.m_hWnd, WM_LBUTTONDOWN, at, MK_LBUTTON);
    kittest::PostMouse(palette.m_hWnd, WM_LBUTTONUP, at);
}
}

TEST_F(MainShellTest, AColourClickedInTheDropDownReachesTheActiveView)
{
    CXTPControlPopupColor* color = ColorControl(frame->GetCommandBars());
    ASSERT_NE(nullptr, color);
    ::SetTimer(nullptr, 0, 20, &ClickThirdColour);
    // The timer fires inside this call, since the drop-down's loop dispatches timer messages too.
    color->OnClick();
    kittest::Pump();
    EXPECT_TRUE(Logged(L"view:color #333300"));
}

TEST_F(MainShellTest, EscOrAClickElsewhereClosesTheDropDownAndSendsNothing)
{
    CXTPControlPopupColor* color = ColorControl(frame->GetCommandBars());
    ASSERT_NE(nullptr, color);
    // The two Right keys first move the choice off black, so Esc has a changed choice to throw
    // away.
    kittest::PostKeys(frame, {VK_RIGHT, VK_RIGHT, VK_ESCAPE});
    color->OnClick();
    kittest::PostKeys(frame, {VK_DOWN});
    // A point of the frame outside the drop-down. The Down key before it has again moved the
    // choice, which must not be sent.
    kittest::PostMouse(frame->m_hWnd, WM_LBUTTONDOWN, CPoint(5, 5));
    color->OnClick();
    kittest::Pump();
    // Checked once for both runs: neither Esc nor the outside click may log a colour, and the
    // control keeps its black.
    EXPECT_EQ(0, CountLogged(L"view:color"));
    EXPECT_EQ(RGB(0, 0, 0), color->GetColor());
}

TEST_F(MainShellTest, FromAMenuTheColourItemOpensTheDropDownItself)
{
    CXTPControlPopupColor* color = ColorControl(frame->GetCommandBars());
    ASSERT_NE(nullptr, color);
    CXTPPopupBar* menu = CXTPPopupBar::CreatePopupBar(frame->GetCommandBars());
    // The menu gets a copy; the original stays on its toolbar.
    CXTPControl* copy = menu->GetControls()->AddClone(color);
    menu->BuildNativeMenu();
    // An item, not a submenu: choosing it opens the drawn drop-down.
    ASSERT_EQ(1, ::GetMenuItemCount(menu->GetNativeMenu()));
    EXPECT_EQ(nullptr, ::GetSubMenu(menu->GetNativeMenu(), 0));
    // End goes to the last colour, white, and Enter chooses it.
    kittest::PostKeys(frame, {VK_END, VK_RETURN});
    // This menu belongs to no open bar, so it is told which window gets the command; from the
    // frame it reaches the view.
    menu->SetOwner(frame);
    EXPECT_TRUE(copy->Execute());
    kittest::Pump();
    EXPECT_TRUE(Logged(L"view:color #FFFFFF"));
    // Gives up the reference that CreatePopupBar returned.
    menu->InternalRelease();
}

TEST(ColorDropDown, MoreColorsSendsItsCommandAndTheChoiceItsNotification)
{
    kittest::KitTestApp app;
    CCommandSink owner;
    // A bare window without a frame, so what arrives is exactly what the drop-down sends.
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CXTPPopupColorBar* bar = CXTPPopupColorBar::CreatePopupColorBar(nullptr);
    bar->GetControls()->Add(new CXTPControlColorSelector, 236);
    bar->GetControls()->Add(new CXTPControlButtonColor, XTP_ID_MORE_COLORS);
    EXPECT_EQ(L"More Colors...", bar->GetMoreButton()->GetDisplayText());

    // Tab leaves the palette for the More Colors button and Enter presses it. As before, the keys
    // are queued before the call that waits for them.
    kittest::PostKeys(&owner, {VK_TAB, VK_RETURN});
    EXPECT_TRUE(bar->Popup(0, 10, 10, &owner));
    // The whole list is compared: More Colors sends its own id and no colour command with it.
    EXPECT_EQ(std::vector<UINT>{XTP_ID_MORE_COLORS}, owner.commands);

    // A colour: the execute notification (no handler answers it here), then the command.
    owner.commands.clear();
    owner.notified.clear();
    // Home goes to the first colour, black, which the selector must report after closing.
    kittest::PostKeys(&owner, {VK_HOME, VK_RETURN});
    EXPECT_TRUE(bar->Popup(0, 10, 10, &owner));
    EXPECT_EQ(std::vector<UINT>{236}, owner.notified);
    EXPECT_EQ(std::vector<UINT>{236}, owner.commands);
    EXPECT_EQ(RGB(0, 0, 0), bar->GetSelector()->GetColor());
    bar->InternalRelease();
    owner.DestroyWindow();
}

TEST(ColorDropDown, ADropDownOfAnotherKindBecomesAColourBarBeforeItShows)
{
    kittest::KitTestApp app;
    auto* color = new CXTPControlPopupColor;
    // An ordinary popup bar holding the same two controls that a colour bar has.
    CXTPPopupBar* plain = CXTPPopupBar::CreatePopupBar(nullptr);
    plain->GetControls()->Add(new CXTPControlColorSelector, 236);
    plain->GetControls()->Add(new CXTPControlButtonColor, XTP_ID_MORE_COLORS);
    color->SetCommandBar(plain);
    // The control holds its own reference, so the bar outlives this release.
    plain->InternalRelease();
    // Working out the size is the moment the ordinary bar is replaced. The old pointer is not used
    // after this; the new bar is fetched from the control.
    color->OnCalcDynamicSize(0);
    auto* bar = dynamic_cast<CXTPPopupColorBar*>(color->GetCommandBar());
    ASSERT_NE(nullptr, bar);
    EXPECT_FALSE(bar->IsNativeSubmenu());
    ASSERT_NE(nullptr, bar->GetSelector());
    // The controls keep their ids in the new bar, so commands stay the same.
    EXPECT_EQ(236u, bar->GetSelector()->GetID());
    ASSERT_NE(nullptr, bar->GetMoreButton());
    EXPECT_EQ(static_cast<UINT>(XTP_ID_MORE_COLORS), bar->GetMoreButton()->GetID());
    color->InternalRelease();
}

TEST(ColorDialog, TheCustomPageSetsTheColourByRgbAndByHsl)
{
    kittest::KitTestApp app;
    // The first colour is the one being chosen, the second the current one, which must come out
    // unchanged at the end.
    CDrivenColorDialog dialog(RGB(255, 0, 0), RGB(0, 128, 0));
    COLORREF afterRgb = 0, afterHsl = 0;
    CString hue, red;
    dialog.onInit = [&](CDrivenColorDialog& d) {
        // The standard page first: red is in the palette, and its hex text shows.
        CXTColorPageStandard& standard = d.GetStandardPage();
        EXPECT_EQ(16, standard.GetSelectorCtrl().GetCurSel());
        CString hex;
        standard.GetDlgItemText(XTP_IDC_COLOR_HEX, hex);
        EXPECT_EQ(L"FF0000", hex);

        // A sheet creates a page's window when it is first shown, so the custom page has to be
        // active before its boxes are filled.
        d.SetActivePage(1);
        CXTColorPageCustom& custom = d.GetCustomPage();
        custom.SetDlgItemText(XTP_IDC_COLOR_RED, L"18");
        custom.SetDlgItemText(XTP_IDC_COLOR_GREEN, L"52");
        custom.SetDlgItemText(XTP_IDC_COLOR_BLUE, L"86");
        // The colour follows the boxes as they change, with no button pressed.
        afterRgb = d.GetColor();
        // Hue runs to 240 here, not 360. For 18, 52, 86 the hue is 210 degrees, and 210 * 240 /
        // 360 = 140. The other way, 160 stands for 240 degrees, pure blue.
        custom.GetDlgItemText(XTP_IDC_COLOR_HUE, hue);
        // Hue 160, full saturation, half luminance: blue.
        custom.SetDlgItemText(XTP_IDC_COLOR_HUE, L"160");
        custom.SetDlgItemText(XTP_IDC_COLOR_SAT, L"240");
        custom.SetDlgItemText(XTP_IDC_COLOR_LUM, L"120");
        afterHsl = d.GetColor();
        // The red box must follow the colour set by hue: 86 in blue becomes 255 and 18 in red
        // becomes 0.
        custom.GetDlgItemText(XTP_IDC_COLOR_RED, red);
        // The dialog's own text is set before the base class localises the sheet, and must still
        // be there afterwards.
        EXPECT_EQ(L"Fine", CWnd::FromHandle(::GetDlgItem(d.m_hWnd, IDOK))->GetWindowText());
        d.PressButton(PSBTN_OK);
    };
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(RGB(18, 52, 86), afterRgb);
    EXPECT_EQ(L"140", hue);
    EXPECT_EQ(RGB(0, 0, 255), afterHsl);
    EXPECT_EQ(L"0", red);
    EXPECT_EQ(RGB(0, 0, 255), dialog.GetColor());
    EXPECT_EQ(RGB(0, 128, 0), dialog.GetCurrentColor());
    EXPECT_GE(dialog.localized, 1);
}

TEST(ColorDialog, TheStandardPageTakesThePaletteAndTypedHex)
{
    kittest::KitTestApp app;
    CDrivenColorDialog dialog(RGB(0, 0, 0), RGB(0, 0, 0));
    dialog.onInit = [](CDrivenColorDialog& d) {
        CXTColorPageStandard& page = d.GetStandardPage();
        CXTColorSelectorCtrl& palette = page.GetSelectorCtrl();
        // Sent straight to the palette, so the colour can be read on the next line. Down then
        // Right ends on the same cell as Right then Down in the drop-down.
        palette.SendMessage(WM_KEYDOWN, VK_DOWN);
        palette.SendMessage(WM_KEYDOWN, VK_RIGHT);
        EXPECT_EQ(RGB(0xFF, 0x66, 0x00), d.GetColor());
        // The leading # and small letters are accepted.
        page.SetDlgItemText(XTP_IDC_COLOR_HEX, L"#3366ff");
        EXPECT_EQ(RGB(0x33, 0x66, 0xFF), d.GetColor());
        // The typed colour is in the palette, so its cell, index 21, becomes the selected one.
        EXPECT_EQ(21, palette.GetCurSel());
        page.SetDlgItemText(XTP_IDC_COLOR_HEX, L"#12"); // not a colour yet: nothing changes
        EXPECT_EQ(RGB(0x33, 0x66, 0xFF), d.GetColor());
        d.PressButton(PSBTN_CANCEL);
    };
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}
