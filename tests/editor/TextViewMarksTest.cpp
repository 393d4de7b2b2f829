// The matching bracket, bookmarks, edit marks, the search entry points and the status panes
// of the text view.
#include "TextViewTestSupport.h"

#include "editor/search/SearchFlag.h"
#include "res/resource.h"

#include <random>
#include <string>
#include <vector>

using viewtest::TextViewTest;

namespace
{
const CPoint kNoMatch(0, -1);
}

// --- matching bracket

class BracketTest : public TextViewTest
{
protected:
    // The match for the caret at (x, line) in a focused view.
    CPoint MatchAt(int x, int line)
    {
        view->m_bHasFocus = TRUE;
        view->GoToTextPos(line, x);
        return view->GetMatchingBracket();
    }
};

TEST_F(BracketTest, PartnersAreFoundInBothDirections)
{
    Show({L"f(a(b)c) [x] {", L"  y }"});
    const struct
    {
        int x;
        int line;
        CPoint match;
    } cases[] = {
        {8, 0, CPoint(1, 0)},  // after the last ")" of f(a(b)c)
        {2, 0, CPoint(7, 0)},  // after the first "("
        {4, 0, CPoint(5, 0)},  // the inner pair
        {6, 0, CPoint(3, 0)},
        {10, 0, CPoint(11, 0)}, // square brackets
        {14, 0, CPoint(4, 1)},  // braces across a line
        {5, 1, CPoint(13, 0)},
        {3, 0, kNoMatch},       // after a letter
        {0, 0, kNoMatch},       // nothing before the caret
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.match, MatchAt(c.x, c.line)) << "caret " << c.x << ", " << c.line;
}

TEST_F(BracketTest, QuotesBeforeTheBracketHideIt)
{
    Show({L"\"a(b)", L"'a(b)", L"\"s\"(b)", L"(\")\")"});
    EXPECT_EQ(kNoMatch, MatchAt(3, 0)); // an odd number of double quotes before it
    EXPECT_EQ(kNoMatch, MatchAt(3, 1)); // of apostrophes
    EXPECT_EQ(CPoint(5, 2), MatchAt(4, 2)); // after a closed pair
    EXPECT_EQ(CPoint(4, 3), MatchAt(1, 3)); // a quoted bracket is no partner
}

TEST_F(BracketTest, APartnerFarAwayIsFoundAndAnUnbalancedBracketClearsTheMatch)
{
    Show({L""}, 400, 200);
    buffer.InitEmpty();
    buffer.AppendToLine(0, L"((");
    for (int line = 1; line < 5000; ++line)
        buffer.AddLine(L"x");
    buffer.AddLine(L")");
    view->ConnectBuffer(&buffer);
    EXPECT_EQ(CPoint(0, 5000), MatchAt(2, 0));
    EXPECT_EQ(CPoint(1, 0), MatchAt(1, 5000));
    EXPECT_EQ(kNoMatch, MatchAt(1, 0)); // the outer "(" has no partner

    // A partner typed later is found for the same caret: the text changed.
    int endLine = 0, endChar = 0;
    buffer.InsertText(nullptr, 5000, 1, L")", endLine, endChar);
    EXPECT_EQ(CPoint(1, 5000), view->GetMatchingBracket());
}

TEST_F(BracketTest, NoMatchWithoutFocusOrSyntaxColouring)
{
    Show({L"(x)"});
    EXPECT_EQ(CPoint(2, 0), MatchAt(1, 0));
    view->SendMessage(WM_KILLFOCUS); // the highlight goes with the focus
    EXPECT_EQ(kNoMatch, view->GetMatchingBracket());
    EXPECT_EQ(CPoint(2, 0), MatchAt(1, 0));
    view->m_bHasFocus = FALSE;
    view->HighlightMatchingBracket();
    EXPECT_EQ(kNoMatch, view->GetMatchingBracket());

    view->m_colors[STextColors::SyntaxHighlighting] = 0;
    EXPECT_EQ(kNoMatch, MatchAt(1, 0));

    // With bracket highlighting off the last match stays as it was.
    view->m_colors[STextColors::SyntaxHighlighting] = 1;
    EXPECT_EQ(CPoint(0, 0), MatchAt(3, 0));
    view->m_colors[STextColors::HighlightBrackets] = 0;
    EXPECT_EQ(CPoint(0, 0), MatchAt(1, 0));
}

