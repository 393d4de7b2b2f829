// What the end-to-end tests of the real program share: the settings key they clear, a text
// of numbered lines, the clearing of the per-user state a run leaves behind, and finding the
// program's dialogs and typing into it.
#pragma once

#include "framework/base/String.h"

#include "QuilvernProcess.h"
#include "TestSupport.h"

#include <windows.h>

#include <initializer_list>
#include <string>

namespace qvtest
{

constexpr wchar_t kProgramSettingsKey[] = L"Software\\Brasmoor\\Quilvern";

// "line number 1\r\n" ... "line number <count>\r\n".
std::string NumberedLines(int count);
// A visible dialog of the process with that caption, else nullptr; the wait for one.
HWND FindDialogOf(DWORD processId, const wchar_t* caption);
HWND WaitForDialogOf(DWORD processId, const wchar_t* caption, DWORD timeoutMs);
// The text of a message box the process shows (the box in *box), else empty.
CString MessageBoxText(DWORD processId, HWND* box = nullptr);
// The same for a visible top-level window of any class (a progress window).
HWND WaitForWindowOf(DWORD processId, const wchar_t* caption, DWORD timeoutMs);
// The window that has the keyboard focus in the program's user-interface thread.
HWND FocusOf(HWND mainWindow);
// The same, for a test about to post input there: the wait for the program's thread to have
// a focus (a window it just showed takes it a moment later). nullptr when it has none. The
// program has its test prefix's desktop to itself, so no other program's window takes its
// activation.
HWND FocusForInput(HWND mainWindow);
// Types the text into the window that has the focus, as the keyboard would (WM_CHAR).
void Type(HWND mainWindow, const wchar_t* text);
// Brings the program's window to the front and presses the keys together through the
// system's input (virtual-key codes, modifiers first: {VK_CONTROL, 'S'}), then releases them.
void PressKeys(HWND mainWindow, std::initializer_list<WORD> keys);
// The window of the program's user-interface thread that is active now (it takes the keys);
// nullptr when the program has none.
HWND ActiveOf(HWND mainWindow);
// Presses the keys through the system's input into whatever window of the program is active,
// as a user goes on typing: no window is activated for them, so keys that the program does not
// take show it. Only a window of another program that took the foreground while the program
// still had an active window gives it back first.
void PressKeysWhereTheyGo(HWND mainWindow, std::initializer_list<WORD> keys);
// Whether upper lies above lower among the top-level windows.
bool IsAbove(HWND upper, HWND lower);
// A click of the left mouse button at a point of the window's client area, through the
// system's input, as the user's click (the window's program activates it as such).
void ClickAt(HWND window, POINT client);
// Two left clicks there that the window takes as a double click.
void DoubleClickAt(HWND window, POINT client);
// The same with the right button (a context menu's click).
void RightClickAt(HWND window, POINT client);
// The centre of the window on the screen's coordinates, in its client's.
POINT ClientCentre(HWND window);
// The first descendant of the window of that class and control id, else nullptr.
HWND FindDescendant(HWND parent, const wchar_t* className, int id);
// The process's file dialog with that caption ("Open", "Save As"): the text typed into its
// name field and OK pressed. With bCloses the wait for the dialog to go (a folder's path or
// several quoted names in a folder the dialog does not show yet keep it open); false when no
// such dialog came or it did not behave so.
bool AnswerFileDialog(DWORD processId, const wchar_t* caption, const CString& text, bool bCloses = true,
                      DWORD timeoutMs = 15000);
// The next document window becomes the active one (and takes the focus).
void ActivateNextDocument(HWND mainWindow);
// Waits until the probe reports the document of that path with the field's value.
bool WaitForDocument(QuilvernProcess& program, const CString& path, const wchar_t* field, const wchar_t* value,
                     DWORD timeoutMs = 10000);
// Starts the program on "a.txt" ("alpha") and "b.txt" ("beta") made in folder, types "B:"
// into b and "A:" into a, each seen modified by the probe; false (the failure reported)
// when a step did not happen.
bool StartWithTwoTypedFiles(QuilvernProcess& program, const CString& folder);
// Waits until the condition holds; whether it did within Patient(timeoutMs).
template <typename F>
bool WaitFor(F condition, DWORD timeoutMs = 10000)
{
    return WaitUntil([&] { return condition() ? true : false; }, timeoutMs, false, 50);
}
// The probe's report once it satisfies the condition, or the last one read when
// Patient(timeoutMs) ran out.
template <typename F>
ProbeReport WaitForMatchingReport(QuilvernProcess& program, F condition, DWORD timeoutMs = 10000)
{
    ProbeReport report;
    WaitUntil([&] { return condition(report = program.Probe()) ? true : false; }, timeoutMs, false, 50);
    return report;
}
// Waits until the probe's report satisfies the condition.
template <typename F>
bool WaitForReport(QuilvernProcess& program, F condition, DWORD timeoutMs = 10000)
{
    return condition(WaitForMatchingReport(program, condition, timeoutMs));
}
// Waits until the probe's "frame" line has the field's value.
bool WaitForFrame(QuilvernProcess& program, const wchar_t* field, const CString& value, DWORD timeoutMs = 10000);

// Deletes the settings key, the command bars' state file and every recovery copy, so that
// the program starts as on a fresh installation without asking anything.
void ClearProgramState();
}
