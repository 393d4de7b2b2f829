// A document shown in the two panes of a static splitter inside one MDI child.
#include "ShellParts.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "framework/docview/Splitter.h"

#include <gtest/gtest.h>

namespace
{
class SplitChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(SplitChildFrame)
public:
    CSplitterWnd m_splitter;
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        return m_splitter.CreateStatic(this, 2, 1) &&
               m_splitter.CreateView(0, 0, pContext->m_pNewViewClass, CSize(100, 100), pContext) &&
               m_splitter.CreateView(1, 0, pContext->m_pNewViewClass, CSize(100, 100), pContext);
    }
};
IMPLEMENT_DYNCREATE(SplitChildFrame, CMDIChildWnd)

class SplitterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        splitTemplate = ShellAddTextTemplate(app, RUNTIME_CLASS(SplitChildFrame));
        frame = ShellCreateMainFrame(app);
        ASSERT_NE(nullptr, frame);
        frame->SetWindowPos(nullptr, 0, 0, 600, 500, SWP_NOZORDER);
        ASSERT_TRUE(qvtest::WriteBytes(dir / L"s.txt", "split\r\n"));
        doc = dynamic_cast<CShellTextDoc*>(splitTemplate->OpenDocumentFile(dir / L"s.txt"));
        ASSERT_NE(nullptr, doc);
        child = dynamic_cast<SplitChildFrame*>(frame->MDIGetActive());
        ASSERT_NE(nullptr, child);
        child->MDIMaximize();
        splitter = &child->m_splitter;
    }
    void TearDown() override
    {
        ShellDestroyMainFrame(app, frame);
    }
    int Height(int row) const
    {
        int current = 0, minimum = 0;
        splitter->GetRowInfo(row, current, minimum);
        return current;
    }

    qvtest::AnsweringApp app;
    qvtest::ScratchDir dir;
    CMultiDocTemplate* splitTemplate = nullptr;
    CShellMainFrame* frame = nullptr;
    CShellTextDoc* doc = nullptr;
    SplitChildFrame* child = nullptr;
    CSplitterWnd* splitter = nullptr;
};
}

TEST_F(SplitterTest, UpdateAllViewsReachesBothPanesOfTheDocument)
{
    ASSERT_EQ(2u, doc->GetViews().size());
    auto* top = dynamic_cast<CShellTextView*>(splitter->GetPane(0, 0));
    auto* bottom = dynamic_cast<CShellTextView*>(splitter->GetPane(1, 0));
    ASSERT_NE(nullptr, top);
    ASSERT_NE(nullptr, bottom);
    EXPECT_EQ(child, top->GetParentFrame());
    // The first pane is the active view after the initial update.
    EXPECT_EQ(top, child->GetActiveView());

    top->m_nUpdates = bottom->m_nUpdates = 0;
    doc->UpdateAllViews(nullptr, 42);
    EXPECT_EQ(1, top->m_nUpdates);
    EXPECT_EQ(1, bottom->m_nUpdates);
    EXPECT_EQ(42, bottom->m_lastHint);

    // Activating the other pane moves routing there, still to the same document.
    child->SetActiveView(bottom);
    EXPECT_EQ(bottom, frame->GetActiveView());
    EXPECT_EQ(doc, frame->GetActiveDocument());
}

TEST_F(SplitterTest, RowsTakeTheirIdealSizeAndTheBarKeepsTheMinimum)
{
    CRect client;
    splitter->GetClientRect(&client);
    ASSERT_GT(client.Height(), 200);
    EXPECT_EQ(100, Height(0));
    EXPECT_EQ(client.Height() - 100 - splitter->m_cxSplitterGap, Height(1));

    splitter->SetRowInfo(0, 150, 30);
    splitter->RecalcLayout();
    EXPECT_EQ(150, Height(0));
    CRect pane;
    splitter->GetPane(1, 0)->GetWindowRect(&pane);
    splitter->ScreenToClient(&pane);
    EXPECT_EQ(150 + splitter->m_cxSplitterGap, pane.top);

    // Dragging the bar: follows the mouse, but not above the minimum.
    const struct
    {
        int toY;
        int expected;
    } drags[] = {{80, 80}, {5, 30}};
    for (const auto& d : drags)
    {
        int barY = Height(0) + 2;
        splitter->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, barY));
        splitter->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, d.toY));
        splitter->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, d.toY));
        EXPECT_EQ(d.expected, Height(0)) << d.toY;
    }

    // A hidden row gives its room to the other one.
    splitter->HideRow(1);
    EXPECT_EQ(client.Height(), Height(0));
    EXPECT_FALSE(splitter->GetPane(1, 0)->GetStyle() & WS_VISIBLE);
    splitter->ShowRow(1);
    EXPECT_TRUE(splitter->GetPane(1, 0)->GetStyle() & WS_VISIBLE);
}

TEST_F(SplitterTest, PanesExchangePlacesAndAHiddenColumnLeavesThemStacked)
{
    // A second splitter of 2 x 2 plain windows, the way a pane that turns its views sideways uses it.
    CSplitterWnd grid;
    ASSERT_TRUE(grid.CreateStatic(child, 2, 2, WS_CHILD | WS_VISIBLE, 0x100));
    grid.MoveWindow(0, 0, 400, 300);
    CWnd cells[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(cells[i].Create(L"STATIC", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &grid,
                                    grid.IdFromRowCol(i / 2, i % 2)));
    grid.SetRowInfo(0, 100, 30);
    grid.SetColumnInfo(0, 150, 30);
    grid.HideColumn(1);
    CRect rect;
    cells[0].GetWindowRect(&rect);
    EXPECT_EQ(400, rect.Width()); // the only visible column takes the width
    EXPECT_FALSE(cells[1].GetStyle() & WS_VISIBLE);

    // The second view moves to the right of the first, the spare goes below.
    grid.ShowColumn(1);
    grid.HideRow(1);
    ASSERT_TRUE(grid.ExchangePanes(1, 0, 0, 1));
    EXPECT_EQ(&cells[2], grid.GetPane(0, 1));
    EXPECT_EQ(&cells[1], grid.GetPane(1, 0));
    cells[2].GetWindowRect(&rect);
    grid.ScreenToClient(&rect);
    EXPECT_EQ(150 + grid.m_cxSplitterGap, rect.left);
    EXPECT_EQ(0, rect.top);
    EXPECT_EQ(300, rect.Height());
    EXPECT_FALSE(grid.ExchangePanes(0, 0, 2, 0));
    grid.DestroyWindow();
}
