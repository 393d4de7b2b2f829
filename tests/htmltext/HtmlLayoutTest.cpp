// Layout and drawing: lines that are never broken, alignment, tab stops, rules, pictures,
// strings of the string table, links with their hot areas and callbacks, and animation.
#include "HtmlTestSupport.h"

#include "htmltext/HtmlUrlOpener.h"
#include "resource.h"

#include <vector>

namespace htmltest
{
namespace
{
// Both values lie in the WM_APP range, where no system message can collide with them, and they
// differ so that Proc can tell a repaint request from a followed link.
constexpr UINT kRepaintMessage = WM_APP + 1;
constexpr UINT kHyperlinkMessage = WM_APP + 2;

// A hidden window that records what the drawer sends it.
class CallbackWindow
{
public:
    // Several tests create such a window in one process. From the second time on RegisterClassW
    // fails because the class exists; its result is ignored and the window is made from the class
    // registered earlier.
    CallbackWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QuilvernHtmlTestCallbacks";
        ::RegisterClassW(&wc);
        // HWND_MESSAGE makes a message-only window: it never appears and gets no broadcasts. The
        // object's address is stored after creation, so Proc finds a null pointer for the messages
        // that arrive while the window is being created.
        m_hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, this);
        ::SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~CallbackWindow() { ::DestroyWindow(m_hwnd); }
    HWND Get() const { return m_hwnd; }
    // One entry per repaint message, in order of arrival, taken from its wParam: the number of the
    // newly hovered link, or -2 once the pointer has left the links.
    std::vector<int> repaints;
    std::vector<std::wstring> messages;

private:
    // Static because a window procedure has no object; the instance comes from the window's user
    // data. Messages that are not recorded go to DefWindowProcW. The link text is copied at once,
    // so the sender's buffer need not outlive the call. The tests read the records without running
    // a message loop, so they count on messages being delivered directly.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<CallbackWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == kRepaintMessage)
            self->repaints.push_back(static_cast<int>(wParam));
        else if (self && message == kHyperlinkMessage)
            self->messages.push_back(reinterpret_cast<const wchar_t*>(wParam));
        else
            return ::DefWindowProcW(hwnd, message, wParam, lParam);
        return 0;
    }
    HWND m_hwnd;
};

// Records the URLs handed to the opener instead of opening them.
class UrlRecorder
{
public:
    // The lambda captures this, so the recorder must stay where it was built: a copy would leave
    // the opener writing into the first object.
    UrlRecorder() { m_previous = SetHtmlUrlOpener([this](const CString& url, int) { urls.push_back(url); }); }
    // The previous opener goes back before the members are destroyed, so no later link can reach a
    // dead urls vector. Nested recorders must end in reverse order.
    ~UrlRecorder() { SetHtmlUrlOpener(m_previous); }
    std::vector<CString> urls;

private:
    HtmlUrlOpener m_previous;
};

// The size is read from the resource itself, so the expected widths follow the bitmap when it is
// replaced. The handle may be deleted only after it has been measured.
SIZE BitmapSize(UINT id)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    const SIZE size = CPPDrawManager::GetBitmapSize(bitmap);
    ::DeleteObject(bitmap);
    return size;
}

std::wstring Number(long long value)
{
    return std::to_wstring(value);
}
}

class HtmlLayoutTest : public HtmlTest
{
};

// The extra pixel is added once per text, not per line: two breaks after "abc" give 2 * tmHeight +
// 1. The first break only closes the line of "abc"; the second adds an empty line of full height.
TEST_F(HtmlLayoutTest, ATrailingBreakEndsTheLineWithoutStartingAnother)
{
    const SIZE plain = Measure(L"abc");
    EXPECT_EQ(TextExtent(L"abc").cx + 1, plain.cx);
    EXPECT_EQ(FontMetrics().tmHeight + 1, plain.cy);
    EXPECT_EQ(plain.cy, Measure(L"abc<br>").cy);
    EXPECT_EQ(2 * FontMetrics().tmHeight + 1, Measure(L"abc<br><br>").cy);
    // Nothing to show: 0 x 0, and the draw pass draws nothing.
    for (const wchar_t* empty : {L"", L"<b></b>", L"<unknown>"})
    {
        const SIZE size = Measure(empty);
        EXPECT_EQ(0, size.cx) << CStringA(empty).GetString();
        EXPECT_EQ(0, size.cy) << CStringA(empty).GetString();
    }
}

