// The HTML static control: its tags, entities, font steps, rules, transparency, colours and
// links, read from the link areas it records and the pixels it renders (WM_PRINTCLIENT into a
// memory canvas), and the named colours.
#include "htmltext/HtmlUrlOpener.h"
#include "htmltext/XHTMLStatic.h"
#include "htmltext/XNamedColors.h"

#include "core/PixelImage.h"
#include "framework/base/Handle.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The tests measure the control through its links: text wrapped in a link leaves a rectangle whose
// size and place can be compared with what GDI measures for the same words. Make builds the
// control, then Render sets a text and prints it into the canvas, after which the link rectangles
// and addresses belong to that text. Extent does the reference measuring and leaves the font's
// descent in a shared field. The URL opener is swapped for one that only records, so following a
// link starts no browser.
constexpr int kWidth = 300;
constexpr int kHeight = 200;

class XHTMLStaticTest : public testing::Test
{
protected:
    XHTMLStaticTest()
    {
        canvas.Create(kWidth, kHeight);
        parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, kWidth + 20, kHeight + 20, nullptr,
                                   nullptr, nullptr, nullptr);
        font.Reset(::CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        // The new opener captures this fixture, so the destructor has to put the previous one back
        // before the object is gone.
        previousOpener = SetHtmlUrlOpener([this](const CString& url, int) { opened.push_back(url); });
    }
    ~XHTMLStaticTest() override
    {
        SetHtmlUrlOpener(previousOpener);
        // Tests that never call Make have no control window; otherwise it is destroyed before its
        // parent.
        if (control.m_hWnd)
            control.DestroyWindow();
        ::DestroyWindow(parent);
    }
    // The control over a fresh static of that width, with the test font.
    void Make(DWORD exStyle = 0, int width = kWidth)
    {
        // The font is set while the window is still a plain static, so it is already in place when
        // the control takes the window over.
        HWND child = ::CreateWindowExW(exStyle, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, kHeight, parent,
                                       nullptr, nullptr, nullptr);
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
        ASSERT_TRUE(control.SubclassWindow(child));
    }
    void Render(const wchar_t* text)
    {
        control.SetWindowText(text);
        Print();
    }
    // WM_PRINTCLIENT draws into the given device context, so the result doesn't depend on what the
    // desktop shows.
    void Print() { control.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.GetDC()), PRF_CLIENT); }
    // Measures with a temporary Arial font whose defaults match the fixture's font. The old font
    // is selected back before the temporary one is released, because a font must not be deleted
    // while a device context holds it. As a side effect, descent becomes that of the font measured
    // last.
    SIZE Extent(const std::wstring& text, int height = -13, int weight = FW_NORMAL)
    {
        CGdiHandle f(::CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
        HDC dc = canvas.GetDC();
        HGDIOBJ old = ::SelectObject(dc, f.Get());
        SIZE size = {};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICW tm = {};
        ::GetTextMetricsW(dc, &tm);
        descent = tm.tmDescent;
        ::SelectObject(dc, old);
        return size;
    }
    // One rectangle for each recorded piece of a link, at the same index as its address in
    // GetLinkUrls. A single link can leave several.
    const std::vector<CRect>& Links() const { return control.GetLinkRects(); }

    HWND parent = nullptr;
    CGdiHandle font;
    CPixelImage canvas;
    CXHTMLStatic control;
    HtmlUrlOpener previousOpener;
    std::vector<CString> opened;
    int descent = 0;
};
}

TEST_F(XHTMLStaticTest, LowerCaseTagsActLikeUpperCaseOnes)
{
    Make();
    Render(L"<a href=\"https://a.example/\">WWW</a> <A HREF=\"https://b.example/\"><b>WWW</b></A>");
    ASSERT_EQ(2u, Links().size());
    const std::vector<CString>& urls = control.GetLinkUrls();
    EXPECT_EQ(CString(L"https://a.example/"), urls.front());
    EXPECT_EQ(CString(L"https://b.example/"), urls.back());
    EXPECT_EQ(Extent(L"WWW").cx, Links().front().Width());
    EXPECT_EQ(Extent(L"WWW", -13, FW_BOLD).cx, Links().back().Width());
}

TEST_F(XHTMLStaticTest, EntitiesAreDecodedOnceAndUnknownTagsShowAsText)
{
    Make();
    // One decoding pass turns this into the four characters "&lt;". A second pass would leave a
    // single "<", which is narrower.
    Render(L"<a href=\"x\">&amp;lt;</a>");
    ASSERT_EQ(1u, Links().size());
    EXPECT_EQ(Extent(L"&lt;").cx, Links()[0].Width());

    // Entity names are case-sensitive, unlike tags, so this text keeps its four characters.
    Render(L"<a href=\"x\">&LT;</a>");
    ASSERT_EQ(1u, Links().size());
    EXPECT_EQ(Extent(L"&LT;").cx, Links()[0].Width());

    // "<p>" is no tag of the control: its "<" is a piece of its own, then "p>".
    Render(L"<a href=\"x\"><p></a>");
    ASSERT_EQ(2u, Links().size());
    EXPECT_EQ(Extent(L"<").cx, Links()[0].Width());
    EXPECT_EQ(Extent(L"p>").cx, Links()[1].Width());
}