namespace
{
// The search as the whole-document walk does it, over plain lines: the reference the view's
// block index must agree with.
CPoint ReferenceMatch(const std::vector<std::wstring>& lines, int x, int line)
{
    const std::wstring& text = lines[static_cast<size_t>(line)];
    if (x <= 0 || x > static_cast<int>(text.size()))
        return kNoMatch;
    const wchar_t bracket = text[static_cast<size_t>(x) - 1];
    const std::wstring opening = L"([{";
    const std::wstring closing = L")]}";
    const bool opens = opening.find(bracket) != std::wstring::npos;
    if (!opens && closing.find(bracket) == std::wstring::npos)
        return kNoMatch;
    const wchar_t partner = opens ? closing[opening.find(bracket)] : opening[closing.find(bracket)];
    bool dq = false, ap = false;
    auto toggle = [&](wchar_t c) {
        if (c == L'"')
            dq = !dq;
        else if (c == L'\'')
            ap = !ap;
    };
    for (int i = 0; i < x - 1; ++i)
        toggle(text[static_cast<size_t>(i)]);
    if (dq || ap)
        return kNoMatch;
    int depth = 0;
    const int count = static_cast<int>(lines.size());
    for (int y = line; opens ? y < count : y >= 0; y += opens ? 1 : -1)
    {
        const std::wstring& chars = lines[static_cast<size_t>(y)];
        const int length = static_cast<int>(chars.size());
        int from = opens ? (y == line ? x : 0) : (y == line ? x - 2 : length - 1);
        if (y != line)
            dq = ap = false;
        if (!opens)
        {
            dq = ap = false;
            for (int i = length - 1; i > from; --i)
                toggle(chars[static_cast<size_t>(i)]);
        }
        for (int i = from; opens ? i < length : i >= 0; i += opens ? 1 : -1)
        {
            const wchar_t c = chars[static_cast<size_t>(i)];
            if (c == bracket && !dq && !ap)
                ++depth;
            else if (c == partner && !dq && !ap)
            {
                if (depth == 0)
                    return CPoint(i, y);
                --depth;
            }
            else
                toggle(c);
        }
    }
    return kNoMatch;
}
}

// Brackets in a document of a few thousand lines (several blocks of the bracket index), with
// lines changed, added and removed between the searches: every match is the one the
// whole-document walk finds.
TEST_F(BracketTest, MatchesFollowEditsAcrossBlocksOfLines)
{
    const unsigned seed = 41;
    std::mt19937 random(seed);
    const wchar_t pieces[] = L"()[]{}\"'xy ";
    auto randomLine = [&] {
        std::wstring line;
        const int length = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < length; ++i)
        {
            // Quotes are rare, so that most lines leave their brackets unquoted.
            wchar_t c = pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 2)(random)];
            if ((c == L'"' || c == L'\'') && std::uniform_int_distribution<int>(0, 3)(random) != 0)
                c = L'x';
            line += c;
        }
        return line;
    };
    std::vector<std::wstring> lines;
    for (int i = 0; i < 3500; ++i)
        lines.push_back(randomLine());
    Show({L""}, 400, 200);
    buffer.InitEmpty();
    buffer.AppendToLine(0, lines[0].c_str(), static_cast<int>(lines[0].size()));
    for (size_t i = 1; i < lines.size(); ++i)
        buffer.AddLine(lines[i].c_str(), static_cast<int>(lines[i].size()));
    view->ConnectBuffer(&buffer);

    int endLine = 0, endChar = 0;
    for (int round = 0; round < 30; ++round)
    {
        // One edit: a line changed, a line broken in two, or two lines joined.
        const int line = std::uniform_int_distribution<int>(0, static_cast<int>(lines.size()) - 2)(random);
        const int kind = round % 3;
        std::wstring& text = lines[static_cast<size_t>(line)];
        if (kind == 0)
        {
            const std::wstring added = randomLine();
            buffer.InsertText(nullptr, line, 0, added.c_str(), endLine, endChar);
            text.insert(0, added);
        }
        else if (kind == 1)
        {
            const int x = std::uniform_int_distribution<int>(0, static_cast<int>(text.size()))(random);
            buffer.InsertText(nullptr, line, x, L"\r\n", endLine, endChar);
            const std::wstring rest = text.substr(static_cast<size_t>(x));
            text.erase(static_cast<size_t>(x));
            lines.insert(lines.begin() + line + 1, rest);
        }
        else
        {
            buffer.DeleteText(nullptr, line, static_cast<int>(text.size()), line + 1, 0);
            text += lines[static_cast<size_t>(line) + 1];
            lines.erase(lines.begin() + line + 1);
        }
        // Searches from brackets anywhere, most of them far from their partners.
        for (int probe = 0; probe < 10; ++probe)
        {
            const int y = std::uniform_int_distribution<int>(0, static_cast<int>(lines.size()) - 1)(random);
            const int length = static_cast<int>(lines[static_cast<size_t>(y)].size());
            const int x = std::uniform_int_distribution<int>(0, length)(random);
            ASSERT_EQ(ReferenceMatch(lines, x, y), MatchAt(x, y))
                << "seed " << seed << ", round " << round << ", caret " << x << ", " << y;
        }
    }
}

