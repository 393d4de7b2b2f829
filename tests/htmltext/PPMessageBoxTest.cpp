// The HTML message box: remembered answers, the check box, the button rows, cancelling, the
// countdowns, the folding area and the work-area limit, driven by messages to the real box.
#include "htmltext/PPMessageBox.h"

#include "core/RegKeyEx.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// Both counters start at 0 for each test, because the fixture's constructor resets them.
int g_beeps = 0;
int g_runs = 0;
// The runner that was installed before the fixture put CountingRunner in its place; CountingRunner
// passes each call on to it.
PPMessageBoxRunner g_realRunner = nullptr;

void CountBeep(UINT)
{
    ++g_beeps;
}

// Counts the boxes that are really run. An answer taken from the registry never gets this far, so
// g_runs stays 0 for it.
int CountingRunner(const PPMessageBoxParams& params, BOOL& checked)
{
    ++g_runs;
    return g_realRunner(params, checked);
}

// The action to run on the box once it shows (from the box's own modal loop).
std::function<void(HWND)> g_onShow;

// "#32770" is the window class of Windows dialogs. A box that exists but is not yet visible does
// not count, so the action never meets a half-built one. FALSE ends the enumeration at the first
// match.
BOOL CALLBACK FindBox(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && ::IsWindowVisible(window))
    {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The timer belongs to no window, so whichever message loop the thread is running dispatches it,
// the box's modal loop included. It keeps firing until a box is visible and is killed before the
// action runs, so a message loop inside the action cannot start it over.
void CALLBACK PollForBox(HWND, UINT, UINT_PTR id, DWORD) noexcept
{
    HWND box = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box)
        return;
    ::KillTimer(nullptr, id);
    // The global is emptied before the action is called, so the action runs once. The explicit
    // null is needed because a moved-from std::function may still hold something.
    auto action = std::move(g_onShow);
    g_onShow = nullptr;
    if (action)
        action(box);
}

struct ButtonSeen
{
    int id;
    std::wstring text;
    RECT rect;
};