TEST_F(XHTMLStaticTest, FontSizeGrowsTheTextAndItsEndStepsDownByTheDescent)
{
    Make();
    // The "+5" is added to the font's height of 13, hence the -18 in the expected sizes.
    Render(L"<font size=\"+5\"><a href=\"x\">Big</a></font><a href=\"y\">Next</a>");
    ASSERT_EQ(2u, Links().size());
    EXPECT_EQ(Extent(L"Big", -18).cy, Links()[0].Height());
    EXPECT_EQ(Extent(L"Big", -18).cx, Links()[0].Width());
    // Called only for its side effect: descent must be that of the normal font, not of the larger
    // one measured just before.
    Extent(L"Next");
    EXPECT_EQ(Links()[0].top + descent, Links()[1].top);
}

TEST_F(XHTMLStaticTest, OverWideWordTakesALineOfItsOwn)
{
    Make(0, 80);
    // The long word doesn't fit beside "a" in 80 pixels and moves to the second line, from the
    // left edge. The one recorded rectangle describes that line, so its right side equals the
    // word's width and passes the control's edge.
    Render(L"<a href=\"x\">a WWWWWWWWWWWWWWWW</a>");
    ASSERT_EQ(1u, Links().size());
    const int lineHeight = Extent(L"abcdefgABCDEFG").cy;
    EXPECT_EQ(lineHeight, Links()[0].top);
    EXPECT_EQ(Extent(L"WWWWWWWWWWWWWWWW").cx, Links()[0].right);
    EXPECT_GT(Links()[0].right, 80);
}

TEST_F(XHTMLStaticTest, RuleThicknessCarriesOverUntilTheTextIsSetAgain)
{
    Make();
    const int lineHeight = Extent(L"abcdefgABCDEFG").cy;
    // The second rule names no size and reuses the 5 of the first. With a line height of 16, B
    // would start at 16 + 5 = 21 and C at 2 * 16 + 10 = 42.
    Render(L"<a href=\"a\">A</a><hr size=5><a href=\"b\">B</a><hr><a href=\"c\">C</a>");
    ASSERT_EQ(3u, Links().size());
    EXPECT_EQ(0, Links()[0].top);
    EXPECT_EQ(lineHeight + 5, Links()[1].top);
    EXPECT_EQ(2 * lineHeight + 10, Links()[2].top);

    // Setting a text returns the thickness to its default of 2, so the earlier 5 has no effect
    // here.
    Render(L"<a href=\"a\">A</a><hr><a href=\"b\">B</a>");
    ASSERT_EQ(2u, Links().size());
    EXPECT_EQ(lineHeight + 2, Links()[1].top);
}

TEST_F(XHTMLStaticTest, TransparentControlKeepsWhatLiesBehindIt)
{
    for (DWORD exStyle : {DWORD(0), DWORD(WS_EX_TRANSPARENT)})
    {
        // The first rendering goes into the red canvas: what lies behind the control.
        HWND child = ::CreateWindowExW(exStyle, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, kWidth, kHeight, parent,
                                       nullptr, nullptr, nullptr);
        CXHTMLStatic fresh;
        ASSERT_TRUE(fresh.SubclassWindow(child));
        fresh.SetBkColor(RGB(255, 255, 255));
        ::SetWindowTextW(child, L"<font bgcolor=\"0,0,255\">text</font>");
        // The canvas must be red before the control's first print, since that is when a
        // transparent control takes in its background.
        canvas.Fill(0xFF0000); // red, in device order
        fresh.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.GetDC()), PRF_CLIENT);
        const bool transparent = exStyle != 0;
        // This corner lies far from the text, so it shows the control's background alone.
        EXPECT_EQ(transparent ? RGB(255, 0, 0) : RGB(255, 255, 255), ::GetPixel(canvas.GetDC(), kWidth - 5, kHeight - 5));
        // The text's own background shows only on an opaque control.
        EXPECT_EQ(transparent ? RGB(255, 0, 0) : RGB(0, 0, 255), ::GetPixel(canvas.GetDC(), 1, 1));
        // The window goes while its control object still exists, and before the next round creates
        // another.
        fresh.DestroyWindow();
    }
}

