/*
 * Checks that texts from a language pack reach real dialogs and menus, and that entries without a
 * match leave the resource's own text alone. CurrentPack writes a pack file into a scratch folder,
 * scans it and selects it. The tests then load a resource and call the framework's localizer hook,
 * which is given only the window or menu and its resource id, so the CurrentPack object has to
 * stay alive during that call. The results are read back with plain Win32 calls. The last test
 * calls CLangPack directly, for packs that hold no usable texts.
 */
#include "TestSupport.h"
#include "LocTestSupport.h"
#include "core/LangManager.h"
#include "SettingsTestIds.h"

#include <gtest/gtest.h>

#include <memory>

using loctest::TextOf;
using qvtest::ScratchDir;

namespace
{
// Returning FALSE leaves each message to the default dialog handling, so texts that differ from
// the template come from the localizer and not from this procedure.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Lets unique_ptr own a window handle. The deleter does not run for a null handle, so a failed
// creation reaches the ASSERT and cleans up without a destroy call.
struct WindowCloser
{
    void operator()(HWND hwnd) const { ::DestroyWindow(hwnd); }
};
using CWindowOwner = std::unique_ptr<std::remove_pointer<HWND>::type, WindowCloser>;
struct MenuCloser
{
    void operator()(HMENU menu) const { ::DestroyMenu(menu); }
};
using CMenuOwner = std::unique_ptr<std::remove_pointer<HMENU>::type, MenuCloser>;

// Flattens a list into one comparable string: items "a" and "b" with nothing selected give
// "a|b|sel -1", and an empty list gives just "sel -1". The flag picks the combo box or list box
// messages, which have different numbers for the same job.
CString ItemsOf(HWND box, bool combo)
{
    CString items;
    LRESULT count = ::SendMessageW(box, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
    {
        // The get-text messages take no buffer size, so the test items must stay under 256
        // characters.
        wchar_t item[256] = {};
        ::SendMessageW(box, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item));
        items += CString(item) + L"|";
    }
    items.AppendFormat(L"sel %d", static_cast<int>(::SendMessageW(box, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0)));
    return items;
}

// Looks up by position because a popup entry has no command id to search for.
CString MenuText(HMENU menu, UINT position)
{
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, position, text, _countof(text), MF_BYPOSITION);
    return CString(text);
}

// A manager whose current pack is made of the given text, in a scratch "lang" folder.
class CurrentPack
{
public:
    explicit CurrentPack(const std::string& body)
    {
        // The [INFO] head is the same for each body, and its LanguageID has to equal the id passed
        // to SelectLanguage below.
        qvtest::WriteBytes(m_dir / L"test.lng", "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n" + body);
        m_manager.Scan(m_dir.Path(), L"*.lng");
        m_selected = m_manager.SelectLanguage(1031);
    }
    bool Selected() const { return m_selected != FALSE; }
    const CLangPack& Pack() const { return m_manager.GetCurrentPack(); }

private:
    // Declared before the manager, so the folder is created first and removed only after the
    // manager is gone.
    ScratchDir m_dir;
    CLangManager m_manager;
    BOOL m_selected = FALSE;
};
}

