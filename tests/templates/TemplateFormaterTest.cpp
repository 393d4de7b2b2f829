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

    // A width beyond what any line needs is capped, never overflowed.
    EXPECT_EQ(kMaxTemplateWidth, Expand(L"#<W 99999999999 x>#").GetLength());
    EXPECT_EQ(CString(L""), Expand(L"#<W -99999999999 x>#"));
    // A URL's password never reaches the text.
    host.documentPath = L"ftp://user:secret@host/dir/a.cpp";
    EXPECT_EQ(CString(L"ftp://user@host/dir/a.cpp|ftp://user@host/dir|a.cpp"),
              Expand(L"#%FILEPATH%#|#%FILEDIR%#|#%FILENAME%#"));
    // Cancel makes the whole expansion empty.
    cancel = TRUE;
    EXPECT_EQ(CString(L""), Expand(L"a #@x@# b"));
}