// Stops lie 32 pixels apart. From x = 10 a tab goes to 32, but from 32, already on a stop, it goes
// on to 64. A tab character in the text acts like the tag.
TEST_F(HtmlLayoutTest, TabsMoveToTheNextStopOrAWholeStopFromOne)
{
    // A rule of size 0 takes its width and draws nothing: a way to stand at x = 10 or 32.
    struct Case
    {
        const wchar_t* markup;
        int x;
    };
    const Case cases[] = {
        {L"<t><t><t>x", 96},
        {L"<hr width=10 size=0><t>x", 32},
        {L"<hr width=32 size=0><t>x", 64},
        {L"<t=2>x", 64},
        {L"x\ty", 0},
    };
    // The left edge of 5 shows that stops are counted from the rectangle and not from the device
    // origin: three tabs end at 5 + 96 = 101.
    const RECT area = {5, 0, 400, 100};
    for (const Case& c : cases)
    {
        Draw(c.markup, &area);
        EXPECT_EQ(5 + c.x, Piece(L"x").rcArea.left) << CStringA(c.markup).GetString();
    }
    // This reads the log of the last case drawn, so the markup with the tab character must stay at
    // the end of the table.
    EXPECT_EQ(5 + 32, Piece(L"y").rcArea.left);
}

TEST_F(HtmlLayoutTest, LinesAreNeverBrokenAndAlignWithinTheDrawnRectangle)
{
    const std::wstring longLine(3000, L'w');
    const SIZE size = Measure(longLine);
    EXPECT_EQ(TextExtent(longLine).cx + 1, size.cx);
    EXPECT_EQ(FontMetrics().tmHeight + 1, size.cy);

    const RECT area = {10, 0, 310, 100};
    // This is the bare text extent without the pixel that Measure adds, since alignment works with
    // the width of the line itself. In a rectangle 300 wide, right alignment leaves 300 - width on
    // the left and centring half of that, rounded down.
    const int width = TextExtent(L"right").cx;
    Draw(L"<right>right</right>", &area);
    EXPECT_EQ(310 - width, Piece(L"right").rcArea.left);
    Draw(L"<center>right</center>", &area);
    EXPECT_EQ(10 + (300 - width) / 2, Piece(L"right").rcArea.left);
    Draw(L"<justify>right</justify>", &area);
    EXPECT_EQ(10, Piece(L"right").rcArea.left);
}

TEST_F(HtmlLayoutTest, APercentageRuleMeasuresOnePixelAndSpansTheDrawnWidth)
{
    // A rule without a width counts as a percentage rule. Its single pixel adds to the widest line
    // although it stands on a line of its own: text extent, plus 1 for the rule, plus the usual 1.
    const int widest = TextExtent(L"abcdef").cx;
    EXPECT_EQ(widest + 2, Measure(L"abcdef<br><hr color=red>").cx);
    ClearCanvas();
    const RECT area = {0, 0, 200, 60};
    Draw(L"abcdef<br><hr color=red size=3>", &area);
    const auto& log = drawer.GetDrawLog();
    ASSERT_EQ(PPHtmlDrawLogEntry::Rule, log.back().kind);
    EXPECT_EQ(200, log.back().rcArea.Width());
    EXPECT_EQ(RGB(255, 0, 0), log.back().crColor);
    // One row below the top is the middle of a rule three pixels high, so the samples do not touch
    // its upper or lower edge. Columns 0 and 199 are the first and last inside the rectangle, and
    // 203 lies beyond it.
    const int y = log.back().rcArea.top + 1;
    EXPECT_EQ(RGB(255, 0, 0), At(0, y));
    EXPECT_EQ(RGB(255, 0, 0), At(199, y));
    EXPECT_EQ(kPaper, At(203, y));
    // A rule of fixed width takes that width.
    EXPECT_EQ(50 + 1, Measure(L"<hr width=50>").cx);
}

