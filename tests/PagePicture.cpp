/*
 * Compares a page on the screen with the same page on paper by where their dark pixels lie. Read
 * and Assign fill the grey pixels and reset the page rectangle to the whole picture, so SetPage
 * has to come after them. The measuring methods turn pixel centres into fractions of the page,
 * which makes pictures of different sizes comparable; they divide by the page's size and need a
 * page rectangle that is not empty. ShowsLikePaper takes the visible part from the preview,
 * measures both pictures over it and wants the ink boxes and the coarse maps to agree.
 */
#include "PagePicture.h"

#include "TestSupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace qvtest
{
namespace
{
// The next number of a PGM header, past blanks and comments; -1 when there is none.
int ReadHeaderNumber(const std::string& bytes, size_t& at)
{
    // Blanks and comments may alternate, so both are skipped until neither is found.
    for (;;)
    {
        while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        if (at < bytes.size() && bytes[at] == '#')
        {
            while (at < bytes.size() && bytes[at] != '\n')
                ++at;
            // The position is on the line end or past the data; the blank loop takes the line end.
            continue;
        }
        break;
    }
    if (at >= bytes.size() || !std::isdigit(static_cast<unsigned char>(bytes[at])))
        return -1;
    int value = 0;
    // The bound keeps value from overflowing: it is below 1000000 before a step, so at most
    // 9999999 after it. Digits beyond that stay unread.
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) && value < 1000000)
        value = value * 10 + (bytes[at++] - '0');
    return value;
}
}

bool PagePicture::Read(const CString& path)
{
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '5')
        return false;
    size_t at = 2;
    const int width = ReadHeaderNumber(bytes, at);
    const int height = ReadHeaderNumber(bytes, at);
    // Above 255 levels a PGM pixel takes two bytes, which the one-byte pixels here cannot hold, so
    // the test below refuses it. That test steps over the single blank only once the three numbers
    // are good, then wants enough bytes for the whole picture.
    const int levels = ReadHeaderNumber(bytes, at);
    // One blank ends the header.
    if (width <= 0 || height <= 0 || levels <= 0 || levels > 255 || ++at > bytes.size() ||
        bytes.size() - at < static_cast<size_t>(width) * height)
        return false;
    // Members change only after every check, so a failed read keeps the former picture.
    m_width = width;
    m_height = height;
    m_pixels = bytes.substr(at, static_cast<size_t>(width) * height);
    m_page = CRect(0, 0, width, height);
    return true;
}

void PagePicture::Assign(int width, int height, const void* bgraPixels)
{
    // A negative size becomes 0, and then no source pixel is read.
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_pixels.resize(static_cast<size_t>(m_width) * m_height);
    const auto* pixel = static_cast<const unsigned char*>(bgraPixels);
    // Rows must follow each other without padding, four bytes a pixel. The weights add up to 1000,
    // so white stays 255, while pure red gives 255 * 299 / 1000 = 76.
    for (size_t i = 0; i < m_pixels.size(); ++i, pixel += 4)
        m_pixels[i] = static_cast<char>((pixel[0] * 114 + pixel[1] * 587 + pixel[2] * 299) / 1000);
    m_page = CRect(0, 0, m_width, m_height);
}

PageFractions PagePicture::ShownPart() const
{
    PageFractions shown;
    if (m_page.IsRectEmpty())
        return shown;
    // Example: a page from -100 to 300 in a picture 200 wide has a width of 400, so left is 100 /
    // 400 = 0.25 and right is (200 + 100) / 400 = 0.75. A page beside the picture ends with right
    // below left, which is empty.
    shown.left = std::max(0.0, -double(m_page.left) / m_page.Width());
    shown.top = std::max(0.0, -double(m_page.top) / m_page.Height());
    shown.right = std::min(1.0, double(m_width - m_page.left) / m_page.Width());
    shown.bottom = std::min(1.0, double(m_height - m_page.top) / m_page.Height());
    return shown;
}

PageFractions PagePicture::InkBox(const PageFractions& part) const
{
    // Starts inside out, so the first ink pixel sets all four sides and a part without ink stays
    // empty. A single pixel gives a box of no size that still counts as ink.
    PageFractions box;
    for (int y = 0; y < m_height; ++y)
    {
        const double fy = FractionY(y);
        if (fy < part.top || fy >= part.bottom)
            continue;
        for (int x = 0; x < m_width; ++x)
        {
            const double fx = FractionX(x);
            if (fx < part.left || fx >= part.right || !IsInk(x, y))
                continue;
            box.left = std::min(box.left, fx);
            box.right = std::max(box.right, fx);
            box.top = std::min(box.top, fy);
            box.bottom = std::max(box.bottom, fy);
        }
    }
    return box;
}