TEST_F(BracketTest, InColumnModeTheMatchIsAVisualColumn)
{
    Show({L"\t(x)"});
    view->SetColumnMode(TRUE);
    EXPECT_EQ(CPoint(6, 0), MatchAt(5, 0)); // caret after "(" at column 5
    EXPECT_EQ(kNoMatch, MatchAt(9, 0));     // past the line's width
}

// --- bookmarks

TEST_F(TextViewTest, ANumberedBookmarkMovesToTheLineToggledLast)
{
    ShowLines(30, 400, 10);
    const UINT toggle3 = ID_EDIT_TOGGLE_BOOKMARK0 + 3;
    view->GoToTextPos(10, 2);
    Command(toggle3);
    EXPECT_EQ(LineFlagNumberedBookmark(3), buffer.GetLineFlags(10));
    view->GoToTextPos(20, 0);
    Command(toggle3);
    EXPECT_EQ(0u, buffer.GetLineFlags(10));
    EXPECT_EQ(LineFlagNumberedBookmark(3), buffer.GetLineFlags(20));

    view->GoToTextPos(0, 0);
    Command(ID_EDIT_GO_BOOKMARK0 + 3);
    EXPECT_EQ(CPoint(0, 20), view->GetCaretTextPos());
    Command(ID_EDIT_GO_BOOKMARK0 + 4); // not set: nothing happens
    EXPECT_EQ(CPoint(0, 20), view->GetCaretTextPos());

    Command(toggle3);
    EXPECT_EQ(0u, buffer.GetLineFlags(20));
    EXPECT_FALSE(view->HasBookmarks());
}

TEST_F(TextViewTest, APlainBookmarkReplacesANumberedOne)
{
    ShowLines(10, 400, 10);
    view->GoToTextPos(4, 0);
    Command(ID_EDIT_TOGGLE_BOOKMARK0 + 2);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(4));
    Command(ID_EDIT_TOGGLE_BOOKMARK0 + 2);
    EXPECT_EQ(LineFlagNumberedBookmark(2), buffer.GetLineFlags(4));
    // Edit marks stay with any bookmark.
    buffer.ChangeLineFlags(4, LineFlagModified, TRUE);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark | LineFlagModified), buffer.GetLineFlags(4));
}