// Gathers the children of class Button except the automatic check box, which shares that class and
// differs only in its type bits. TRUE is returned for skipped children too, as FALSE would end the
// enumeration early.
BOOL CALLBACK CollectButton(HWND child, LPARAM list)
{
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    const LONG style = ::GetWindowLongW(child, GWL_STYLE);
    if (_wcsicmp(name, L"Button") != 0 || (style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
        return TRUE;
    wchar_t text[128] = {};
    ::GetWindowTextW(child, text, 128);
    // GetWindowRect fills in screen coordinates, so the rectangles can be compared directly with
    // the box's own.
    ButtonSeen seen = {::GetDlgCtrlID(child), text, {}};
    ::GetWindowRect(child, &seen.rect);
    reinterpret_cast<std::vector<ButtonSeen>*>(list)->push_back(seen);
    return TRUE;
}

// The push buttons of the box, left to right.
std::vector<ButtonSeen> Buttons(HWND box)
{
    std::vector<ButtonSeen> list;
    ::EnumChildWindows(box, &CollectButton, reinterpret_cast<LPARAM>(&list));
    // Enumeration follows the windows' stacking order, not their place on the box, so the row is
    // sorted by left edge.
    std::sort(list.begin(), list.end(), [](const ButtonSeen& a, const ButtonSeen& b) { return a.rect.left < b.rect.left; });
    return list;
}

std::vector<int> ButtonIds(HWND box)
{
    std::vector<int> ids;
    for (const ButtonSeen& button : Buttons(box))
        ids.push_back(button.id);
    return ids;
}

// Looks through the direct children and stops at the first match; null when there is none.
HWND CheckBoxOf(HWND box)
{
    HWND found = nullptr;
    for (HWND child = ::GetWindow(box, GW_CHILD); child && !found; child = ::GetWindow(child, GW_HWNDNEXT))
        if ((::GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            found = child;
    return found;
}

std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// Sends the command a click on the button would send. SendMessage returns after the box has
// handled it, so a test can look at the result on the next line. The message goes straight to the
// box, so a disabled button does not hold it back.
void Press(HWND box, int id)
{
    ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

// Delivers timer 1 by hand. Each call moves a countdown on by one second, so the tests need not
// wait for real time to pass.
void Tick(HWND box)
{
    ::SendMessageW(box, WM_TIMER, 1, 0);
}

class PPMessageBoxTest : public testing::Test
{
protected:
    PPMessageBoxTest()
    {
        // The process id in the key name keeps two test processes running at the same time out of
        // each other's stored answers.
        company.Format(L"QuilvernTests\\PPMessageBox-%lu", ::GetCurrentProcessId());
        InitPPMessageBoxParams(params);
        params.company = company;
        params.application = L"App";
        // The id ends the name of the registry value: the prefix "p" gives "p7", which is why
        // Stored and Store append a 7.
        params.valueId = 7;
        params.caption = L"Box";
        params.text = L"Question?";
        params.flags = MB_YESNO | PPMB_NOSOUND;
        g_beeps = 0;
        g_runs = 0;
        oldBeep = SetPPMessageBoxBeep(&CountBeep);
        // The setter returns the runner it replaces, which both CountingRunner and the destructor
        // need.
        g_realRunner = SetPPMessageBoxRunner(&CountingRunner);
    }
    ~PPMessageBoxTest() override
    {
        SetPPMessageBoxBeep(oldBeep);
        // RunPPMessageBox is put back by passing null, any other runner by passing it itself.
        SetPPMessageBoxRunner(g_realRunner == &RunPPMessageBox ? nullptr : g_realRunner);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\" + company);
        // Drops an action that never ran, so it cannot be carried into the next test.
        g_onShow = nullptr;
    }
    // Shows the box of params and runs action on it once it shows.
    int Run(std::function<void(HWND)> action)
    {
        // The action must be in place before the timer starts. The call that shows the box returns
        // only when the box has closed, so the action has to end it, by a button or by ticks that
        // run a countdown out.
        g_onShow = std::move(action);
        ::SetTimer(nullptr, 0, 10, &PollForBox);
        return ShowPPMessageBoxIndirect(params);
    }
    // A value that does not exist reads as 0, the same as a stored 0, so 0 stands for no
    // remembered answer.
    int Stored(const wchar_t* prefix)
    {
        return ReadRegDword(HKEY_CURRENT_USER, L"Software\\" + company + L"\\App\\PPMessageBox",
                            CString(prefix) + L"7", 0);
    }
    void Store(const wchar_t* prefix, DWORD value)
    {
        EXPECT_TRUE(WriteRegDword(HKEY_CURRENT_USER, L"Software\\" + company + L"\\App\\PPMessageBox",
                                  CString(prefix) + L"7", value));
    }

    CString company;
    PPMessageBoxParams params;
    PPMessageBoxBeep oldBeep = nullptr;
};
}

TEST_F(PPMessageBoxTest, RememberedAnswerReturnsAtOnceAndZeroShowsTheBox)
{
    params.flags = MB_YESNO | MB_ICONQUESTION | PPMB_DONOTSHOWAGAIN;
    params.valuePrefix = L"C:/a.txt";
    Store(L"C:/a.txt", IDNO);
    // Called without Run, as no box is expected and so no action is needed to close one.
    EXPECT_EQ(IDNO, ShowPPMessageBoxIndirect(params));
    EXPECT_EQ(0, g_runs);
    EXPECT_EQ(0, g_beeps);

    Store(L"C:/a.txt", 0);
    EXPECT_EQ(IDYES, Run([](HWND box) { Press(box, IDYES); }));
    EXPECT_EQ(1, g_runs);
    // These flags leave out PPMB_NOSOUND, so the box that is shown beeps once; the remembered
    // answer above made no sound.
    EXPECT_EQ(1, g_beeps);
    EXPECT_EQ(0, Stored(L"C:/a.txt")); // unticked: nothing written
}

TEST_F(PPMessageBoxTest, TickedBoxRemembersTheAnswerWithTheCheckedFlagWhenAsked)
{
    struct Case
    {
        DWORD extra;
        BOOL tick;
        int pressed;
        int expected;
        int stored;
    };
    // The checked flag joins the answer and the stored value only when the caller set it. The
    // first case is ticked by hand and still gives a plain IDYES, while the second, started with
    // the flag, gives IDNO with the flag added.
    const Case cases[] = {
        {0, TRUE, IDYES, IDYES, IDYES},
        {PPMB_CHECKBOXCHECKED, FALSE, IDNO, IDNO | PPMB_CHECKBOXCHECKED, IDNO | PPMB_CHECKBOXCHECKED}, // starts ticked
        {0, FALSE, IDNO, IDNO, 0},
    };
    // The key is deleted before each case, since an answer remembered by one would end the next
    // without showing a box.
    for (const Case& c : cases)
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\" + company);
        params.flags = MB_YESNO | PPMB_NOSOUND | PPMB_DONOTSHOWAGAIN | c.extra;
        params.valuePrefix = L"p";
        const int answer = Run([&](HWND box) {
            HWND check = CheckBoxOf(box);
            ASSERT_NE(nullptr, check);
            if (c.tick)
                ::SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
            Press(box, c.pressed);
        });
        EXPECT_EQ(c.expected, answer) << c.extra;
        EXPECT_EQ(c.stored, Stored(L"p")) << c.extra;
    }
}

TEST_F(PPMessageBoxTest, CheckBoxWithoutPrefixReadsAndWritesNothingAndCancelIsNeverRemembered)
{
    // A planted answer. If the null prefix led to this value, the box would return IDNO without
    // showing, and a write would replace it with IDYES; both are ruled out below.
    Store(L"", IDNO);
    params.flags = MB_YESNOCANCEL | PPMB_NOSOUND | PPMB_DONOTSHOWAGAIN;
    params.valuePrefix = nullptr;
    std::wstring label;
    EXPECT_EQ(IDYES, Run([&](HWND box) {
        ::SendMessageW(CheckBoxOf(box), BM_SETCHECK, BST_CHECKED, 0);
        // Each static child overwrites the label, so the text of the last one is what remains.
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        {
            wchar_t name[16] = {};
            ::GetClassNameW(child, name, 16);
            if (_wcsicmp(name, L"Static") == 0)
                label = TextOf(child);
        }
        Press(box, IDYES);
    }));
    EXPECT_EQ(std::wstring(L"Do not display this message again."), label);
    EXPECT_EQ(IDNO, Stored(L""));

    // With a prefix and a ticked box the answer could be stored, so the 0 read afterwards is due
    // to the cancelling alone.
    params.valuePrefix = L"c";
    EXPECT_EQ(IDCANCEL, Run([](HWND box) {
        ::SendMessageW(CheckBoxOf(box), BM_SETCHECK, BST_CHECKED, 0);
        Press(box, IDCANCEL);
    }));
    EXPECT_EQ(0, Stored(L"c"));
}

TEST_F(PPMessageBoxTest, CheckBoxTextPrefersTheCallersText)
{
    PPMessageBoxParams block;
    InitPPMessageBoxParams(block);
    EXPECT_EQ(CString(L"Do not display this message again."), GetPPMessageBoxCheckText(block));
    block.checkBoxText = L"Not for this file";
    EXPECT_EQ(CString(L"Not for this file"), GetPPMessageBoxCheckText(block));
    // This is a number packed into a pointer, not text, so it must not be read as a string. With
    // resource texts switched off, a fixed text takes its place, worded differently from the one
    // used when no text is given.
    block.checkBoxText = MAKEINTRESOURCEW(9012);
    block.flags |= PPMB_NORESOURCETEXTS;
    EXPECT_EQ(CString(L"Do not show again"), GetPPMessageBoxCheckText(block));
    EXPECT_EQ(CString(L"Yes"), GetPPMessageBoxButtonText(block, IDYES));
    // The map holds bare pointers and the block is given the map's address, so both the texts and
    // the map must live as long as the block is used.
    std::map<DWORD, LPCWSTR> own = {{IDYES, L"Reload"}};
    block.buttonTexts = &own;
    EXPECT_EQ(CString(L"Reload"), GetPPMessageBoxButtonText(block, IDYES));
}

TEST_F(PPMessageBoxTest, ButtonRowsFollowTheSetAndTheExtras)
{
    const DWORD all = PPMB_YESTOALL | PPMB_NOTOALL;
    struct Case
    {
        DWORD flags;
        bool report;
        bool more;
        std::vector<int> ids;
    };
    // An extra stands right after the button it extends: Yes, Yes to all, No, No to all, Cancel. A
    // set without Yes and No, such as Retry and Cancel, ignores both extras. Help, report and more
    // info follow the set, in that order.
    const Case cases[] = {
        {MB_OK, false, false, {IDOK}},
        {MB_OKCANCEL, false, false, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, false, false, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL | all, false, false, {IDYES, IDYESTOALL, IDNO, IDNOTOALL, IDCANCEL}},
        {MB_YESNO | PPMB_NOTOALL, false, false, {IDYES, IDNO, IDNOTOALL}},
        {MB_RETRYCANCEL | all, false, false, {IDRETRY, IDCANCEL}},
        {MB_CANCELTRYCONTINUE, false, false, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
        {PPMB_CONTINUEABORT, false, false, {IDCONTINUE, IDABORT}},
        {PPMB_SKIPSKIPALLCANCEL, false, false, {IDSKIP, IDSKIPALL, IDCANCEL}},
        {PPMB_IGNOREIGNOREALLCANCEL | MB_HELP, true, true, {IDIGNORE, IDIGNOREALL, IDCANCEL, IDHELP, IDREPORT, IDMOREINFO}},
    };
    // A real window to own the boxes. It is created without WS_VISIBLE and its class is not the
    // dialog class, so FindBox cannot take it for the box.
    HWND owner = ::CreateWindowExW(0, L"STATIC", L"Owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    for (const Case& c : cases)
    {
        params.flags = c.flags | PPMB_NOSOUND;
        params.owner = owner;
        params.reportMessage = c.report ? WM_APP + 5 : 0;
        params.moreInfoText = c.more ? L"Details" : nullptr;
        std::vector<int> ids;
        std::wstring lastText;
        const int answer = Run([&](HWND box) {
            // The buttons are gone once the box closes, so ids and texts are copied here and
            // compared after Run returns.
            ids = ButtonIds(box);
            lastText = Buttons(box).back().text;
            Press(box, ids.front());
        });
        EXPECT_EQ(c.ids, ids) << c.flags;
        EXPECT_EQ(c.ids.front(), answer);
        if (c.more)
        {
            EXPECT_EQ(std::wstring(L"More info>>"), lastText);
        }
    }
    ::DestroyWindow(owner);
}

TEST_F(PPMessageBoxTest, CustomButtonsTakeTheNonEmptyLinesAndCannotBeCancelled)
{
    // Five lines hold text and one is empty. The empty one takes no button, so B is the second,
    // and the row ends at four buttons, which leaves E out.
    params.customButtons = L"A\r\n\nB\nC\nD\nE";
    std::vector<ButtonSeen> row;
    bool stayed = false;
    EXPECT_EQ(IDCUSTOM2, Run([&](HWND box) {
        row = Buttons(box);
        Press(box, IDCANCEL);
        // Looked at before the next press, while the box should still be open; the answer
        // IDCUSTOM2 then shows that the cancel did not decide it.
        stayed = ::IsWindow(box) && ::IsWindowVisible(box);
        Press(box, IDCUSTOM2);
    }));
    ASSERT_EQ(4u, row.size());
    EXPECT_EQ(IDCUSTOM1, row[0].id);
    EXPECT_EQ(std::wstring(L"A"), row[0].text);
    EXPECT_EQ(std::wstring(L"B"), row[1].text);
    EXPECT_EQ(std::wstring(L"D"), row[3].text);
    EXPECT_TRUE(stayed);
}

TEST_F(PPMessageBoxTest, EscapeEndsOnlyBoxesThatMayBeCancelledAndDefaultPastTheEndIsTheFirst)
{
    // The fourth button is asked for as the default, but the row has only two, so the default
    // falls back to the first, Yes.
    params.flags = MB_YESNO | MB_DEFBUTTON4 | PPMB_NOSOUND;
    bool stayed = false;
    bool firstIsDefault = false;
    EXPECT_EQ(IDNO, Run([&](HWND box) {
        // DM_GETDEFID answers the id in the low word and a marker in the high word, so only the
        // low word is compared. The keyboard focus has to be on the same button.
        firstIsDefault = LOWORD(::SendMessageW(box, DM_GETDEFID, 0, 0)) == IDYES &&
                         ::GetFocus() == ::GetDlgItem(box, IDYES);
        ::SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
        stayed = ::IsWindowVisible(box) != FALSE;
        Press(box, IDNO);
    }));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(firstIsDefault);

    // A box with OK alone may be cancelled, and it answers IDCANCEL although it has no such
    // button.
    params.flags = MB_OK | PPMB_NOSOUND;
    EXPECT_EQ(IDCANCEL, Run([](HWND box) { ::SendMessageW(box, WM_COMMAND, IDCANCEL, 0); }));
}

TEST_F(PPMessageBoxTest, TimeOutCountsDownOnTheDefaultButtonAndPressesIt)
{
    params.flags = MB_OK | PPMB_NOSOUND;
    params.timeoutSeconds = 3;
    std::vector<std::wstring> seen;
    // The action presses nothing. The texts are read at 3, 2 and 1 seconds, and the third tick
    // brings the count to 0, where the box presses OK by itself.
    EXPECT_EQ(IDOK, Run([&](HWND box) {
        HWND ok = ::GetDlgItem(box, IDOK);
        seen.push_back(TextOf(ok));
        Tick(box);
        seen.push_back(TextOf(ok));
        Tick(box);
        seen.push_back(TextOf(ok));
        Tick(box);
    }));
    EXPECT_EQ((std::vector<std::wstring>{L"OK = 3", L"OK = 2", L"OK = 1"}), seen);
}

TEST_F(PPMessageBoxTest, DisabledPeriodKeepsTheDefaultButtonOrAllButtonsDisabled)
{
    params.flags = MB_OKCANCEL | PPMB_NOSOUND;
    params.disabledSeconds = 5;
    // With the countdown on the button, only the default button is disabled and Cancel stays
    // usable throughout.
    EXPECT_EQ(IDOK, Run([](HWND box) {
        HWND ok = ::GetDlgItem(box, IDOK);
        EXPECT_EQ(std::wstring(L"OK = 5"), TextOf(ok));
        EXPECT_FALSE(::IsWindowEnabled(ok));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)));
        // Five ticks use up the five seconds; the button then loses its number, is enabled and is
        // drawn as the default again.
        for (int i = 0; i < 5; ++i)
            Tick(box);
        EXPECT_EQ(std::wstring(L"OK"), TextOf(ok));
        EXPECT_TRUE(::IsWindowEnabled(ok));
        EXPECT_EQ(BS_DEFPUSHBUTTON, ::GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK);
        Press(box, IDOK);
    }));

    // The five disabled seconds carry over from the first half of the test. With the countdown in
    // the caption, OK, Cancel and the system menu's Close are all disabled, while Help, which does
    // not answer the question, stays usable.
    params.flags = MB_OKCANCEL | MB_HELP | PPMB_NOSOUND;
    params.countdownInCaption = TRUE;
    EXPECT_EQ(IDCANCEL, Run([](HWND box) {
        EXPECT_EQ(std::wstring(L"Box (5 seconds remaining)"), TextOf(box));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box, IDOK)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(box, IDHELP)));
        // FALSE asks for the box's own copy of the menu, so the same handle shows the change when
        // the period ends.
        HMENU menu = ::GetSystemMenu(box, FALSE);
        EXPECT_TRUE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
        Tick(box);
        EXPECT_EQ(std::wstring(L"Box (4 seconds remaining)"), TextOf(box));
        // One tick has already been sent, so four more complete the five.
        for (int i = 0; i < 4; ++i)
            Tick(box);
        EXPECT_EQ(std::wstring(L"Box"), TextOf(box));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(box, IDCANCEL)));
        EXPECT_FALSE(::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
        Press(box, IDCANCEL);
    }));
}

