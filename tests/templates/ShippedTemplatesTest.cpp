// The template files shipped beside the program: every template, expanded with the values
// its variables dialog starts with (and with each other choice of a list), fits into the text
// around the caret. A template of whole lines ends with a line end, so that the line the caret
// stood on stays a line of its own; an element within a line brings no line end.
// With QV_TEMPLATE_EXPANSIONS naming a folder, each C and C++ expansion is also written there
// inside the code it belongs in, for compile-expansions.sh to hand to the compiler.
#include "TemplatesTestSupport.h"

#include "framework/base/Handle.h"
#include "templates/Template.h"
#include "templates/TemplateFormater.h"
#include "templates/TemplateVarsDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>

using namespace tpltest;

namespace
{
// Where a template is meant to go: the code around it, and whether it brings whole lines.
enum class Place
{
    Statement,   // C or C++ lines inside a function
    Declaration, // C++ lines at namespace scope
    FileStart,   // C or C++ lines at the start of a file, before its old first line
    Lines,       // HTML lines between elements
    Inline,      // HTML within a line
};

enum class Language
{
    CAndCpp,
    Cpp,
    Html,
};

struct SShipped
{
    const wchar_t* file;
    const wchar_t* name;
    Place place;
    Language language;
};

const SShipped kShipped[] = {
    {L"cpp.qvm", L"Statements\\for", Place::Statement, Language::CAndCpp},
    {L"cpp.qvm", L"Statements\\if", Place::Statement, Language::CAndCpp},
    {L"cpp.qvm", L"Statements\\if else", Place::Statement, Language::CAndCpp},
    {L"cpp.qvm", L"Statements\\while", Place::Statement, Language::CAndCpp},
    {L"cpp.qvm", L"Statements\\switch", Place::Statement, Language::CAndCpp},
    {L"cpp.qvm", L"Statements\\try catch", Place::Statement, Language::Cpp},
    {L"cpp.qvm", L"Declarations\\class", Place::Declaration, Language::Cpp},
    {L"cpp.qvm", L"Declarations\\include guard", Place::FileStart, Language::CAndCpp},
    {L"cpp.qvm", L"Comments\\file header", Place::FileStart, Language::CAndCpp},
    {L"cpp.qvm", L"Comments\\block", Place::Statement, Language::CAndCpp},
    {L"cpp.qvm", L"Comments\\todo", Place::Statement, Language::CAndCpp},
    {L"html.qvm", L"Page", Place::FileStart, Language::Html},
    {L"html.qvm", L"Elements\\link", Place::Inline, Language::Html},
    {L"html.qvm", L"Elements\\image", Place::Inline, Language::Html},
    {L"html.qvm", L"Elements\\list", Place::Lines, Language::Html},
    {L"html.qvm", L"Elements\\table", Place::Lines, Language::Html},
    {L"html.qvm", L"Elements\\comment", Place::Inline, Language::Html},
    {L"html.qvm", L"Elements\\heading", Place::Inline, Language::Html},
};

// The text around the insertion: lines before the caret's line, the caret's line split at
// the caret, and lines after it.
struct SSurroundings
{
    CString head;   // whole lines, each with its line end
    CString before; // the caret's line up to the caret
    CString after;  // the caret's line from the caret
    CString tail;   // whole lines after the caret's line
};

SSurroundings SurroundingsOf(Place place, Language language)
{
    const CString include = language == Language::Cpp ? L"#include <exception>\r\n" : L"";
    if (place == Place::FileStart && language == Language::Html)
        return {L"", L"", L"<p>the old first line</p>", L"\r\n"};
    switch (place)
    {
    case Place::Statement: return {include + L"void f(void)\r\n{\r\n\tint before = 0;\r\n", L"", L"\tint after = before;", L"\r\n}\r\n"};
    case Place::Declaration: return {include + L"int before;\r\n", L"", L"int after;", L"\r\n"};
    case Place::FileStart: return {L"", L"", L"// the old first line", L"\r\nint after;\r\n"};
    case Place::Lines: return {L"<body>\r\n<p>before</p>\r\n", L"", L"<p>after</p>", L"\r\n</body>\r\n"};
    case Place::Inline: return {L"<body>\r\n", L"<p>before ", L"after</p>", L"\r\n</body>\r\n"};
    }
    return {};
}

std::vector<CString> SplitLines(const CString& text)
{
    std::vector<CString> lines;
    int start = 0;
    for (int end; (end = text.Find(L"\r\n", start)) >= 0; start = end + 2)
        lines.push_back(text.Mid(start, end - start));
    lines.push_back(text.Mid(start));
    return lines;
}

int CountLineEnds(const CString& text)
{
    int count = 0;
    for (int at = 0; (at = text.Find(L"\r\n", at)) >= 0; at += 2)
        ++count;
    return count;
}

// The values each run of the variables dialog answers: the starting values first, then, for
// each list, each of its other choices with the rest at their starting values.
std::vector<std::vector<CString>> ValueRuns(const std::vector<CString>& declarations)
{
    std::vector<CString> defaults;
    std::vector<std::vector<CString>> choices;
    for (const CString& declaration : declarations)
    {
        CString caption, defaultChoice;
        std::vector<CString> list;
        ParseTemplateVariable(declaration, caption, list, defaultChoice);
        defaults.push_back(defaultChoice);
        choices.push_back(list);
    }
    std::vector<std::vector<CString>> runs{defaults};
    for (size_t i = 0; i < declarations.size(); ++i)
        for (const CString& choice : choices[i])
            if (choice != defaults[i])
            {
                runs.push_back(defaults);
                runs.back()[i] = choice;
            }
    return runs;
}

std::string Utf8(const CString& text)
{
    return CStringA(AfxWideToCodePage(text.GetString(), text.GetLength(), CP_UTF8)).GetString();
}

CString FileNameOf(const SShipped& row, size_t run)
{
    CString name = CString(row.file) + L"-" + row.name;
    for (int i = 0; i < name.GetLength(); ++i)
        if (!iswalnum(name[i]))
            name.SetAt(i, L'_');
    CString number;
    number.Format(L"-%u", static_cast<unsigned>(run));
    return name + number;
}

// The folder of this test program's "templates" beside it, where the build puts the shipped
// files.
CString ShippedFolder()
{
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    CString folder(path);
    return folder.Left(folder.ReverseFind(L'\\')) + L"\\templates";
}
}

