// The print preview of a view inside its frame, on the fixed-metrics preview device: pages
// counted and drawn into a memory DC and held against the same page printed on one, the page
// list, paging, zoom steps, the wheel, Print and Close, and a document or the settings
// changing while the preview shows.
#include "PagePicture.h"
#include "PrintTestSupport.h"
#include "core/ScratchRegKey.h"
#include "editor/view/PageInfo.h"
#include "framework/docview/PreviewView.h"
#include "framework/res/FrameworkPrintRes.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "framework/win/WndMsgMap.h"
#include "kit/ControlComboBox.h"
#include "print/CrystalPreviewViewEx.h"
#include "res/PrintRes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using printtest::ReadPage;
using printtest::TestEngine;

namespace
{
// The view the preview stands in for: it counts its Print commands.
class PrintView : public CView
{
    DECLARE_MESSAGE_MAP()
public:
    // Goes up when ID_FILE_PRINT reaches the view, which is how a test sees that the preview
    // passed Print on.
    int prints = 0;
    void OnDraw(CDC*) override {}
    void OnPrint() { ++prints; }
};

// Without this entry the command would find no handler here and prints would stay 0.
BEGIN_MESSAGE_MAP(PrintView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnPrint)
END_MESSAGE_MAP()

// Previews on A4 at 600 dpi whatever printer the machine has.
class PreviewEngine : public TestEngine
{
public:
    using TestEngine::TestEngine;

protected:
    std::unique_ptr<CPreviewPrintDevice> MakePreviewDevice() override
    {
        // A4 in dots: 210 mm / 25.4 * 600 is about 4961, and 297 mm gives 7016. The recording
        // devices in these tests get the same numbers, because pages can be compared only if both
        // sides break them alike.
        return std::make_unique<CPreviewPrintDevice>(4961, 7016, 600);
    }
};

// The white and non-white pixels inside a rectangle of a drawing.
struct PageInk
{
    int white = 0;
    // Whatever is not pure white counts, shades of smoothed text included.
    int ink = 0;
};

class PrintPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"preview", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
        // The pane id makes this view the one the frame fits into its client area, so the 10 by 10
        // size lasts only until RecalcLayout.
        ASSERT_TRUE(view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 10, 10), frame, AFX_IDW_PANE_FIRST,
                                 nullptr));
        frame->SetActiveView(view, FALSE);
        frame->RecalcLayout();
        // No header time: pages of a job and of the preview must read alike.
        wcscpy(engine.m_settings.HeaderLine1, L"&L&F");
        wcscpy(engine.m_settings.FooterLine1, L"&C- &P -");
        // Kept apart from the pointer: after a test has destroyed the frame, frame points to a
        // deleted object, while the handle can still be put to ::IsWindow.
        hFrame = frame->m_hWnd;
    }
    void TearDown() override
    {
        // The frame deletes itself (and its views) when its window goes.
        if (::IsWindow(hFrame))
            ::DestroyWindow(hFrame);
    }

    // Opens the preview of lines numbered lines; the preview view, or null.
    CCrystalPreviewViewEx* Open(int lines)
    {
        // Use replaces the engine's lines, so whatever LinesForPages left there is gone before the
        // preview starts.
        engine.Use(printtest::NumberedLines(lines));
        if (!engine.DoPrintPreview(IDR_PREVIEW_TOOLBAR, view, RUNTIME_CLASS(CCrystalPreviewViewEx)))
            return nullptr;
        auto* preview = dynamic_cast<CCrystalPreviewViewEx*>(AfxGetPreviewView(frame));
        // The timer message is sent by hand, so the first layout is done when Open returns and
        // tests can ask for pages at once.
        if (preview)
            preview->SendMessage(WM_TIMER, CCrystalPreviewViewEx::kFirstLayoutTimer);
        return preview;
    }
    // Asks for a command's state through the same route a toolbar update takes, with the handler
    // writing its answer into state. For ID_PREVIEW_PAGE_LIST the call also brings the page list
    // up to date, so tests make it before they count the entries.
    static CTestCmdUI Update(CCrystalPreviewViewEx& preview, UINT id)
    {
        CTestCmdUI state;
        state.m_nID = id;
        preview.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        return state;
    }
    // Runs the handler before returning. After Close or Print the preview has left the frame, so
    // its pointer must not be used again; tests get a new one from Open.
    static void Command(CCrystalPreviewViewEx& preview, UINT id) { preview.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
    // Draws the preview into a memory DC and counts the pixels inside page index's paper.
    static PageInk Ink(CCrystalPreviewViewEx& preview, int index)
    {
        CRect client;
        preview.GetClientRect(&client);
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // The negative height puts the top row first, so the pixel at (x, y) is element y * width
        // + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.Width(), -client.Height(), 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(dc.m_hDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(dc.m_hDC, bitmap);
        preview.OnDraw(&dc);
        ::GdiFlush();
        PageInk ink;
        CRect paper = preview.GetPageRect(index);
        // Four pixels come off each side to keep the paper's border out of the count. The page
        // rectangle includes the shadow on the right and at the bottom, so its width comes off
        // there as well.
        paper.DeflateRect(4, 4, 4 + CPreviewView::kShadow, 4 + CPreviewView::kShadow);
        // The indexing is not clipped, so the page has to lie wholly inside the client area. That
        // holds at the whole-page zoom, where the tests call this.
        for (int y = paper.top; y < paper.bottom; ++y)
            for (int x = paper.left; x < paper.right; ++x)
            {
                const DWORD pixel = static_cast<const DWORD*>(bits)[y * client.Width() + x] & 0xFFFFFF;
                (pixel == 0xFFFFFF ? ink.white : ink.ink)++;
            }
        ::SelectObject(dc.m_hDC, old);
        ::DeleteObject(bitmap);
        return ink;
    }

    // No main window: the preview's Print goes to the frame.
    CWinApp app{L"Quilvern"};
    CFrameWnd* frame = new CFrameWnd;
    PrintView* view = new PrintView;
    HWND hFrame = nullptr;
    qvtest::ScratchRegKey key;
    // Declared after key, whose path it takes. TearDown destroys the frame, and an open preview
    // with it, before the members go, so the preview does not outlive this engine.
    PreviewEngine engine{key.Path()};
};