// Drawn into the size it measured, a text stays inside it: percentage rules take the room the
// rest of their line leaves, so neither what follows a rule nor an aligned line runs out.
TEST_F(HtmlLayoutTest, WhatIsDrawnLiesWithinWhatWasMeasured)
{
    // The texts put rules before, after and between other pieces, under each alignment, and with
    // links, whose areas have to move along with the text. Only the horizontal extent is checked.
    const wchar_t* const texts[] = {
        L"<hr>h",
        L"h<hr>",
        L"abcdef<br><hr>h",
        L"<hr width=60%>x<hr width=60%>y",
        L"<right><hr><a href=\"https://example.com/\">link</a></right>",
        L"<center><hr width=50%><a msg=m>link</a></center>",
        L"<right>a wider line of text<br><hr width=100% size=3><a msg=m>after</a></right>",
    };
    for (const wchar_t* text : texts)
    {
        const SIZE size = Measure(text);
        ClearCanvas();
        const auto& log = Draw(text);
        ASSERT_FALSE(log.empty()) << CStringA(text).GetString();
        for (const PPHtmlDrawLogEntry& entry : log)
        {
            EXPECT_GE(entry.rcArea.left, 0) << CStringA(text).GetString() << ": " << CStringA(entry.strText).GetString();
            EXPECT_LE(entry.rcArea.right, size.cx) << CStringA(text).GetString() << ": " << CStringA(entry.strText).GetString();
        }
    }
    // A rule alone on its line still spans the whole rectangle it is drawn in.
    const RECT area = {0, 0, 200, 60};
    // Here the rectangle is given, so the rule fills 200 pixels, whatever Measure would have
    // reported for it.
    Draw(L"<hr>", &area);
    EXPECT_EQ(200, drawer.GetDrawLog().back().rcArea.Width());
}

TEST_F(HtmlLayoutTest, PicturesTakeTheirScaledSizePlusTheShadowAndNothingWhenTheyCannotBeShown)
{
    const SIZE strip = BitmapSize(IDR_MAINFRAME);
    ASSERT_GT(strip.cx, 0);
    const std::wstring id = Number(IDR_MAINFRAME);
    // Adding 50 before dividing by 100 rounds to the nearest pixel: a width of 5 at 50% gives (250
    // + 50) / 100 = 3, where plain division would give 2.
    const int half = (strip.cx * 50 + 50) / 100;
    struct Case
    {
        std::wstring markup;
        int x; // where the "x" after the picture starts
    };
    // The "x" behind each picture shows how much room the picture took. A shadow adds 4 pixels, a
    // width of 99999 is held to 2048, and a cell of 16 at 200% takes 32. The strip must hold
    // exactly 26 cells of 16 pixels, or the cases for index 25 and 26 no longer meet at its end.
    const Case cases[] = {
        {L"<bmp idres=" + id + L">x", strip.cx},
        {L"<bmp idres=" + id + L" width=50%>x", half},
        {L"<bmp idres=" + id + L" width=50% style=s>x", half + 4},
        {L"<bmp idres=" + id + L" width=20>x", 20},
        {L"<bmp idres=" + id + L" width=99999>x", 2048},
        {L"<ilst idres=" + id + L" cx=16 index=3>x", 16},
        {L"<ilst idres=" + id + L" cx=16 index=25 width=200%>x", 32},
        {L"<ilst idres=" + id + L" cx=16 index=26>x", 0},       // past the last of 26 cells
        {L"<ilst idres=" + id + L" cx=16 index=99999999>x", 0},
        {L"<ilst idres=" + id + L">x", 16},                    // cells as high as the strip
        {L"<bmp idres=65535>x", 0},
        {L"<bmp>x", 0},
        {L"<ilst>x", 0},
        {L"<icon idres=9999>x", 0},
    };
    for (const Case& c : cases)
    {
        Draw(c.markup);
        EXPECT_EQ(c.x, Piece(L"x").rcArea.left) << CStringA(c.markup.c_str()).GetString();
    }
    // The picture is drawn: a strip cell is not the paper.
    ClearCanvas();
    // Layout alone would pass with a blank picture, so this counts pixels. More than 10 of the 256
    // in the first cell must differ from the paper, which leaves room for a mostly empty image.
    Draw(L"<ilst idres=" + id + L" cx=16 index=0>");
    int drawn = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            drawn += At(x, y) != kPaper;
    EXPECT_GT(drawn, 10);
}

