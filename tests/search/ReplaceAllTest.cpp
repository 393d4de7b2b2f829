// Replacing in open documents: Replace All against a plain reference of the sequential rule
// (each search resumes at the end of the inserted text, in the changed text), one undo group
// per document, the selection scope following the edits, read-only documents, Replace.
#include "FindTestSupport.h"

#include "editor/search/RegExWorkLimit.h"
#include "editor/search/SearchFlag.h"
#include "core/WordCharacters.h"
#include "search/ReplacePosition.h"

#include <boost/regex.hpp>

#include <cwctype>
#include <fstream>

using findtest::FindTest;

namespace
{
// Replace All the plain way over one string: find, replace, resume after the replacement.
std::wstring ReferenceReplaceAll(std::wstring text, const std::wstring& find, const std::wstring& replace, DWORD flags,
                                 int& count)
{
    // The count is set here, not added to, so the caller's earlier value does not matter. Two
    // separate ways follow: a plain search that compares characters, and a regular expression
    // search.
    count = 0;
    // The plain way takes the replacement as it stands and does not look at SearchWholeWord, so
    // whole-word cases have to set SearchRegExp as well.
    if (!(flags & SearchRegExp))
    {
        auto fold = [&](wchar_t c) { return (flags & SearchMatchCase) ? c : static_cast<wchar_t>(std::towlower(c)); };
        size_t pos = 0;
        // The loop relies on a non-empty search text, since an empty one would match at every
        // position and the loop would not end.
        while (pos + find.size() <= text.size())
        {
            size_t at = pos;
            for (; at + find.size() <= text.size(); ++at)
                if (std::equal(find.begin(), find.end(), text.begin() + at,
                               [&](wchar_t a, wchar_t b) { return fold(a) == fold(b); }))
                    break;
            // The scan ran past the last place where the text could still fit, so no match is
            // left.
            if (at + find.size() > text.size())
                break;
            text.replace(at, find.size(), replace);
            // Going on behind the inserted text keeps a replacement from being searched again. For
            // "aaa" with a replaced by aa, pos goes 0, 2, 4, 6 and the text grows to six letters
            // with a count of 3.
            pos = at + replace.size();
            ++count;
        }
        return text;
    }
    // With no_mod_s the dot does not match a line end. The case "^(.)" therefore leaves the blank
    // line between "two" and "three" alone.
    auto options = boost::regex_constants::perl | boost::regex_constants::no_mod_s;
    if (!(flags & SearchMatchCase))
        options |= boost::regex_constants::icase;
    const boost::wregex expression(find, options);
    size_t pos = 0;
    for (;;)
    {
        // Empty matches are refused. Each match found is thus at least one character long, which
        // is what moves the search forward when a match is skipped.
        auto matchFlags = boost::regex_constants::match_not_null;
        // From the second search on there is a character before the start, and ^ and \b must look
        // at it. In "x xx xxx" the search resumes between the two letters of "xx". Without this
        // flag the second x would count as the start of a word and be replaced too.
        if (pos > 0)
            matchFlags |= boost::regex_constants::match_prev_avail;
        boost::match_results<std::wstring::const_iterator> match;
        if (!boost::regex_search(text.cbegin() + pos, text.cend(), match, expression, matchFlags))
            break;
        const size_t at = static_cast<size_t>(match[0].first - text.cbegin());
        const size_t end = static_cast<size_t>(match[0].second - text.cbegin());
        // A match with a word character on either side is not a whole word. In "word sword words
        // word" the first and last words pass, while "sword" fails on the s before it and "words"
        // on the s after it.
        if (flags & SearchWholeWord)
        {
            const bool before = at > 0 && IsWordCharacter(text[at - 1]);
            const bool after = end < text.size() && IsWordCharacter(text[end]);
            if (before || after)
            {
                // The text is unchanged here, so the search goes on directly behind the rejected
                // match.
                pos = end;
                continue;
            }
        }
        // The replacement is formatted before the text changes, because the match holds iterators
        // into the text and replace makes them invalid.
        const std::wstring replacement = match.format(replace);
        text.replace(at, end - at, replacement);
        pos = at + replacement.size();
        ++count;
    }
    return text;
}

// One row of the comparison. Flags of 0 mean a plain search that ignores case.
struct ReplaceCase
{
    const wchar_t* text;
    const wchar_t* find;
    const wchar_t* replace;
    DWORD flags;
};

// Binary mode keeps the CR LF pairs as they are, so two results can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string ReadFileBytes(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}

TEST_F(FindTest, ReplaceAllEqualsTheSequentialReference)
{
    // Several cases insert text that matches again. Replacing abc by cab turns "abcabc" into
    // "cabcab", which has a new abc at offset 1; it begins inside inserted text and must stay, so
    // the count is 2.
    const ReplaceCase cases[] = {
        {L"aaa", L"a", L"aa", 0},
        {L"a=1\r\nme=2, you=3", L"(\\w+)=", L"[$1]", SearchRegExp},
        {L"one\r\ntwo\r\n\r\nthree", L"^(.)", L"// $1", SearchRegExp},
        {L"Cat cat CAT", L"cat", L"dog", 0},
        {L"Cat cat CAT", L"cat", L"dog", SearchMatchCase},
        {L"Cat cat CAT", L"cat", L"", 0},
        {L"abcabc", L"abc", L"cab", 0},
        {L"x xx xxx", L"\\bx", L"yx", SearchRegExp},
        {L"word sword words word", L"word", L"term", SearchRegExp | SearchWholeWord},
        {L"a1b22c333", L"\\d+", L"<$0>", SearchRegExp},
        {L"aaaa", L"a(?=a)", L"b", SearchRegExp},
        {L"line one\r\nline two", L"e\\r\\nl", L"E L", SearchRegExp},
        {L"aXbXc", L"x", L"xx", 0},
        {L"tab\there", L"\\t", L"    ", SearchRegExp},
    };
    for (const ReplaceCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "find " << CStringA(c.find).GetString() << " in "
                                        << CStringA(c.text).GetString());
        CTextEditDoc* doc = OpenText(L"reference.txt", c.text);
        int expectedCount = 0;
        const std::wstring expected = ReferenceReplaceAll(c.text, c.find, c.replace, c.flags, expectedCount);
        search.SetRequest(Request(c.find, c.replace, c.flags));
        // Old messages are dropped, so the total checked below comes from this case.
        host.messages.clear();
        // ReplaceAll reports success just when something was replaced. The double negation turns
        // its result into a bool for the comparison.
        EXPECT_EQ(expectedCount > 0, !!search.ReplaceAll());
        EXPECT_EQ(expected, TextOf(doc));
        if (expectedCount > 0)
        {
            CString total;
            total.Format(L"Total Replaces: %d", expectedCount);
            EXPECT_EQ(total, host.LastMessage());
        }
        doc->SetModifiedFlag(FALSE);
        // Every case opens a document under the same name, so this one is closed before the next
        // is made.
        doc->OnCloseDocument();
    }
}

