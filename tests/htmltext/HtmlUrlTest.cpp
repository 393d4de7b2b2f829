// Which clicked URLs leave the program: web and mail addresses only, never a file, a path, a
// program or a script.
#include "HtmlTestSupport.h"

#include "htmltext/HtmlUrlOpener.h"

#include <vector>

namespace htmltest
{
TEST(HtmlUrlTest, OnlyWebAndMailAddressesReachTheOpener)
{
    std::vector<CString> opened;
    const HtmlUrlOpener previous = SetHtmlUrlOpener([&](const CString& url, int) { opened.push_back(url); });
    struct Case
    {
        const wchar_t* url;
        bool opens;
    };
    const Case cases[] = {
        {L"http://example.com/a?b=c", true},
        {L"https://example.com/", true},
        {L"HTTPS://EXAMPLE.COM/", true},
        {L"mailto:someone@example.com", true},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\x.exe", false},
        {L"calc.exe", false},
        {L"javascript:alert(1)", false},
        {L"", false},
        {L"http://", false},
        {L"http://a b", false},
        {L"http://a\tb", false},
        {L"https://a\x0007", false},
        {L" http://a", false},
        {L"\\\\server\\share\\x.exe", false},
        {L"shell:startup", false},
    };
    for (const Case& c : cases)
    {
        opened.clear();
        EXPECT_EQ(c.opens, OpenLinkUrl(c.url, SW_SHOW)) << CStringA(c.url).GetString();
        // The answer and the recorded calls are checked apart: a true without a call, or a call
        // despite a false, fails here.
        EXPECT_EQ(c.opens ? 1u : 0u, opened.size()) << CStringA(c.url).GetString();
    }

    // The same through a drawn link and a click.
    CPixelImage canvas;
    ASSERT_TRUE(canvas.Create(300, 50));
    CPPHtmlDrawer drawer;
    SIZE size = {};
    drawer.PrepareOutput(canvas.GetDC(), L"<a href=\"file:///C:/x.exe\">file</a> <a href=https://example.com/>web</a>",
                         &size);
    const RECT area = {0, 0, size.cx, size.cy};
    drawer.DrawPreparedOutput(canvas.GetDC(), &area);
    // The file address still becomes a link when laid out; the refusal comes at the click, so both
    // links have an area to click on.
    ASSERT_EQ(2u, drawer.GetLinks().size());
    opened.clear();
    drawer.OnLButtonDown(drawer.GetLinks()[0].rcArea.TopLeft());
    EXPECT_TRUE(opened.empty());
    drawer.OnLButtonDown(drawer.GetLinks()[1].rcArea.TopLeft());
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(CString(L"https://example.com/"), opened[0]);
    SetHtmlUrlOpener(previous);
}
}
