// The kit's resizable dialog: anchored controls follow the size, the texts follow the
// language (when created and on WM_LOCALIZE_SELF), and a remembered placement comes back.
#include "KitDialogsTestRes.h"
#include "KitTestSupport.h"

#include "kit/ResizeDialog.h"

#include <functional>

namespace
{
// Runs a dialog modally and makes the checks from inside OnInitDialog, through the onInit callback
// that a test sets before DoModal. The callback ends the dialog itself, so DoModal returns without
// a user, and what must outlive the dialog is captured by reference. The KitTestApp comes first in
// a test: it supplies the French texts, and its profile carries a placement from one dialog to the
// next.
const char kFrench[] = "[INFO]\r\nLanguageID=1036\r\nLanguage=Fran\xc3\xa7" "ais\r\n"
                       "[DLG_31401]\r\nCAPTION=Redimensionnable\r\nID31413=\xc3\x89tiquette\r\n";

class ResizeDialog : public CXTResizeDialog
{
public:
    ResizeDialog() : CXTResizeDialog(IDD_KT_RESIZE) {}
    // Has to call EndDialog, or DoModal would go on waiting for input. Empty is allowed:
    // OnInitDialog tests it before the call.
    std::function<void(ResizeDialog&)> onInit;
    BOOL useSection = FALSE;