TEST_F(FindTest, ReplaceAllListsEveryMatchWithItsReplacedLine)
{
    OpenText(L"rows.txt", L"aaa\r\nb a");
    search.SetRequest(Request(L"a", L"aa"));
    ASSERT_TRUE(search.ReplaceAll());
    EXPECT_EQ(L"Total Replaces: 4", host.LastMessage());
    ASSERT_EQ(4, RowCount());
    // Column 2 holds the line as it was found and column 3 the line after replacing. The third row
    // belongs to the last match of "aaa", and by then all three letters are doubled.
    EXPECT_EQ(L"aaa", pane->GetCellText(0, 2));
    EXPECT_EQ(L"aaaaaa", pane->GetCellText(2, 3));
    EXPECT_EQ(L"b aa", pane->GetCellText(3, 3));
    // Four matches on two lines still bring up the list once.
    EXPECT_EQ(1, host.shownLists);
}

TEST_F(FindTest, ReplaceAllIsOneUndoStepPerDocumentPastTheStepLimit)
{
    // More replacements than the undo log keeps steps, in two documents.
    std::wstring many;
    for (int i = 0; i < 5000; ++i)
        many += L"key ";
    const CString pathA = MakeTextFile(L"undoA.txt", many);
    const CString pathB = MakeTextFile(L"undoB.txt", L"a key\r\nkey b");
    // The bytes are kept from before any change. The files saved after the undos are compared with
    // them at the end.
    const std::string bytesA = ReadFileBytes(pathA);
    const std::string bytesB = ReadFileBytes(pathB);
    CTextEditDoc* docA = Open(pathA);
    CTextEditDoc* docB = Open(pathB);
    host.active = docA;
    search.SetRequest(Request(L"key", L"lock", 0, ScopeAllDocuments));
    ASSERT_TRUE(search.ReplaceAll());
    // 5000 matches in the first document and two in the second.
    EXPECT_EQ(L"Total Replaces: 5002", host.LastMessage());
    // Taken before a character is typed, because the Redo below must give the replacements without
    // that character.
    const std::wstring replacedA = TextOf(docA);

    // One character typed in each, then two Undos each.
    for (CTextEditDoc* doc : {docA, docB})
    {
        CCrystalEditView& view = ViewOf(doc);
        // An empty selection at the start makes the typed character an insertion that replaces no
        // text.
        view.SetSelectionRange(CPoint(0, 0), CPoint(0, 0));
        view.SetCaretTextPos(CPoint(0, 0));
        view.SendMessage(WM_CHAR, L'z', 1);
        EXPECT_EQ(L'z', TextOf(doc).front());
        CCrystalTextBuffer& buffer = *doc->GetTextBuffer();
        CPoint cursor;
        // The first Undo takes back the typed character, the second all replacements of this
        // document. CanUndo is then false, which shows that no part of the group was left behind.
        ASSERT_TRUE(buffer.Undo(cursor));
        ASSERT_TRUE(buffer.Undo(cursor));
        EXPECT_FALSE(buffer.CanUndo());
    }
    // Redo puts the replacements back in one step.
    CPoint cursor;
    ASSERT_TRUE(docA->GetTextBuffer()->Redo(cursor));
    EXPECT_EQ(replacedA, TextOf(docA));
    // The replacements are undone again so that the save below writes the original text.
    ASSERT_TRUE(docA->GetTextBuffer()->Undo(cursor));

    ASSERT_TRUE(docA->OnSaveDocument(pathA));
    ASSERT_TRUE(docB->OnSaveDocument(pathB));
    EXPECT_EQ(bytesA, ReadFileBytes(pathA));
    EXPECT_EQ(bytesB, ReadFileBytes(pathB));
}

