// The application's own commands and services: New beside an untouched untitled document,
// the file filters by language, key names in context menus and window transparency.
#include "AppTestSupport.h"

#include "framework/docview/DocTemplate.h"
#include "res/resource.h"

namespace apptest
{
namespace
{
const wchar_t kBuiltInFilters[] =
    L"All Files (*.*)|*.*|Text Files (*.txt)|*.txt|HTML Files (*.htm; *.html)|*.htm;*.html|C/C++ Files "
    L"(*.c;*.cpp;*.h)|*.c;*.cpp;*.h|Java Files (*.java;*.js)|*.java;*.js|Visual Basic Files (*.vb; *.vbs; *.frm; "
    L"*.bas; *.cls)|*.vb;*.vbs;*.frm;*.bas;*.cls|SQL Files (*.sql)|*.sql|XML Files (*.xml;*.xsl)|*.xml;*.xsl||";

// FVIRTKEY is added to whatever modifiers the caller gives, so key is read as a virtual-key code.
// Without it the table would take 'C' as a character code and VK_F5 would not name the function
// key.
ACCEL Key(BYTE fVirt, WORD key, WORD cmd)
{
    return ACCEL{static_cast<BYTE>(fVirt | FVIRTKEY), key, cmd};
}

std::wstring MenuText(HMENU menu, UINT command)
{
    // Zeroed, so a command the menu does not hold reads as an empty text and the comparison fails
    // plainly.
    wchar_t text[256] = {};
    ::GetMenuStringW(menu, command, text, _countof(text), MF_BYCOMMAND);
    return text;
}
}

TEST_F(ShellTest, NewAddsADocumentBesideAnUntouchedUntitledOne)
{
    ASSERT_NE(nullptr, app.OpenDocumentFile(nullptr));
    Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    // The untitled document opened first is not reused although nobody typed into it: one from the
    // open and one from New make 2.
    EXPECT_EQ(2u, DocumentsOf(app.m_pTextDocTemplate).size());
}

TEST_F(ShellTest, FileFiltersComeFromTheLanguagesSettingElseTheBuiltInList)
{
    // The scratch key holds no Filters1033 value yet, so the built-in list answers.
    EXPECT_EQ(std::wstring(kBuiltInFilters), app.GetFileFilters().GetString());
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"Filters1033", L"Mine (*.q)|*.q||"));
    EXPECT_EQ(std::wstring(L"Mine (*.q)|*.q||"), app.GetFileFilters().GetString());

    // With the German pack current, Filters1031 is read, and only it.
    qvtest::ScratchDir langs;
    ASSERT_TRUE(qvtest::WriteBytes(langs / L"Deutsch.lng", "[INFO]\r\nLanguageID=1031\r\nLanguage=Deutsch\r\n"));
    app.SetLanguageFolder(langs.Path(), L"*.lng");
    ASSERT_TRUE(app.SetLanguage(1031));
    // Filters1033 is still in the key at this point, but it belongs to another language; without a
    // Filters1031 value the answer is the built-in list again.
    EXPECT_EQ(std::wstring(kBuiltInFilters), app.GetFileFilters().GetString());
    ASSERT_TRUE(WriteRegString(HKEY_CURRENT_USER, reg.Path(), L"Filters1031", L"Alle Dateien (*.*)|*.*||"));
    EXPECT_EQ(std::wstring(L"Alle Dateien (*.*)|*.*||"), app.GetFileFilters().GetString());
    // Back to the program's own language while the folder of the pack still exists: langs is
    // destroyed at the end of this body, app only with the fixture.
    app.SetLanguage(1033);
}

TEST_F(ShellTest, AcceleratorTextsGoToItemsWithoutOneAndTheFirstKeyWins)
{
    HMENU menu = ::CreatePopupMenu();
    HMENU sub = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, 100, L"&Copy");
    ::AppendMenuW(menu, MF_STRING, 101, L"&Find\tMy Key");
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"More");
    ::AppendMenuW(sub, MF_STRING, 102, L"Clear");
    // Command 100 has two keys, of which Ctrl+C comes first; 101 brings its own key text after the
    // tab; 102 lies in the submenu; 999 has no menu item at all.
    const ACCEL entries[] = {Key(FCONTROL, 'C', 100), Key(FCONTROL | FSHIFT, 'C', 100), Key(FCONTROL, 'F', 101),
                             Key(0, VK_F5, 102), Key(FCONTROL, 'Q', 999)};
    HACCEL table = ::CreateAcceleratorTableW(const_cast<ACCEL*>(entries), _countof(entries));

    app.AddAcceleratorTextsToMenu(menu, table);
    EXPECT_EQ(L"&Copy\tCtrl+C", MenuText(menu, 100));
    EXPECT_EQ(L"&Find\tMy Key", MenuText(menu, 101));
    EXPECT_EQ(L"Clear\tF5", MenuText(sub, 102));
    // Three items in the menu and one in the submenu: the key of command 999 added nothing.
    EXPECT_EQ(4, ::GetMenuItemCount(menu) + ::GetMenuItemCount(sub));

    ::DestroyAcceleratorTable(table);
    ::DestroyMenu(menu);
}

TEST_F(ShellTest, WindowTransparencyInPercent)
{
    CWnd* window = Frame();
    // A style bit that has nothing to do with transparency, set to see that switching the layered
    // style on and off leaves the others in place.
    const LONG other = WS_EX_TOOLWINDOW;
    ::SetWindowLongW(window->m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(window->m_hWnd, GWL_EXSTYLE) | other);
    // The percentage says how much shines through, so alpha is the rest of 255, cut to a whole
    // number: 25 gives 255 * 75 / 100 = 191.25, so 191; 50 gives 127.5, so 127; 100 gives 0.
    const struct
    {
        int percent;
        BYTE alpha;
    } cases[] = {{25, 191}, {100, 0}, {50, 127}};
    for (const auto& c : cases)
    {
        app.SetWindowTransparency(window, c.percent);
        EXPECT_TRUE(::GetWindowLongW(window->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) << c.percent;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(window->m_hWnd, nullptr, &alpha, &flags));
        EXPECT_EQ(c.alpha, alpha) << c.percent;
        EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA), flags & LWA_ALPHA);
    }
    // 0 percent takes the layered style away altogether instead of setting an alpha of 255.
    app.SetWindowTransparency(window, 0);
    const LONG style = ::GetWindowLongW(window->m_hWnd, GWL_EXSTYLE);
    EXPECT_FALSE(style & WS_EX_LAYERED);
    EXPECT_TRUE(style & other);
}
}
