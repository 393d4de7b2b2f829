// The progress drawing engine without a window: the snake's walk, the range and position
// rules, the bar texts, an empty range, and what a drawing leaves in an off-screen picture
// (bars in the four directions, rubber bar and rotation, two-colour and tied text, a
// transparent background, a position outside the range).
#include "PixelCanvas.h"

#include "controls/Progress.h"

#include <gtest/gtest.h>

#include <utility>

using ctltest::PixelCanvas;

namespace
{
// Pixels are counted by exact colour, so each role gets a colour that no other role uses.
const COLORREF kEngineRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
// The canvases start out in this colour, which the engine is never told about. A pixel that is
// still green was left alone by the drawing.
const COLORREF kEngineGreen = RGB(0, 160, 0);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kEngineBlue = RGB(0, 0, 255);

COLORREF GreyLevel(int value)
{
    return RGB(value, value, value);
}

// An engine with a one-colour bar on white, style given.
void Prepare(CProgress& progress, DWORD style, int pos)
{
    // Clearing all bits first leaves just the given style, whatever the engine starts with.
    progress.ModifyBarStyle(0xFFFFFFFF, style);
    // Two equal stops make the gradient flat, so the bar can be counted as one exact colour.
    progress.SetColors(2, kEngineRed, kEngineRed);
    progress.SetBkColor(kWhite);
    // The first colour is for text over the bar, the second for text beyond it.
    progress.SetTextColor(kYellow, kEngineBlue);
    // The range goes before the position, because SetPos clamps to the range in force at that
    // moment.
    progress.SetRange(0, 100);
    progress.SetPos(pos);
}

// Refuses every position change, so a new range can leave the position outside it.
class StubbornProgress : public CProgress
{
public:
    // Off at first so that Prepare can still set a position; a test turns it on afterwards.
    bool refuse = false;
    // A FALSE answer vetoes the move, including the clamping that SetRange would otherwise do.
    BOOL OnPosChanging(int, int) override { return !refuse; }
};
}

// The head advances by the step while the tail waits at 0 until the snake is 40 long; then both
// move, (0,40) to (10,50). At (60,100) the head has reached the end and the tail alone catches up,
// to (100,100). The next step starts again at (0,10) with PBSX_REVERSE toggled.
TEST(ProgressEngineTest, SnakeGrowsTravelsShrinksIntoTheFarEdgeAndComesBackReversed)
{
    CProgress progress;
    progress.ModifyBarStyle(0xFFFFFFFF, PBSX_SNAKE);
    progress.SetRange(0, 100);
    progress.SetStep(10);
    // Each pair is the tail and the head after one more step.
    const std::pair<int, int> expected[] = {{0, 10},  {0, 20},  {0, 30},  {0, 40},   {10, 50},
                                            {20, 60}, {30, 70}, {40, 80}, {50, 90},  {60, 100},
                                            {70, 100}, {80, 100}, {90, 100}, {100, 100}};
    for (const auto& step : expected)
    {
        progress.StepIt();
        EXPECT_EQ(step, std::make_pair(progress.GetSnakeTail(), progress.GetPos()));
        EXPECT_FALSE(progress.GetBarStyle() & PBSX_REVERSE);
    }
    progress.StepIt();
    EXPECT_EQ(std::make_pair(0, 10), std::make_pair(progress.GetSnakeTail(), progress.GetPos()));
    EXPECT_TRUE(progress.GetBarStyle() & PBSX_REVERSE);
    // A negative delta moves forward as well; the next wrap toggles back.
    for (int i = 0; i < 14; ++i)
        progress.OffsetPos(-10);
    // Thirteen of the fourteen moves lead from (0,10) to (100,100), and the fourteenth wraps.
    EXPECT_EQ(std::make_pair(0, 10), std::make_pair(progress.GetSnakeTail(), progress.GetPos()));
    EXPECT_FALSE(progress.GetBarStyle() & PBSX_REVERSE);
}

TEST(ProgressEngineTest, RangeTakesTheSmallerBoundFirstAndPositionsAreClamped)
{
    CProgress progress;
    progress.SetRange(100, 0);
    int lower = -1, upper = -1;
    progress.GetRange(lower, upper);
    EXPECT_EQ(0, lower);
    EXPECT_EQ(100, upper);
    // SetPos returns the position before the call, so each expectation here also checks what the
    // previous call stored: 40, then 250 clamped to 100.
    EXPECT_EQ(0, progress.SetPos(40));
    EXPECT_EQ(40, progress.SetPos(250));
    EXPECT_EQ(100, progress.GetPos());
    EXPECT_EQ(100, progress.SetPos(-5));
    EXPECT_EQ(0, progress.GetPos());
    progress.SetPos(90);
    // The position 90 lies above the new upper bound, so the range change itself pulls it down to
    // 50.
    progress.SetRange(10, 50);
    EXPECT_EQ(50, progress.GetPos());
}

