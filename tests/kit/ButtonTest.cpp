// The kit's push button: still the system's button for the keyboard (Enter presses the
// default button, Space the focused one, Alt+letter its mnemonic, the default state moving
// with the focus), drawn by the kit in its themes with a picture beside the caption.
#include "KitDialogsTestRes.h"
#include "KitTestSupport.h"

#include "kit/Button.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/dialogs/Dialog.h"

#include <functional>
#include <vector>

namespace
{
// A dialog whose push buttons are kit buttons; each click ends it with the button's id.
class ButtonDialog : public CDialog
{
public:
    ButtonDialog() : CDialog(IDD_KT_BUTTONS) {}
    // DDX_Control binds these four in DoDataExchange, so they have no window until
    // CDialog::OnInitDialog has run.
    CXTButton ok, cancel, extra, check;
    // Runs at the end of OnInitDialog. It must end the dialog or post input that does, or DoModal
    // would not return.
    std::function<void(ButtonDialog&)> onInit;

    BOOL OnInitDialog() override
    {
        // The base class comes first: it runs DoDataExchange, and onInit uses the attached
        // buttons.
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return FALSE; // the test chose the focus
    }

protected:
    // The check box is bound to the same class as the push buttons, to show that attaching leaves
    // its own type alone.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDOK, ok);
        DDX_Control(pDX, IDCANCEL, cancel);
        DDX_Control(pDX, IDC_KT_EXTRA, extra);
        DDX_Control(pDX, IDC_KT_CHECK, check);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // OK and Cancel end the dialog through CDialog. The extra button has no such default, so
        // it is ended here with its own id, which the tests then read from DoModal.
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_KT_EXTRA)
        {
            EndDialog(IDC_KT_EXTRA);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
};

// WM_NEXTDLGCTL is used instead of SetFocus because the dialog manager then moves the default
// button state along with the focus. TRUE says that the first parameter is a window handle.
void Focus(CDialog& d, int id)
{
    d.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(d, id)), TRUE);
}

