// Tools > Customize... in the real program: a shortcut assigned on the Keyboard page, a
// toolbar of the user made on the Toolbars page, the templates bar's folder rule changed on
// the Code Templates page, then "Close"; all of it shows at once and holds after a restart,
// where the new key runs its command through the frame's table. With real clicks and keys:
// a click in the document leaves the sheet in front with the keyboard, so Esc closes it; a
// toolbar's Reset... asks once, and the sheet's Close asks nothing; the document has the
// keyboard back afterwards. "New Menu" dragged onto a toolbar shows there, also after a
// restart.
#include "EndToEndSupport.h"
#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "res/resource.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr DWORD kCustomizeWait = 15000;
constexpr UINT kCustomize = 35001;
// The kit's pages and controls (kit/res/CustomizeRes.h) and the program's page (276).
constexpr int kToolbarsPage = 0;
constexpr int kKeyboardPage = 2;
constexpr int kTemplatesPage = 4;
constexpr int kNewToolbar = 9308;
constexpr int kToolbarName = 9306;
constexpr int kKeyCategory = 9380;
constexpr int kKeyCommands = 9381;
constexpr int kKeyBox = 9383;
constexpr int kAssign = 9386;
constexpr int kBarOnlyDocument = 1424;
constexpr int kResetToolbar = 9311;
constexpr int kToolbarList = 9303;

HWND ShowPage(HWND sheet, int index)
{
    ::SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
    return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
}

void Notify(HWND page, int id, WORD code)
{
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(page, id)));
}

bool ShowsMineAndTheKey(const qvtest::ProbeReport& report)
{
    const qvtest::ProbeRecord* bar = report.Find(L"bar", L"title", L"Mine");
    const qvtest::ProbeRecord* key = report.Find(L"shortcut", L"keys", L"Ctrl+Alt+K");
    return bar && bar->Get(L"visible") == L"1" && key && key->Get(L"command") == L"33071";
}

DWORD StoredTemplatesValue(LPCWSTR name)
{
    DWORD value = 0xDEADBEEF;
    DWORD size = sizeof(value);
    ::RegGetValueW(HKEY_CURRENT_USER, CString(qvtest::kProgramSettingsKey) + L"\\CodeTemplates", name,
                   RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}
}

TEST(CustomizeEndToEnd, ShortcutToolbarAndTemplatesRuleHoldAfterARestart)
{
    qvtest::ClearProgramState();
    qvtest::ScratchDir dir;
    const CString file = dir / L"main.c";
    ASSERT_TRUE(qvtest::WriteBytes(file, "int main(void)\r\n{\r\n\treturn 0;\r\n}\r\n"));
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"\"" + file + L"\"", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        const DWORD pid = program.ProcessId();
        ::PostMessageW(main, WM_COMMAND, kCustomize, 0);
        HWND sheet = qvtest::WaitForDialogOf(pid, L"Customize", kCustomizeWait);
        ASSERT_NE(nullptr, sheet);

        // Keyboard: Ctrl+Alt+K for the Code Templates Manager.
        HWND page = ShowPage(sheet, kKeyboardPage);
        ASSERT_NE(nullptr, page);
        ASSERT_NE(CB_ERR, ::SendMessageW(::GetDlgItem(page, kKeyCategory), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(L"View")));
        Notify(page, kKeyCategory, CBN_SELCHANGE);
        ASSERT_NE(LB_ERR, ::SendMessageW(::GetDlgItem(page, kKeyCommands), LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(L"Code Templates Manager")));
        Notify(page, kKeyCommands, LBN_SELCHANGE);
        ::SendMessageW(::GetDlgItem(page, kKeyBox), HKM_SETHOTKEY, MAKEWORD('K', HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
        Notify(page, kAssign, BN_CLICKED);

        // Toolbars: New "Mine", named through the prompt.
        page = ShowPage(sheet, kToolbarsPage);
        ::PostMessageW(page, WM_COMMAND, MAKEWPARAM(kNewToolbar, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(page, kNewToolbar)));
        HWND prompt = qvtest::WaitForDialogOf(pid, L"New Toolbar", kCustomizeWait);
        ASSERT_NE(nullptr, prompt);
        ::SendMessageW(::GetDlgItem(prompt, kToolbarName), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Mine"));
        ::PostMessageW(prompt, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(prompt); }, kCustomizeWait));

        // Code Templates: the bar shows the templates of every document.
        page = ShowPage(sheet, kTemplatesPage);
        ASSERT_NE(nullptr, page);
        ::SendMessageW(::GetDlgItem(page, kBarOnlyDocument), BM_SETCHECK, BST_UNCHECKED, 0);

        ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kCustomizeWait));
        EXPECT_TRUE(qvtest::WaitForReport(program, ShowsMineAndTheKey, kCustomizeWait));
        EXPECT_EQ(0u, StoredTemplatesValue(L"CodeTemplatesBar_OnlyShowTemplatesOfDocument"));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"\"" + file + L"\"", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        EXPECT_TRUE(qvtest::WaitForReport(program, ShowsMineAndTheKey, kCustomizeWait));
        ASSERT_EQ(1, ::SendMessageW(main, ::RegisterWindowMessageW(L"QuilvernProbeKey"), 'K', FCONTROL | FALT));
        EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            const qvtest::ProbeRecord* pane = report.Find(L"pane", L"id", L"33071");
            return pane && pane->Get(L"visible") == L"1";
        }, kCustomizeWait));
        EXPECT_EQ(0u, StoredTemplatesValue(L"CodeTemplatesBar_OnlyShowTemplatesOfDocument"));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}