TEST_F(PPMessageBoxTest, MoreGrowsAndShrinksTheWindowWhileTheButtonsStay)
{
    params.flags = MB_OK | PPMB_NOSOUND;
    params.moreInfoText = L"line one<br>line two<br>line three";
    params.headerHeight = 0;
    params.headerText = L"Never shown";
    EXPECT_EQ(IDOK, Run([](HWND box) {
        RECT folded, unfolded, refolded;
        ::GetWindowRect(box, &folded);
        RECT okBefore;
        ::GetWindowRect(::GetDlgItem(box, IDOK), &okBefore);
        // The first press unfolds the extra text and the second folds it again. Each press has
        // been handled when the call returns, so the window can be measured at once.
        Press(box, IDMOREINFO);
        ::GetWindowRect(box, &unfolded);
        RECT okAfter;
        ::GetWindowRect(::GetDlgItem(box, IDOK), &okAfter);
        EXPECT_EQ(std::wstring(L"More info<<"), TextOf(::GetDlgItem(box, IDMOREINFO)));
        Press(box, IDMOREINFO);
        ::GetWindowRect(box, &refolded);
        // With the top and the width unchanged, a larger bottom means the window grew downwards
        // only; the second press has to bring back exactly the old bottom.
        EXPECT_GT(unfolded.bottom, folded.bottom);
        EXPECT_EQ(folded.top, unfolded.top);
        EXPECT_EQ(folded.right - folded.left, unfolded.right - unfolded.left);
        EXPECT_EQ(folded.bottom, refolded.bottom);
        // Both tops are screen coordinates, so equal values mean the button did not move under the
        // mouse.
        EXPECT_EQ(okBefore.top, okAfter.top);
        EXPECT_EQ(std::wstring(L"More info>>"), TextOf(::GetDlgItem(box, IDMOREINFO)));
        Press(box, IDOK);
    }));
}

