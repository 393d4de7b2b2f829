// Pages drawn by the print engine on the fixed-metrics device, read back from the recorded
// metafiles: header and footer codes, body rows, numbers, colours, boxes.
#include "PrintTestSupport.h"
#include "core/ScratchRegKey.h"

#include <gtest/gtest.h>

#include <cwchar>

using printtest::EmfPage;
using printtest::EmfText;
using printtest::ReadPage;
using printtest::TestEngine;

namespace
{
class PrintRenderTest : public ::testing::Test
{
protected:
    // Prints lines with the settings as changed by setup; the pages read back.
    std::vector<EmfPage> PrintLines(std::vector<std::wstring> lines, int numColors = -1)
    {
        CRecordingPrintDevice device(4961, 7016, 600, numColors);
        engine.Use(std::move(lines));
        EXPECT_TRUE(engine.Print(device));
        std::vector<EmfPage> pages;
        for (HENHMETAFILE page : device.Pages())
            pages.push_back(ReadPage(page));
        return pages;
    }
    // The texts of a page above the body (y above the body's top) or below it.
    static std::vector<EmfText> Band(const EmfPage& page, bool header)
    {
        std::vector<EmfText> out;
        for (const EmfText& t : page.texts)
            if (header ? t.at.y > kBodyTop : t.at.y < kBodyBottom)
                out.push_back(t);
        return out;
    }
    static std::wstring Joined(const std::vector<EmfText>& texts)
    {
        std::wstring out;
        for (const EmfText& t : texts)
            out += (out.empty() ? L"" : L"|") + t.text;
        return out;
    }
    // The body of the default A4 page in twips: 1 cm margins and 1 cm bands.
    static constexpr int kBodyTop = -1134;
    static constexpr int kBodyBottom = -16838 + 1134;

