// A property sheet with two pages running data exchange on every page change, and a
// resizable dialog moving its anchored controls while keeping its minimum size.
#include "WindowTestRes.h"
#include "WindowTestSupport.h"

#include "framework/controls/ListTreeCtrl.h"
#include "framework/dialogs/DataExchange.h"
#include "framework/dialogs/PropertySheet.h"
#include "framework/dialogs/ResizableLayout.h"
#include "framework/win/WndMsgMap.h"

#include <gtest/gtest.h>

namespace
{
// Holds one integer bound to one edit control. The test changes the control through SetEditText
// and the member directly, so the two can differ and it shows which way an exchange copied.
class ValuePage : public CPropertyPage
{
public:
    ValuePage(UINT templateId, UINT editId, int value) : CPropertyPage(templateId), m_editId(editId), m_value(value) {}
    UINT m_editId;
    int m_value;
    int exchangesOut = 0;
    void DoDataExchange(CDataExchange* pDX) override
    {
        // True means control to member. The count rises before DDX_Text runs, so an exchange that
        // rejects its text is counted too.
        if (pDX->m_bSaveAndValidate)
            exchangesOut++;
        DDX_Text(pDX, m_editId, m_value);
    }
    CString EditText() { return GetDlgItem(m_editId)->GetWindowText(); }
    void SetEditText(const wchar_t* text) { SetDlgItemText(m_editId, text); }
};

const UINT WM_DRIVE = WM_APP + 1;

// Runs test code inside the sheet's own modal loop. DoModal returns only after the sheet closes,
// so checks on the open sheet must start from a message: OnInitDialog posts WM_DRIVE and OnDrive
// then calls drive.
class DrivenSheet : public CPropertySheet
{
    DECLARE_MESSAGE_MAP()
public:
    using CPropertySheet::CPropertySheet;
    std::function<void(DrivenSheet&)> drive;
    BOOL OnInitDialog() override
    {
        CPropertySheet::OnInitDialog();
        // Posted, not sent, so drive runs after this handler has returned.
        PostMessage(WM_DRIVE);
        return TRUE;
    }
    LRESULT OnDrive(WPARAM, LPARAM)
    {
        if (drive)
            drive(*this);
        return 0;
    }
};

BEGIN_MESSAGE_MAP(DrivenSheet, CPropertySheet)
    ON_MESSAGE(WM_DRIVE, OnDrive)
END_MESSAGE_MAP()
}