// The value and the text are worked out without drawing. The percentage is the share of the range:
// 50 in 0 to 200 gives 25. A text-only bar has the value 0, which is why "%d" shows 0 there and
// not the position 70.
TEST(ProgressEngineTest, BarTextsFollowTheKindAndTheOwnersFormat)
{
    const struct
    {
        DWORD kind;
        const wchar_t* format;
        int pos, lower, upper;
        const wchar_t* expected;
    } cases[] = {
        {PBSX_SHOW_PERCENT, L"", 50, 0, 200, L"25%"},
        {PBSX_SHOW_PERCENT, L"Done: %d of 100", 50, 0, 200, L"Done: 25 of 100"},
        {PBSX_SHOW_PERCENT, L"", 5, 5, 5, L"0%"}, // an empty range divides by nothing
        {PBSX_SHOW_POSITION, L"", 70, 0, 200, L"70"},
        {PBSX_SHOW_POSITION, L"%d files", 70, 0, 200, L"70 files"},
        {PBSX_SHOW_TEXT_ONLY, L"Searching...", 70, 0, 200, L"Searching..."},
        {PBSX_SHOW_TEXT_ONLY, L"%d", 70, 0, 200, L"0"},
        {PBSX_SHOW_TEXT_ONLY, L"", 70, 0, 200, L""},
        {0, L"", 70, 0, 200, L""},
        // Formats that would read something else than the one number: no text.
        {PBSX_SHOW_POSITION, L"%s", 70, 0, 200, L""},
        {PBSX_SHOW_POSITION, L"%d %d", 70, 0, 200, L""},
        {PBSX_SHOW_POSITION, L"%n", 70, 0, 200, L""},
        {PBSX_SHOW_POSITION, L"%*d", 70, 0, 200, L""},
    };
    CProgress progress;
    for (const auto& c : cases)
    {
        ProgressDrawInfo info;
        // Alignment is set in every case, so the case with kind 0 shows that alignment alone asks
        // for no text.
        info.dwStyle = c.kind | PBSX_TEXT_CENTER;
        info.nCurPos = c.pos;
        info.nLower = c.lower;
        info.nUpper = c.upper;
        EXPECT_EQ(CString(c.expected), progress.FormatBarText(info, c.format, progress.GetTextValue(info)))
            << "format " << CStringA(c.format).GetString();
    }
}

TEST(ProgressEngineTest, AnEmptyRangeDrawsTheBackgroundAloneAndKeepsTheAnimation)
{
    CProgress progress;
    Prepare(progress, PBSX_SHOW_PERCENT | PBSX_TEXT_CENTER, 0);
    progress.AdvanceAnimation(7);
    // With both bounds at 30 there is nothing to animate: the following advance by 2 is ignored
    // and the offset stays 7, not 9.
    progress.SetRange(30, 30);
    progress.AdvanceAnimation(2);
    EXPECT_EQ(7, progress.GetAnimationOffset());
    PixelCanvas canvas(100, 20, kEngineGreen);
    progress.DrawProgress(&canvas.DC(), canvas.Rect());
    // All 100 x 20 pixels are background, so neither a bar nor the percent text was drawn.
    EXPECT_EQ(2000, canvas.Count(canvas.Rect(), kWhite));
}

// Position 50 of 100 fills 50 of the 100 pixels along the bar, times 10 across: 500. A vertical
// bar rises from the bottom, so its filled half is rows 50 to 99, and reversing swaps the halves.
TEST(ProgressEngineTest, HalfABarFillsFromTheStartEdgeOfEachDirection)
{
    const struct
    {
        DWORD style;
        int width, height;
        CRect filled;
    } cases[] = {
        {0, 100, 10, CRect(0, 0, 50, 10)},
        {PBSX_REVERSE, 100, 10, CRect(50, 0, 100, 10)},
        {PBS_VERTICAL, 10, 100, CRect(0, 50, 10, 100)},
        {PBS_VERTICAL | PBSX_REVERSE, 10, 100, CRect(0, 0, 10, 50)},
    };
    for (const auto& c : cases)
    {
        CProgress progress;
        Prepare(progress, c.style, 50);
        PixelCanvas canvas(c.width, c.height, kEngineGreen);
        progress.DrawProgress(&canvas.DC(), canvas.Rect());
        EXPECT_EQ(500, canvas.Count(c.filled, kEngineRed)) << "style " << c.style;
        // Counted over the whole canvas: 500 red and 500 white make up all 1000 pixels, so no red
        // lies outside the expected half.
        EXPECT_EQ(500, canvas.Count(canvas.Rect(), kWhite)) << "style " << c.style;
    }
}