// Numbered lines enough for that many pages of the fixed device with the engine's settings.
int LinesForPages(TestEngine& engine, int pages)
{
    // Prints a trial job to learn how many lines the first page holds. The answer depends on the
    // engine's settings, so these must be set before the call; the trial lines stay in the engine
    // until the next Use.
    engine.Use(printtest::NumberedLines(200));
    CRecordingPrintDevice device(4961, 7016, 600, -1);
    EXPECT_TRUE(engine.Print(device));
    int perPage = 0;
    // With position 0, rfind matches only at the very start of a text, so the header and footer
    // are not counted.
    for (const printtest::EmfText& text : ReadPage(device.Pages()[0]).texts)
        perPage += text.text.rfind(L"line ", 0) == 0;
    EXPECT_GT(perPage, 0);
    // Fills all pages but the last and puts one line on that. At 60 lines a page, 3 pages take 60
    // * 2 + 1 = 121 lines.
    return perPage * (pages - 1) + 1;
}

TEST_F(PrintPreviewTest, AChosenPageShowsItsFrameFirstThenTheTextTheJobPrintsOnIt)
{
    const int lines = LinesForPages(engine, 20);
    CCrystalPreviewViewEx* preview = Open(lines);
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(20u, preview->GetLastPage());
    // The style bit is tested because the frame itself is not shown: IsWindowVisible would be
    // false for its children whatever their own state.
    EXPECT_FALSE(view->GetStyle() & WS_VISIBLE);
    EXPECT_EQ(preview, frame->GetActiveView());
    ASSERT_NE(nullptr, preview->GetToolBar());

    CTestCmdUI list = Update(*preview, ID_PREVIEW_PAGE_LIST);
    EXPECT_TRUE(list.m_bEnabled);
    ASSERT_NE(nullptr, preview->GetPageList());
    ASSERT_EQ(20, preview->GetPageList()->GetCount());
    // Entries count from 0 and pages from 1, so entry 11 is page 12.
    EXPECT_EQ(CString(L"12"), preview->GetPageList()->GetItemText(11));

    // Choosing an entry is enough to turn the page. The text is put off: until the redraw timer
    // fires, the preview paints an empty sheet.
    preview->GetPageList()->SetCurSel(11);
    EXPECT_EQ(12u, preview->GetCurrentPage());
    EXPECT_TRUE(preview->IsRedrawPending());
    const PageInk frameOnly = Ink(*preview, 0);
    EXPECT_EQ(0, frameOnly.ink) << "the first paint draws the empty page";
    EXPECT_GT(frameOnly.white, 0);
    // Sent by hand instead of waiting for the timer; it ends the pending state, and the next paint
    // includes the text.
    preview->SendMessage(WM_TIMER, CCrystalPreviewViewEx::kRedrawTimer);
    EXPECT_FALSE(preview->IsRedrawPending());
    EXPECT_GT(Ink(*preview, 0).ink, 0) << "the next paint draws the text";

    // Each preview page holds the text the job prints on it.
    CRecordingPrintDevice device(4961, 7016, 600, -1);
    // A second engine does the printing, so the one serving the open preview is left alone. It
    // needs the same settings and lines, or the pages would break elsewhere.
    PreviewEngine job{key.Path()};
    job.m_settings = engine.m_settings;
    job.Use(printtest::NumberedLines(lines));
    ASSERT_TRUE(job.Print(device));
    ASSERT_EQ(20u, device.Pages().size());
    for (UINT page = 1; page <= 20; ++page)
    {
        // Gives a metafile that this loop has to delete. Pages count from 1 here, while the
        // device's list starts at 0.
        HENHMETAFILE shown = engine.RecordPreviewPage(*preview->GetPrintInfo(), page);
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(ReadPage(device.Pages()[page - 1]).Joined(), ReadPage(shown).Joined()) << "page " << page;
        ::DeleteEnhMetaFile(shown);
    }
    // One past the last page there is nothing to record, and the result is null.
    EXPECT_EQ(nullptr, engine.RecordPreviewPage(*preview->GetPrintInfo(), 21));
}

