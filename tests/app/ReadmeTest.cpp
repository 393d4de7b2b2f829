// The README stays true to the checkout: its list of what Quilvern does not do yet is the list
// of commands the main frame shows disabled (and goes while that list is empty), its layout
// names the folders that exist, the areas it names are the build's, and every path, class,
// function and build variable it names in backticks is there.
#include "TestSupport.h"
#include "app/NotBuiltCommands.h"
#include "core/FileUtil.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// The test runs in tests/app of the checkout.
const wchar_t kCheckout[] = L"..\\..\\";

// A file of the checkout as text (UTF-8).
CString CheckoutText(const CString& relative)
{
    const std::string bytes = qvtest::ReadBytes(CString(kCheckout) + relative);
    return AfxCodePageToWide(bytes.data(), static_cast<int>(bytes.size()), CP_UTF8);
}

bool HasSection(const wchar_t* title)
{
    for (const CString& line : qvtest::SplitLines(CheckoutText(L"README.md")))
        if (line == CString(L"## ") + title)
            return true;
    return false;
}

// The lines of the README's section "## <title>", up to the next section.
std::vector<CString> SectionLines(const wchar_t* title)
{
    const CString heading = CString(L"## ") + title;
    std::vector<CString> lines;
    bool inside = false;
    for (const CString& line : qvtest::SplitLines(CheckoutText(L"README.md")))
    {
        if (line.Left(3) == L"## ")
            inside = line == heading;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// The README's texts in backticks, in order, each with the text between it and the one
// before.
struct SQuoted
{
    CString text;
    CString before;
};

std::vector<SQuoted> Quoted()
{
    const CString text = CheckoutText(L"README.md");
    std::vector<SQuoted> quoted;
    int last = 0;
    for (int start = text.Find(L'`'); start >= 0;)
    {
        const int end = text.Find(L'`', start + 1);
        if (end < 0)
            break;
        quoted.push_back({text.Mid(start + 1, end - start - 1), text.Mid(last, start - last)});
        last = end + 1;
        start = text.Find(L'`', end + 1);
    }
    return quoted;
}

// Every source and header of the program's folders (not the tests'), as one text each.
std::map<CString, CString> ProgramSources()
{
    std::map<CString, CString> sources;
    std::function<void(const CString&)> walk = [&](const CString& folder) {
        std::vector<CString> names;
        ListFiles(CString(kCheckout) + folder + L"/*", names, FALSE);
        for (const CString& name : names)
        {
            const CString extension = name.Mid(name.ReverseFind(L'.') + 1);
            if (extension == L"h" || extension == L"cpp")
                sources[folder + L"/" + name] = CheckoutText(folder + L"/" + name);
        }
        std::vector<CString> folders;
        ListFolders(CString(kCheckout) + folder + L"/*", folders, FALSE);
        for (const CString& sub : folders)
            walk(folder + L"/" + sub);
    };
    std::vector<CString> top;
    ListFolders(CString(kCheckout) + L"*", top, FALSE);
    for (const CString& folder : top)
        if (folder.Left(1) != L"." && folder.Left(5).CompareNoCase(L"build") != 0 && folder != L"tests")
            walk(folder);
    return sources;
}

// The text of bullets ("- ...") up to stop, when it holds one.
std::set<std::wstring> BulletNames(const std::vector<CString>& lines, const wchar_t* stop)
{
    std::set<std::wstring> names;
    for (const CString& line : lines)
    {
        if (line.Left(2) != L"- ")
            continue;
        CString name = line.Mid(2);
        const int end = name.Find(stop);
        if (end >= 0)
            name = name.Left(end);
        names.insert(name.Trim().GetString());
    }
    return names;
}

// The command's short name: the tip after the prompt in its string, without "&" and "...".
std::wstring CommandName(UINT id)
{
    CString text;
    if (!text.LoadString(id))
        return L"(no string for command " + std::to_wstring(id) + L")";
    const int tip = text.Find(L'\n');
    CString name = tip >= 0 ? text.Mid(tip + 1) : text;
    name.Remove(L'&');
    if (name.Right(3) == L"...")
        name = name.Left(name.GetLength() - 3);
    return name.Trim().GetString();
}

std::string Listed(const std::set<std::wstring>& names)
{
    std::string text;
    for (const std::wstring& name : names)
        text += "\n  " + std::string(CStringA(name.c_str()).GetString());
    return text;
}

void ExpectSameNames(const std::set<std::wstring>& expected, const std::set<std::wstring>& listed,
                     const char* what)
{
    std::set<std::wstring> missing, extra;
    for (const std::wstring& name : expected)
        if (!listed.count(name))
            missing.insert(name);
    for (const std::wstring& name : listed)
        if (!expected.count(name))
            extra.insert(name);
    EXPECT_TRUE(missing.empty()) << what << ", missing from README.md:" << Listed(missing);
    EXPECT_TRUE(extra.empty()) << what << ", listed in README.md but not there:" << Listed(extra);
}
}

// While the menus show a command nothing carries out, the README lists it; while none, the
// README has no such section.
TEST(Readme, ListsExactlyTheCommandsNotBuiltYet)
{
    const wchar_t kSection[] = L"What Quilvern does not do yet";
    if (NotBuiltCommands().empty())
    {
        EXPECT_FALSE(HasSection(kSection)) << "every command is carried out: README.md has no section for the others";
        return;
    }
    std::set<std::wstring> expected;
    for (UINT id : NotBuiltCommands())
        expected.insert(CommandName(id));
    const std::set<std::wstring> listed = BulletNames(SectionLines(kSection), L":");
    ASSERT_FALSE(listed.empty()) << "README.md has no section \"What Quilvern does not do yet\" with a list";
    ExpectSameNames(expected, listed, "Commands not built yet (app/NotBuiltCommands.cpp)");
}

// The areas QV_AREAS lists are the Layout's folders between the framework and the application,
// each with a build of its own.
TEST(Readme, TheAreasOfTheBuildAreTheLayoutsAndEachHasABuild)
{
    const CString cmake = CheckoutText(L"CMakeLists.txt");
    const int start = cmake.Find(L"set(QV_AREAS ");
    ASSERT_GE(start, 0);
    const int end = cmake.Find(L')', start);
    CString list = cmake.Mid(start + 13, end - start - 13);
    list.Replace(L'\n', L' ');
    std::set<std::wstring> areas;
    int position = 0;
    for (CString area = list.Tokenize(L" ", position); !area.IsEmpty(); area = list.Tokenize(L" ", position))
    {
        areas.insert(L"`" + std::wstring(area.GetString()) + L"/`");
        EXPECT_FALSE(qvtest::ReadBytes(CString(kCheckout) + area + L"\\CMakeLists.txt").empty())
            << CStringA(area).GetString();
    }
    std::set<std::wstring> layout;
    bool below = true; // the Layout lists the areas, then "And around them:" the rest
    for (const CString& line : SectionLines(L"Layout"))
    {
        if (line.Left(16) == L"And around them:")
            below = false;
        if (below && line.Left(3) == L"- `")
            layout.insert(line.Mid(2, line.Find(L'`', 3) - 1).GetString());
    }
    layout.erase(L"`framework/`");
    layout.erase(L"`app/`");
    ExpectSameNames(areas, layout, "Areas of QV_AREAS (CMakeLists.txt)");
}

// What the README names in backticks is there: a path of the checkout exists (the build's own
// folder and patterns aside); a class, function or type is declared in the program's sources,
// in the file named beside it when one is; a build variable is read by the build or its tools.
TEST(Readme, WhatItNamesInBackticksIsThere)
{
    const std::map<CString, CString> sources = ProgramSources();
    ASSERT_FALSE(sources.empty());
    CString tools = CheckoutText(L"CMakeLists.txt") + CheckoutText(L"cmake\\QuilvernArea.cmake");
    // The tests' own settings are read by their support and their scripts.
    for (const wchar_t* script : {L"tools\\build.sh", L"tools\\test.sh", L"tools\\run.sh", L"tests\\TestSupport.cpp",
                                  L"tests\\test-prefixes.sh"})
        tools += CheckoutText(script);
    std::vector<CString> folders;
    ListFolders(CString(kCheckout) + L"*", folders, FALSE);
    const std::set<CString> top(folders.begin(), folders.end());

    const std::vector<SQuoted> quoted = Quoted();
    ASSERT_GT(quoted.size(), 50u);
    for (size_t i = 0; i < quoted.size(); ++i)
    {
        CString name = quoted[i].text;
        name.TrimLeft(L'$');
        const int slash = name.Find(L'/');
        if (slash > 0 && top.count(name.Left(slash)) && name.Left(5) != L"build" &&
            name.FindOneOf(L" *<[") < 0)
        {
            CString path = name;
            path.Replace(L'/', L'\\');
            const DWORD attributes = ::GetFileAttributesW(CString(kCheckout) + path);
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, attributes) << CStringA(name).GetString() << " is not in the checkout";
            continue;
        }
        if (name.Left(3) == L"QV_")
        {
            CString variable = name;
            const int equals = variable.Find(L'=');
            if (equals > 0)
                variable = variable.Left(equals);
            EXPECT_GE(tools.Find(variable), 0) << CStringA(name).GetString() << " is read by no part of the build";
            continue;
        }
        // A name of code: "CRedirect", "RunFtpOperation", "QUILVERN_PROBE_FILE".
        const CString word = name.SpanIncluding(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
        if (name.GetLength() <= 3 || word != name || !std::iswupper(name[0]))
            continue;
        // The file named beside it ("`Name` (`file`)", "(`Name`, `file`)"), when there is one.
        if (i + 1 < quoted.size() && (quoted[i + 1].before == L" (" || quoted[i + 1].before == L", "))
        {
            const auto file = sources.find(quoted[i + 1].text);
            if (file != sources.end())
            {
                EXPECT_GE(file->second.Find(name), 0)
                    << CStringA(name).GetString() << " is not in " << CStringA(file->first).GetString();
                continue;
            }
        }
        bool found = false;
        for (const auto& source : sources)
            if (source.first.Right(2) == L".h" && source.second.Find(name) >= 0)
            {
                found = true;
                break;
            }
        EXPECT_TRUE(found) << CStringA(name).GetString() << " is declared in no header of the program";
    }
}

TEST(Readme, LayoutNamesEveryFolderOfTheCheckout)
{
    std::vector<CString> folders;
    ListFolders(CString(kCheckout) + L"*", folders, FALSE);
    std::set<std::wstring> expected;
    for (const CString& folder : folders)
        if (folder.Left(1) != L"." && folder.Left(5).CompareNoCase(L"build") != 0) // hidden; build folders
            expected.insert(L"`" + std::wstring(folder.GetString()) + L"/`");
    const std::set<std::wstring> listed = BulletNames(SectionLines(L"Layout"), L" ");
    ASSERT_FALSE(listed.empty()) << "README.md has no section \"Layout\" with a list";
    ExpectSameNames(expected, listed, "Folders of the checkout");
}

// The program registers some things with the shell at its first start without asking (its
// own file types and "Open With"): the README says so where it tells how to start it.
TEST(Readme, SaysWhatTheFirstStartRegistersWithTheShell)
{
    const CString readme = CheckoutText(L"README.md");
    const int start = readme.Find(L"At its first start");
    ASSERT_GE(start, 0) << "README.md does not say what the first start registers";
    const int end = readme.Find(L"\n\n", start);
    const CString paragraph = end > start ? readme.Mid(start, end - start) : readme.Mid(start);
    for (const wchar_t* named : {L"`.qvp`", L"`.qvr`", L"\"Open With\"", L"File Associations page", L"`/u`"})
        EXPECT_GE(paragraph.Find(named), 0) << CStringA(named).GetString();
}