TEST_F(HtmlLayoutTest, AnimatedStripsAdvanceAtTheirSpeedAndWrapAfterTheLastCell)
{
    // With speed=2 every second tick moves on one cell. From 24 the ticks give 24, 25, 25 and then
    // 0, because 25 is the last of 26 cells. OnTimer returns true just on the ticks that change a
    // cell.
    Draw(L"<ilst idres=" + Number(IDR_MAINFRAME) + L" cx=16 index=24 speed=2>");
    ASSERT_EQ(1u, drawer.GetAnimations().size());
    EXPECT_EQ(26, drawer.GetAnimations()[0].nMaxImages);
    EXPECT_FALSE(drawer.OnTimer());
    EXPECT_EQ(24, drawer.GetAnimations()[0].nIndex);
    EXPECT_TRUE(drawer.OnTimer());
    EXPECT_EQ(25, drawer.GetAnimations()[0].nIndex);
    drawer.OnTimer();
    EXPECT_TRUE(drawer.OnTimer());
    EXPECT_EQ(0, drawer.GetAnimations()[0].nIndex);
    // Without a speed nothing animates.
    Draw(L"<ilst idres=" + Number(IDR_MAINFRAME) + L" cx=16 index=2>");
    EXPECT_TRUE(drawer.GetAnimations().empty());
    EXPECT_FALSE(drawer.OnTimer());
}

TEST_F(HtmlLayoutTest, StringsComeFromTheStringTableAndAMissingOnePlacesNothing)
{
    // 57345 is 0xE001, the standard MFC identifier of the idle message, so the test program's
    // string table has to define it as "Ready".
    Draw(L"<string idres=57345>x");
    EXPECT_EQ(std::wstring(L"Readyx"), LoggedText());
    Draw(L"<string idres=1>x");
    EXPECT_EQ(0, Piece(L"x").rcArea.left);
    Draw(L"<string>x<string iddll=5>");
    EXPECT_EQ(std::wstring(L"x"), LoggedText());

    // "Creates a new document\nNew"
    EXPECT_EQ(CString(L"Creates a new document"), drawer.GetStringFromResource(0xE100, 0));
    // The second argument picks a part of the string, split at line feeds and counted from 0. A
    // part past the last gives an empty string, as does identifier 0.
    EXPECT_EQ(CString(L"New"), drawer.GetStringFromResource(0xE100, 1));
    EXPECT_EQ(CString(), drawer.GetStringFromResource(0xE100, 2));
    EXPECT_EQ(CString(), drawer.GetStringFromResource(0, 0));
}

TEST_F(HtmlLayoutTest, LinkAreasIncludeTheirEdgesAndFollowTheClick)
{
    UrlRecorder recorder;
    CallbackWindow window;
    drawer.SetCallbackHyperlink(window.Get(), kHyperlinkMessage, 0);
    Draw(L"<a href=\"https://example.com/\">web</a> <a msg=\"hello there\">note</a> <a>empty</a>");
    // The link without a target is still recorded, so it can be told apart from plain text by its
    // index, yet a click on it has no effect.
    ASSERT_EQ(3u, drawer.GetLinks().size());
    const CRect web = drawer.GetLinks()[0].rcArea;
    // CRect::PtInRect would leave out the right and bottom edges; a link area includes them. One
    // pixel further, the answer is -1.
    EXPECT_EQ(0, drawer.FindLinkAt(web.BottomRight()));
    EXPECT_EQ(0, drawer.FindLinkAt(web.TopLeft()));
    EXPECT_EQ(-1, drawer.FindLinkAt(CPoint(web.right + 1, web.top)));
    EXPECT_EQ(-1, drawer.FindLinkAt(CPoint(web.left, web.bottom + 1)));

    drawer.OnLButtonDown(web.BottomRight());
    ASSERT_EQ(1u, recorder.urls.size());
    EXPECT_EQ(CString(L"https://example.com/"), recorder.urls[0]);
    drawer.OnLButtonDown(drawer.GetLinks()[1].rcArea.TopLeft());
    ASSERT_EQ(1u, window.messages.size());
    EXPECT_EQ(std::wstring(L"hello there"), window.messages[0]);
    // An empty target does nothing and shows no link cursor.
    drawer.OnLButtonDown(drawer.GetLinks()[2].rcArea.TopLeft());
    EXPECT_EQ(1u, recorder.urls.size());
    EXPECT_EQ(1u, window.messages.size());
    EXPECT_FALSE(drawer.OnSetCursor(drawer.GetLinks()[2].rcArea.TopLeft()));
    EXPECT_TRUE(drawer.OnSetCursor(web.TopLeft()));

    // Ten draws keep one set of areas.
    for (int i = 0; i < 10; ++i)
    {
        const RECT area = {0, 0, 400, 50};
        drawer.DrawPreparedOutput(dc(), &area);
    }
    // Each draw has to replace the areas of the one before; if they were appended, the first draw
    // and ten more would leave 33 entries instead of 3.
    EXPECT_EQ(3u, drawer.GetLinks().size());
}

