/*
 * Builds two status bar texts, opens the system's date and time settings and the edit context
 * menu, and carries out the find commands for whichever view calls. The find functions keep no
 * state of their own: text, histories, scope and the recording switch live in the current
 * CTextViewHost, which is asked for anew on each call. FindFromFindBox hands its text to that host
 * first and then starts the same FindNext that FindAgain uses.
 */
#include "editor/view/ViewCommon.h"

#include "core/LocMenu.h"
#include "editor/view/TextViewHost.h"
#include "framework/win/CmdUI.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <shellapi.h>

CString ClockPaneText()
{
    // Zeroed, so that a failed call leaves an empty time and the pane shows just the blank.
    wchar_t time[16] = {};
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, time, 16);
    CString text = L" ";
    text += time;
    return text;
}

CString ElapsedPaneText(__time64_t opened, __time64_t now)
{
    long long minutes = (now - opened) / 60;
    if (minutes < 0)
        minutes = 0;
    CString text;
    // Whole minutes only, and hours run on past a day: 59 seconds give 00:00, 90300 seconds give
    // 1505 minutes and so 25:05.
    text.Format(L" %02lld:%02lld", minutes / 60, minutes % 60);
    return text;
}

void RunDateTimeSettings(HWND owner)
{
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    // The call returns 0 on failure and the needed size when the buffer is too small; in both
    // cases there is no usable path to start from.
    if (length == 0 || length >= MAX_PATH)
        return;
    CString program = system;
    program += L"\\rundll32.exe";
    ::ShellExecuteW(owner, nullptr, program, L"shell32.dll,Control_RunDLL TIMEDATE.CPL", nullptr, SW_SHOWNORMAL);
}

void ShowEditContextMenu(CWnd& view, CPoint pos)
{
    CLocMenu menu;
    if (!menu.LoadMenu(IDR_TEXT_VIEW_CONTEXT))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    CWnd* target = AfxGetMainWnd() ? AfxGetMainWnd() : &view;
    if (popup)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, target);
}

void ShowFindPane()
{
    CTextViewHost& host = CTextViewHost::Current();
    // The pane comes first, since showing it may have to create the window that then takes the
    // focus.
    host.ShowPane(ID_PANE_FIND);
    host.FocusFindText();
}

void UpdateFindPaneCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    CTextViewHost::Current().UpdateFindControls();
}

void FindAgain(FindDirection direction)
{
    CTextViewHost::Current().FindNext(direction);
}

void UpdateFindAgain(CCmdUI* pCmdUI, FindDirection direction, BOOL hasSelection)
{
    CTextViewHost& host = CTextViewHost::Current();
    BOOL enable = !host.GetFindText().IsEmpty() || hasSelection;
    if (direction == FindDirection::Forward)
        enable = enable || !host.GetFindBoxText().IsEmpty();
    pCmdUI->Enable(enable);
}

void FindFromFindBox(const CString& what)
{
    CTextViewHost& host = CTextViewHost::Current();
    if (host.IsFindDialogCreated())
    {
        host.SetFindText(what);
        host.AddFindHistory(what);
    }
    host.AddFindBoxHistory(what);
    host.SetFindScopeActiveDocument();
    // This search adds no rows to the results list; the switch is as it was afterwards, so
    // that later searches do not start recording either.
    const BOOL recording = host.GetFindRecording();
    // Switched off only around the search, and put back to the value read before, on or off.
    host.SetFindRecording(FALSE);
    host.FindNext(FindDirection::Forward);
    host.SetFindRecording(recording);
}