TEST(ShippedTemplates, EachFitsTheTextAroundItWithTheValuesTheDialogOffers)
{
    TestApp app;
    TestHost host{ShippedFolder()};
    const wchar_t* expansionsEnv = _wgetenv(L"QV_TEMPLATE_EXPANSIONS");
    const CString expansions = expansionsEnv ? expansionsEnv : L"";

    std::set<std::pair<CString, CString>> listed;
    for (const SShipped& row : kShipped)
        listed.insert({row.file, row.name});
    std::map<CString, std::unique_ptr<CTemplateFile>> files;
    for (const wchar_t* name : {L"cpp.qvm", L"html.qvm"})
    {
        auto file = std::make_unique<CTemplateFile>(host.folder + L"\\" + name);
        ASSERT_TRUE(file->Load()) << CStringA(name).GetString();
        for (const CTemplate& item : file->GetTemplates())
            EXPECT_TRUE(listed.count({name, item.m_strName})) << "no row for " << CStringA(item.m_strName).GetString();
        files[name] = std::move(file);
    }
    WIN32_FIND_DATAW found{};
    CFindHandle find(::FindFirstFileW(host.folder + L"\\*.qvm", &found));
    ASSERT_TRUE(find.IsValid());
    do
        EXPECT_TRUE(files.count(found.cFileName)) << "no rows for " << CStringA(found.cFileName).GetString();
    while (::FindNextFileW(find.Get(), &found));

    for (const SShipped& row : kShipped)
    {
        SCOPED_TRACE(CStringA(row.name).GetString());
        CTemplate* item = files[row.file]->FindTemplate(row.name);
        ASSERT_NE(nullptr, item);
        host.documentPath = row.language == Language::Html ? L"C:\\src\\page.html" : L"C:\\src\\widget.h";
        std::vector<CString> declarations;
        CollectInputVariables(item->m_strBody, declarations);
        const std::vector<std::vector<CString>> runs = ValueRuns(declarations);
        for (size_t run = 0; run < runs.size(); ++run)
        {
            host.askVariables = [&](const std::vector<CString>&, std::vector<CString>& values) {
                values = runs[run];
                return static_cast<INT_PTR>(IDOK);
            };
            CString text = item->Expand();
            const int caret = text.Find(L"^$");
            if (caret >= 0)
                text.Delete(caret, 2);
            ASSERT_FALSE(text.IsEmpty());
            // Line ends are CR LF only, as the editor's lines are.
            CString rest = text;
            rest.Replace(L"\r\n", L"");
            EXPECT_EQ(-1, rest.FindOneOf(L"\r\n")) << "a lone CR or LF";

            const SSurroundings around = SurroundingsOf(row.place, row.language);
            const CString document = around.head + around.before + text + around.after + around.tail;
            const std::vector<CString> lines = SplitLines(document);
            const int caretLine = CountLineEnds(around.head);
            if (row.place == Place::Inline)
            {
                EXPECT_EQ(0, CountLineEnds(text)) << CStringA(text).GetString();
                EXPECT_EQ(around.before + text + around.after, lines[static_cast<size_t>(caretLine)]);
            }
            else
            {
                // The caret's old line follows the template's last line as a line of its own.
                const size_t afterLine = static_cast<size_t>(caretLine + CountLineEnds(text));
                EXPECT_EQ(around.after, afterLine < lines.size() ? lines[afterLine] : CString())
                    << CStringA(text).GetString();
                EXPECT_NE(CString(L"\r\n"), text.Left(2));
            }

            if (expansions.IsEmpty() || row.language == Language::Html)
                continue;
            const std::string code = Utf8(document);
            const CString base = expansions + L"\\" + FileNameOf(row, run);
            EXPECT_TRUE(qvtest::WriteBytes(base + L".cpp", code));
            if (row.language == Language::CAndCpp)
            {
                EXPECT_TRUE(qvtest::WriteBytes(base + L".c", code));
            }
        }
    }
}
