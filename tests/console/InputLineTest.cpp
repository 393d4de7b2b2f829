// The input line of an input/output pane, without a window: keys, characters, history.
#include "console/InputLine.h"
#include "framework/base/String.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{
// Runs a script: a letter types it, '#' is Enter, and the named keys below.
void Play(CInputLine& line, const std::wstring& script)
{
    for (size_t i = 0; i < script.size(); ++i)
    {
        wchar_t ch = script[i];
        if (ch == L'#')
            line.Send();
        else if (ch == L'^')
            line.OnKey(VK_UP);
        else if (ch == L'v')
            line.OnKey(VK_DOWN);
        else if (ch == L'<')
            line.OnKey(VK_LEFT);
        else if (ch == L'>')
            line.OnKey(VK_RIGHT);
        else if (ch == L'~')
            line.OnChar(L'\b');
        else if (ch == L'!')
            line.OnKey(VK_DELETE);
        else if (ch == L'[')
            line.OnKey(VK_HOME);
        else if (ch == L'$')
            line.OnKey(VK_ESCAPE);
        else
            line.OnChar(ch);
    }
}
} // namespace

TEST(InputLineTest, KeysAndHistory)
{
    // ^ Up, v Down, < Left, > Right, ~ Backspace, ! Delete, [ Home, $ Esc, # Enter.
    const struct
    {
        const wchar_t* script;
        const wchar_t* line;
        size_t cursor;
    } cases[] = {
        {L"abc<<X", L"aXbc", 2},
        {L"abc[~", L"abc", 0},       // Backspace at the start does nothing
        {L"abc!", L"abc", 3},        // Delete at the end does nothing
        {L"abc[!", L"bc", 0},
        {L"one#two#^", L"two", 3},   // Up right after Enter: the newest
        {L"one#two#x^", L"one", 3},  // Up after typing: the one before the newest
        {L"one#two#^^^", L"one", 3}, // stays at the oldest
        {L"one#two#^v", L"", 0},     // Down past the newest: empty
        {L"one#v", L"", 0},
        {L"abc$", L"", 0},
        {L"ab>>><", L"ab", 1},
    };
    for (const auto& c : cases)
    {
        CInputLine line;
        Play(line, c.script);
        EXPECT_EQ(line.GetLine(), c.line) << CStringA(c.script).GetString();
        EXPECT_EQ(line.GetCursor(), c.cursor) << CStringA(c.script).GetString();
    }
}

TEST(InputLineTest, SendGivesCrLfAndKeepsOneHistoryEntryPerLine)
{
    CInputLine line;
    Play(line, L"dir");
    EXPECT_EQ(line.Send(), L"dir\r\n");
    EXPECT_EQ(line.Send(), L"\r\n"); // an empty line is sent but not kept
    Play(line, L"cd#dir#");
    ASSERT_EQ(line.GetHistory().size(), 2u);
    EXPECT_EQ(line.GetHistory().back(), L"dir");
    EXPECT_EQ(line.GetHistory().front(), L"cd");
}

TEST(InputLineTest, TheLineAfterTheLastDropsTheOldest)
{
    CInputLine line;
    for (size_t i = 0; i <= CInputLine::kMaxHistory; ++i)
    {
        Play(line, std::to_wstring(i));
        line.Send();
    }
    ASSERT_EQ(line.GetHistory().size(), CInputLine::kMaxHistory);
    EXPECT_EQ(line.GetHistory().front(), L"1");
    EXPECT_EQ(line.GetHistory().back(), std::to_wstring(CInputLine::kMaxHistory));
}

TEST(InputLineTest, OverwriteReplacesInsideTheLineAndInsertsAtItsEnd)
{
    CInputLine line;
    line.SetOverwrite(true);
    Play(line, L"abc[XY");
    EXPECT_EQ(line.GetLine(), L"XYc");
    Play(line, L">Z");
    EXPECT_EQ(line.GetLine(), L"XYcZ");
}

TEST(InputLineTest, TheSentLinesEchoIsTakenOutOfTheOutput)
{
    CInputLine line;
    Play(line, L"dir");
    line.Send();
    EXPECT_EQ(line.FilterOutput(L"di"), L"");
    EXPECT_EQ(line.FilterOutput(L"r\nvolume\n"), L"volume\n");
}

TEST(InputLineTest, InsertedNamesAreQuotedWhenTheyHoldABlankOrACommandCharacterAndPartedFromAWord)
{
    CInputLine line;
    line.InsertName(L"FIRST~1.TXT");
    line.InsertName(L"MY FILE.TXT");
    line.InsertName(L"A&CALC~1.TXT");
    EXPECT_EQ(line.GetLine(), L"FIRST~1.TXT \"MY FILE.TXT\" \"A&CALC~1.TXT\"");
    CInputLine afterBlank;
    Play(afterBlank, L"type ");
    afterBlank.InsertName(L"A.TXT");
    EXPECT_EQ(afterBlank.GetLine(), L"type A.TXT");
}
