// The themed button of the program's dialogs: the look from the setting "ButtonTheme", the
// shared strip of pictures made once and sized for the display, a new setting reaching an
// open dialog, and the keyboard reaching it as any push button.
#include "ControlsTestRes.h"
#include "ControlsTestSupport.h"

#include "controls/DpiImageListPair.h"
#include "controls/XButton.h"

#include "core/RegKeyEx.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/dialogs/Dialog.h"

#include <gtest/gtest.h>

using ctltest::ControlsTestApp;
using ctltest::ScaleGuard;

namespace
{
// Hosts two CXButton objects on real dialog controls. A test puts its checks into onInit and
// starts everything with DoModal, so they run against live windows that already have their
// pictures.
class ButtonsDialog : public CDialog
{
public:
    ButtonsDialog() : CDialog(IDD_CT_BUTTONS) {}
    CXButton ok, cancel;
    std::function<void(ButtonsDialog&)> onInit;
    BOOL OnInitDialog() override
    {
        // The base call runs DoDataExchange, which attaches ok and cancel to their windows. It has
        // to come before the pictures are set and before onInit looks at the buttons.
        CDialog::OnInitDialog();
        ok.SetIconByIndex(0);
        cancel.SetIconByIndex(1);
        if (onInit)
            onInit(*this);
        return TRUE;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDOK, ok);
        DDX_Control(pDX, IDCANCEL, cancel);
    }
};

// ASSERT_TRUE leaves only this helper when the write fails; the calling test goes on and reports
// the wrong look as well.
void StoreTheme(ControlsTestApp& app, int value)
{
    ASSERT_TRUE(app.WriteProfileInt(L"", CXButton::kThemeEntry, value));
}

// Every kit button below a window gets the setting again (what the Appearance page does).
void ApplyThemeToChildren(HWND parent)
{
    // Visits the direct children through the sibling chain and calls itself for each, so buttons
    // nested in child windows are reached too. A window without children ends the recursion.
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    {
        // FromHandlePermanent gives null for a control that no C++ object is attached to, and
        // dynamic_cast passes null on, so plain controls are skipped without a check of their own.
        if (auto* button = dynamic_cast<CXTButton*>(CWnd::FromHandlePermanent(child)))
            CXButton::ApplyThemeSetting(button);
        ApplyThemeToChildren(child);
    }
}
}

