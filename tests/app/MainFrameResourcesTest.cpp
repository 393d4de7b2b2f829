// The resources of the main frame checked against each other: every command of the menus
// and toolbars has a prompt, every toolbar command a picture, every shortcut a command of
// the menus, and a command is either carried out somewhere or disabled as not built yet.
#include "AppTestSupport.h"

#include "app/NotBuiltCommands.h"
#include "framework/base/Resources.h"
#include "framework/res/FrameworkRes.h"
#include "framework/win/CmdUI.h"
#include "kit/ImageManager.h"
#include "kit/KitMessages.h"
#include "res/FavoritesPaneRes.h"
#include "res/resource.h"

#include <algorithm>
#include <set>

namespace apptest
{
namespace
{
const UINT kMenus[] = {IDR_MAINFRAME, IDR_TEXT_DOC, IDR_BINARY_DOC};
const UINT kToolBars[] = {IDR_MAINFRAME,        IDR_TOOLBAR_SEARCH,         IDR_TOOLBAR_ADDRESS,
                          IDR_TOOLBAR_EXTERNAL_TOOLS, IDR_TOOLBAR_CODE_TEMPLATES, IDR_TOOLBAR_FAVORITES,
                          IDR_PICTURES_EDITING, IDR_PICTURES_VIEWING};

void AddMenuCommands(HMENU menu, std::set<UINT>& commands)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
    {
        if (HMENU popup = ::GetSubMenu(menu, i))
            AddMenuCommands(popup, commands);
        else if (UINT id = ::GetMenuItemID(menu, i); id != 0 && id != static_cast<UINT>(-1))
            commands.insert(id);
    }
}

std::set<UINT> MenuCommands()
{
    std::set<UINT> commands;
    for (UINT id : kMenus)
    {
        HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
        EXPECT_NE(nullptr, menu) << id;
        if (!menu)
            continue;
        AddMenuCommands(menu, commands);
        ::DestroyMenu(menu);
    }
    return commands;
}

std::vector<UINT> ToolBarCommands(UINT resource)
{
    std::vector<UINT> ids;
    EXPECT_TRUE(XTPLoadToolBarResource(resource, ids)) << resource;
    ids.erase(std::remove(ids.begin(), ids.end(), 0u), ids.end());
    return ids;
}

std::set<UINT> AllCommands()
{
    std::set<UINT> commands = MenuCommands();
    for (UINT resource : kToolBars)
        for (UINT id : ToolBarCommands(resource))
            commands.insert(id);
    return commands;
}

std::vector<ACCEL> AcceleratorsOf(UINT resource)
{
    HACCEL table = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resource));
    const int count = table ? ::CopyAcceleratorTableW(table, nullptr, 0) : 0;
    std::vector<ACCEL> entries(static_cast<size_t>(std::max(count, 0)));
    if (count > 0)
        ::CopyAcceleratorTableW(table, entries.data(), count);
    return entries;
}
}

TEST(MainFrameResourcesTest, EveryMenuAndToolbarCommandHasAPromptAndATooltip)
{
    const std::set<UINT> commands = AllCommands();
    EXPECT_GT(commands.size(), 200u);
    for (UINT id : commands)
    {
        CString prompt;
        AfxLoadString(id, prompt); // the program's own texts, not a language pack's
        const int newline = prompt.Find(L'\n');
        EXPECT_GT(newline, 0) << "no status text for command " << id;
        EXPECT_LT(newline, prompt.GetLength() - 1) << "no tooltip for command " << id;
    }
}

TEST(MainFrameResourcesTest, EveryShortcutRunsACommandOfTheMenus)
{
    const std::set<UINT> menus = MenuCommands();
    // Commands of the keyboard only: overwrite mode, finding the selected text, scrolling.
    const std::set<UINT> keyboardOnly = {ID_EDIT_OVERWRITE, ID_FIND_SELECTED_NEXT, ID_FIND_SELECTED_PREVIOUS,
                                         ID_EDIT_SCROLL_UP, ID_EDIT_SCROLL_DOWN};
    for (UINT table : kMenus)
    {
        const std::vector<ACCEL> entries = AcceleratorsOf(table);
        EXPECT_FALSE(entries.empty()) << table;
        for (const ACCEL& entry : entries)
            EXPECT_TRUE(menus.count(entry.cmd) || keyboardOnly.count(entry.cmd))
                << "table " << table << " key " << entry.key << " runs " << entry.cmd;
    }
}