namespace
{
// A point of the document view's client area that the sheet does not cover.
POINT UncoveredPointOf(HWND view, HWND sheet)
{
    RECT client{}, covered{};
    ::GetClientRect(view, &client);
    ::GetWindowRect(sheet, &covered);
    for (int y = client.bottom - 10; y > client.top; y -= 20)
        for (int x = client.right - 30; x > client.left; x -= 20)
        {
            POINT screen{x, y};
            ::ClientToScreen(view, &screen);
            if (!::PtInRect(&covered, screen))
                return POINT{x, y};
        }
    ADD_FAILURE() << "the sheet covers the whole document";
    return POINT{};
}

class CustomizeKeysEndToEndTest : public testing::Test
{
protected:
    CustomizeKeysEndToEndTest() { qvtest::ClearProgramState(); }
    ~CustomizeKeysEndToEndTest() override { qvtest::ClearProgramState(); }

    // Starts the program on a document and opens the sheet; the sheet, or nullptr.
    HWND OpenSheet()
    {
        if (!qvtest::WriteBytes(path, "text\r\n") || !program.Start(L"a.txt", dir.Path()))
            return nullptr;
        main = program.WaitUntilStarted();
        if (!main || !qvtest::WaitForFrame(program, L"focus", L"view"))
            return nullptr;
        view = qvtest::FocusForInput(main);
        ::PostMessageW(main, WM_COMMAND, kCustomize, 0);
        HWND sheet = qvtest::WaitForDialogOf(program.ProcessId(), L"Customize", kCustomizeWait);
        if (sheet && !qvtest::WaitFor([&] { return qvtest::ActiveOf(main) == sheet; }, kCustomizeWait))
            ADD_FAILURE() << "the sheet did not take the activation";
        return sheet;
    }
    // The document has the keyboard: a key typed goes into it, and Ctrl+S saves it.
    void ExpectTheDocumentTakesTheKeys()
    {
        EXPECT_TRUE(qvtest::WaitForFrame(program, L"focus", L"view", kCustomizeWait));
        EXPECT_EQ(main, qvtest::ActiveOf(main));
        qvtest::PressKeysWhereTheyGo(main, {'X'});
        qvtest::PressKeysWhereTheyGo(main, {VK_CONTROL, 'S'});
        EXPECT_TRUE(qvtest::WaitFor([&] { return qvtest::ReadBytes(path) == "xtext\r\n"; }, kCustomizeWait))
            << qvtest::ReadBytes(path);
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }

    qvtest::ScratchDir dir;
    const CString path = dir / L"a.txt";
    qvtest::QuilvernProcess program;
    HWND main = nullptr;
    HWND view = nullptr;
};
}