    qvtest::ScratchRegKey key;
    TestEngine engine{key.Path()};
};

TEST_F(PrintRenderTest, DefaultHeaderAndFooterNameTheFileAndCentreThePageNumber)
{
    const std::vector<EmfPage> pages = PrintLines(printtest::NumberedLines(300));
    ASSERT_GE(pages.size(), 3u);
    const std::vector<EmfText> header = Band(pages[2], true);
    ASSERT_GE(header.size(), 2u);
    EXPECT_EQ(L"doc.txt", header[0].text);
    EXPECT_STREQ(L"MS Sans Serif", header[0].font.lfFaceName);
    EXPECT_EQ(FW_BOLD, header[0].font.lfWeight);
    EXPECT_EQ(-220, header[0].font.lfHeight);
    EXPECT_NE(std::wstring::npos, header[1].text.find(L"  ")) << "date, two blanks, time: " << header[1].text;

    const std::vector<EmfText> footer = Band(pages[2], false);
    ASSERT_EQ(1u, footer.size());
    EXPECT_EQ(L"- 3 -", footer[0].text);
    const int centre = 11906 / 2;
    EXPECT_GT(footer[0].at.x, centre - 1000);
    EXPECT_LT(footer[0].at.x, centre);

    // Every page holds the same rows; the body of page 3 goes on where page 2 ended.
    const size_t rows = pages[0].texts.size() - 3;
    EXPECT_EQ(rows, pages[1].texts.size() - 3);
    EXPECT_EQ(L"line " + std::to_wstring(2 * rows + 1), pages[2].texts[2].text);
}

TEST_F(PrintRenderTest, HeaderCodesSetFaceSizeStyleAndColourAndUnknownCodesPrintNothing)
{
    wcscpy(engine.m_settings.HeaderLine1, L"&\"Arial\"&10.5&LPlain&R&B&#800000Name: &F");
    wcscpy(engine.m_settings.HeaderLine2, L"A&&B&xC&");
    wcscpy(engine.m_settings.FooterLine2, L"");
    const std::vector<EmfPage> pages = PrintLines({L"text"});
    ASSERT_EQ(1u, pages.size());
    const std::vector<EmfText> header = Band(pages[0], true);
    EXPECT_EQ(L"Plain|Name: doc.txt|A|B|C", Joined(header));
    ASSERT_EQ(5u, header.size());
    EXPECT_STREQ(L"Arial", header[0].font.lfFaceName);
    EXPECT_EQ(-210, header[0].font.lfHeight);
    EXPECT_EQ(FW_NORMAL, header[0].font.lfWeight);
    EXPECT_EQ(RGB(0, 0, 0), header[0].colour);
    EXPECT_STREQ(L"Arial", header[1].font.lfFaceName);
    EXPECT_EQ(FW_BOLD, header[1].font.lfWeight);
    EXPECT_EQ(RGB(0x80, 0, 0), header[1].colour);
    // The second line starts below the first, its pieces side by side.
    EXPECT_LT(header[2].at.y, header[0].at.y);
    EXPECT_LT(header[2].at.x, header[3].at.x);
    EXPECT_LT(header[3].at.x, header[4].at.x);
}

TEST_F(PrintRenderTest, HeaderPartsFitBetweenTheMarginsAndOnlyTooLongTextIsShortened)
{
    // The page is 11906 twips wide with 1 cm (567 twips) margins.
    constexpr int kLeft = 567;
    constexpr int kRight = 11906 - 567;
    const std::wstring longText(400, L'W');
    struct Case
    {
        std::wstring line;
        std::wstring text; // the part drawn; "..." at its end when shortened
        int left, right;   // where it starts and ends; -1: anywhere within the margins
    };
    const Case cases[] = {
        {L"&LLeft", L"Left", kLeft, -1},
        {L"&R1:37 AM", L"1:37 AM", -1, kRight},
        {L"&R" + longText, L"...", -1, kRight},
        {L"&L" + longText, L"...", kLeft, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << CStringA(c.line.substr(0, 20).c_str()).GetString());
        wcscpy(engine.m_settings.HeaderLine1, c.line.substr(0, 255).c_str());
        wcscpy(engine.m_settings.HeaderLine2, L"");
        const std::vector<EmfText> header = Band(PrintLines({L"text"}).at(0), true);
        ASSERT_EQ(1u, header.size());
        const EmfText& part = header[0];
        ASSERT_GE(part.text.size(), c.text.size());
        EXPECT_EQ(c.text, part.text.substr(part.text.size() - c.text.size())) << part.text;
        EXPECT_GE(part.at.x, kLeft);
        EXPECT_LE(part.at.x + part.width, kRight);
        if (c.left >= 0)
        {
            EXPECT_NEAR(c.left, part.at.x, 1);
        }
        if (c.right >= 0)
        {
            EXPECT_NEAR(c.right, part.at.x + part.width, 1);
        }
    }
}

TEST_F(PrintRenderTest, AnEmptyHeaderLineTakesTheHeightOfABlank)
{
    wcscpy(engine.m_settings.HeaderLine1, L"");
    wcscpy(engine.m_settings.HeaderLine2, L"&LSecond");
    const std::vector<EmfPage> pages = PrintLines({L"text"});
    const EmfText* second = pages.at(0).Find(L"Second");
    ASSERT_NE(nullptr, second);
    EXPECT_LT(second->at.y, -567 - 100) << "below one blank of the 10-point base font";
}

TEST_F(PrintRenderTest, TheBoxDrawsTwoRectanglesAndNoSeparators)
{
    EXPECT_EQ(2, PrintLines({L"text"}).at(0).lines) << "header and footer separators";
    engine.m_settings.Options |= PrintEnclosingBox;
    const EmfPage page = PrintLines({L"text"}).at(0);
    EXPECT_EQ(2u, page.rectangles.size());
    EXPECT_EQ(0, page.lines);
}

TEST_F(PrintRenderTest, ColoursFollowTheOptionAndTheDevice)
{
    engine.m_settings.Options |= PrintLineNumbers | PrintSyntaxStyles;
    const std::vector<std::wstring> lines = {L"kw rest", L"plain"};
    struct Case
    {
        bool colours;
        int numColors;
        COLORREF keyword, number;
    };
    const Case cases[] = {
        {true, -1, printtest::kKeywordColour, printtest::kNumberColour},
        {true, 2, printtest::kTextColour, RGB(0, 0, 0)},
        {false, -1, printtest::kTextColour, RGB(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        engine.m_settings.Options &= ~static_cast<DWORD>(PrintColours);
        if (c.colours)
            engine.m_settings.Options |= PrintColours;
        const EmfPage page = PrintLines(lines, c.numColors).at(0);
        const EmfText* keyword = page.Find(L"kw");
        const EmfText* rest = page.Find(L" rest");
        const EmfText* number = page.Find(L"1");
        ASSERT_TRUE(keyword && rest && number) << page.Joined();
        EXPECT_EQ(c.keyword, keyword->colour) << c.colours << " " << c.numColors;
        EXPECT_EQ(printtest::kTextColour, rest->colour);
        EXPECT_EQ(c.number, number->colour);
        EXPECT_TRUE(keyword->font.lfItalic) << "syntax styles";
        EXPECT_FALSE(rest->font.lfItalic);
        EXPECT_LT(number->at.x, keyword->at.x);
    }
}

TEST_F(PrintRenderTest, RunsOfOneFontAndColourPrintAsOneText)
{
    engine.m_settings.Options &= ~static_cast<DWORD>(PrintSyntaxStyles | PrintColours);
    const EmfPage page = PrintLines({L"kw rest"}).at(0);
    EXPECT_NE(nullptr, page.Find(L"kw rest")) << page.Joined();
}

TEST_F(PrintRenderTest, OnlyARowPassingTheRightEdgeIsClipped)
{
    const std::wstring longLine(400, L'w');
    const EmfPage page = PrintLines({L"short", longLine}).at(0);
    const EmfText* fits = page.Find(L"short");
    const EmfText* cut = nullptr;
    for (const EmfText& t : page.texts)
        if (t.text.find(L"wwww") == 0)
            cut = &t;
    ASSERT_TRUE(fits && cut) << page.Joined();
    EXPECT_FALSE(fits->clipped);
    ASSERT_TRUE(cut->clipped);
    EXPECT_GT(cut->at.x + cut->width, cut->clip.right) << "the last character is cut at the edge";
    EXPECT_LE(cut->clip.right, 11906 - 567) << "nothing in the right margin";
    EXPECT_LT(cut->text.size(), longLine.size());
}

TEST_F(PrintRenderTest, AWrappedLineIsNumberedOnBothItsPages)
{
    engine.m_settings.Options |= PrintLineNumbers | PrintWrapLines;
    // Rows per page: the lines on a full first page.
    std::vector<EmfPage> full = PrintLines(printtest::NumberedLines(200));
    size_t rows = 0;
    for (const EmfText& t : full.at(0).texts)
        rows += t.text.rfind(L"line ", 0) == 0;
    ASSERT_GT(rows, 10u);

    std::vector<std::wstring> lines = printtest::NumberedLines(static_cast<int>(rows) - 1);
    lines.push_back(std::wstring(1000, L'w'));
    const std::vector<EmfPage> pages = PrintLines(lines);
    ASSERT_GE(pages.size(), 2u);
    const std::wstring number = std::to_wstring(rows);
    EXPECT_NE(nullptr, pages[0].Find(number));
    const EmfText* again = pages[1].Find(number);
    ASSERT_NE(nullptr, again) << "the line's number at the top of page 2";
    EXPECT_GT(again->at.y, kBodyTop - 400);
}

TEST_F(PrintRenderTest, TheFullPathPrintsWithoutAPassword)
{
    wcscpy(engine.m_settings.HeaderLine1, L"&L&H");
    engine.Use({L"text"}).m_path = L"ftp://user:secret@host/dir/a.txt";
    CRecordingPrintDevice device;
    ASSERT_TRUE(engine.Print(device));
    const std::wstring all = ReadPage(device.Pages().at(0)).Joined();
    EXPECT_EQ(std::wstring::npos, all.find(L"secret")) << all;
    EXPECT_NE(std::wstring::npos, all.find(L"host/dir/a.txt")) << all;
}
}