TEST(ProgressEngineTest, RubberBarSqueezesTheGradientAndTheAnimationRotatesIt)
{
    CProgress progress;
    progress.ModifyBarStyle(0xFFFFFFFF, 0);
    progress.SetColors(2, GreyLevel(0), GreyLevel(255));
    progress.SetRange(0, 100);
    progress.SetPos(50);
    PixelCanvas plain(100, 4, kEngineGreen);
    progress.DrawProgress(&plain.DC(), plain.Rect());
    // Pixel 49 of 100 gives 255 * 49 / 100 = 124.95, cut to 124.
    EXPECT_EQ(GreyLevel(124), plain.At(49, 1)); // the whole gradient spans the bar

    progress.ModifyBarStyle(0, PBSX_RUBBER_BAR);
    PixelCanvas rubber(100, 4, kEngineGreen);
    progress.DrawProgress(&rubber.DC(), rubber.Rect());
    // Squeezed into 50 pixels, the same pixel gives 255 * 49 / 50 = 249.9, cut to 249.
    EXPECT_EQ(GreyLevel(249), rubber.At(49, 1)); // the whole gradient within the filled half

    progress.ModifyBarStyle(PBSX_RUBBER_BAR, 0);
    progress.SetPos(100);
    progress.AdvanceAnimation(25);
    PixelCanvas rotated(100, 4, kEngineGreen);
    progress.DrawProgress(&rotated.DC(), rotated.Rect());
    // The gradient now starts at pixel 25. Pixel 24 gets what pixel 99 had before, 255 * 99 / 100
    // = 252.45, cut to 252.
    EXPECT_EQ(GreyLevel(0), rotated.At(25, 1));
    EXPECT_EQ(GreyLevel(252), rotated.At(24, 1));
}

TEST(ProgressEngineTest, TextTakesTheBarsColourOverTheBarAndTheOtherBeyondIt)
{
    CProgress progress;
    // At 50 the bar ends at x = 100 of 200, right through the centred text, so both text colours
    // must appear.
    Prepare(progress, PBSX_SHOW_PERCENT | PBSX_TEXT_CENTER, 50);
    PixelCanvas canvas(200, 30, kEngineGreen);
    progress.DrawProgress(&canvas.DC(), canvas.Rect());
    const CRect left(0, 0, 100, 30), right(100, 0, 200, 30);
    EXPECT_GT(canvas.Count(left, kYellow), 0);
    EXPECT_EQ(0, canvas.Count(left, kEngineBlue));
    EXPECT_GT(canvas.Count(right, kEngineBlue), 0);
    EXPECT_EQ(0, canvas.Count(right, kYellow));
}

TEST(ProgressEngineTest, TiedTextShowsOnlyOnceTheBarIsLongEnoughForIt)
{
    CProgress progress;
    // Position 2 makes a bar of 4 pixels out of 200, too short for its text.
    Prepare(progress, PBSX_SHOW_PERCENT | PBSX_TIED_TEXT | PBSX_TEXT_CENTER, 2);
    PixelCanvas shortBar(200, 30, kEngineGreen);
    progress.DrawProgress(&shortBar.DC(), shortBar.Rect());
    // Red and white together cover all 200 x 30 pixels, which leaves none for text in either
    // colour.
    EXPECT_EQ(6000, shortBar.Count(shortBar.Rect(), kEngineRed) + shortBar.Count(shortBar.Rect(), kWhite));

    // The bar is now 160 pixels long, and the text has to lie wholly within it, in the over-bar
    // colour alone.
    progress.SetPos(80);
    PixelCanvas longBar(200, 30, kEngineGreen);
    progress.DrawProgress(&longBar.DC(), longBar.Rect());
    EXPECT_GT(longBar.Count(CRect(0, 0, 160, 30), kYellow), 0);
    EXPECT_EQ(0, longBar.Count(longBar.Rect(), kEngineBlue));
    EXPECT_EQ(0, longBar.Count(CRect(160, 0, 200, 30), kYellow));
}

TEST(ProgressEngineTest, NoBackgroundKeepsThePictureAndOutOfRangeDrawsTheBackgroundOnly)
{
    CProgress transparent;
    Prepare(transparent, 0, 50);
    // CLR_NONE leaves the unfilled half unpainted, so the canvas green must survive there.
    transparent.SetBkColor(CLR_NONE);
    PixelCanvas canvas(100, 10, kEngineGreen);
    transparent.DrawProgress(&canvas.DC(), canvas.Rect());
    EXPECT_EQ(500, canvas.Count(CRect(0, 0, 50, 10), kEngineRed));
    EXPECT_EQ(500, canvas.Count(CRect(50, 0, 100, 10), kEngineGreen));

    StubbornProgress outside;
    Prepare(outside, PBSX_SHOW_PERCENT | PBSX_TEXT_CENTER, 50);
    // Set only after Prepare, whose own SetPos(50) would be refused otherwise.
    outside.refuse = true;
    outside.SetRange(60, 100);
    // Had the position been clamped to 60, the drawing below would no longer test a position
    // outside the range.
    ASSERT_EQ(50, outside.GetPos());
    PixelCanvas background(100, 20, kEngineGreen);
    outside.DrawProgress(&background.DC(), background.Rect());
    EXPECT_EQ(2000, background.Count(background.Rect(), kWhite));
}
