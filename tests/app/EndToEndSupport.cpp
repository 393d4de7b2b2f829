/*
 * Drives the running program from outside, as a user would, for the end-to-end tests. Windows are
 * found by process and caption; input is then posted to the focused window or injected as real
 * keys and mouse clicks, which go to the foreground window or to whatever lies under the cursor.
 * Posted and injected input is handled after the call returns, so a test waits for its effect,
 * mostly through the reports that program.Probe() gives, before the next step. ClearProgramState
 * removes what a run leaves in the user's settings and data folder.
 */
#include "EndToEndSupport.h"

#include "QuilvernProcess.h"
#include "TestSupport.h"

#include "app/AppDataFolder.h"
#include "core/FileUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvtest
{
// Numbering starts at 1 and the last line is ended as well: 2 gives "line number 1\r\nline number
// 2\r\n". Zero or less gives an empty text.
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line number " + std::to_string(i) + "\r\n";
    return text;
}

// Failures are ignored, as a key or file that is not there is already the state wanted.
void ClearProgramState()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kProgramSettingsKey);
    ::DeleteFileW(GetAppDataFolderOfUser(L"CommandBars"));
    std::vector<CString> copies;
    // TRUE makes ListFiles return names that DeleteFileW can use directly. FALSE yields bare
    // names, which would be looked for in the current folder.
    ListFiles(GetAppDataFolderOfUser(L"Recovery") + L"\\*", copies, TRUE);
    for (const CString& copy : copies)
        ::DeleteFileW(copy);
}

namespace
{
// Carries the search into the EnumWindows callback and its result back out. The callback captures
// nothing, so all it needs has to pass through the LPARAM.
struct SFoundWindow
{
    DWORD processId;
    const wchar_t* caption;
    bool anyClass;
    HWND found;
};

HWND FindWindowOf(DWORD processId, const wchar_t* caption, bool anyClass)
{
    SFoundWindow search{processId, caption, anyClass, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<SFoundWindow*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            // For another process's window, GetWindowTextW reads the stored caption without
            // sending a message, so a busy program does not block the search. A caption over 255
            // characters is cut and would not match.
            wchar_t className[32] = {}, text[256] = {};
            ::GetClassNameW(window, className, _countof(className));
            ::GetWindowTextW(window, text, _countof(text));
            // "#32770" is the system's window class for dialogs. The caption must match exactly,
            // case included.
            if (owner == s->processId && ::IsWindowVisible(window) &&
                (s->anyClass || wcscmp(className, L"#32770") == 0) && wcscmp(text, s->caption) == 0)
            {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForWindowOf(DWORD processId, const wchar_t* caption, bool anyClass, DWORD timeoutMs)
{
    HWND found = nullptr;
    // The lambda stores each search result in found, so after a timeout found is null and that is
    // what the caller gets.
    WaitUntil([&] { return (found = FindWindowOf(processId, caption, anyClass)) != nullptr; }, timeoutMs, false, 50);
    return found;
}
}

// Looks once without waiting, which also suits a check that a dialog is not there.
HWND FindDialogOf(DWORD processId, const wchar_t* caption)
{
    return FindWindowOf(processId, caption, false);
}

CString MessageBoxText(DWORD processId, HWND* box)
{
    struct SSearch
    {
        DWORD processId;
        CString text;
        HWND box;
    } search{processId, CString(), nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<SSearch*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t className[32] = {}, text[1024] = {};
            ::GetClassNameW(window, className, _countof(className));
            if (owner != s->processId || !::IsWindowVisible(window) || wcscmp(className, L"#32770") != 0)
                return TRUE;
            // A message box's text is its static 0xFFFF.
            if (!::GetDlgItemTextW(window, 0xFFFF, text, _countof(text)))
                return TRUE;
            s->text = text;
            s->box = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Set to null when no message box was found, so the caller can tell that from a result.
    if (box)
        *box = search.box;
    return search.text;
}

HWND WaitForDialogOf(DWORD processId, const wchar_t* caption, DWORD timeoutMs)
{
    return WaitForWindowOf(processId, caption, false, timeoutMs);
}

HWND WaitForWindowOf(DWORD processId, const wchar_t* caption, DWORD timeoutMs)
{
    return WaitForWindowOf(processId, caption, true, timeoutMs);
}

// The result depends on bCloses. With it, true means the dialog has gone; without it, true means
// the dialog is still open after OK, as when the text named a folder to go to.
bool AnswerFileDialog(DWORD processId, const wchar_t* caption, const CString& text, bool bCloses, DWORD timeoutMs)
{
    constexpr int kNameField = 1152; // edt1
    constexpr int kNameBox = 1148;   // cmb13, where the name field is a combo box
    HWND dialog = WaitForDialogOf(processId, caption, timeoutMs);
    if (!dialog)
        return false;
    HWND name = FindDescendant(dialog, L"Edit", kNameField);
    // Where the name field is a combo box, the text goes into the edit control that is its direct
    // child.
    if (!name)
        if (HWND box = FindDescendant(dialog, L"ComboBox", kNameBox))
            name = ::FindWindowExW(box, nullptr, L"Edit", nullptr);
    if (!name)
        return false;
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
    const LPARAM ok = reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK));
    // Posted, not sent, so this thread does not hang if OK leads to another modal dialog. The wait
    // then watches for the window to go or be hidden.
    if (bCloses)
    {
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), ok);
        return WaitFor([&] { return !::IsWindow(dialog) || !::IsWindowVisible(dialog); }, timeoutMs);
    }
    // OK is handled before this returns: the dialog has gone to the folder, or closed, by then.
    DWORD_PTR answer = 0;
    // Returns 0 when the program does not answer in time, so a hung dialog fails the call instead
    // of blocking the test.
    if (!::SendMessageTimeoutW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), ok, SMTO_NORMAL, Patient(timeoutMs), &answer))
        return false;
    return ::IsWindow(dialog) && ::IsWindowVisible(dialog);
}