// Posted, not sent: the keys wait in the queue until the modal loop runs, where dialog key
// handling turns Enter into a button press. In the key-up, bits 30 and 31 mark a key that was down
// and is now released.
void PostKey(HWND hwnd, UINT key)
{
    ::PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    ::PostMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

COLORREF PixelOf(HDC dc, int x, int y)
{
    return ::GetPixel(dc, x, y);
}

// A 16-pixel picture of one colour; the caller destroys it.
HICON SolidIcon(COLORREF c)
{
    // One bit per pixel gives 32 bytes. All bits are zero, so no pixel is masked out.
    std::vector<BYTE> andMask(16 * 16 / 8, 0);
    // COLORREF keeps red in the low byte, a 32-bit bitmap keeps blue there, so the two change
    // places: RGB(200, 0, 0) becomes 0xFFC80000, with full alpha on top.
    std::vector<DWORD> colour(16 * 16, 0xFF000000 | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    return ::CreateIcon(nullptr, 16, 16, 1, 32, andMask.data(), reinterpret_cast<const BYTE*>(colour.data()));
}

// Tells the orange kind of face from a pale blue or white one: white has red 255 but also blue
// 255, so it is not warm.
bool Warm(COLORREF c)
{
    return GetRValue(c) > 200 && GetBValue(c) < 200;
}
}

TEST(KitButton, PushButtonsBecomeKitDrawnWhileCheckBoxesStayTheSystems)
{
    kittest::KitTestApp app;
    ButtonDialog dlg;
    dlg.onInit = [](ButtonDialog& d) {
        // Owner draw takes the place of the push button type in the style bits, so the style can
        // no longer say which button is the default. That is why IsDefaultButton is asked below.
        EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), d.ok.GetStyle() & BS_TYPEMASK);
        EXPECT_EQ(static_cast<DWORD>(BS_OWNERDRAW), d.extra.GetStyle() & BS_TYPEMASK);
        EXPECT_EQ(static_cast<DWORD>(BS_AUTOCHECKBOX), d.check.GetStyle() & BS_TYPEMASK);
        EXPECT_TRUE(d.ok.IsDefaultButton());
        EXPECT_FALSE(d.extra.IsDefaultButton());
        // The dialog manager finds the default button through this answer. An owner-drawn system
        // button would report neither default nor non-default, so the kit's button has to give it.
        EXPECT_EQ(static_cast<UINT>(DLGC_BUTTON | DLGC_DEFPUSHBUTTON), d.ok.SendMessage(WM_GETDLGCODE));
        EXPECT_EQ(static_cast<UINT>(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON), d.cancel.SendMessage(WM_GETDLGCODE));
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(KitButton, KeyboardReachesTheButtonsAsForSystemButtons)
{
    struct Case
    {
        const char* name;
        std::function<void(ButtonDialog&)> act;
        // The id of the button that must have ended the dialog.
        INT_PTR expected;
    };
    const Case cases[] = {
        {"Enter in the edit presses the default button",
         [](ButtonDialog& d) {
             // The edit has the focus, so Enter can end the dialog with IDOK just through the
             // default button.
             Focus(d, IDC_KT_EDIT);
             PostKey(::GetDlgItem(d, IDC_KT_EDIT), VK_RETURN);
         },
         IDOK},
        {"Space presses the focused button",
         [](ButtonDialog& d) {
             Focus(d, IDCANCEL);
             PostKey(d.cancel, VK_SPACE);
         },
         IDCANCEL},
        {"Alt and the mnemonic press its button",
         [](ButtonDialog& d) {
             // Bit 29 of the posted WM_SYSCHAR says that Alt is held. The focus is in the edit, so
             // the button is found by its mnemonic and not by focus.
             Focus(d, IDC_KT_EDIT);
             ::PostMessageW(::GetDlgItem(d, IDC_KT_EDIT), WM_SYSCHAR, L'x', 1 << 29);
         },
         IDC_KT_EXTRA},
        {"Enter on a focused button presses it: the default state moved to it",
         [](ButtonDialog& d) {
             // Without the default state moving here, the Enter below would press OK and DoModal
             // would return IDOK.
             Focus(d, IDC_KT_EXTRA);
             EXPECT_TRUE(d.extra.IsDefaultButton());
             EXPECT_FALSE(d.ok.IsDefaultButton());
             PostKey(d.extra, VK_RETURN);
         },
         IDC_KT_EXTRA},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        kittest::KitTestApp app;
        ButtonDialog dlg;
        dlg.onInit = c.act;
        EXPECT_EQ(c.expected, dlg.DoModal());
    }
}

TEST(KitButton, ThemesAndTheVisualStyleBitAreKept)
{
    // No window is attached: theme and style are kept in the object itself.
    CXTButton button;
    EXPECT_EQ(xtButtonThemeStandard, button.GetThemeId());
    EXPECT_TRUE(button.SetTheme(xtButtonThemeOffice2003));
    EXPECT_EQ(xtButtonThemeOffice2003, button.GetThemeId());
    // An unknown theme id is refused and the theme set before stays.
    EXPECT_FALSE(button.SetTheme(7));
    EXPECT_EQ(xtButtonThemeOffice2003, button.GetThemeId());
    button.SetXButtonStyle(BS_XT_VISUALSTYLE);
    EXPECT_EQ(BS_XT_VISUALSTYLE, button.GetXButtonStyle());
}

TEST(KitButton, ThemesDrawTheirFacesThePictureAndTheParentsBackground)
{
    CMemDC dc(nullptr, 120, 30);
    // A green that neither theme's face uses, so the parent's background can be recognised in a
    // corner pixel.
    CGdiHandle parent(::CreateSolidBrush(RGB(10, 200, 20)));
    HICON icon = SolidIcon(RGB(200, 0, 0));
    ASSERT_NE(nullptr, icon);

    XT_BUTTON_DRAWSTATE state;
    state.rcItem = CRect(0, 0, 120, 30);
    state.strText = L"OK";
    state.hbrParent = static_cast<HBRUSH>(parent.Get());
    state.hIcon = icon;
    state.sizeIcon = CSize(16, 16);

    CXTButtonTheme standard;
    standard.DrawButton(dc, state);
    // The picture is 16 high in a 30 high button, so it covers rows 7 to 22. Row 5 here and row 26
    // below show the bare face.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PixelOf(dc, 60, 5));

    CXTButtonThemeOffice2003 office;
    office.DrawButton(dc, state);
    EXPECT_EQ(RGB(10, 200, 20), PixelOf(dc, 0, 0)); // the corner shows the parent
    const COLORREF rest = PixelOf(dc, 60, 26);
    EXPECT_FALSE(Warm(rest));
    EXPECT_GT(GetBValue(rest), GetRValue(rest)); // pale blue
    // The picture left of the caption, both centred together.
    bool pictureFound = false;
    // Row 15 cuts through the middle of the picture. The scan starts at 20, so a picture set
    // against the left edge would not be found.
    for (int x = 20; x < 60 && !pictureFound; ++x)
        pictureFound = PixelOf(dc, x, 15) == RGB(200, 0, 0);
    EXPECT_TRUE(pictureFound);

    // Just the hot flag changes, so the same pixel turning warm comes from the mouse state alone.
    state.bHot = TRUE;
    office.DrawButton(dc, state);
    EXPECT_TRUE(Warm(PixelOf(dc, 60, 26)));
    ::DestroyIcon(icon);
}

TEST(KitButton, PicturesAreTheCallersAndFollowTheMouse)
{
    kittest::KitTestApp app;
    ButtonDialog dlg;
    dlg.onInit = [](ButtonDialog& d) {
        // Shared system icons, which nobody has to destroy; the button hands back the same handles
        // it was given.
        HICON normal = ::LoadIconW(nullptr, IDI_INFORMATION);
        HICON hot = ::LoadIconW(nullptr, IDI_WARNING);
        EXPECT_TRUE(d.ok.SetIcon(CSize(16, 16), normal, hot));
        EXPECT_EQ(normal, d.ok.GetIconHandle());
        EXPECT_EQ(hot, d.ok.GetHotIconHandle());
        EXPECT_EQ(CSize(16, 16), d.ok.GetIconSize());
        // Sent, not posted, so the hot state can be checked at once, before other mouse messages
        // are handled.
        d.ok.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
        EXPECT_TRUE(d.ok.IsHot());
        d.ok.SendMessage(WM_MOUSELEAVE);
        EXPECT_FALSE(d.ok.IsHot());
        // A null picture returns FALSE and also clears the size.
        EXPECT_FALSE(d.ok.SetIcon(CSize(16, 16), nullptr));
        EXPECT_EQ(CSize(), d.ok.GetIconSize());
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}