TEST_F(PPMessageBoxTest, LongUnbrokenMessageKeepsTheBoxAndItsButtonsOnTheWorkArea)
{
    // Two thousand letters without a blank offer no place to wrap between words, so a box sized by
    // the text alone would be far wider than a screen. The string is a local variable, so it
    // outlives the box that shows it.
    const std::wstring longText(2000, L'W');
    params.text = longText.c_str();
    params.flags = MB_YESNO | MB_ICONWARNING | MB_RIGHT | PPMB_NOSOUND | PPMB_DONOTSHOWAGAIN;
    EXPECT_EQ(IDNO, Run([](HWND box) {
        RECT work = {};
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        RECT window;
        ::GetWindowRect(box, &window);
        EXPECT_GE(window.left, work.left);
        EXPECT_LE(window.right, work.right);
        EXPECT_LE(window.bottom, work.bottom);
        RECT check;
        ::GetWindowRect(CheckBoxOf(box), &check);
        EXPECT_GE(check.left, window.left);
        // The buttons are held against the window, and the window against the work area, so
        // together the checks keep the buttons on the work area's left, right and bottom sides.
        for (const ButtonSeen& button : Buttons(box))
        {
            EXPECT_GE(button.rect.left, window.left);
            EXPECT_LE(button.rect.right, window.right);
            EXPECT_LE(button.rect.bottom, window.bottom);
        }
        ::UpdateWindow(box);
        // UpdateWindow has just sent any paint that was still pending, so the long message is
        // drawn before the box closes.
        Press(box, IDNO);
    }));
}