// Draws into a white top-down 32-bit picture of that size and takes it in grey.
template <class Draw>
qvtest::PagePicture DrawPicture(int width, int height, Draw draw)
{
    CDC dc;
    CBitmap bitmap;
    void* bits = nullptr;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bitmap.CreateDIBSection32(width, height, &bits));
    qvtest::PagePicture picture;
    // The failed expectation above has already marked the test, so an empty picture can go back
    // without drawing.
    if (!bits)
        return picture;
    {
        // The inner block takes the bitmap out of the DC again before Assign reads its pixels.
        CSelectObject selected(dc, bitmap);
        // A fresh bitmap is not white, and an unpainted background would not look like paper.
        dc.FillSolidRect(CRect(0, 0, width, height), RGB(255, 255, 255));
        draw(dc);
        ::GdiFlush();
    }
    picture.Assign(width, height, bits);
    return picture;
}

TEST_F(PrintPreviewTest, EveryZoomShowsThePageAsItPrints)
{
    // A4 at the screen's 96 dots an inch, as the fixed device's page in twips.
    const CRect pageTwips(0, 0, ::MulDiv(4961, 1440, 600), -::MulDiv(7016, 1440, 600));
    struct Case
    {
        const char* name;
        DWORD options;
    };
    // The two option sets are run through the same steps, each with its own job and its own
    // preview.
    for (const Case& c :
         {Case{"numbered", PrintLineNumbers}, Case{"two pages a sheet", PrintLineNumbers | PrintTwoUpPortrait}})
    {
        SCOPED_TRACE(c.name);
        // Set first, because the number of lines for three pages is measured under these options
        // and the job copies them.
        engine.m_settings.Options = c.options;
        const int lines = LinesForPages(engine, 3);
        // Page 1 printed on a memory DC: no metafile between the engine and the pixels.
        PreviewEngine job{key.Path()};
        job.m_settings = engine.m_settings;
        job.Use(printtest::NumberedLines(lines));
        // The paper at 96 dots an inch: 4961 * 96 / 600 rounds to 794 and 7016 * 96 / 600 to 1123
        // pixels.
        const qvtest::PagePicture paper = DrawPicture(::MulDiv(4961, 96, 600), ::MulDiv(7016, 96, 600), [&](CDC& dc) {
            CPrintInfo info;
            // The calls keep the order of a real job: begin, prepare the DC for the page, print
            // it, end.
            job.OnBeginPrinting(&dc, &info);
            info.m_nCurPage = 1;
            job.OnPrepareDC(&dc, &info);
            // The page in twips, 11906 by -16838; the height is negative because y grows upwards.
            info.m_rectDraw = pageTwips;
            job.PrintPageOn(dc, info);
            job.OnEndPrinting(&dc, &info);
        });

        CCrystalPreviewViewEx* preview = Open(lines);
        ASSERT_NE(nullptr, preview);
        // The states have to be listed in rising order, as the loop below only zooms in.
        for (int zoom : {0, 2, 5})
        {
            SCOPED_TRACE("zoom " + std::to_string(zoom));
            while (preview->GetZoomState() < zoom)
                Command(*preview, AFX_ID_PREVIEW_ZOOMIN);
            CRect client;
            preview->GetClientRect(&client);
            qvtest::PagePicture shown =
                DrawPicture(client.Width(), client.Height(), [&](CDC& dc) { preview->OnDraw(&dc); });
            // The picture shows the whole client area, so the comparison has to be told which part
            // of it is the paper.
            shown.SetPage(CPreviewView::PaperOfPage(preview->GetPageRect(0)));
            EXPECT_TRUE(qvtest::ShowsLikePaper(shown, paper));
        }
        // Ends this preview so that the next round opens one under its own options.
        Command(*preview, AFX_ID_PREVIEW_CLOSE);
    }
}