// A link is identified by nIndexLink and not by its place in the list. The bold part splits the
// first link in two, so entries 0 and 1 share link 0 and entry 2 is link 1.
TEST_F(HtmlLayoutTest, HoverRepaintsOnlyWhenTheHoveredLinkChangesAndDrawsItsHoverStyle)
{
    CallbackWindow window;
    drawer.SetCallbackRepaint(window.Get(), kRepaintMessage, 0);
    Draw(L"<a msg=one>aa<b>bb</b></a> plain <a msg=two>cc</a>");
    const auto& links = drawer.GetLinks();
    ASSERT_EQ(3u, links.size());
    EXPECT_EQ(links[0].nIndexLink, links[1].nIndexLink); // two pieces, one link
    EXPECT_FALSE(Piece(L"aa").bUnderline);

    drawer.OnSetCursor(links[0].rcArea.TopLeft());
    drawer.OnSetCursor(links[1].rcArea.TopLeft()); // the same link: no repaint
    drawer.OnSetCursor(links[2].rcArea.TopLeft());
    drawer.OnSetCursor(CPoint(500, 400));          // off every link
    drawer.OnSetCursor(CPoint(500, 401));
    // Five moves give three messages: onto link 0, onto link 1, and off the links as -2. Moving
    // between pieces of one link, or between two points outside, sends nothing.
    EXPECT_EQ((std::vector<int>{0, 1, -2}), window.repaints);

    drawer.OnSetCursor(links[0].rcArea.TopLeft());
    EXPECT_EQ(0, drawer.GetHoveredLink());
    const RECT area = {0, 0, 400, 50};
    // Hovering only changes the state; the underline enters the log with the next draw. Both
    // pieces of link 0 get it, though the pointer is over just one.
    drawer.DrawPreparedOutput(dc(), &area);
    EXPECT_TRUE(Piece(L"aa").bUnderline);
    EXPECT_TRUE(Piece(L"bb").bUnderline);
    EXPECT_FALSE(Piece(L"cc").bUnderline);
    EXPECT_FALSE(Piece(L"plain").bUnderline);
}
}

namespace htmltest
{
TEST_F(HtmlLayoutTest, TextOutsideTheDevicesClipIsPlacedButNotDrawn)
{
    // SaveDC and RestoreDC enclose the clip, so the second draw below runs on the full canvas.
    const int saved = ::SaveDC(dc());
    ::IntersectClipRect(dc(), 0, 0, kCanvasWidth, 10);
    const RECT area = {0, 0, 300, 100};
    Draw(L"<a msg=up>up</a><br><br><a msg=down>down</a>", &area);
    ::RestoreDC(dc(), saved);
    // Clipping must not stop the layout: the link below the clip keeps its area and its log entry,
    // and can still be found and clicked.
    ASSERT_EQ(2u, drawer.GetLinks().size());
    EXPECT_GT(Piece(L"down").rcArea.top, 10);
    EXPECT_EQ(std::wstring(L"updown"), LoggedText());
    // Drawn again without the clip, the same places.
    const CRect down = Piece(L"down").rcArea;
    drawer.DrawPreparedOutput(dc(), &area);
    EXPECT_EQ(down, Piece(L"down").rcArea);
    int ink = 0;
    for (int x = down.left; x < down.right; ++x)
        for (int y = down.top; y < down.bottom; ++y)
            ink += At(x, y) != kPaper;
    EXPECT_GT(ink, 5);
}
}