TEST_F(TextViewTest, NextAndPreviousBookmarkWrapAround)
{
    ShowLines(20, 400, 10);
    EXPECT_FALSE(Update(ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
    for (int line : {3, 7, 15})
    {
        view->GoToTextPos(line, 0);
        Command(line == 7 ? ID_EDIT_TOGGLE_BOOKMARK0 + 5 : ID_EDIT_TOGGLE_BOOKMARK);
    }
    for (UINT id : {ID_EDIT_GOTO_NEXT_BOOKMARK, ID_EDIT_GOTO_PREV_BOOKMARK, ID_EDIT_CLEAR_BOOKMARKS})
        EXPECT_TRUE(Update(id).m_bEnabled) << id;

    view->GoToTextPos(15, 2);
    Command(ID_EDIT_GOTO_NEXT_BOOKMARK);
    EXPECT_EQ(CPoint(0, 3), view->GetCaretTextPos());
    Command(ID_EDIT_GOTO_NEXT_BOOKMARK);
    EXPECT_EQ(CPoint(0, 7), view->GetCaretTextPos());
    Command(ID_EDIT_GOTO_PREV_BOOKMARK);
    Command(ID_EDIT_GOTO_PREV_BOOKMARK);
    EXPECT_EQ(CPoint(0, 15), view->GetCaretTextPos());

    Command(ID_EDIT_CLEAR_ALL_BOOKMARKS); // the numbered ones only
    EXPECT_EQ(0u, buffer.GetLineFlags(7));
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(3));
    Command(ID_EDIT_CLEAR_BOOKMARKS);
    EXPECT_EQ(0u, buffer.GetLineFlags(3));
    EXPECT_EQ(0u, buffer.GetLineFlags(15));
    EXPECT_FALSE(Update(ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
}

TEST_F(TextViewTest, TheBookmarkStateFollowsTheLastMarkedLineAway)
{
    ShowLines(10, 400, 10);
    view->GoToTextPos(5, 0);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    ASSERT_TRUE(view->HasBookmarks());
    // The bookmarked line goes with a deletion, and comes back with its undo.
    buffer.DeleteText(nullptr, 4, 0, 6, 0);
    EXPECT_FALSE(view->HasBookmarks());
    EXPECT_FALSE(Update(ID_EDIT_GOTO_NEXT_BOOKMARK).m_bEnabled);
    // A reload clears it.
    view->GoToTextPos(1, 0);
    Command(ID_EDIT_TOGGLE_BOOKMARK);
    buffer.InitEmpty();
    EXPECT_FALSE(view->HasBookmarks());
}

TEST_F(TextViewTest, BookmarkCommandsWithoutABufferDoNothing)
{
    Show({L"x"});
    view->DisconnectBuffer();
    for (UINT id : {ID_EDIT_TOGGLE_BOOKMARK, ID_EDIT_GOTO_NEXT_BOOKMARK, ID_EDIT_TOGGLE_BOOKMARK0,
                    ID_EDIT_GO_BOOKMARK0, ID_EDIT_CLEAR_ALL_BOOKMARKS, ID_EDIT_CLEAR_BOOKMARKS})
        Command(id);
    EXPECT_FALSE(view->HasBookmarks());
}

// --- edit marks

TEST_F(TextViewTest, EditMarkNavigationPassesWholeBlocks)
{
    ShowLines(20, 400, 10);
    for (int line : {1, 2, 3, 8, 9, 15})
        buffer.ChangeLineFlags(line, LineFlagModified, TRUE);
    ASSERT_TRUE(view->HasEditMarks());
    CTestCmdUI ui; // the edit view routes the update to this handler
    view->OnUpdateEditMarkNavigation(&ui);
    EXPECT_TRUE(ui.m_bEnabled);

    const struct
    {
        int from;
        bool next;
        int to;
    } cases[] = {
        {0, true, 8},   // the block right below the caret is passed over
        {2, true, 8},   // the rest of the caret's block too
        {8, true, 15},
        {15, true, 1},  // wrapping to the top
        {9, false, 3},  // the bottom line of the block above
        {3, false, 15}, // wrapping to the bottom
        {12, false, 9},
    };
    for (const auto& c : cases)
    {
        view->GoToTextPos(c.from, 0);
        if (c.next)
            view->GoToNextEditMark(ID_EDIT_NEXT_EDITMARK);
        else
            view->GoToPreviousEditMark(ID_EDIT_PREV_EDITMARK);
        EXPECT_EQ(c.to, view->GetCaretTextPos().y) << "from " << c.from << (c.next ? " next" : " previous");
    }
}

TEST_F(TextViewTest, ToggleAndClearEditMarks)
{
    ShowLines(10, 400, 10);
    view->GoToTextPos(4, 0);
    buffer.ChangeLineFlags(4, LineFlagBookmark, TRUE);
    view->ToggleEditMark(ID_EDIT_TOGGLE_EDITMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark | LineFlagEditMarkMask), buffer.GetLineFlags(4));
    EXPECT_TRUE(view->HasEditMarks());
    view->ToggleEditMark(ID_EDIT_TOGGLE_EDITMARK);
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(4));
    EXPECT_FALSE(view->HasEditMarks());

    buffer.ChangeLineFlags(2, LineFlagModifiedSaved, TRUE);
    buffer.ChangeLineFlags(7, LineFlagModified, TRUE);
    view->ClearAllMarks(ID_EDIT_CLEAR_EDITMARKS);
    EXPECT_EQ(0u, buffer.GetLineFlags(2));
    EXPECT_EQ(0u, buffer.GetLineFlags(7));
    EXPECT_EQ(static_cast<DWORD>(LineFlagBookmark), buffer.GetLineFlags(4));
    EXPECT_FALSE(view->HasEditMarks());

    // Edit marks that are not shown enable no navigation.
    view->m_dwEditMarks = 0;
    buffer.ChangeLineFlags(7, LineFlagModified, TRUE);
    EXPECT_FALSE(view->HasEditMarks());
}

// --- search entry points

TEST_F(TextViewTest, SearchTextLooksThroughTheWholeDocument)
{
    Show({L"one two", L"three two"});
    CPoint start;
    CPoint end;
    EXPECT_TRUE(view->SearchText(L"two", CPoint(5, 0), 0, FALSE, &start, &end));
    EXPECT_EQ(CPoint(6, 1), start);
    EXPECT_EQ(CPoint(9, 1), end);
    // With wrap the search goes on from the document's start.
    EXPECT_TRUE(view->SearchText(L"one", CPoint(2, 1), 0, TRUE, &start, &end));
    EXPECT_EQ(CPoint(0, 0), start);
    EXPECT_FALSE(view->SearchText(L"one", CPoint(2, 1), 0, FALSE, &start, &end));
    EXPECT_TRUE(view->SearchInRange(L"T", CPoint(0, 0), CPoint(0, 0), CPoint(4, 1), SearchMatchCase, FALSE,
                                    &start, &end) == FALSE);
    EXPECT_TRUE(view->SearchInRange(L"t", CPoint(0, 0), CPoint(0, 0), CPoint(4, 1), 0, FALSE, &start, &end));
    EXPECT_EQ(CPoint(4, 0), start);
}

// --- status panes

TEST_F(TextViewTest, TheLineEndPaneNamesTheBuffersLineEnds)
{
    Show({L"x"});
    const struct
    {
        int mode;
        const wchar_t* text;
    } cases[] = {{LineEndCrLf, L" DOS         "}, {LineEndLf, L" UNIX         "}, {LineEndCr, L" MAC         "}};
    for (const auto& c : cases)
    {
        buffer.SetLineEndMode(c.mode);
        const CTestCmdUI ui = Update(ID_INDICATOR_LINEEND);
        EXPECT_EQ(CString(c.text), ui.m_strText);
        EXPECT_TRUE(ui.m_bEnabled);
    }
    buffer.SetLineEndMode(7);
    EXPECT_FALSE(Update(ID_INDICATOR_LINEEND).m_bEnabled);
    view->DisconnectBuffer();
    const CTestCmdUI none = Update(ID_INDICATOR_LINEEND);
    EXPECT_FALSE(none.m_bEnabled);
    EXPECT_TRUE(none.m_bTextSet);
    EXPECT_TRUE(none.m_strText.IsEmpty());
}

TEST_F(TextViewTest, ThePositionPaneCountsColumnsWithTabsExpanded)
{
    Show({L"\tabc", L"second line"});
    view->SetTabSize(4);
    view->GoToTextPos(0, 1);
    EXPECT_EQ(CString(L"Ln 1 / 2, Col 5 / 7, Ch 2 / 4"), Update(ID_INDICATOR_POSITION).m_strText);
    view->SetColumnMode(TRUE); // the caret becomes column 4
    EXPECT_EQ(CString(L"Ln 1 / 2, Col 5 / 7, Ch 2 / 4"), Update(ID_INDICATOR_POSITION).m_strText);
    view->SetColumnMode(FALSE);
    view->m_ptCaret = CPoint(9, 0); // past the line's end
    EXPECT_TRUE(Update(ID_INDICATOR_POSITION).m_strText.IsEmpty());
    view->m_ptCaret = CPoint(0, 5); // past the last line
    EXPECT_TRUE(Update(ID_INDICATOR_POSITION).m_strText.IsEmpty());
    EXPECT_EQ(CString(L"OVR"), Update(ID_INDICATOR_OVR).m_strText);
}
