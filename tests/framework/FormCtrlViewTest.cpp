// Views from a dialog template and views that are a common control.
#include "ShellParts.h"
#include "ShellRes.h"
#include "WindowTestRes.h"
#include "WindowTestSupport.h"

#include "framework/dialogs/DataExchange.h"
#include "framework/docview/CtrlView.h"
#include "framework/docview/FormView.h"

#include <gtest/gtest.h>

namespace
{
// A form view with one edit and one button, created through its runtime class, which is why it
// needs DECLARE_DYNCREATE and a constructor without arguments. Nothing here calls for a data
// exchange, so finding m_text in the edit shows that opening the view ran DoDataExchange.
class TestForm : public CFormView
{
    DECLARE_DYNCREATE(TestForm)
public:
    TestForm() : CFormView(IDD_TEST_RESIZE) {}
    CString m_text = L"from the form";
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_TEST_RESIZE_EDIT, m_text); }
    void OnInitialUpdate() override
    {
        CFormView::OnInitialUpdate();
        // Two different corners tie the edit's left and top to one corner and its right and bottom
        // to the other, so it stretches. The button below has one corner for both, so it moves and
        // keeps its size.
        AddAnchor(IDC_TEST_RESIZE_EDIT, TOP_LEFT, BOTTOM_RIGHT);
        AddAnchor(IDC_TEST_RESIZE_BUTTON, BOTTOM_RIGHT);
    }
};
IMPLEMENT_DYNCREATE(TestForm, CFormView)

class ViewKindsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        frame->SetWindowPos(nullptr, 0, 0, 700, 600, SWP_NOZORDER);
    }
    void TearDown() override
    {
        ShellDestroyMainFrame(app, frame);
    }
    // Opens a new document whose view is of the given class, and returns that view, or null when
    // no document or view came into being. Each call adds another template to app, so one test can
    // open several kinds of view.
    CView* OpenWith(const CRuntimeClass* viewClass)
    {
        auto* docTemplate = new CMultiDocTemplate(IDR_SHELL_TEXT, RUNTIME_CLASS(CShellTextDoc),
                                                  RUNTIME_CLASS(CMDIChildWnd), viewClass);
        app.AddDocTemplate(docTemplate);
        CDocument* doc = docTemplate->OpenDocumentFile(nullptr);
        return doc && !doc->GetViews().empty() ? doc->GetViews().front() : nullptr;
    }
    // Returns the control's rectangle in the parent's client coordinates, so that it can be set
    // against GetClientRect directly.
    CRect ChildRect(CWnd* parent, int id)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(parent->m_hWnd, id), &r);
        parent->ScreenToClient(&r);
        return r;
    }

    qvtest::AnsweringApp app;
    CShellMainFrame* frame = nullptr;
};
}

TEST_F(ViewKindsTest, FormViewIsAChildFilledByDataExchangeAndStretchesItsControls)
{
    auto* form = dynamic_cast<TestForm*>(OpenWith(RUNTIME_CLASS(TestForm)));
    ASSERT_NE(nullptr, form);
    DWORD style = form->GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    // The mask is tested as a whole: a single one of these bits left in the style fails the check.
    EXPECT_FALSE(style & (WS_POPUP | WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(AFX_IDW_PANE_FIRST, form->GetDlgCtrlID());
    CString text;
    form->GetDlgItemText(IDC_TEST_RESIZE_EDIT, text);
    EXPECT_EQ(L"from the form", text);
    EXPECT_EQ(form->GetDocument(), frame->GetActiveDocument());

    // The edit keeps its margins to the form's edges as the child frame grows.
    CMDIChildWnd* child = frame->MDIGetActive();
    child->SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOMOVE);
    CRect client;
    form->GetClientRect(&client);
    CRect edit = ChildRect(form, IDC_TEST_RESIZE_EDIT);
    CRect button = ChildRect(form, IDC_TEST_RESIZE_BUTTON);
    // Margins are taken at 400 x 300 and compared at 500 x 380. The edit's right edge must
    // therefore follow the form's right edge, and the button's bottom the form's bottom.
    int rightMargin = client.right - edit.right;
    int buttonMargin = client.bottom - button.bottom;
    child->SetWindowPos(nullptr, 0, 0, 500, 380, SWP_NOZORDER | SWP_NOMOVE);
    form->GetClientRect(&client);
    EXPECT_EQ(rightMargin, client.right - ChildRect(form, IDC_TEST_RESIZE_EDIT).right);
    EXPECT_EQ(edit.left, ChildRect(form, IDC_TEST_RESIZE_EDIT).left);
    EXPECT_EQ(buttonMargin, client.bottom - ChildRect(form, IDC_TEST_RESIZE_BUTTON).bottom);
    EXPECT_EQ(button.Size(), ChildRect(form, IDC_TEST_RESIZE_BUTTON).Size());
}

TEST_F(ViewKindsTest, ControlViewsAreTheControlItself)
{
    auto* list = dynamic_cast<CListView*>(OpenWith(RUNTIME_CLASS(CListView)));
    ASSERT_NE(nullptr, list);
    wchar_t cls[64];
    ::GetClassNameW(list->m_hWnd, cls, 64);
    EXPECT_STREQ(WC_LISTVIEWW, cls);
    // The list's view types are values within a mask, not separate flags, so the whole mask is
    // cleared before LVS_REPORT is set.
    list->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list->GetListCtrl().InsertColumn(0, L"Name");
    EXPECT_EQ(0, list->GetListCtrl().InsertItem(0, L"first"));
    EXPECT_EQ(1, list->GetListCtrl().GetItemCount());

    auto* tree = dynamic_cast<CTreeView*>(OpenWith(RUNTIME_CLASS(CTreeView)));
    ASSERT_NE(nullptr, tree);
    ::GetClassNameW(tree->m_hWnd, cls, 64);
    EXPECT_STREQ(WC_TREEVIEWW, cls);
    HTREEITEM root = tree->GetTreeCtrl().InsertItem(L"root");
    tree->GetTreeCtrl().InsertItem(L"leaf", root);
    // The count takes in the nested leaf as well as the root.
    EXPECT_EQ(2u, tree->GetTreeCtrl().GetCount());
    EXPECT_EQ(tree, frame->GetActiveView());
}