TEST_F(FindTest, ReplaceAllInTheSelectionKeepsToTheChangedSelection)
{
    CTextEditDoc* doc = OpenText(L"sel.txt", L"aaaa aaaa aaaa");
    CCrystalEditView& view = ViewOf(doc);
    // The middle word only; a shorter replacement must not reach the last word.
    view.SetSelectionRange(CPoint(5, 0), CPoint(9, 0));
    // The four deletions pull the last word from column 10 to column 6. A selection end left at
    // column 9 would now cover part of it, so the end has to move back to 5 along with the text.
    search.SetRequest(Request(L"a", L"", 0, ScopeSelection));
    ASSERT_TRUE(search.ReplaceAll());
    EXPECT_EQ(L"aaaa  aaaa", TextOf(doc));
    EXPECT_EQ(L"Total Replaces: 4", host.LastMessage());

    // A longer one reaches every match of the selection, which grows with it.
    view.SetSelectionRange(CPoint(0, 0), CPoint(4, 0));
    // Here the end has to move from 4 to 8. Left at 4, it would stop the run after two
    // replacements, with two letters still unchanged.
    search.SetRequest(Request(L"a", L"bb", 0, ScopeSelection));
    ASSERT_TRUE(search.ReplaceAll());
    EXPECT_EQ(L"bbbbbbbb  aaaa", TextOf(doc));
    CPoint selStart, selEnd;
    view.GetSelectionRange(selStart, selEnd);
    EXPECT_EQ(CPoint(0, 0), selStart);
    EXPECT_EQ(CPoint(8, 0), selEnd);
}