TEST(XButton, TheSettingChoosesTheLook)
{
    struct Case
    {
        const char* name;
        int stored; // -1: nothing stored
        int theme;
        DWORD style;
    };
    const Case cases[] = {
        {"missing: Office 2003", -1, xtButtonThemeOffice2003, 0},
        {"0: standard", 0, xtButtonThemeStandard, 0},
        {"1: Office 2003", 1, xtButtonThemeOffice2003, 0},
        {"2: standard with the visual style", 2, xtButtonThemeStandard, BS_XT_VISUALSTYLE},
        {"other: the kit's own look", 7, xtButtonThemeStandard, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The app has to exist before StoreTheme and before the button, whose look is checked
        // straight after construction, with no window made.
        ControlsTestApp app;
        // The row with -1 skips the write, so the button meets a missing entry and not a stored
        // number.
        if (c.stored >= 0)
            StoreTheme(app, c.stored);
        CXButton button;
        EXPECT_EQ(c.theme, button.GetThemeId());
        EXPECT_EQ(c.style, button.GetXButtonStyle());
    }

    // An unknown value leaves a button as it was.
    CXTButton kitButton;
    CXButton::SetTheme(&kitButton, 2);
    // Value 2 has just set the standard theme with BS_XT_VISUALSTYLE. Value 3 must change neither,
    // while value 1 further down must switch the theme and also clear that style bit.
    CXButton::SetTheme(&kitButton, 3);
    EXPECT_EQ(xtButtonThemeStandard, kitButton.GetThemeId());
    EXPECT_EQ(BS_XT_VISUALSTYLE, kitButton.GetXButtonStyle());
    CXButton::SetTheme(&kitButton, 1);
    EXPECT_EQ(xtButtonThemeOffice2003, kitButton.GetThemeId());
    EXPECT_EQ(0u, kitButton.GetXButtonStyle());
}

TEST(XButton, ANewSettingReachesTheButtonsOfAnOpenDialog)
{
    ControlsTestApp app;
    ButtonsDialog dlg;
    dlg.onInit = [&](ButtonsDialog& d) {
        EXPECT_EQ(xtButtonThemeOffice2003, d.ok.GetThemeId());
        StoreTheme(app, 2);
        // The buttons were made under the default look. This walk carries the stored 2 to them
        // while their windows are open; ok is checked for the theme and cancel for the style.
        ApplyThemeToChildren(d);
        EXPECT_EQ(xtButtonThemeStandard, d.ok.GetThemeId());
        EXPECT_EQ(BS_XT_VISUALSTYLE, d.cancel.GetXButtonStyle());
        CXButton later;
        EXPECT_EQ(BS_XT_VISUALSTYLE, later.GetXButtonStyle()); // buttons made later read it too
        // Ending the dialog inside OnInitDialog makes DoModal return at once, so the test needs no
        // input.
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(XButton, TheFirstPictureMakesTheSharedStripLaterOnesReuseIt)
{
    ControlsTestApp app;
    // The pictures are shared by the whole class and may be left from an earlier test; without
    // this the first dialog would not be the one that makes them.
    CXButton::FreeSharedPictures();
    EXPECT_FALSE(CXButton::HasSharedPictures());
    CDpiImageListPair* shared = nullptr;
    HICON okIcon = nullptr;
    ButtonsDialog first;
    first.onInit = [&](ButtonsDialog& d) {
        EXPECT_TRUE(CXButton::HasSharedPictures());
        shared = CXButton::GetSharedPictures();
        okIcon = d.ok.GetIconHandle();
        EXPECT_NE(nullptr, okIcon);
        EXPECT_NE(okIcon, d.cancel.GetIconHandle());
        EXPECT_EQ(CSize(16, 16), d.ok.GetIconSize());
        d.EndDialog(IDCANCEL);
    };
    first.DoModal();

    ButtonsDialog second;
    second.onInit = [&](ButtonsDialog& d) {
        // The first dialog's window is gone by now, so the equal pointer shows that the strip
        // outlives the window it was made for.
        EXPECT_EQ(shared, CXButton::GetSharedPictures());
        EXPECT_EQ(okIcon, d.ok.GetIconHandle()); // the cached icon, not a new one
        CSize size;
        EXPECT_EQ(okIcon, CXButton::GetSharedIcon(0, &size, &d));
        EXPECT_EQ(CSize(16, 16), size);
        // The button held picture 0 until here. A refused index returns FALSE and also takes the
        // old picture away.
        EXPECT_FALSE(d.ok.SetIconByIndex(31)); // past the strip: no picture
        EXPECT_EQ(nullptr, d.ok.GetIconHandle());
        d.EndDialog(IDCANCEL);
    };
    second.DoModal();
}

TEST(XButton, PicturesFollowTheDisplayScale)
{
    struct Case
    {
        UINT percent;
        int list;
        int size;
    };
    // At 150 percent the icon already comes from list 1 but still measures 16; at 175 percent the
    // same list holds icons of 32.
    const Case cases[] = {{100, 0, 16}, {150, 1, 16}, {175, 1, 32}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.percent);
        ControlsTestApp app;
        ScaleGuard scale(c.percent);
        CXButton::FreeSharedPictures(); // the large list is made by the scale of its making
        ButtonsDialog dlg;
        dlg.onInit = [&](ButtonsDialog& d) {
            EXPECT_EQ(CSize(c.size, c.size), d.ok.GetIconSize());
            EXPECT_EQ(CXButton::GetSharedPictures()->GetCachedIcon(c.list, 0), d.ok.GetIconHandle());
            d.EndDialog(IDCANCEL);
        };
        dlg.DoModal();
    }
    // The last round left pictures made for 175 percent. Freeing them lets a later test build its
    // own at its own scale.
    CXButton::FreeSharedPictures();
}

TEST(XButton, EnterPressesTheDefaultButtonAndSpaceTheFocusedOne)
{
    for (int key : {VK_RETURN, VK_SPACE})
    {
        ControlsTestApp app;
        ButtonsDialog dlg;
        dlg.onInit = [key](ButtonsDialog& d) {
            // Enter goes to the edit field, so OK can only be reached as the default button; Space
            // goes to Cancel itself. The dialog's result then tells which button was pressed.
            HWND target = key == VK_RETURN ? ::GetDlgItem(d, IDC_CT_EDIT) : d.cancel.m_hWnd;
            // With TRUE as the last argument the message takes a window handle and not a
            // direction. The keys after it are posted, so they wait until the dialog's own message
            // loop runs and translates them.
            d.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
            ::PostMessageW(target, WM_KEYDOWN, key, 1);
            ::PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        };
        EXPECT_EQ(key == VK_RETURN ? IDOK : IDCANCEL, dlg.DoModal());
    }
}
