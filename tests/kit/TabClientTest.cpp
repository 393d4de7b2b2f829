// The document tabs: what they show, the clicks the frame hears, and the tab groups.
#include "PanesTestSupport.h"

#include "kit/KitDraw.h"
#include "kit/res/DockingRes.h"

#include "framework/res/FrameworkRes.h"

#include "framework/base/Handle.h"
#include "framework/docview/Document.h"
#include "framework/gdi/Gdi.h"
#include "framework/win/CmdUI.h"

using kittest::MainShellTest;

namespace
{
BOOL CommandEnabled(CFrameWnd* pFrame, UINT nID)
{
    CTestCmdUI state;
    state.m_nID = nID;
    pFrame->OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    return state.m_bEnabled;
}

CRect WindowRectIn(HWND hWnd, HWND hParent)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    return rc;
}
}

TEST_F(MainShellTest, TabsTakeTheTextTooltipAndIconTheChildAnswersAtEachLayout)
{
    CKitShellChildFrame* child = frame->MDIGetActive() ? dynamic_cast<CKitShellChildFrame*>(frame->MDIGetActive()) : nullptr;
    ASSERT_NE(nullptr, child);
    CXTPTabManagerItem* item = Tabs().FindItem(child->m_hWnd);
    ASSERT_NE(nullptr, item);
    CDocument* doc = child->GetActiveDocument();
    EXPECT_EQ(doc->GetTitle(), item->GetCaption());
    EXPECT_EQ(doc->GetTitle(), item->GetTooltip());
    EXPECT_EQ(kittest::IconPixels(child->GetStateIconHandle()), kittest::IconPixels(item->GetIcon()));

    // A new title shows at the next layout of the frame, not before.
    const std::vector<DWORD> textPicture = kittest::IconPixels(item->GetIcon());
    doc->SetTitle(L"renamed.txt");
    EXPECT_NE(L"renamed.txt", item->GetCaption());
    frame->RecalcLayout();
    EXPECT_EQ(L"renamed.txt", item->GetCaption());
    EXPECT_EQ(L"renamed.txt", item->GetTooltip());

    // The state picture: the frame lays itself out, the tab has a copy of the new one.
    child->SetStateIcon(1);
    EXPECT_EQ(kittest::IconPixels(child->GetStateIconHandle()), kittest::IconPixels(item->GetIcon()));
    EXPECT_NE(textPicture, kittest::IconPixels(item->GetIcon()));
    EXPECT_NE(child->GetStateIconHandle(), item->GetIcon());

    // A second window on the document says which one it is.
    frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    kittest::Pump();
    frame->RecalcLayout();
    CXTPTabManagerItem* second = Tabs().FindItem(frame->MDIGetActive()->m_hWnd);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(L"renamed.txt:2", second->GetCaption());
}