TEST_F(FindTest, ReplaceAllInAllDocumentsListsReadOnlyMatchesWithoutChangingThem)
{
    CTextEditDoc* readOnly = OpenText(L"locked.txt", L"pen pen");
    readOnly->GetTextBuffer()->SetReadOnly(TRUE);
    CTextEditDoc* editable = OpenText(L"open.txt", L"pen");
    search.SetRequest(Request(L"pen", L"ink", 0, ScopeAllDocuments));
    ASSERT_TRUE(search.ReplaceAll());
    EXPECT_EQ(L"pen pen", TextOf(readOnly));
    EXPECT_EQ(L"ink", TextOf(editable));
    // The total counts changed text and not matches: three rows are listed, but one replacement
    // was made.
    EXPECT_EQ(L"Total Replaces: 1", host.LastMessage());
    ASSERT_EQ(3, RowCount());
    // A match in the read-only document has no replaced line, so its cell stays empty.
    EXPECT_EQ(L"", pane->GetCellText(0, 3));
    EXPECT_EQ(L"ink", pane->GetCellText(2, 3));
}

TEST_F(FindTest, ReplaceChangesTheSelectedMatchFormattedAgainstIt)
{
    CTextEditDoc* doc = OpenText(L"replace.txt", L"x me=1 you=2");
    search.SetRequest(Request(L"(\\w+)=", L"[$1]", SearchRegExp));
    CDocument* found = nullptr;
    CPoint start, end;
    ASSERT_TRUE(search.FindFirst(TRUE, start, found, end));
    // ReplaceCurrent works on the match that the find before it selected. $1 is filled from that
    // match, so "me=" becomes "[me]".
    ASSERT_TRUE(search.ReplaceCurrent());
    EXPECT_EQ(L"x [me]1 you=2", TextOf(doc));
    // In a read-only document nothing changes.
    found = nullptr;
    // The inserted "[me]" has no equals sign, so this find reaches "you=". The document is made
    // read-only after that, with a match ready to be replaced.
    ASSERT_TRUE(search.FindNext(TRUE, nullptr, found, end, FindDirection::Forward));
    doc->GetTextBuffer()->SetReadOnly(TRUE);
    EXPECT_FALSE(search.ReplaceCurrent());
    EXPECT_EQ(L"x [me]1 you=2", TextOf(doc));
}

TEST(ReplacePositionTest, PositionsMoveAcrossAReplacement)
{
    // A position behind the replaced range keeps its distance from the range's end if it is on the
    // same line: (9,0) is 4 past (5,0) and becomes (1 + 4, 1). On a later line x stays and y grows
    // by the one added line.
    const struct
    {
        CPoint pos;
        bool isEnd;
        CPoint expected;
    } cases[] = {
        {CPoint(1, 0), false, CPoint(1, 0)},  // before
        {CPoint(2, 0), false, CPoint(2, 0)},  // at the start
        {CPoint(2, 0), true, CPoint(2, 0)},   // an empty range's end at the start
        {CPoint(3, 0), false, CPoint(2, 0)},  // inside, a start
        {CPoint(3, 0), true, CPoint(1, 1)},   // inside, an end: after the new text
        {CPoint(5, 0), true, CPoint(1, 1)},   // at the old end
        {CPoint(9, 0), false, CPoint(5, 1)},  // after, on the same line
        {CPoint(4, 2), false, CPoint(4, 3)},  // on a later line
    };
    // [ (2,0), (5,0) ) becomes text ending at (1,1).
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ReplacePosition::MoveAcross(c.pos, CPoint(2, 0), CPoint(5, 0), CPoint(1, 1), c.isEnd))
            << c.pos.x << "," << c.pos.y;
    // From (3,0) the step leads to the start of the next line. From (3,1) it stays on the line and
    // moves x to 4, as the third argument is 1, the line's own number.
    EXPECT_EQ(CPoint(0, 1), ReplacePosition::StepPast(CPoint(3, 0), 3, 1));
    EXPECT_EQ(CPoint(4, 1), ReplacePosition::StepPast(CPoint(3, 1), 3, 1));
}
