/*
 * Compares the results of the string class with exact expected values, from printf style
 * formatting and string table loading to searching, editing, tokenizing and code page conversion.
 * Each test builds its own strings, so they can run in any order. The editing tests carry one
 * string through several calls, so there each expected value depends on the steps before it. The
 * resource test needs the framework's string table in the running program.
 */
#include "framework/base/String.h"
#include "framework/res/FrameworkRes.h"

#include <gtest/gtest.h>

TEST(CStringFormat, FollowsMicrosoftConversionRules)
{
    struct Case
    {
        const wchar_t* expected;
        CString actual;
    };
    auto fmt = [](const wchar_t* f, auto... args) {
        CString s;
        s.Format(f, args...);
        return s;
    };
    // A star takes the width from the arguments: 10 puts six spaces before 1234, and 6 with the
    // zero flag turns BEEF into 00BEEF. In a wide format %s means a wide string and %hs a narrow
    // one.
    const Case cases[] = {
        {L"[wide]", fmt(L"[%s]", L"wide")},
        {L"[narrow]", fmt(L"[%hs]", "narrow")},
        {L"-42", fmt(L"%d", -42)},
        {L"9876543210123", fmt(L"%I64d", 9876543210123LL)},
        {L"      1234", fmt(L"%*ld", 10, 1234L)},
        {L"00BEEF", fmt(L"%0*lX", 6, 0xBEEFUL)},
        {L"4294967295", fmt(L"%lu", 4294967295UL)},
        {L"100%", fmt(L"%d%%", 100)},
        {L"x=\u00e9", fmt(L"x=%s", L"\u00e9")},
        {L"", fmt(L"")},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, c.actual.GetString());
}

TEST(CStringFormat, GrowsPastAnyFixedBuffer)
{
    CString big(L'z', 100000);
    CString s;
    s.Format(L"<%s>", big.GetString());
    EXPECT_EQ(100002, s.GetLength());
    s.AppendFormat(L"%d", 7);
    EXPECT_EQ(L'7', s[s.GetLength() - 1]);
}

TEST(CStringResource, PointerBelow64KLoadsFromStringTable)
{
    // The macro makes a pointer whose value is just the id. The constructor has to recognise it
    // and load the string, as reading through it would crash.
    CString title(MAKEINTRESOURCEW(AFX_IDS_APP_TITLE));
    EXPECT_STREQ(L"Quilvern", title.GetString());

    CString ready;
    EXPECT_TRUE(ready.LoadString(AFX_IDS_IDLEMESSAGE));
    EXPECT_STREQ(L"Ready", ready.GetString());

    CString missing;
    EXPECT_FALSE(missing.LoadString(1));
    EXPECT_TRUE(missing.IsEmpty());

    CString formatted;
    formatted.Format(AFX_IDS_APP_TITLE);
    EXPECT_STREQ(L"Quilvern", formatted.GetString());
    formatted.FormatMessage(AFX_IDP_PARSE_INT_RANGE, L"1", L"10");
    EXPECT_STREQ(L"Enter an integer between 1 and 10.", formatted.GetString());
}

TEST(CStringOps, SearchingAndExtraction)
{
    CString s(L"Hello, World");
    EXPECT_EQ(7, s.Find(L"World"));
    EXPECT_EQ(-1, s.Find(L"world"));
    EXPECT_EQ(4, s.Find(L'o'));
    // The o at 4 lies before the start position, so the one in World is found; the result still
    // counts from the start of the string.
    EXPECT_EQ(8, s.Find(L'o', 5));
    EXPECT_EQ(8, s.ReverseFind(L'o'));
    EXPECT_EQ(5, s.FindOneOf(L",!"));
    EXPECT_STREQ(L"Hello", s.Left(5).GetString());
    EXPECT_STREQ(L"World", s.Right(5).GetString());
    EXPECT_STREQ(L"lo, W", s.Mid(3, 5).GetString());
    // A start past the end gives an empty string, and below a count beyond the length gives the
    // whole string.
    EXPECT_STREQ(L"", s.Mid(50).GetString());
    EXPECT_STREQ(L"Hello, World", s.Right(99).GetString());
    // The argument is a set of characters, not a word: the span ends at the o, the first character
    // not in the set.
    EXPECT_STREQ(L"Hell", s.SpanIncluding(L"HeL l").GetString());
    EXPECT_STREQ(L"Hello", s.SpanExcluding(L", ").GetString());
    EXPECT_EQ(0, s.CompareNoCase(L"hello, world"));
    EXPECT_LT(CString(L"a").Compare(L"b"), 0);
}

TEST(CStringOps, ChangingInPlace)
{
    CString s(L"  a-b-c  ");
    s.Trim();
    EXPECT_STREQ(L"a-b-c", s.GetString());
    // Returns the number of replacements, not of characters. The inserted dashes are not searched
    // again, so there are four for Remove to take out.
    EXPECT_EQ(2, s.Replace(L"-", L"--"));
    EXPECT_STREQ(L"a--b--c", s.GetString());
    EXPECT_EQ(4, s.Remove(L'-'));
    s.Insert(1, L"XY");
    EXPECT_STREQ(L"aXYbc", s.GetString());
    s.Delete(1, 2);
    s.MakeUpper();
    EXPECT_STREQ(L"ABC", s.GetString());
    s.MakeReverse().MakeLower();
    EXPECT_STREQ(L"cba", s.GetString());
    CString t(L"xxhixx");
    t.Trim(L'x');
    EXPECT_STREQ(L"hi", t.GetString());
}

TEST(CStringOps, TokenizeSkipsEmptyTokens)
{
    CString s(L";a;;b;");
    int pos = 0;
    std::wstring got;
    // The loop tests pos, which turns negative once no token is left. The separator at the end
    // therefore adds no empty token.
    for (CString tok = s.Tokenize(L";", pos); pos >= 0; tok = s.Tokenize(L";", pos))
        got += tok.GetString() + std::wstring(L"|");
    EXPECT_EQ(L"a|b|", got);
}

TEST(CStringOps, BufferAccessFixesLength)
{
    CString s;
    wchar_t* p = s.GetBuffer(16);
    wcscpy(p, L"abc");
    // Without an argument the length is found from the terminating zero. The later call passes 2,
    // which cuts aZc to aZ.
    s.ReleaseBuffer();
    EXPECT_EQ(3, s.GetLength());
    p = s.GetBuffer(8);
    p[1] = L'Z';
    s.ReleaseBuffer(2);
    EXPECT_STREQ(L"aZ", s.GetString());
}

TEST(CStringConversion, WideAndCodePageRoundTrip)
{
    // Wine's default ANSI code page is 1252; e-acute is 0xE9 there.
    ASSERT_EQ(1252u, ::GetACP());
    CStringA narrow(L"caf\u00e9");
    EXPECT_EQ(std::string("caf\xE9"), narrow.Str());
    CStringW wide(narrow);
    EXPECT_STREQ(L"caf\u00e9", wide.GetString());
    EXPECT_EQ(std::string("\xC3\xA9"), AfxWideToCodePage(L"\u00e9", -1, CP_UTF8).Str());
}