PageFractions PagePicture::LongestInkRun(const PageFractions& part) const
{
    PageFractions run;
    int longest = 0;
    for (int y = 0; y < m_height; ++y)
    {
        const double fy = FractionY(y);
        if (fy < part.top || fy >= part.bottom)
            continue;
        int start = -1;
        // Goes one column past the picture to close a run that touches the right edge; inside is
        // false there, so no pixel is read.
        for (int x = 0; x <= m_width; ++x)
        {
            const bool inside = x < m_width && FractionX(x) >= part.left && FractionX(x) < part.right;
            if (inside && IsInk(x, y))
            {
                if (start < 0)
                    start = x;
                continue;
            }
            // Only a longer run replaces the best, so of equal ones the topmost, then leftmost,
            // wins. Ink in columns 3 to 7 ends at x = 8 with length 5.
            if (start >= 0 && x - start > longest)
            {
                longest = x - start;
                run.left = FractionX(start);
                run.right = FractionX(x - 1);
                run.top = run.bottom = fy;
            }
            start = -1;
        }
    }
    return run;
}

std::string PagePicture::InkCells(const PageFractions& part, int columns, int rows) const
{
    std::string cells(static_cast<size_t>(columns) * rows, '.');
    const double width = part.right - part.left;
    const double height = part.bottom - part.top;
    // Also keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0)
        return cells;
    for (int y = 0; y < m_height; ++y)
    {
        const double fy = (FractionY(y) - part.top) / height;
        if (fy < 0 || fy >= 1)
            continue;
        for (int x = 0; x < m_width; ++x)
        {
            const double fx = (FractionX(x) - part.left) / width;
            // Fractions below 1 keep the index inside the map. With 16 x 24 cells, fx 0.5 and fy
            // 0.25 give column 8 of row 6, which is cell 6 * 16 + 8 = 104.
            if (fx >= 0 && fx < 1 && IsInk(x, y))
                cells[static_cast<size_t>(int(fy * rows)) * columns + int(fx * columns)] = '#';
        }
    }
    return cells;
}

namespace
{
// Cells inked in one map with no ink in the same or a neighbouring cell of the other.
int UnmatchedInkCells(const std::string& a, const std::string& b, int columns)
{
    const int rows = columns > 0 ? static_cast<int>(a.size()) / columns : 0;
    // Maps that cannot be laid over each other count as different in every cell.
    if (a.size() != b.size() || rows == 0)
        return static_cast<int>(std::max(a.size(), b.size()));
    // The neighbourhood is cut off at the map's edges, so a corner cell looks at four cells
    // instead of nine.
    auto inkNear = [&](const std::string& cells, int column, int row) {
        for (int r = std::max(0, row - 1); r <= std::min(rows - 1, row + 1); ++r)
            for (int c = std::max(0, column - 1); c <= std::min(columns - 1, column + 1); ++c)
                if (cells[static_cast<size_t>(r) * columns + c] == '#')
                    return true;
        return false;
    };
    int unmatched = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const size_t i = static_cast<size_t>(row) * columns + column;
            // Checks both directions, so missing and extra ink both count. A cell inked in both
            // maps matches itself, so none is counted twice.
            if ((a[i] == '#' && !inkNear(b, column, row)) || (b[i] == '#' && !inkNear(a, column, row)))
                ++unmatched;
        }
    return unmatched;
}

std::string Describe(const PageFractions& f)
{
    char text[96];
    snprintf(text, sizeof(text), "%.3f,%.3f - %.3f,%.3f", f.left, f.top, f.right, f.bottom);
    return text;
}
}

::testing::AssertionResult ShowsLikePaper(const PagePicture& shown, const PagePicture& paper)
{
    const PageFractions part = shown.ShownPart();
    if (part.IsEmpty())
        return ::testing::AssertionFailure() << "the picture shows nothing of the page";
    const PageFractions onScreen = shown.InkBox(part);
    const PageFractions onPaper = paper.InkBox(part);
    // Without ink on paper there is nothing to compare, so a blank part fails instead of passing.
    if (onPaper.IsEmpty())
        return ::testing::AssertionFailure() << "no ink on paper in " << Describe(part);
    constexpr double kNear = 0.01;
    const bool boxesAgree = !onScreen.IsEmpty() && std::fabs(onScreen.left - onPaper.left) <= kNear &&
                            std::fabs(onScreen.top - onPaper.top) <= kNear &&
                            std::fabs(onScreen.right - onPaper.right) <= kNear &&
                            std::fabs(onScreen.bottom - onPaper.bottom) <= kNear;
    constexpr int kColumns = 16;
    constexpr int kRows = 24;
    const std::string screenCells = shown.InkCells(part, kColumns, kRows);
    const std::string paperCells = paper.InkCells(part, kColumns, kRows);
    const int unmatched = UnmatchedInkCells(screenCells, paperCells, kColumns);
    // The division is in whole numbers: 384 / 50 gives 7, so seven unmatched cells pass and eight
    // fail.
    if (boxesAgree && unmatched <= kColumns * kRows / 50)
        return ::testing::AssertionSuccess();
    std::string maps;
    // Sets each row of the screen map beside the same row of the paper map.
    for (int row = 0; row < kRows; ++row)
        maps += screenCells.substr(static_cast<size_t>(row) * kColumns, kColumns) + "   " +
                paperCells.substr(static_cast<size_t>(row) * kColumns, kColumns) + "\n";
    return ::testing::AssertionFailure() << "in " << Describe(part) << " of the page the ink lies in "
                                         << Describe(onScreen) << " on screen and in " << Describe(onPaper)
                                         << " on paper; " << unmatched << " cells differ (screen, paper):\n"
                                         << maps;
}
}