TEST(PropertySheetTest, SwitchingPagesRunsDataExchangeOnTheWay)
{
    qvtest::AnsweringApp app;
    // The sheet is given the addresses of these locals. Declared before it, they are destroyed
    // after it.
    ValuePage first(IDD_TEST_PAGE1, IDC_TEST_PAGE1_VALUE, 5);
    ValuePage second(IDD_TEST_PAGE2, IDC_TEST_PAGE2_VALUE, 20);
    DrivenSheet sheet(L"Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    app.onPrompt = [](const CString&) { return IDOK; };

    sheet.drive = [&](DrivenSheet& s) {
        EXPECT_EQ(2, s.GetPageCount());
        EXPECT_EQ(0, s.GetActiveIndex());
        EXPECT_EQ(&first, s.GetActivePage());
        ASSERT_NE(nullptr, s.GetTabControl());
        EXPECT_EQ(2, s.GetTabControl()->GetItemCount());
        EXPECT_EQ(L"5", first.EditText());

        // Leaving a page reads its controls.
        first.SetEditText(L"8");
        EXPECT_TRUE(s.SetActivePage(1));
        EXPECT_EQ(8, first.m_value);
        EXPECT_EQ(&second, s.GetActivePage());
        EXPECT_EQ(L"20", second.EditText());

        // A page with bad input cannot be left; the prompt is the framework's.
        second.SetEditText(L"bad");
        // The text is no integer, so the exchange fails and page 1 stays active. The refusal is
        // read from the index and the page handle, not from the return value.
        s.SetActivePage(0);
        EXPECT_EQ(1, s.GetActiveIndex());
        EXPECT_EQ(reinterpret_cast<HWND>(s.SendMessage(PSM_GETCURRENTPAGEHWND)), second.m_hWnd);

        // Back on the first page, its controls show the member again.
        second.SetEditText(L"21");
        // The edit still holds 8 from before, so a 9 in it can only come from an exchange that
        // runs when the page becomes active again.
        first.m_value = 9;
        EXPECT_TRUE(s.SetActivePage(0));
        EXPECT_EQ(21, second.m_value);
        EXPECT_EQ(L"9", first.EditText());
        // Only the control gets the 10. Finding it in m_value after DoModal shows that OK reads
        // the active page as well.
        first.SetEditText(L"10");
        s.PressButton(PSBTN_OK);
    };

    EXPECT_EQ(IDOK, sheet.DoModal());
    EXPECT_EQ(10, first.m_value);
    EXPECT_EQ(21, second.m_value);
    // Only the refused page change prompts; the exchanges with valid text stay silent.
    ASSERT_EQ(1u, app.prompts.size());
    EXPECT_EQ(L"Enter an integer.", app.prompts[0]);
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

TEST(PropertySheetTest, CancelReturnsIdCancelAndOutOfRangePageThrows)
{
    qvtest::AnsweringApp app;
    ValuePage first(IDD_TEST_PAGE1, IDC_TEST_PAGE1_VALUE, 5);
    DrivenSheet sheet(L"Sheet");
    sheet.AddPage(&first);
    sheet.drive = [](DrivenSheet& s) { s.PressButton(PSBTN_CANCEL); };
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
    // With one page, 0 is the only valid index; 1 and -1 are its nearest neighbours. The check
    // needs no window, since DoModal has already returned.
    EXPECT_THROW(sheet.GetPage(1), CInvalidArgException);
    EXPECT_THROW(sheet.GetPage(-1), CInvalidArgException);
}

namespace
{
class ResizeDialog : public CResizableDialog
{
public:
    ResizeDialog() : CResizableDialog(IDD_TEST_RESIZE) {}
    std::function<void(ResizeDialog&)> onInit;
    BOOL OnInitDialog() override
    {
        CResizableDialog::OnInitDialog();
        AddAnchor(IDC_TEST_RESIZE_EDIT, TOP_LEFT, BOTTOM_RIGHT);
        // With a single anchor both corners follow the same point, so the button moves but keeps
        // its size. The edit above has two different anchors and stretches between them.
        AddAnchor(IDC_TEST_RESIZE_BUTTON, BOTTOM_RIGHT);
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    // Gives the control's rectangle in the dialog's client coordinates, so rectangles taken before
    // and after a resize differ only if the control moved or grew within the dialog.
    CRect ChildRect(UINT id)
    {
        CRect r;
        GetDlgItem(id)->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    }
};
}

TEST(ResizableLayoutTest, AnchoredControlsFollowTheSizeAndTheMinimumHolds)
{
    qvtest::AnsweringApp app;
    ResizeDialog dlg;
    dlg.onInit = [](ResizeDialog& d) {
        CRect window;
        d.GetWindowRect(&window);
        CRect edit = d.ChildRect(IDC_TEST_RESIZE_EDIT);
        CRect button = d.ChildRect(IDC_TEST_RESIZE_BUTTON);

        // The two amounts differ so that width and height cannot be mixed up unnoticed. The resize
        // is handled before the call returns, so the controls can be measured right away.
        d.SetWindowPos(nullptr, 0, 0, window.Width() + 100, window.Height() + 40, SWP_NOMOVE | SWP_NOZORDER);
        CRect grownEdit = d.ChildRect(IDC_TEST_RESIZE_EDIT);
        CRect movedButton = d.ChildRect(IDC_TEST_RESIZE_BUTTON);
        EXPECT_EQ(edit.TopLeft(), grownEdit.TopLeft());
        EXPECT_EQ(edit.Width() + 100, grownEdit.Width());
        EXPECT_EQ(edit.Height() + 40, grownEdit.Height());
        EXPECT_EQ(button.Size(), movedButton.Size());
        EXPECT_EQ(button.left + 100, movedButton.left);
        EXPECT_EQ(button.top + 40, movedButton.top);
        // The dialog itself shows only when the loop first idles: look at the grip's own style.
        EXPECT_TRUE(::GetWindowLongPtrW(d.GetSizeGripHandle(), GWL_STYLE) & WS_VISIBLE);

        // The template's size is the minimum the frame allows.
        MINMAXINFO mmi{};
        d.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        EXPECT_EQ(window.Width(), mmi.ptMinTrackSize.x);
        EXPECT_EQ(window.Height(), mmi.ptMinTrackSize.y);
        // Far below the minimum, so the frame goes back to its starting size. The edit must then
        // have exactly its first rectangle, which shows that growing and shrinking leave no drift.
        d.SetWindowPos(nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER);
        CRect shrunk;
        d.GetWindowRect(&shrunk);
        EXPECT_EQ(window.Width(), shrunk.Width());
        EXPECT_EQ(window.Height(), shrunk.Height());
        EXPECT_EQ(edit, d.ChildRect(IDC_TEST_RESIZE_EDIT));
        // The dialog is still inside OnInitDialog here; the posted cancel waits in the queue until
        // the modal loop picks it up.
        d.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST(ResizableLayoutTest, AnchorsPlaceByPercentOfTheClientArea)
{
    LAYOUTINFO info;
    info.anchorTL = TOP_CENTER;
    info.anchorBR = BOTTOM_CENTER;
    info.marginTL = CSize(-10, 5);
    info.marginBR = CSize(10, -5);
    // Each corner is its anchor point plus its margin. In 100 x 200 the anchors are (50, 0) and
    // (50, 200), giving (40, 5) and (60, 195). In 200 x 300 they are (100, 0) and (100, 300): the
    // width stays 20 while the height grows by 100.
    EXPECT_EQ(CRect(40, 5, 60, 195), CResizableLayout::PlaceByAnchors(info, CRect(0, 0, 100, 200)));
    EXPECT_EQ(CRect(90, 5, 110, 295), CResizableLayout::PlaceByAnchors(info, CRect(0, 0, 200, 300)));
}
