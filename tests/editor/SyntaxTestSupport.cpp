/*
 * Supplies the shared steps of the syntax tests: two guards that change global state in their
 * constructor and undo it in their destructor, a fixed C-like definition, a field-by-field
 * comparison and a checked parse. ParseText wraps one string as a source and hands it to Parse,
 * which calls ParseLine, checks the runs and paints them through LetterOf into a mask. A guard has
 * to live as long as the code under test reads the folder or the option.
 */
#include "SyntaxTestSupport.h"

#include "core/FileUtil.h"
#include "editor/IntelliSenseOptions.h"
#include "editor/syntax/SyntaxFolder.h"

#include <gtest/gtest.h>

namespace qvtest
{
ScratchSyntaxFolder::ScratchSyntaxFolder()
{
    OverrideSyntaxFolder(m_dir.Path());
}

ScratchSyntaxFolder::~ScratchSyntaxFolder()
{
    // The body runs before m_dir is destroyed, so the override is withdrawn while the folder
    // object still exists.
    OverrideSyntaxFolder(nullptr);
}

// EXPECT rather than ASSERT lets one call report every field that differs. A field added to the
// definition is compared only once it gets its own line here.
void ExpectSameDefinition(const CSyntaxColoring& expected, const CSyntaxColoring& actual)
{
    EXPECT_EQ(expected.m_aKeywords[0], actual.m_aKeywords[0]);
    EXPECT_EQ(expected.m_aKeywords[1], actual.m_aKeywords[1]);
    EXPECT_EQ(expected.m_strFileName, actual.m_strFileName);
    EXPECT_EQ(expected.m_strDescription, actual.m_strDescription);
    EXPECT_EQ(expected.m_strExtensions, actual.m_strExtensions);
    EXPECT_EQ(expected.m_strBlockCommentStart, actual.m_strBlockCommentStart);
    EXPECT_EQ(expected.m_strBlockCommentEnd, actual.m_strBlockCommentEnd);
    EXPECT_EQ(expected.m_strAltBlockCommentStart, actual.m_strAltBlockCommentStart);
    EXPECT_EQ(expected.m_strAltBlockCommentEnd, actual.m_strAltBlockCommentEnd);
    EXPECT_EQ(expected.m_strLineComment, actual.m_strLineComment);
    EXPECT_EQ(expected.m_strAltLineComment, actual.m_strAltLineComment);
    EXPECT_EQ(expected.m_strPreprocessor, actual.m_strPreprocessor);
    EXPECT_EQ(expected.m_bMatchCase, actual.m_bMatchCase);
    EXPECT_EQ(expected.m_bRegExp, actual.m_bRegExp);
    EXPECT_EQ(expected.m_nCommentColumn, actual.m_nCommentColumn);
}

std::vector<CString> FilesIn(const CString& folder)
{
    std::vector<CString> names;
    ListFiles(folder + L"\\*", names, FALSE);
    return names;
}

AutoCorrectKeywords::AutoCorrectKeywords(BOOL bOn) : m_bSaved(g_IntelliSenseOptions.m_bAutoCorrectKeywords)
{
    // The initialiser list has already read the old value into m_bSaved, so it is not lost here.
    g_IntelliSenseOptions.m_bAutoCorrectKeywords = bOn;
}

AutoCorrectKeywords::~AutoCorrectKeywords()
{
    g_IntelliSenseOptions.m_bAutoCorrectKeywords = m_bSaved;
}

void MakeCLike(CSyntaxColoring& definition)
{
    definition.m_strDescription = L"C-like";
    definition.m_strExtensions = L"c,h";
    definition.m_strBlockCommentStart = L"/*";
    definition.m_strBlockCommentEnd = L"*/";
    definition.m_strLineComment = L"//";
    definition.m_strPreprocessor = L"#";
    definition.m_bMatchCase = TRUE;
    definition.m_aKeywords[0] = {L"int", L"return", L"for", L"while"};
    definition.m_aKeywords[1] = {L"NULL", L"printf"};
    // Comes last, because data derived before the fields are set would not match them.
    definition.RebuildDerivedData();
}

namespace
{
char LetterOf(int colour)
{
    switch (colour)
    {
    case TextColourNormal: return '.';
    case TextColourKeyword1: return 'A';
    case TextColourKeyword2: return 'B';
    case TextColourComment: return 'C';
    case TextColourNumber: return 'N';
    case TextColourString: return 'S';
    case TextColourPreprocessor: return 'P';
    // An unlisted colour stays visible in the mask instead of passing for normal text.
    default: return '?';
    }
}
}

ParseResult Parse(CSyntaxColoring& definition, CSyntaxLinesSource& source, int nLine, LineParseState state, int nRow)
{
    // A negative nRow selects the whole line, otherwise length is that of the one row.
    int length = nRow < 0 ? source.GetLineLength(nLine) : source.GetRowLength(nLine, nRow);
    const SColourRun sentinel = {-12345, -12345};
    // The extra element is a guard behind the permitted room: 4 characters give 13 elements, of
    // which index 12 must keep the sentinel. An empty line has the guard alone.
    std::vector<SColourRun> room(static_cast<size_t>(3 * length) + 1, sentinel);
    int count = 0;
    ParseResult result;
    result.endState = definition.ParseLine(state, nLine, nRow, room.data(), &count, &source);
    EXPECT_LE(count, 3 * length);
    EXPECT_EQ(sentinel.m_nStart, room.back().m_nStart) << "a run was written past the room given";
    result.runs.assign(room.begin(), room.begin() + count);
    for (size_t n = 1; n < result.runs.size(); ++n)
        EXPECT_GE(result.runs[n].m_nStart, result.runs[n - 1].m_nStart) << "run starts must not decrease";

    // Characters before the first run keep the dot.
    result.mask.assign(static_cast<size_t>(length), '.');
    for (size_t n = 0; n < result.runs.size(); ++n)
    {
        // A run reaches to the start of the next one, the last to the end. With length 5, a group
        // 1 run at 0 and a normal run at 3 give "AAA..".
        int end = n + 1 < result.runs.size() ? result.runs[n + 1].m_nStart : length;
        for (int i = result.runs[n].m_nStart; i < end && i < length; ++i)
            result.mask[static_cast<size_t>(i)] = LetterOf(result.runs[n].m_nColour);
    }
    return result;
}

ParseResult ParseText(CSyntaxColoring& definition, const CString& text, LineParseState state)
{
    CSyntaxLinesSource source({text});
    return Parse(definition, source, 0, state);
}
}
