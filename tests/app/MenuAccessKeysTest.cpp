// Every menu of the program can be worked from the keyboard: each menu resource of the built
// quilvern.exe, walked level by level, gives each item an access key no other item of its level
// has. An item may go without one only when its level has used up every letter and digit of
// its text (a level with more items than those leaves some without). The items that stand for
// lists made while the program runs (recent files, favorites, tools...) never show themselves.
#include "QuilvernProcess.h"

#include "framework/base/Handle.h"
#include "res/TemplatesRes.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The menu bars: their top level shows. The other resources hold popups shown one at a time,
// and the names of those popups never show.
const std::set<UINT> kMenuBars = {IDR_MAINFRAME, IDR_TEXT_DOC, IDR_BINARY_DOC};
// Items in whose place the program shows a list it makes.
const std::set<UINT> kListPlaceholders = {ID_NEW_FILE_LIST,      ID_FILE_TYPES_LIST, ID_LANGUAGE_LIST,
                                          ID_EXTERNAL_TOOLS_LIST, ID_FAVORITES_LIST,  ID_TEMPLATES_LIST,
                                          ID_RECENT_FILES_LIST,   ID_MARKUP_GLOBAL_EMPTY};

struct MenuItem
{
    std::wstring text; // without the shortcut column
    UINT id = 0;
    HMENU popup = nullptr;
};

std::vector<MenuItem> ItemsOf(HMENU menu)
{
    std::vector<MenuItem> items;
    for (int i = 0, count = ::GetMenuItemCount(menu); i < count; ++i)
    {
        wchar_t text[512] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(std::size(text));
        if (!::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR))
            continue;
        std::wstring caption = text;
        caption = caption.substr(0, caption.find(L'\t'));
        items.push_back({caption, info.wID, info.hSubMenu});
    }
    return items;
}

// The access key of a menu text, upper case; 0 for none ("&&" is a plain ampersand).
wchar_t AccessKey(const std::wstring& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == L'&')
        {
            if (text[i + 1] != L'&')
                return static_cast<wchar_t>(std::towupper(text[i + 1]));
            ++i;
        }
    return 0;
}

std::string NarrowText(const std::wstring& text)
{
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

// Checks one level and the levels below it; each fault becomes a line of faults.
void CheckLevel(HMENU menu, const std::string& path, bool levelShows, std::vector<std::string>& faults)
{
    const std::vector<MenuItem> items = ItemsOf(menu);
    if (levelShows)
    {
        std::map<wchar_t, std::wstring> owners;
        std::vector<const MenuItem*> withoutKey;
        for (const MenuItem& item : items)
        {
            if (!item.popup && kListPlaceholders.count(item.id))
                continue;
            const wchar_t key = AccessKey(item.text);
            if (!key)
                withoutKey.push_back(&item);
            else if (auto [owner, added] = owners.emplace(key, item.text); !added)
                faults.push_back(path + ": \"" + NarrowText(owner->second) + "\" and \"" + NarrowText(item.text) +
                                 "\" share the access key " + NarrowText(std::wstring(1, key)));
        }
        for (const MenuItem* item : withoutKey)
            for (wchar_t ch : item->text)
                if (std::iswalnum(ch) && !owners.count(static_cast<wchar_t>(std::towupper(ch))))
                {
                    faults.push_back(path + ": \"" + NarrowText(item->text) + "\" has no access key, though " +
                                     NarrowText(std::wstring(1, static_cast<wchar_t>(std::towupper(ch)))) + " is free");
                    break;
                }
    }
    for (const MenuItem& item : items)
        if (item.popup)
            CheckLevel(item.popup, levelShows ? path + " > " + NarrowText(item.text) : path + " " + NarrowText(item.text),
                       true, faults);
}

BOOL CALLBACK AddMenuId(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(param)->push_back(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}
}

TEST(MenuAccessKeysTest, EveryItemOfEveryMenuOfTheProgramHasAnAccessKeyOfItsOwn)
{
    CModuleHandle program(
        ::LoadLibraryExW(qvtest::QuilvernProcess::ProgramPath(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    ASSERT_TRUE(program) << NarrowText(qvtest::QuilvernProcess::ProgramPath().GetString());
    std::vector<UINT> menuIds;
    ::EnumResourceNamesW(program.Get(), RT_MENU, AddMenuId, reinterpret_cast<LONG_PTR>(&menuIds));
    for (UINT bar : kMenuBars)
        EXPECT_NE(std::find(menuIds.begin(), menuIds.end(), bar), menuIds.end()) << bar;
    EXPECT_GT(menuIds.size(), 20u);

    std::vector<std::string> faults;
    for (UINT id : menuIds)
    {
        CMenuHandle menu(::LoadMenuW(program.Get(), MAKEINTRESOURCEW(id)));
        ASSERT_TRUE(menu) << "menu " << id;
        CheckLevel(menu.Get(), "menu " + std::to_string(id), kMenuBars.count(id) != 0, faults);
    }
    std::ostringstream report;
    for (const std::string& fault : faults)
        report << fault << "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << report.str();
}