TEST_F(PrintPreviewTest, ZoomStepsReachFourToOneAndAClickThereGivesTheWholePageBack)
{
    CCrystalPreviewViewEx* preview = Open(LinesForPages(engine, 3));
    ASSERT_NE(nullptr, preview);
    EXPECT_FALSE(Update(*preview, AFX_ID_PREVIEW_ZOOMOUT).m_bEnabled);
    int lastWidth = preview->GetPageRect(0).Width();
    // Five steps lead from state 0 to state 5, each widening the page. At the last one Zoom In is
    // disabled and the ratio is 4.0.
    for (int step = 1; step <= 5; ++step)
    {
        ASSERT_TRUE(Update(*preview, AFX_ID_PREVIEW_ZOOMIN).m_bEnabled) << step;
        Command(*preview, AFX_ID_PREVIEW_ZOOMIN);
        EXPECT_EQ(step, preview->GetZoomState());
        EXPECT_GT(preview->GetPageRect(0).Width(), lastWidth) << step;
        lastWidth = preview->GetPageRect(0).Width();
    }
    EXPECT_FALSE(Update(*preview, AFX_ID_PREVIEW_ZOOMIN).m_bEnabled);
    EXPECT_DOUBLE_EQ(4.0, preview->ZoomRatio(preview->GetZoomState()));
    EXPECT_EQ(1, preview->GetPagesShown());
    EXPECT_FALSE(Update(*preview, ID_PREVIEW_TWO).m_bEnabled) << "no page switch while zoomed";

    // A click on the zoomed page: back to the whole page.
    CRect client;
    preview->GetClientRect(&client);
    const CPoint centre = client.CenterPoint();
    // The click has to land on the page, so this is made sure of before it is sent.
    ASSERT_TRUE(preview->GetPageRect(0).PtInRect(centre));
    preview->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    EXPECT_EQ(CPreviewView::kZoomWhole, preview->GetZoomState());
    // From the whole page a click zooms one step, and Zoom Out goes back.
    const CPoint onPage = preview->GetPageRect(0).CenterPoint();
    // The point comes from the page's present rectangle, as leaving the zoom has changed its size
    // and place.
    preview->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onPage.x, onPage.y));
    EXPECT_EQ(1, preview->GetZoomState());
    Command(*preview, AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(0, preview->GetZoomState());
}