TEST_F(CustomizeKeysEndToEndTest, AClickInTheDocumentLeavesTheSheetInFrontAndEscClosesIt)
{
    HWND sheet = OpenSheet();
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(main, ::GetWindow(sheet, GW_OWNER));
    // It opens over the middle of the main window (as far as the screen allows).
    RECT mainRect{}, sheetRect{};
    ::GetWindowRect(main, &mainRect);
    ::GetWindowRect(sheet, &sheetRect);
    MONITORINFO monitor{sizeof(monitor)};
    ::GetMonitorInfoW(::MonitorFromWindow(main, MONITOR_DEFAULTTONEAREST), &monitor);
    const LONG width = sheetRect.right - sheetRect.left, height = sheetRect.bottom - sheetRect.top;
    const LONG x = std::clamp((mainRect.left + mainRect.right) / 2 - width / 2, monitor.rcWork.left, monitor.rcWork.right - width);
    const LONG y = std::clamp((mainRect.top + mainRect.bottom) / 2 - height / 2, monitor.rcWork.top, monitor.rcWork.bottom - height);
    EXPECT_NEAR(x, sheetRect.left, 2);
    EXPECT_NEAR(y, sheetRect.top, 2);
    qvtest::ClickAt(view, UncoveredPointOf(view, sheet));
    // The click and the key go through the one input queue: Esc is taken after the click.
    qvtest::PressKeysWhereTheyGo(main, {VK_ESCAPE});
    EXPECT_TRUE(qvtest::IsAbove(sheet, main));
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kCustomizeWait)) << "Esc did not reach the sheet";
    ExpectTheDocumentTakesTheKeys();
}

TEST_F(CustomizeKeysEndToEndTest, ResetAsksOnceEvenAfterAClickInTheDocumentAndCloseAsksNothing)
{
    HWND sheet = OpenSheet();
    ASSERT_NE(nullptr, sheet);
    HWND page = ShowPage(sheet, kToolbarsPage);
    HWND reset = ::GetDlgItem(page, kResetToolbar);
    ASSERT_NE(nullptr, reset);
    // The menu bar is listed first; the standard toolbar below it.
    qvtest::PressKeysWhereTheyGo(main, {VK_DOWN});
    HWND bars = ::GetDlgItem(page, kToolbarList);
    ASSERT_TRUE(qvtest::WaitFor(
        [&] { return ::SendMessageW(bars, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 1; }, kCustomizeWait));
    ASSERT_TRUE(::IsWindowEnabled(reset));
    qvtest::ClickAt(reset, qvtest::ClientCentre(reset));
    HWND question = qvtest::WaitForDialogOf(program.ProcessId(), L"Quilvern", kCustomizeWait);
    ASSERT_NE(nullptr, question);
    EXPECT_EQ(sheet, ::GetWindow(question, GW_OWNER));
    qvtest::ClickAt(view, UncoveredPointOf(view, sheet));
    qvtest::PressKeysWhereTheyGo(main, {VK_RETURN});
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(question); }, kCustomizeWait)) << "Enter did not reach the question";
    ASSERT_TRUE(qvtest::WaitFor([&] { return qvtest::ActiveOf(main) == sheet; }, kCustomizeWait));

    ShowPage(sheet, kKeyboardPage);
    HWND close = ::GetDlgItem(sheet, IDCANCEL);
    ASSERT_NE(nullptr, close);
    qvtest::ClickAt(close, qvtest::ClientCentre(close));
    EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kCustomizeWait));
    EXPECT_EQ(nullptr, qvtest::FindDialogOf(program.ProcessId(), L"Quilvern")) << "Close asked again";
    ExpectTheDocumentTakesTheKeys();
}

namespace
{
// The visible combo box window of a toolbar (the probe names the bar's window), else nullptr.
HWND ShownComboOf(const qvtest::ProbeReport& report, const wchar_t* title)
{
    const qvtest::ProbeRecord* bar = report.Find(L"bar", L"title", title);
    if (!bar || bar->Get(L"visible") != L"1")
        return nullptr;
    auto window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(bar->Get(L"window"))));
    HWND combo = ::FindWindowExW(window, nullptr, L"ComboBox", nullptr);
    return combo && ::IsWindowVisible(combo) ? combo : nullptr;
}
}