TEST_F(MainShellTest, DoubleMiddleAndRightClicksOnTabsOfEitherGroupGoToTheFrame)
{
    NewDocument();
    NewDocument();
    frame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWVERTICAL);
    Idle();
    ASSERT_EQ(2, Tabs().GetGroupCount());
    const HWND client = Tabs().m_hWnd;
    for (int group = 0; group < 2; ++group)
    {
        SCOPED_TRACE(group);
        kitshell::Events().clear();
        CXTPTabManagerItem* item = Tabs().GetItem(group, 0);
        ASSERT_NE(nullptr, item);
        const CString caption = item->GetCaption();
        const CPoint at = item->GetRect().CenterPoint();
        kittest::PostMouse(client, WM_LBUTTONDBLCLK, at);
        kittest::PostMouse(client, WM_RBUTTONDOWN, at);
        kittest::Pump();
        EXPECT_TRUE(Logged(L"tab:double " + caption));
        EXPECT_TRUE(Logged(L"tab:right " + caption));
        // Two presses on one tab in a moment make a double click as well.
        kitshell::Events().clear();
        kittest::PostMouse(client, WM_LBUTTONDOWN, at);
        kittest::PostMouse(client, WM_LBUTTONUP, at);
        kittest::PostMouse(client, WM_LBUTTONDOWN, at);
        kittest::PostMouse(client, WM_LBUTTONUP, at);
        kittest::Pump();
        EXPECT_TRUE(Logged(L"tab:double " + caption));
    }
    // Nothing elsewhere: the empty end of a strip, a document.
    kitshell::Events().clear();
    CRect strip = Tabs().GetStripRect(1);
    kittest::PostMouse(client, WM_MBUTTONDOWN, CPoint(strip.right - 3, strip.CenterPoint().y));
    kittest::PostMouse(client, WM_LBUTTONDBLCLK, CPoint(strip.right - 3, strip.CenterPoint().y));
    kittest::Pump();
    EXPECT_EQ(0, CountLogged(L"tab:"));

    // A middle press closes the document of the tab (in the shell).
    const int before = Tabs().GetItemCount(0) + Tabs().GetItemCount(1);
    kittest::PostMouse(client, WM_MBUTTONDOWN, Tabs().GetItem(0, 0)->GetRect().CenterPoint());
    kittest::Pump();
    Idle();
    EXPECT_EQ(1, CountLogged(L"tab:middle"));
    EXPECT_EQ(before - 1, Tabs().GetItemCount(0) + Tabs().GetItemCount(1));
}

TEST_F(MainShellTest, ANewVerticalGroupShowsTwoDocumentsSideBySide)
{
    EXPECT_FALSE(CommandEnabled(frame, XTP_ID_WORKSPACE_NEWVERTICAL)); // one document: nothing to split
    CKitShellChildFrame* second = NewDocument();
    Idle();
    EXPECT_TRUE(CommandEnabled(frame, XTP_ID_WORKSPACE_NEWVERTICAL));
    EXPECT_TRUE(CommandEnabled(frame, XTP_ID_WORKSPACE_NEWHORIZONTAL));
    EXPECT_FALSE(CommandEnabled(frame, XTP_ID_WORKSPACE_MOVEPREVIOUS));

    frame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWVERTICAL);
    Idle();
    ASSERT_EQ(2, Tabs().GetGroupCount());
    EXPECT_TRUE(Tabs().IsGroupsSideBySide());
    EXPECT_EQ(1, Tabs().FindGroup(second->m_hWnd));
    const HWND left = Tabs().GetSelectedChild(0), right = Tabs().GetSelectedChild(1);
    CRect a = WindowRectIn(left, Tabs().m_hWnd), b = WindowRectIn(right, Tabs().m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(left) && ::IsWindowVisible(right));
    EXPECT_LE(a.right, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_GT(a.Width(), 100);
    EXPECT_GT(b.Width(), 100);
    EXPECT_EQ(Tabs().GetDocumentRect(0), a);
    // Groups lie one way: no group below while they stand side by side.
    EXPECT_FALSE(CommandEnabled(frame, XTP_ID_WORKSPACE_NEWHORIZONTAL));
    EXPECT_TRUE(CommandEnabled(frame, XTP_ID_WORKSPACE_MOVEPREVIOUS));
    EXPECT_FALSE(CommandEnabled(frame, XTP_ID_WORKSPACE_MOVENEXT));

    // Maximise and tile only lay the groups out again.
    frame->MDIMaximize(frame->MDIGetActive());
    frame->MDITile();
    Idle();
    EXPECT_FALSE(::IsZoomed(right));
    EXPECT_EQ(b, WindowRectIn(right, Tabs().m_hWnd));
}

