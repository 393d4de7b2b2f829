#include "editor/view/ViewCommon.h"

#include "core/LocMenu.h"
#include "editor/view/TextViewHost.h"
#include "framework/win/WinApp.h"
#include "res/resource.h"

#include <shellapi.h>

CString ClockPaneText()
{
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
    text.Format(L" %02lld:%02lld", minutes / 60, minutes % 60);
    return text;
}

void RunDateTimeSettings(HWND owner)
{
    wchar_t system[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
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

BOOL CanFindNext(BOOL hasSelection)
{
    CTextViewHost& host = CTextViewHost::Current();
    return !host.GetFindText().IsEmpty() || !host.GetFindBoxText().IsEmpty() || hasSelection;
}

BOOL CanFindPrevious(BOOL hasSelection)
{
    return !CTextViewHost::Current().GetFindText().IsEmpty() || hasSelection;
}
