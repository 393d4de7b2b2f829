// The README stays true to the checkout: its list of what Quilvern does not do yet is the list
// of commands the main frame shows disabled, and its layout names the folders that exist.
#include "TestSupport.h"
#include "app/NotBuiltCommands.h"
#include "core/FileUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The test runs in tests/app of the checkout.
const wchar_t kCheckout[] = L"..\\..\\";

// The lines of the README's section "## <title>", up to the next section.
std::vector<CString> SectionLines(const wchar_t* title)
{
    const std::string bytes = qvtest::ReadBytes(CString(kCheckout) + L"README.md");
    const CString text = AfxCodePageToWide(bytes.data(), static_cast<int>(bytes.size()), CP_UTF8);
    const CString heading = CString(L"## ") + title;
    std::vector<CString> lines;
    bool inside = false;
    for (const CString& line : qvtest::SplitLines(text))
    {
        if (line.Left(3) == L"## ")
            inside = line == heading;
        else if (inside)
            lines.push_back(line);
    }
    return lines;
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

TEST(Readme, ListsExactlyTheCommandsNotBuiltYet)
{
    std::set<std::wstring> expected;
    for (UINT id : NotBuiltCommands())
        expected.insert(CommandName(id));
    const std::set<std::wstring> listed = BulletNames(SectionLines(L"What Quilvern does not do yet"), L":");
    ASSERT_FALSE(listed.empty()) << "README.md has no section \"What Quilvern does not do yet\" with a list";
    ExpectSameNames(expected, listed, "Commands not built yet (app/NotBuiltCommands.cpp)");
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