TEST_F(PrintPreviewTest, TheWheelPagesAndTheCommandsFollowThePagesShown)
{
    CCrystalPreviewViewEx* preview = Open(LinesForPages(engine, 5));
    ASSERT_NE(nullptr, preview);
    ASSERT_EQ(5u, preview->GetLastPage());
    EXPECT_FALSE(Update(*preview, AFX_ID_PREVIEW_PREV).m_bEnabled);
    EXPECT_FALSE(Update(*preview, ID_PREVIEW_FIRST).m_bEnabled);
    // Towards the user: the next page; away: the previous one.
    preview->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(2u, preview->GetCurrentPage());
    // The turn of the wheel is a signed 16-bit number in the high word. WHEEL_DELTA is 120; its
    // negative is sent as 0xFF88, which reads back as -120.
    preview->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(1u, preview->GetCurrentPage());

    // One page shows: "&Two Page"; Two Pages switches, then "&One Page".
    CTestCmdUI one = Update(*preview, AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(CString(L"&Two Page"), one.m_strText);
    // This command only leads back to one page, so it is disabled while one page shows.
    // ID_PREVIEW_TWO is the opposite: enabled now, disabled once two pages show.
    EXPECT_FALSE(one.m_bEnabled);
    ASSERT_TRUE(Update(*preview, ID_PREVIEW_TWO).m_bEnabled);
    Command(*preview, ID_PREVIEW_TWO);
    EXPECT_EQ(2, preview->GetPagesShown());
    EXPECT_EQ(CString(L"&One Page"), Update(*preview, AFX_ID_PREVIEW_NUMPAGE).m_strText);
    EXPECT_TRUE(Update(*preview, AFX_ID_PREVIEW_NUMPAGE).m_bEnabled);
    EXPECT_FALSE(Update(*preview, ID_PREVIEW_TWO).m_bEnabled);
    EXPECT_EQ(CString(L"Pages 1-2"), preview->DescribePages());

    Command(*preview, ID_PREVIEW_LAST);
    // Last makes page 5 the current page even with two pages shown, and so Next and Last have
    // nowhere left to go.
    EXPECT_EQ(5u, preview->GetCurrentPage());
    EXPECT_FALSE(Update(*preview, AFX_ID_PREVIEW_NEXT).m_bEnabled);
    EXPECT_FALSE(Update(*preview, ID_PREVIEW_LAST).m_bEnabled);
    Command(*preview, ID_PREVIEW_FIRST);
    EXPECT_EQ(1u, preview->GetCurrentPage());
    Command(*preview, AFX_ID_PREVIEW_NEXT);
    // Next moves by one page, not by two, although two pages are showing.
    EXPECT_EQ(2u, preview->GetCurrentPage());
    Command(*preview, AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(1u, preview->GetCurrentPage());
}

TEST_F(PrintPreviewTest, AOnePageDocumentOffersNoPaging)
{
    // Three lines fit on one page, so the commands that need a second one must be off while Print,
    // Close and Zoom In stay on.
    CCrystalPreviewViewEx* preview = Open(3);
    ASSERT_NE(nullptr, preview);
    EXPECT_EQ(1u, preview->GetLastPage());
    for (UINT id : {AFX_ID_PREVIEW_NEXT, ID_PREVIEW_LAST, ID_PREVIEW_TWO, ID_PREVIEW_PAGE_LIST, AFX_ID_PREVIEW_PREV,
                    AFX_ID_PREVIEW_NUMPAGE})
        EXPECT_FALSE(Update(*preview, id).m_bEnabled) << id;
    for (UINT id : {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_CLOSE, AFX_ID_PREVIEW_ZOOMIN})
        EXPECT_TRUE(Update(*preview, id).m_bEnabled) << id;
    EXPECT_EQ(CString(L"Page 1"), preview->DescribePages());
}

TEST_F(PrintPreviewTest, CloseGivesTheViewBackAndPrintClosesThenPrintsTheView)
{
    CCrystalPreviewViewEx* preview = Open(LinesForPages(engine, 2));
    ASSERT_NE(nullptr, preview);
    Command(*preview, AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(nullptr, AfxGetPreviewView(frame));
    // The toolbar is looked up by its child id, so null means that its window is gone from the
    // frame.
    EXPECT_EQ(nullptr, ::GetDlgItem(frame->m_hWnd, AFX_IDW_TOOLBAR)) << "the toolbar went";
    EXPECT_TRUE(view->GetStyle() & WS_VISIBLE);
    // The view has to carry the pane id again, because that is how the frame finds the window to
    // fit into its client area.
    EXPECT_EQ(view->m_hWnd, ::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST));
    EXPECT_EQ(view, frame->GetActiveView());
    EXPECT_EQ(nullptr, engine.GetPreviewDevice());

    preview = Open(LinesForPages(engine, 2));
    ASSERT_NE(nullptr, preview);
    Command(*preview, AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(nullptr, AfxGetPreviewView(frame));
    // One print over both rounds: the plain Close before must not have printed anything.
    EXPECT_EQ(1, view->prints);

    // WM_CLOSE to a frame in preview ends the preview; the frame stays.
    ASSERT_NE(nullptr, Open(3));
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, AfxGetPreviewView(frame));
    EXPECT_TRUE(::IsWindow(frame->m_hWnd));
    EXPECT_TRUE(view->GetStyle() & WS_VISIBLE);

    // A frame destroyed in preview takes the preview along first.
    ASSERT_NE(nullptr, Open(3));
    // The frame object is gone after this, so the engine is asked instead, and TearDown finds no
    // window behind hFrame.
    frame->DestroyWindow();
    EXPECT_EQ(nullptr, engine.GetPreviewDevice());
}

TEST_F(PrintPreviewTest, ADocumentCutInHalfWhileItsLastPageShowsMovesThePreviewBack)
{
    const int lines = LinesForPages(engine, 6);
    CCrystalPreviewViewEx* preview = Open(lines);
    ASSERT_NE(nullptr, preview);
    // Fills the list with six entries first, so that the count of three further down shows it was
    // filled anew.
    Update(*preview, ID_PREVIEW_PAGE_LIST);
    Command(*preview, ID_PREVIEW_LAST);
    preview->SendMessage(WM_TIMER, CCrystalPreviewViewEx::kRedrawTimer);
    ASSERT_EQ(6u, preview->GetCurrentPage());

    // Another window deletes the second half.
    engine.source->m_lines.resize(engine.source->m_lines.size() / 2);
    // The preview has not followed the change yet and still stands on page 6, but recording goes
    // by the document as it is now.
    EXPECT_EQ(nullptr, engine.RecordPreviewPage(*preview->GetPrintInfo(), 6)) << "past the new end: the frame only";
    preview->FollowDocument();
    // Why three: with 60 lines a page, six pages are 301 lines. Half of that is 150, which take
    // two full pages and a part of the third.
    EXPECT_EQ(3u, preview->GetLastPage());
    EXPECT_EQ(3u, preview->GetCurrentPage());
    // No timer message is sent in between: after following the document, the very next paint has
    // the text.
    EXPECT_GT(Ink(*preview, 0).ink, 0);
    Update(*preview, ID_PREVIEW_PAGE_LIST);
    EXPECT_EQ(3, preview->GetPageList()->GetCount());

    // Everything goes: the preview stays on its first page.
    engine.source->m_lines.clear();
    // FollowDocument is not called this time; drawing alone has to make the preview notice the
    // change.
    Ink(*preview, 0);
    // An empty document may count as no page or as one. The current page must be 1 either way, and
    // Next must not leave it.
    EXPECT_LE(preview->GetLastPage(), 1u);
    EXPECT_EQ(1u, preview->GetCurrentPage());
    Command(*preview, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(1u, preview->GetCurrentPage());
}

TEST_F(PrintPreviewTest, ASettingsReloadWhileThePreviewShowsReleasesTheEngineOnlyWhenItCloses)
{
    CPageInfoSlot slot;
    // Held by plain pointer for the calls and checks below; from Ensure on, the slot owns the
    // engine.
    auto* owned = new PreviewEngine(key.Path());
    owned->Use(printtest::NumberedLines(LinesForPages(*owned, 4)));
    slot.Ensure([&] { return std::unique_ptr<ICrystalPageInfo>(owned); });
    ICrystalPageInfo* engineInSlot = slot.Get();
    {
        // The block ends keepAlive before the release is asked for, so from then on it is the open
        // preview that holds the engine, not this test.
        CPreviewKeepAlive keepAlive(std::make_shared<CPageInfoSlot::CUse>(slot));
        ASSERT_TRUE(slot.Preview(engineInSlot, *view));
    }
    auto* preview = dynamic_cast<CCrystalPreviewViewEx*>(AfxGetPreviewView(frame));
    ASSERT_NE(nullptr, preview);
    EXPECT_TRUE(owned->messages.empty());

    slot.Release(); // the settings reload
    // While the preview shows, the release is only noted: the slot still gives out the same
    // engine, and paging and drawing go on working with it.
    EXPECT_EQ(engineInSlot, slot.Get());
    EXPECT_TRUE(slot.IsReleasePending());
    Command(*preview, AFX_ID_PREVIEW_NEXT);
    preview->SendMessage(WM_TIMER, CCrystalPreviewViewEx::kRedrawTimer);
    EXPECT_GT(Ink(*preview, 0).ink, 0);

    Command(*preview, AFX_ID_PREVIEW_CLOSE);
    // Closing the preview carries out the pending release, so owned and engineInSlot must not be
    // used after this.
    EXPECT_EQ(nullptr, slot.Get());
}
}