    BOOL OnInitDialog() override
    {
        CXTResizeDialog::OnInitDialog();
        // Two corners make the list stretch with the dialog; the one corner given for IDOK makes
        // the button move and keep its size.
        AddAnchor(IDC_KT_LIST, TOP_LEFT, BOTTOM_RIGHT);
        AddAnchor(IDOK, BOTTOM_RIGHT);
        if (useSection)
            AutoLoadPlacement(L"ResizeTest");
        // Comes last, so the callback sees the anchors set and a remembered placement already
        // applied.
        if (onInit)
            onInit(*this);
        return TRUE;
    }
};

CRect ChildRect(HWND dialog, int id)
{
    // Screen coordinates are mapped to the dialog's client area, so rectangles taken before and
    // after a resize compare without regard to where the dialog stands.
    CRect r;
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void InstallFrench(kittest::KitTestApp& app)
{
    ASSERT_TRUE(qvtest::WriteBytes(app.Dir() / L"lang\\French.lng", kFrench));
    ASSERT_TRUE(app.RescanLanguages());
    ASSERT_TRUE(app.SetLanguage(1036));
}
}

TEST(KitResizeDialog, AnchoredControlsFollowTheSizeAndThePopupGetsAGrip)
{
    kittest::KitTestApp app;
    ResizeDialog dlg;
    dlg.onInit = [](ResizeDialog& d) {
        EXPECT_TRUE(d.GetStyle() & WS_THICKFRAME);
        EXPECT_NE(nullptr, d.GetSizeGripHandle());
        const CRect list = ChildRect(d, IDC_KT_LIST);
        const CRect ok = ChildRect(d, IDOK);
        CRect window;
        d.GetWindowRect(&window);
        // The frame keeps its thickness, so 40 and 30 more outside are 40 and 30 more inside.
        // MoveWindow returns after the size message is handled, so the children can be read at
        // once.
        d.MoveWindow(window.left, window.top, window.Width() + 40, window.Height() + 30);
        const CRect list2 = ChildRect(d, IDC_KT_LIST);
        const CRect ok2 = ChildRect(d, IDOK);
        EXPECT_EQ(list.TopLeft(), list2.TopLeft());
        EXPECT_EQ(list.Width() + 40, list2.Width());
        EXPECT_EQ(list.Height() + 30, list2.Height());
        EXPECT_EQ(ok.Size(), ok2.Size());
        EXPECT_EQ(ok.left + 40, ok2.left);
        EXPECT_EQ(ok.top + 30, ok2.top);
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(KitResizeDialog, TextsFollowTheLanguageAtCreationAndOnRequest)
{
    kittest::KitTestApp app;
    InstallFrench(app);
    ResizeDialog dlg;
    dlg.onInit = [&](ResizeDialog& d) {
        EXPECT_EQ(L"Redimensionnable", d.GetWindowText());
        EXPECT_EQ(L"\u00c9tiquette", CWnd::FromHandle(::GetDlgItem(d, IDC_KT_LABEL))->GetWindowText());

        // Asked again (a language change), the dialog answers and applies the pack again.
        ::SetDlgItemTextW(d, IDC_KT_LABEL, L"changed");
        // The label was overwritten just before, so the French text can't be left over from
        // creation. A message that nobody handles would return 0.
        EXPECT_EQ(1, d.SendMessage(WM_LOCALIZE_SELF));
        EXPECT_EQ(L"\u00c9tiquette", CWnd::FromHandle(::GetDlgItem(d, IDC_KT_LABEL))->GetWindowText());
        d.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(KitResizeDialog, ThePlacementComesBackAndABadStoredOneIsIgnored)
{
    kittest::KitTestApp app;
    CRect closedAt;
    {
        ResizeDialog dlg;
        dlg.useSection = TRUE;
        dlg.onInit = [&](ResizeDialog& d) {
            d.MoveWindow(50, 60, 420, 260);
            d.GetWindowRect(&closedAt);
            d.EndDialog(IDCANCEL);
        };
        dlg.DoModal();
    }
    LPBYTE raw = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"ResizeTest", L"WindowPlacement", &raw, &bytes));
    delete[] raw;
    EXPECT_EQ(sizeof(WINDOWPLACEMENT), bytes);

    ResizeDialog again;
    again.useSection = TRUE;
    CRect openedAt;
    again.onInit = [&](ResizeDialog& d) {
        d.GetWindowRect(&openedAt);
        d.EndDialog(IDCANCEL);
    };
    again.DoModal();
    EXPECT_EQ(closedAt, openedAt);

    // A value of another size (written by someone else) leaves the template's placement.
    BYTE junk[7] = {1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(app.WriteProfileBinary(L"ResizeTest", L"WindowPlacement", junk, sizeof(junk)));
    ResizeDialog third;
    third.useSection = TRUE;
    CRect templateAt;
    third.onInit = [&](ResizeDialog& d) {
        d.GetWindowRect(&templateAt);
        // If the template had the remembered size of 420 by 260, this could not tell an ignored
        // value from a restored one.
        EXPECT_NE(closedAt.Size(), templateAt.Size());
        d.EndDialog(IDCANCEL);
    };
    third.DoModal();

    // Rectangles whose width or height wraps around in an int, or that are reversed, or lie
    // beyond any desktop, leave the template's size too.
    const CRect bad[] = {
        CRect(-2000000000, 10, 2000000000, 400),
        CRect(10, -2000000000, 400, 2000000000),
        CRect(2000000000, 2000000000, -2000000000, -2000000000),
        CRect(400, 300, 10, 10),
        CRect(10, 10, 400, 900000),
    };
    for (const CRect& rect : bad)
    {
        // Length and show command are valid, so the rectangle alone is at fault. In the first case
        // the width is 4000000000, which wraps to -294967296 in 32 bits; the third is reversed,
        // yet its width of -4000000000 wraps to a plausible 294967296; the last is 899990 high.
        WINDOWPLACEMENT stored{};
        stored.length = sizeof(stored);
        stored.showCmd = SW_SHOWNORMAL;
        stored.rcNormalPosition = rect;
        ASSERT_TRUE(app.WriteProfileBinary(L"ResizeTest", L"WindowPlacement", reinterpret_cast<LPBYTE>(&stored),
                                           sizeof(stored)));
        ResizeDialog fourth;
        fourth.useSection = TRUE;
        fourth.onInit = [&](ResizeDialog& d) {
            CRect now;
            d.GetWindowRect(&now);
            EXPECT_EQ(templateAt.Size(), now.Size()) << rect.left << "," << rect.top << "," << rect.right << ","
                                                     << rect.bottom;
            d.EndDialog(IDCANCEL);
        };
        fourth.DoModal();
    }
}