// GetFocus knows only the calling thread's queue, so the program's thread is asked through
// GetGUIThreadInfo, which needs the structure's size filled in first. Null if that thread has no
// focus window.
HWND FocusOf(HWND mainWindow)
{
    GUITHREADINFO info = {sizeof(info)};
    const DWORD thread = ::GetWindowThreadProcessId(mainWindow, nullptr);
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

HWND FocusForInput(HWND mainWindow)
{
    HWND focus = nullptr;
    WaitFor([&] { return (focus = FocusOf(mainWindow)) != nullptr; }, 5000);
    return focus;
}

// The characters are posted straight to the focused control, so the program need not be in the
// foreground. They may still be queued on return. A failed ASSERT ends this function, not the test
// that called it.
void Type(HWND mainWindow, const wchar_t* text)
{
    HWND focus = FocusForInput(mainWindow);
    ASSERT_NE(nullptr, focus);
    for (const wchar_t* p = text; *p; ++p)
        ::PostMessageW(focus, WM_CHAR, *p, 1);
}

namespace
{
// Keys go down in the given order and come up in reverse: Ctrl and S become Ctrl down, S down, S
// up, Ctrl up. One SendInput call keeps other input from getting in between.
void SendKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.end(); key != keys.begin();)
    {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        // Stepped back before it is read, since end() lies one past the last key.
        input.ki.wVk = *--key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ASSERT_EQ(inputs.size(), ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)));
}

// Brings the window to the front and waits until its thread holds the foreground.
void BringToFront(HWND window)
{
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    ::SetForegroundWindow(window);
    // Threads are compared, not windows, so another window of the same thread in front, such as a
    // dialog, counts as well.
    WaitFor([&] { return ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr) == thread; }, 5000);
}
}

void PressKeys(HWND mainWindow, std::initializer_list<WORD> keys)
{
    // The system's input goes to the foreground window: the keys are pressed once the
    // program's window has come to the front.
    BringToFront(mainWindow);
    SendKeys(keys);
}

// This may be a dialog or another window of the same thread, not necessarily mainWindow.
HWND ActiveOf(HWND mainWindow)
{
    GUITHREADINFO info = {sizeof(info)};
    const DWORD thread = ::GetWindowThreadProcessId(mainWindow, nullptr);
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndActive : nullptr;
}

void PressKeysWhereTheyGo(HWND mainWindow, std::initializer_list<WORD> keys)
{
    DWORD foregroundProcess = 0, process = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &foregroundProcess);
    ::GetWindowThreadProcessId(mainWindow, &process);
    // When the program is already in front, nothing is activated, so an open menu or dialog keeps
    // the keys. Otherwise its own active window is brought forward, not mainWindow, which a modal
    // dialog may have disabled.
    if (foregroundProcess != process)
        if (HWND active = ActiveOf(mainWindow))
            BringToFront(active);
    SendKeys(keys);
}

// Walks down the z-order from upper, so it is meant for two windows with the same parent, or two
// top-level ones. A window is not above itself.
bool IsAbove(HWND upper, HWND lower)
{
    for (HWND next = ::GetWindow(upper, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT))
        if (next == lower)
            return true;
    return false;
}