TEST_F(ShellTest, EveryToolbarCommandHasAPicture)
{
    // The favorites tree's own commands stand on the Favorites Bar and in its menus too.
    std::vector<UINT> strips(std::begin(kToolBars), std::end(kToolBars));
    strips.push_back(IDR_FAVORITES_COMMAND_PICTURES);
    for (UINT resource : strips)
    {
        const std::vector<UINT> ids = ToolBarCommands(resource);
        HBITMAP bitmap = static_cast<HBITMAP>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(nullptr, bitmap) << resource;
        BITMAP info{};
        ::GetObjectW(bitmap, sizeof(info), &info);
        ::DeleteObject(bitmap);
        EXPECT_EQ(16, info.bmHeight) << resource;
        EXPECT_EQ(static_cast<LONG>(16 * ids.size()), info.bmWidth) << resource;
        for (UINT id : ids)
            EXPECT_TRUE(XTPImageManager()->HasIcon(id)) << "no picture for command " << id;
    }
    EXPECT_EQ(49u, ToolBarCommands(IDR_PICTURES_EDITING).size());
    EXPECT_EQ(58u, ToolBarCommands(IDR_PICTURES_VIEWING).size());
}

TEST(MainFrameResourcesTest, TheProgramAndTrayIconsLoadInBothSizes)
{
    std::vector<UINT> icons = {IDR_MAINFRAME};
    for (UINT id = IDI_TRAY_FIRST; id <= IDI_TRAY_LAST; ++id)
        icons.push_back(id);
    for (UINT id : icons)
        for (int size : {16, 32})
        {
            HICON icon = static_cast<HICON>(
                ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
            EXPECT_NE(nullptr, icon) << id << " at " << size;
            if (icon)
                ::DestroyIcon(icon);
        }
}

// Every command of the menus and toolbars is carried out somewhere (with no document, a text
// or a binary document active) or listed as not built, never both. A bar's control counts as
// carried out also by a handler of its execute notification (the Search bar's box).
TEST_F(ShellTest, ACommandIsEitherCarriedOutOrListedAsNotBuilt)
{
    const std::set<UINT> commands = AllCommands();
    std::set<UINT> handled;
    auto collect = [&] {
        for (UINT id : commands)
        {
            for (int code : {static_cast<int>(CN_COMMAND), static_cast<int>(MAKELONG(CBN_XTP_EXECUTE, WM_NOTIFY))})
            {
                AFX_CMDHANDLERINFO info{};
                if (Frame()->OnCmdMsg(id, code, nullptr, &info))
                    handled.insert(id);
            }
        }
    };
    collect();
    // The lists of the menus (favorites, recent files, code templates, new file of a type,
    // file types, languages) show items that carry themselves out when chosen; the list's own
    // button shows only in customise mode and runs nothing, so the lists' ids count as
    // carried out.
    for (UINT list : {ID_FAVORITES_LIST, ID_RECENT_FILES_LIST, ID_TEMPLATES_LIST, ID_NEW_FILE_LIST, ID_FILE_TYPES_LIST,
                      ID_LANGUAGE_LIST})
        handled.insert(list);
    ASSERT_NE(nullptr, app.OpenDocumentFile(MakeFile(L"a.txt", "text\r\n")));
    collect();
    ASSERT_NE(nullptr, app.OpenDocumentFileAsBinary(MakeFile(L"b.bin", std::string("\0\1\2", 3))));
    collect();

    for (UINT id : commands)
        EXPECT_NE(handled.count(id) != 0, IsCommandNotBuilt(id) != 0)
            << "command " << id << (handled.count(id) ? " is handled and listed as not built"
                                                       : " is neither handled nor listed as not built");
    for (UINT id : NotBuiltCommands())
        EXPECT_TRUE(commands.count(id)) << "listed command " << id << " is in no menu or toolbar";

    // The frame shows a listed command disabled; one with a handler keeps its own state.
    CTestCmdUI comment;
    comment.m_nID = ID_HEX_COPY_VALUES;
    comment.DoUpdate(Frame(), FALSE);
    EXPECT_FALSE(comment.m_bEnabled);
    CTestCmdUI newDocument;
    newDocument.m_nID = ID_FILE_NEW;
    newDocument.DoUpdate(Frame(), FALSE);
    EXPECT_TRUE(newDocument.m_bEnabled);
}
}