TEST(CLangPackWindows, DialogIsReTextedFromItsSection)
{
    struct Case
    {
        std::string pack;
        const wchar_t* caption;
        const wchar_t* staticText;
        const wchar_t* combo;
        const wchar_t* list;
    };
    // In the first pack the empty piece in "a;;b" is dropped, the entry for the edit field is
    // ignored, and the combo box without an entry keeps its built-in items. In the second the
    // caption comes from the string table, and the empty ID64911 in the dialog's section does not
    // hide the filled one in the string table.
    const Case cases[] = {
        {"[DLG_64910]\r\nCAPTION=Titel\r\nID1615=Statischer Text\r\nID1617=not for edits\r\nID64912=a;;b\r\n",
         L"Titel", L"Statischer Text", L"Decimal|Hexadecimal|sel 0", L"a|b|sel -1"},
        {"[STRINGTABLE]\r\nDLG_64910=Titel aus der Tabelle\r\nID64911=Dezimal;Hexadezimal\r\n[DLG_64910]\r\nID64911=\r\n",
         L"Titel aus der Tabelle", L"Static text", L"Dezimal|Hexadezimal|sel 0", L"sel -1"},
    };
    for (const Case& c : cases)
    {
        CurrentPack pack(c.pack);
        ASSERT_TRUE(pack.Selected());
        CWindowOwner dialog(::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_TEST_LOCALIZE),
                                                 nullptr, PlainDialogProc, 0));
        ASSERT_TRUE(dialog);
        ASSERT_FALSE(::IsWindowVisible(dialog.get()));
        // Through the framework's hook, as the framework does for its own dialogs.
        AfxGetLocalizer()->LocalizeDialog(dialog.get(), IDD_TEST_LOCALIZE);
        // The pack text is appended to each failure message, since the loop would otherwise not
        // show which case broke.
        EXPECT_STREQ(c.caption, TextOf(dialog.get()).GetString()) << c.pack;
        EXPECT_STREQ(c.staticText, TextOf(::GetDlgItem(dialog.get(), IDC_TEST_STATIC)).GetString()) << c.pack;
        EXPECT_STREQ(L"Button", TextOf(::GetDlgItem(dialog.get(), IDC_TEST_BUTTON)).GetString()) << c.pack;
        EXPECT_STREQ(L"", TextOf(::GetDlgItem(dialog.get(), IDC_TEST_EDIT)).GetString()) << c.pack;
        EXPECT_STREQ(c.combo, ItemsOf(::GetDlgItem(dialog.get(), IDC_TEST_COMBO), true).GetString()) << c.pack;
        EXPECT_STREQ(c.list, ItemsOf(::GetDlgItem(dialog.get(), IDC_TEST_LIST), false).GetString()) << c.pack;
    }
}

TEST(CLangPackWindows, MenuPopupsAndCommandsAreReTexted)
{
    // A PID entry names a popup by the id of its first item, while an ID entry names a command.
    // PID0 would fit a popup that starts with a separator, whose id is 0, and must not be applied.
    // The doubled backslash puts a backslash and a "t" into the file, which has to come out as a
    // real tab.
    CurrentPack pack("[MENU]\r\nPID57600=&Datei\r\nID64921=&Eintrag\\tStrg+E\r\nPID0=never\r\n");
    ASSERT_TRUE(pack.Selected());
    CMenuOwner menu(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TEST_MENU)));
    ASSERT_TRUE(menu);
    AfxGetLocalizer()->LocalizeMenu(menu.get(), IDR_TEST_MENU);
    EXPECT_STREQ(L"&Datei", MenuText(menu.get(), 0).GetString());
    // The popup's first command has no ID entry of its own, and the PID entry with its number must
    // not rename it.
    EXPECT_STREQ(L"&New", MenuText(::GetSubMenu(menu.get(), 0), 0).GetString());
    EXPECT_STREQ(L"&Eintrag\tStrg+E", MenuText(::GetSubMenu(menu.get(), 0), 2).GetString());
    // A popup that starts with a separator keeps its text; its items are still re-texted.
    EXPECT_STREQ(L"&Tools", MenuText(menu.get(), 1).GetString());
    EXPECT_STREQ(L"&Eintrag\tStrg+E", MenuText(::GetSubMenu(menu.get(), 1), 1).GetString());
}

TEST(CLangPackWindows, PackWithoutContentsChangesNothing)
{
    CMenuOwner menu(::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TEST_MENU)));
    CLangPack empty;
    EXPECT_FALSE(empty.LocalizeMenuHandle(menu.get()));
    ScratchDir dir;
    qvtest::WriteBytes(dir / L"x.lng", "[INFO]\nLanguageID=7\nLanguage=x\n[MENU]\nPID57600=Datei\n");
    // Load succeeds and the file has a matching [MENU] entry, yet the pack refuses to localise:
    // loading alone does not make its texts available, unlike selecting it through a manager.
    CLangPack listed;
    ASSERT_TRUE(listed.Load(dir / L"x.lng"));
    EXPECT_FALSE(listed.LocalizeMenuHandle(menu.get()));
    EXPECT_STREQ(L"&File", MenuText(menu.get(), 0).GetString());
}