// A bar shown through the Toolbars page comes back at the next start with its own controls:
// the Address Bar with its text box, which takes what the user types.
TEST(CustomizeEndToEnd, ABarShownThroughTheSheetHasItsTextBoxAfterARestart)
{
    qvtest::ClearProgramState();
    qvtest::ScratchDir dir;
    const CString file = dir / L"a.txt";
    ASSERT_TRUE(qvtest::WriteBytes(file, "text\r\n"));
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        ::PostMessageW(main, WM_COMMAND, kCustomize, 0);
        HWND sheet = qvtest::WaitForDialogOf(program.ProcessId(), L"Customize", kCustomizeWait);
        ASSERT_NE(nullptr, sheet);
        // The list has the keyboard with the menu bar chosen; the Address Bar is the fourth.
        ShowPage(sheet, kToolbarsPage);
        qvtest::PressKeysWhereTheyGo(main, {VK_DOWN});
        qvtest::PressKeysWhereTheyGo(main, {VK_DOWN});
        qvtest::PressKeysWhereTheyGo(main, {VK_DOWN});
        qvtest::PressKeysWhereTheyGo(main, {VK_SPACE});
        EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            const qvtest::ProbeRecord* bar = report.Find(L"bar", L"title", L"Address Bar");
            return bar && bar->Get(L"visible") == L"1";
        }, kCustomizeWait));
        ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kCustomizeWait));
        EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            return ShownComboOf(report, L"Address Bar") != nullptr;
        }, kCustomizeWait));
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        HWND combo = nullptr;
        EXPECT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
            combo = ShownComboOf(report, L"Address Bar");
            return combo != nullptr;
        }, kCustomizeWait)) << "the Address Bar shows no text box";
        if (combo)
        {
            // A click into the box and a key: the box has it, the document stays as it was.
            qvtest::ClickAt(combo, qvtest::ClientCentre(combo));
            EXPECT_TRUE(qvtest::WaitFor([&] {
                HWND focus = qvtest::FocusOf(main);
                return focus && (focus == combo || ::IsChild(combo, focus));
            }, kCustomizeWait));
            qvtest::PressKeysWhereTheyGo(main, {'Q'});
            HWND edit = ::FindWindowExW(combo, nullptr, L"Edit", nullptr);
            wchar_t text[64] = {};
            EXPECT_TRUE(qvtest::WaitFor([&] {
                ::SendMessageW(edit ? edit : combo, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text));
                return CString(text).CompareNoCase(L"q") == 0;
            }, kCustomizeWait)) << "the box has " << text;
        }
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
        EXPECT_EQ("text\r\n", qvtest::ReadBytes(file));
    }
    qvtest::ClearProgramState();
}


namespace
{
constexpr int kCommandsPage = 1;
constexpr int kCategories = 9312;
constexpr int kCommands = 9313;

struct SShownControl
{
    CString caption;
    RECT screen; // where it shows
};

// The controls the Standard bar shows whole inside its window (none while it is hidden).
std::vector<SShownControl> ShownControlsOfTheStandardBar(const qvtest::ProbeReport& report)
{
    std::vector<SShownControl> shown;
    const qvtest::ProbeRecord* bar = report.Find(L"bar", L"title", L"Standard Toolbar");
    if (!bar || bar->Get(L"visible") != L"1")
        return shown;
    auto window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wtoi64(bar->Get(L"window"))));
    if (!::IsWindowVisible(window))
        return shown;
    RECT bounds{};
    ::GetClientRect(window, &bounds);
    const CString controls = bar->Get(L"controls"), rects = bar->Get(L"rects");
    int at = 0, rectAt = 0;
    for (;;)
    {
        const CString control = controls.Tokenize(L"|", at);
        const CString rect = rects.Tokenize(L"|", rectAt);
        if (at < 0 || rectAt < 0)
            return shown;
        SShownControl entry{control.Mid(control.Find(L':') + 1), {}};
        RECT& r = entry.screen;
        if (swscanf_s(rect, L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4 || r.right <= r.left ||
            r.bottom <= r.top || r.right > bounds.right || r.bottom > bounds.bottom)
            continue;
        ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
        shown.push_back(entry);
    }
}

