// Expansion of a template's markup with a fixed clock and answered variables.
#include "TemplatesTestSupport.h"

#include "templates/Template.h"
#include "templates/TemplateFormater.h"

#include <gtest/gtest.h>

using namespace tpltest;

namespace
{
class TemplateFormaterTest : public testing::Test
{
protected:
    TemplateFormaterTest()
    {
        host.askVariables = [this](const std::vector<CString>& declarations, std::vector<CString>& values) {
            for (size_t i = 0; i < declarations.size(); ++i)
                values[i] = L"<" + declarations[i] + L">";
            return cancel ? IDCANCEL : IDOK;
        };
    }
    CString Expand(LPCWSTR text) { return ExpandTemplate(&file, L"t", text); }

    TestApp app;
    qvtest::ScratchDir dir;
    TestHost host{dir / L"templates"};
    CTemplateFile file;
    BOOL cancel = FALSE;
};
}

TEST_F(TemplateFormaterTest, ExpandsVariablesInputsAndModifiers)
{
    host.documentPath = L"C:\\src\\Main.Test.cpp";
    host.project = {L"D:\\p\\proj.qvp", L"Proj", L"Desc", L"Org", L"Auth"};
    struct SCase
    {
        LPCWSTR text;
        LPCWSTR expected;
    };
    const SCase cases[] = {
        {L"#%TIME%# #%TIME24%#", L"02:07:09 PM 14:07:09"},
        {L"#%time%#", L"#%time%#"},
        {L"#%FILENAME%#|#%FILEPATH%#|#%FILEDIR%#|#%FILETITLE%#|#%FILEEXT%#",
         L"Main.Test.cpp|C:\\src\\Main.Test.cpp|C:\\src|Main.Test|cpp"},
        {L"#%PROJECT_FILENAME%#|#%PROJECT_FILEPATH%#|#%PROJECT_FILEDIR%#", L"proj.qvp|D:\\p\\proj.qvp|D:\\p"},
        {L"#%PROJECT_NAME%#|#%PROJECT_DESCRIPTION%#|#%PROJECT_ORG%#|#%PROJECT_AUTHOR%#", L"Proj|Desc|Org|Auth"},
        {L"a#%TAB%#b#%SELTEXT%#", L"a\tb"},
        {L"#<U #%FILEEXT%#>#", L"CPP"},
        {L"#<U abc>##<U def>#", L"ABCDEF"},
        {L"#<U abc", L"#<U abc"},
        {L"#<U #<L x>#>#", L"x"},
        {L"[#<W 5 ab>#][#<W 2 abcdef>#][#<W abc d>#][#<W 0 x>#][#<W -3 x>#][#<W x>#]", L"[ab   ][ab][][][][]"},
        {L"#<I a\r\nb>#|#<I >#|#<I a\n>#", L"\ta\r\n\tb|\t|\ta\n\t"},
        {L"@# #@x@# #@x@# #@x{a,[b]}@# #@@#", L"@# <x> <x> <x{a,[b]}> <>"},
        {L"^$ and ^$", L"^$ and ^$"},
        // Nothing runs, no environment string expands.
        {L"%PATH% $(HOME) `cmd`", L"%PATH% $(HOME) `cmd`"},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CString(test.expected), Expand(test.text)) << test.text;
    // One question per distinct declaration, in order of appearance.
    host.askedVariables.clear();
    Expand(L"#@x@# #@y@# #@x@#");
    EXPECT_EQ((std::vector<std::vector<CString>>{{L"x", L"y"}}), host.askedVariables);
    host.askedVariables.clear();
    Expand(L"no variables");
    EXPECT_TRUE(host.askedVariables.empty());
}