namespace
{
// The button events carry no position and act where the cursor is, so the cursor is moved first.
// The click reaches whatever window lies topmost at that point, so the target must not be covered.
void ClickButtonAt(HWND window, POINT client, DWORD down, DWORD up)
{
    ASSERT_TRUE(::ClientToScreen(window, &client));
    ASSERT_TRUE(::SetCursorPos(client.x, client.y));
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = down;
    inputs[1].mi.dwFlags = up;
    ASSERT_EQ(2u, ::SendInput(2, inputs, sizeof(INPUT)));
}
}

void ClickAt(HWND window, POINT client)
{
    ClickButtonAt(window, client, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
}

void DoubleClickAt(HWND window, POINT client)
{
    ASSERT_TRUE(::ClientToScreen(window, &client));
    ASSERT_TRUE(::SetCursorPos(client.x, client.y));
    // One time on all four: a loaded machine must not space the clicks beyond the
    // double-click time.
    const DWORD now = ::GetTickCount();
    INPUT inputs[4] = {};
    const DWORD flags[4] = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    for (int i = 0; i < 4; ++i)
    {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = flags[i];
        // With a time of zero the system would stamp each event itself.
        inputs[i].mi.time = now;
    }
    ASSERT_EQ(4u, ::SendInput(4, inputs, sizeof(INPUT)));
}

void RightClickAt(HWND window, POINT client)
{
    ClickButtonAt(window, client, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
}

// A client area starts at 0,0, so one of 200 by 100 gives 100,50.
POINT ClientCentre(HWND window)
{
    RECT rect{};
    ::GetClientRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Searches all levels below parent, where GetDlgItem would see direct children alone. Both id and
// class must match, as an id can occur more than once in nested dialogs; the first match ends the
// search.
HWND FindDescendant(HWND parent, const wchar_t* className, int id)
{
    struct SSearch
    {
        const wchar_t* className;
        int id;
        HWND found;
    } search{className, id, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<SSearch*>(param);
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, _countof(name));
            if (::GetDlgCtrlID(window) == s->id && _wcsicmp(name, s->className) == 0)
            {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool WaitForFrame(QuilvernProcess& program, const wchar_t* field, const CString& value, DWORD timeoutMs)
{
    return WaitForReport(
        program,
        [&](const ProbeReport& report) {
            // Only the first frame record is looked at. A report without one counts as "not yet",
            // and the wait goes on.
            const std::vector<ProbeRecord> frames = report.OfKind(L"frame");
            return !frames.empty() && frames.front().Get(field) == value;
        },
        timeoutMs);
}

// WM_MDINEXT with zeros moves on from the active child. It is sent, so the MDI client has handled
// it on return.
void ActivateNextDocument(HWND mainWindow)
{
    HWND client = ::FindWindowExW(mainWindow, nullptr, L"MDIClient", nullptr);
    ASSERT_NE(nullptr, client);
    ::SendMessageW(client, WM_MDINEXT, 0, 0);
}

bool WaitForDocument(QuilvernProcess& program, const CString& path, const wchar_t* field, const wchar_t* value,
                     DWORD timeoutMs)
{
    return WaitFor(
        [&] {
            // Kept in a local because document points into it. An empty path finds an untitled
            // document, and one that is not listed yet just keeps the wait going.
            const ProbeReport report = program.Probe();
            const ProbeRecord* document = report.Find(L"document", L"path", path);
            return document && document->Get(field) == value;
        },
        timeoutMs);
}

bool StartWithTwoTypedFiles(QuilvernProcess& program, const CString& folder)
{
    const CString a = folder + L"\\a.txt";
    const CString b = folder + L"\\b.txt";
    if (!WriteBytes(a, "alpha\r\n") || !WriteBytes(b, "beta\r\n") || !program.Start(L"a.txt b.txt", folder))
    {
        ADD_FAILURE() << "the program did not start on two files";
        return false;
    }
    HWND window = program.WaitUntilStarted();
    if (!window)
    {
        ADD_FAILURE() << "the program did not finish its start";
        return false;
    }
    // b.txt is named last on the command line and is the active document after the start, so it is
    // typed into first.
    Type(window, L"B:");
    if (!WaitForDocument(program, b, L"modified", L"1"))
        return false;
    // Each step waits for the one before: the switch until b.txt has its text, the typing until
    // a.txt is active. Otherwise the posted characters could land in the wrong document. Both
    // files are left modified and unsaved, as "A:alpha" and "B:beta".
    ActivateNextDocument(window);
    if (!WaitForDocument(program, a, L"active", L"1"))
        return false;
    Type(window, L"A:");
    return WaitForDocument(program, a, L"modified", L"1");
}
}