bool ShowsOnTheStandardBar(const qvtest::ProbeReport& report, const wchar_t* caption)
{
    const std::vector<SShownControl> shown = ShownControlsOfTheStandardBar(report);
    return std::any_of(shown.begin(), shown.end(), [caption](const SShownControl& c) { return c.caption == caption; });
}

// The mouse, pressed at one screen point, moved in steps and let go at another.
void DragOnScreen(POINT from, POINT to)
{
    auto send = [](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        ::SendInput(1, &input, sizeof(input));
    };
    ::SetCursorPos(from.x, from.y);
    send(MOUSEEVENTF_LEFTDOWN);
    // A few pixels first, where the drag starts, as a hand does.
    for (int step = 1; step <= 3; ++step)
    {
        ::SetCursorPos(from.x + 4 * step, from.y + 2 * step);
        send(MOUSEEVENTF_MOVE);
        ::Sleep(50);
    }
    for (int step = 1; step <= 10; ++step)
    {
        ::SetCursorPos(from.x + (to.x - from.x) * step / 10, from.y + (to.y - from.y) * step / 10);
        send(MOUSEEVENTF_MOVE);
        ::Sleep(20);
    }
    send(MOUSEEVENTF_LEFTUP);
}
}

// "New Menu" dragged from the Commands page onto the Standard bar shows there as a button
// of that name, inside the bar, and is there again after a restart.
TEST(CustomizeEndToEnd, ANewMenuDraggedOntoAToolbarShowsThereAndAfterARestart)
{
    qvtest::ClearProgramState();
    qvtest::ScratchDir dir;
    ASSERT_TRUE(qvtest::WriteBytes(dir / L"a.txt", "text\r\n"));
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
        HWND main = program.WaitUntilStarted();
        ASSERT_NE(nullptr, main);
        RECT first{};
        ASSERT_TRUE(qvtest::WaitForReport(program, [&](const qvtest::ProbeReport& report) {
            const std::vector<SShownControl> shown = ShownControlsOfTheStandardBar(report);
            if (!shown.empty())
                first = shown.front().screen;
            return !shown.empty();
        }, kCustomizeWait));
        ::PostMessageW(main, WM_COMMAND, kCustomize, 0);
        HWND sheet = qvtest::WaitForDialogOf(program.ProcessId(), L"Customize", kCustomizeWait);
        ASSERT_NE(nullptr, sheet);
        HWND page = ShowPage(sheet, kCommandsPage);
        ASSERT_NE(nullptr, page);
        HWND categories = ::GetDlgItem(page, kCategories);
        ASSERT_NE(LB_ERR, ::SendMessageW(categories, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(L"New Menu")));
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(kCategories, LBN_SELCHANGE), reinterpret_cast<LPARAM>(categories));
        HWND commands = ::GetDlgItem(page, kCommands);
        ASSERT_EQ(1, ::SendMessageW(commands, LVM_GETITEMCOUNT, 0, 0));
        // From the list's first row onto the right half of the bar's first button.
        RECT list{};
        ::GetWindowRect(commands, &list);
        DragOnScreen(POINT{list.left + 30, list.top + 10}, POINT{first.right - 3, (first.top + first.bottom) / 2});
        EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            return ShowsOnTheStandardBar(report, L"New Menu");
        }, kCustomizeWait)) << "the new menu does not show on the bar";
        ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        EXPECT_TRUE(qvtest::WaitFor([&] { return !::IsWindow(sheet); }, kCustomizeWait));
        EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            return ShowsOnTheStandardBar(report, L"New Menu");
        }, kCustomizeWait)) << "the new menu went with the sheet";
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    {
        qvtest::QuilvernProcess program;
        ASSERT_TRUE(program.Start(L"a.txt", dir.Path()));
        ASSERT_NE(nullptr, program.WaitUntilStarted());
        EXPECT_TRUE(qvtest::WaitForReport(program, [](const qvtest::ProbeReport& report) {
            return ShowsOnTheStandardBar(report, L"New Menu");
        }, kCustomizeWait)) << "the new menu is gone after the restart";
        program.Close();
        EXPECT_EQ(0, program.WaitForExit(30000));
    }
    qvtest::ClearProgramState();
}