TEST_F(TemplateFormaterTest, DatesFollowTheLocaleAndEdgeValuesStaySafe)
{
    wchar_t shortDate[200] = {}, longDate[200] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &host.now, nullptr, shortDate, 200);
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &host.now, nullptr, longDate, 200);
    EXPECT_EQ(CString(shortDate) + L"|" + longDate, Expand(L"#%DATE%#|#%LONGDATE%#"));
    host.now.wHour = 0;
    EXPECT_EQ(CString(L"12:07:09 AM"), Expand(L"#%TIME%#"));

    // A width beyond what any line needs is capped, never overflowed, and the user told.
    EXPECT_EQ(kMaxTemplateWidth, Expand(L"#<W 99999999999 x>#").GetLength());
    ASSERT_EQ(1u, host.messages.size());
    EXPECT_NE(-1, host.messages[0].Find(L"'t'"));
    host.messages.clear();
    EXPECT_EQ(CString(L""), Expand(L"#<W -99999999999 x>#"));
    // A URL's password never reaches the text.
    host.documentPath = L"ftp://user:secret@host/dir/a.cpp";
    EXPECT_EQ(CString(L"ftp://user@host/dir/a.cpp|ftp://user@host/dir|a.cpp"),
              Expand(L"#%FILEPATH%#|#%FILEDIR%#|#%FILENAME%#"));
    // Cancel makes the whole expansion empty.
    cancel = TRUE;
    EXPECT_EQ(CString(L""), Expand(L"a #@x@# b"));
}

// Hostile templates: many wide modifiers expand in one pass each, in work linear in the
// template and its expansion (characters read and written, not time); a template whose
// expansion would pass the limit is refused with a message before the text is made.
TEST_F(TemplateFormaterTest, HostileTemplatesExpandInLinearWorkOrAreRefused)
{
    auto repeat = [](const CString& piece, int times, bool numbered) {
        CString text;
        for (int i = 0; i < times; ++i)
        {
            CString each = piece;
            if (numbered)
                each.Replace(L"n", CString(std::to_wstring(i).c_str()));
            text += each;
        }
        return text;
    };
    host.documentPath = CString(L'x', 100000);
    struct SCase
    {
        const char* what;
        CString text;
        TemplateExpansion result;
        int length;     // of the expansion
        int widthCuts;  // messages about a cut width
        int refusals;   // messages about a refused template
        bool asked;     // the variables dialog was shown
    };
    const int line = kMaxTemplateWidth + 2;
    const SCase cases[] = {
        {"300 different wide modifiers", repeat(L"#<W 65536 n>#\r\n", 300, true), TemplateExpansion::Expanded,
         300 * line, 1, 0, false},
        {"5,000 identical wide modifiers", repeat(L"#<W 65536 n>#\r\n", 5000, false), TemplateExpansion::Expanded,
         5000 * line, 1, 0, false},
        {"20,000 widest modifiers", repeat(L"#<W 1024 n>#\r\n", 20000, true), TemplateExpansion::TooLarge, 0, 0, 1,
         false},
        {"a long path 200 times", repeat(L"#%FILEPATH%#", 200, false), TemplateExpansion::TooLarge, 0, 0, 1, false},
        {"20,000 input variables", repeat(L"#@vn@#", 20000, true) + CString(L' ', 20000),
         TemplateExpansion::TooLarge, 0, 0, 1, false},
        {"upper case of everything", repeat(L"#<U ab>##<L CD>#", 100000, false), TemplateExpansion::Expanded, 400000,
         0, 0, false},
    };
    for (const SCase& test : cases)
    {
        host.messages.clear();
        host.askedVariables.clear();
        CTemplateFormater formater(test.text, L"t", &file);
        const CString expanded = formater.Format();
        EXPECT_EQ(test.result, formater.GetResult()) << test.what;
        EXPECT_EQ(test.length, expanded.GetLength()) << test.what;
        EXPECT_LE(formater.GetWork(), 30ll * (test.text.GetLength() + expanded.GetLength())) << test.what;
        EXPECT_EQ(test.asked, !host.askedVariables.empty()) << test.what;

        EXPECT_EQ(expanded, Expand(test.text)) << test.what;
        int cuts = 0, refusals = 0;
        for (const CString& message : host.messages)
        {
            cuts += message.Find(L"width") >= 0 ? 1 : 0;
            refusals += message.Find(L"not inserted") >= 0 ? 1 : 0;
        }
        EXPECT_EQ(test.widthCuts, cuts) << test.what;
        EXPECT_EQ(test.refusals, refusals) << test.what;
    }
    // One pass per letter: a later copy of an expression that stands inside an open one
    // belongs to the open one.
    EXPECT_EQ(CString(L"A B #<U A"), Expand(L"#<U a># #<U b #<U a>#"));
    EXPECT_EQ(CString(L"AA<U a>#"), Expand(L"#<U a>##<U a>#<U a>#"));
}