TEST_F(MainShellTest, DocumentsMoveBetweenGroupsAndAnEmptiedGroupGoes)
{
    CKitShellChildFrame* b = NewDocument();
    CKitShellChildFrame* c = NewDocument();
    frame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWHORIZONTAL); // c below
    Idle();
    ASSERT_EQ(2, Tabs().GetGroupCount());
    EXPECT_FALSE(Tabs().IsGroupsSideBySide());
    EXPECT_EQ(1, Tabs().FindGroup(c->m_hWnd));
    CRect top = Tabs().GetDocumentRect(0), bottom = Tabs().GetDocumentRect(1);
    EXPECT_LE(top.bottom, Tabs().GetStripRect(1).top);

    // A new document joins the group of the active one.
    CKitShellChildFrame* d = NewDocument();
    Idle();
    EXPECT_EQ(1, Tabs().FindGroup(d->m_hWnd));

    // Back to the first group: d moves, c stays.
    frame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_MOVEPREVIOUS);
    Idle();
    EXPECT_EQ(0, Tabs().FindGroup(d->m_hWnd));
    EXPECT_EQ(d->m_hWnd, frame->MDIGetActive()->m_hWnd);
    EXPECT_EQ(2, Tabs().GetGroupCount());

    // Closing the last document of a group takes the group away; the other fills the room.
    c->SendMessage(WM_CLOSE);
    Idle();
    EXPECT_EQ(1, Tabs().GetGroupCount());
    CRect all = Tabs().GetDocumentRect(0);
    EXPECT_EQ(top.top, all.top);
    EXPECT_GE(all.bottom, bottom.bottom - 1);
    EXPECT_EQ(0, Tabs().FindGroup(b->m_hWnd));

    // Ctrl+Tab walks the documents through the MDI client; the tabs follow.
    HWND before = frame->MDIGetActive()->m_hWnd;
    frame->MDINext();
    Idle();
    HWND after = frame->MDIGetActive()->m_hWnd;
    EXPECT_NE(before, after);
    EXPECT_EQ(after, Tabs().GetSelectedChild(0));
}

TEST_F(MainShellTest, ATabDraggedOntoTheOtherGroupMovesThereAndAlongItsStripChangesPlace)
{
    CKitShellChildFrame* b = NewDocument();
    CKitShellChildFrame* c = NewDocument();
    frame->SendMessage(WM_COMMAND, XTP_ID_WORKSPACE_NEWVERTICAL);
    Idle();
    ASSERT_EQ(2, Tabs().GetGroupCount());
    ASSERT_EQ(2, Tabs().GetItemCount(0));
    const HWND client = Tabs().m_hWnd;

    // b (second in the first group) before a, along the strip.
    CXTPTabManagerItem* first = Tabs().GetItem(0, 0);
    CXTPTabManagerItem* itemB = Tabs().FindItem(b->m_hWnd);
    kittest::Drag(client, itemB->GetRect().CenterPoint(), CPoint(first->GetRect().left + 2, first->GetRect().CenterPoint().y));
    Idle();
    EXPECT_EQ(b->m_hWnd, Tabs().GetItem(0, 0)->GetHandle());

    // b onto the second group's document area.
    itemB = Tabs().FindItem(b->m_hWnd);
    kittest::Drag(client, itemB->GetRect().CenterPoint(), Tabs().GetDocumentRect(1).CenterPoint());
    Idle();
    EXPECT_EQ(1, Tabs().FindGroup(b->m_hWnd));
    EXPECT_EQ(1, Tabs().FindGroup(c->m_hWnd));
    EXPECT_EQ(1, Tabs().GetItemCount(0));
}

TEST_F(MainShellTest, WithMoreTabsThanRoomTheActiveDocumentsTabStaysInView)
{
    CKitShellChildFrame* last = nullptr;
    for (int i = 0; i < 40; ++i)
        last = NewDocument();
    Idle();
    ASSERT_NE(nullptr, last);
    CXTPTabManagerItem* item = Tabs().FindItem(last->m_hWnd);
    ASSERT_NE(nullptr, item);
    const CRect strip = Tabs().GetStripRect(0);
    EXPECT_LE(item->GetRect().right, strip.right);
    EXPECT_GE(item->GetRect().left, strip.left);
    EXPECT_EQ(item, Tabs().HitTest(item->GetRect().CenterPoint()));
    // Tabs pushed out of the strip are not found there.
    CXTPTabManagerItem* first = Tabs().GetItem(0, 0);
    ASSERT_LE(first->GetRect().right, strip.left);
    EXPECT_EQ(nullptr, Tabs().HitTest(first->GetRect().CenterPoint()));
}