TEST_F(XHTMLStaticTest, ColourTexts)
{
    // Number lists keep the low byte of each part, so -1 becomes 255 and 256 becomes 0, and a
    // missing part counts as 0. The three-digit "#0F0", an unknown name and a null text all give
    // black.
    const struct
    {
        const wchar_t* text;
        COLORREF colour;
    } cases[] = {
        {L"255,0,0", RGB(255, 0, 0)},   {L"#00FF00", RGB(0, 255, 0)}, {L"#0F0", RGB(0, 0, 0)},
        {L"-1,256,2", RGB(255, 0, 2)},  {L"10,20", RGB(10, 20, 0)},   {L"NAVY", RGB(0, 0, 128)},
        {L"buttonface", ::GetSysColor(COLOR_BTNFACE)}, {L"no such", RGB(0, 0, 0)}, {nullptr, RGB(0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.colour, CXNamedColors(c.text).GetRGB()) << (c.text ? CStringA(c.text).GetString() : "null");
    // A system colour is stored as its index with the top bit set, here 0x8000000F, while GetRGB
    // returns the actual colour.
    EXPECT_EQ(0x80000000u | COLOR_BTNFACE, CXNamedColors(L"ButtonFace").GetValue());
}

TEST_F(XHTMLStaticTest, UnterminatedTagsShowTheRestAsText)
{
    Make();
    // The texts break off inside a tag: after a closed quote, within an open one, and with no
    // quotes at all. None may leave a link behind.
    for (const wchar_t* text : {L"x <font color=\"red\" y", L"x <a href=\"https://a.example/ y", L"x <hr size=3 y"})
    {
        Render(text);
        EXPECT_TRUE(Links().empty()) << CStringA(text).GetString();
    }
}

TEST_F(XHTMLStaticTest, LinksOpenOnlyWebAddressesAndRegisteredCommands)
{
    Make();
    // One link for each outcome: a web address opens, a file address is refused, and "APP:none"
    // names a command that nobody registered.
    Render(L"<a href=\"https://a.example/\">web</a> <a href=\"file:///c:/x.exe\">file</a> <a href=\"APP:none\">app</a>");
    ASSERT_EQ(3u, Links().size());
    EXPECT_TRUE(control.FollowLinkAt(Links()[0].CenterPoint()));
    EXPECT_FALSE(control.FollowLinkAt(Links()[1].CenterPoint()));
    EXPECT_FALSE(control.FollowLinkAt(Links()[2].CenterPoint()));
    EXPECT_FALSE(control.FollowLinkAt(CPoint(kWidth - 2, kHeight - 2)));
    // Refused links must not reach the opener at all, so the list holds just the web address.
    EXPECT_EQ(std::vector<CString>{CString(L"https://a.example/")}, opened);
}

TEST_F(XHTMLStaticTest, LaterPaintsCopyThePictureWithoutParsing)
{
    Make();
    Render(L"<b>once</b>");
    EXPECT_EQ(1, control.GetRenderCount());
    // The text is unchanged, so both prints reuse the finished picture and the count stays at 1.
    Print();
    Print();
    EXPECT_EQ(1, control.GetRenderCount());
    Render(L"again");
    EXPECT_EQ(2, control.GetRenderCount());
}

TEST_F(XHTMLStaticTest, LinkTipsShowWebAddressesOverTheirPiecesAndGoWithTheNextText)
{
    Make();
    // Off by default: no tools.
    Render(L"<a href=\"https://a.example/\">web</a>");
    EXPECT_EQ(0, control.GetToolTip().GetToolCount());

    // The tips are switched on before the next text is set and printed, which is when its tools
    // are added.
    control.EnableLinkTips(TRUE);
    Render(L"<a href=\"https://a.example/\">two words</a> <a href=\"APP:run\">app</a> "
           L"<a href=\"mailto:x@a.example\">mail</a>");
    // One tool per piece of a web or mail link, ids from 1 in link order; none for "APP:".
    const std::vector<CString>& urls = control.GetLinkUrls();
    ASSERT_GE(urls.size(), 3u);
    // Counts only pieces that have a tool. Skipping "APP:run" must not use up a number, or the
    // mail link would be looked up under the wrong id.
    UINT_PTR id = 0;
    for (size_t link = 0; link < urls.size(); ++link)
    {
        if (urls[link] == L"APP:run")
            continue;
        wchar_t text[80] = {};
        // The window and the id together name the tool to look up. The message fills in the
        // rectangle and copies the text into the buffer, so the addresses here must stay shorter
        // than 80 characters.
        TTTOOLINFOW info = {sizeof(info)};
        info.hwnd = control.m_hWnd;
        info.uId = ++id;
        info.lpszText = text;
        ASSERT_TRUE(control.GetToolTip().SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) << id;
        EXPECT_EQ(urls[link], CString(text)) << id;
        EXPECT_EQ(Links()[link], CRect(info.rect)) << id;
    }
    EXPECT_EQ(CString(L"mailto:x@a.example"), urls.back());
    // The total equals the last id found, so there are no further tools, and it is one less than
    // the number of pieces because of "APP:run".
    EXPECT_EQ(static_cast<int>(id), control.GetToolTip().GetToolCount());
    EXPECT_EQ(static_cast<int>(urls.size()) - 1, control.GetToolTip().GetToolCount());

    // A new text drops the old tools before it adds its own.
    Render(L"<a href=\"https://b.example/\">b</a>");
    EXPECT_EQ(1, control.GetToolTip().GetToolCount());
}