TEST(KitMeasureDC, MeasuresTextAsTheScreensDCDoes)
{
    LOGFONTW lf = XTPMessageFont(TRUE);
    lf.lfHeight = -23;
    CGdiHandle font(::CreateFontIndirectW(&lf));
    const CString text(L"Find in Files (3)");
    SIZE measured{}, onScreen{};
    {
        CXTPMeasureDC dc(static_cast<HFONT>(font.Get()));
        ASSERT_NE(nullptr, dc.Get());
        ::GetTextExtentPoint32W(dc.Get(), text, text.GetLength(), &measured);
    }
    CClientDCHandle screen(nullptr);
    CSelectObject select(screen.Get(), font.Get());
    ::GetTextExtentPoint32W(screen.Get(), text, text.GetLength(), &onScreen);
    EXPECT_EQ(onScreen.cx, measured.cx);
    EXPECT_EQ(onScreen.cy, measured.cy);
    EXPECT_EQ(onScreen.cy, XTPFontHeight(static_cast<HFONT>(font.Get())));
}

// Each look the Appearance page offers draws tabs of its own: flat, classic, gradient,
// coloured gradient (a colour per tab), the Windows visual style and light tabs.
TEST_F(MainShellTest, EachTabLookDrawsTabsOfItsOwn)
{
    NewDocument();
    NewDocument();
    frame->RecalcLayout();
    CXTPTabPaintManager* paint = Tabs().GetPaintManager();
    const struct
    {
        const char* name;
        int appearance;
        int colours;
        BOOL hotAndBold;
        BOOL coloured;
    } looks[] = {
        {"flat", xtpTabAppearanceVisualStudio, xtpTabColorDefault, TRUE, FALSE},
        {"classic", xtpTabAppearancePropertyPage, xtpTabColorDefault, FALSE, FALSE},
        {"gradient", xtpTabAppearancePropertyPage2003, xtpTabColorOffice2003, FALSE, FALSE},
        {"coloured gradient", xtpTabAppearancePropertyPage2003, xtpTabColorOffice2003, FALSE, TRUE},
        {"visual style", xtpTabAppearancePropertyPage, xtpTabColorWinXP, FALSE, FALSE},
        {"light", xtpTabAppearancePropertyPage2003, xtpTabColorWhidbey, TRUE, FALSE},
    };
    CRect client;
    Tabs().GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    std::vector<std::vector<DWORD>> pictures;
    for (const auto& look : looks)
    {
        paint->SetAppearance(look.appearance);
        paint->SetColor(look.colours);
        paint->m_bHotTracking = paint->m_bBoldSelected = look.hotAndBold;
        paint->m_bOneNoteColors = look.coloured;
        // The tab strip as WM_PAINT draws it, read back from a bitmap of the screen's format.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = client.Width();
        info.bmiHeader.biHeight = -client.Height();
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        CGdiHandle bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        ASSERT_TRUE(bitmap);
        HDC memory = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(memory, bitmap.Get());
        Tabs().SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        ::GdiFlush();
        const DWORD* first = static_cast<const DWORD*>(bits);
        pictures.emplace_back(first, first + client.Width() * client.Height());
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        for (size_t other = 0; other + 1 < pictures.size(); ++other)
            EXPECT_NE(pictures[other], pictures.back()) << look.name << " looks like " << looks[other].name;
    }
    // The coloured look gives neighbouring tabs colours of their own.
    paint->SetAppearance(xtpTabAppearancePropertyPage2003);
    paint->SetColor(xtpTabColorOffice2003);
    paint->m_bOneNoteColors = TRUE;
    EXPECT_NE(paint->GetTabFace(0, FALSE, FALSE).clrBottom, paint->GetTabFace(1, FALSE, FALSE).clrBottom);
}
