// Reads the windows of a running test shell for the end-to-end test, from another process
// of the same Wine prefix. One command per run, one answer line on standard output:
//   wait             "ready" once the shell's frame exists (waits up to 30 seconds)
//   focus            "view" when the keyboard focus is in the active MDI child's view,
//                    else "other <class>" or "none"
//   menu             "open" while a menu is shown, else "closed"
//   bar <title>      "shown" or "hidden" for a toolbar, "absent" when there is none
//   button <title> <id>  "shown", "hidden" or "absent" for a button of a toolbar
//   rect <title>     the toolbar's screen rectangle "left top right bottom"
//   window <caption> "shown" or "hidden" for a top-level window of that caption, else "absent"
//   control <caption> <id>  the screen rectangle of a control of that window, or "absent"
//   command <id>     posts the command to the shell's frame
//   close            asks the shell to close
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace
{
// The shell's frame: its caption starts with the program's name ("Kit Shell - doc.txt").
BOOL CALLBACK FindShellWindow(HWND hwnd, LPARAM lParam)
{
    wchar_t text[128] = {};
    ::GetWindowTextW(hwnd, text, 128);
    if (wcsncmp(text, L"Kit Shell", 9) != 0)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hwnd;
    return FALSE;
}

HWND FindShell()
{
    HWND found = nullptr;
    ::EnumWindows(FindShellWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

struct BarSearch
{
    const wchar_t* title;
    HWND found;
};

BOOL CALLBACK FindBar(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<BarSearch*>(lParam);
    wchar_t cls[64] = {}, text[128] = {};
    ::GetClassNameW(hwnd, cls, 64);
    ::GetWindowTextW(hwnd, text, 128);
    if (wcscmp(cls, TOOLBARCLASSNAMEW) == 0 && wcscmp(text, search->title) == 0)
    {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindBarWindow(HWND shell, const wchar_t* title)
{
    BarSearch search{title, nullptr};
    ::EnumChildWindows(shell, FindBar, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BOOL CALLBACK FindMenuWindow(HWND hwnd, LPARAM lParam)
{
    wchar_t cls[16] = {};
    ::GetClassNameW(hwnd, cls, 16);
    if (wcscmp(cls, L"#32768") == 0 && ::IsWindowVisible(hwnd))
    {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}
}

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 2;
    std::wstring command = argv[1];
    if (command == L"wait")
    {
        for (int i = 0; i < 300 && !FindShell(); ++i)
            ::Sleep(100);
        std::printf("%s\n", FindShell() ? "ready" : "missing");
        return FindShell() ? 0 : 1;
    }
    if (command == L"window" && argc >= 3)
    {
        HWND window = ::FindWindowW(nullptr, argv[2]);
        std::printf("%s\n", !window ? "absent" : ::IsWindowVisible(window) ? "shown" : "hidden");
        return 0;
    }
    if (command == L"control" && argc >= 4)
    {
        HWND window = ::FindWindowW(nullptr, argv[2]);
        HWND control = window ? ::GetDlgItem(window, _wtoi(argv[3])) : nullptr;
        RECT rect;
        if (!control || !::GetWindowRect(control, &rect))
            std::printf("absent\n");
        else
            std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        return 0;
    }
    HWND shell = FindShell();
    if (!shell)
    {
        std::printf("missing\n");
        return 1;
    }
    if (command == L"focus")
    {
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(::GetWindowThreadProcessId(shell, nullptr), &info);
        HWND focus = info.hwndFocus;
        if (!focus)
        {
            std::printf("none\n");
            return 0;
        }
        // The view is the first pane of an MDI child of the MDI client.
        HWND child = ::GetParent(focus);
        HWND client = child ? ::GetParent(child) : nullptr;
        wchar_t cls[64] = {};
        if (client)
            ::GetClassNameW(client, cls, 64);
        if (::GetDlgCtrlID(focus) == 0xE900 && _wcsicmp(cls, L"MDIClient") == 0)
            std::printf("view\n");
        else
        {
            ::GetClassNameW(focus, cls, 64);
            std::printf("other %ls\n", cls);
        }
        return 0;
    }
    if (command == L"menu")
    {
        bool open = false;
        ::EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&open));
        std::printf("%s\n", open ? "open" : "closed");
        return 0;
    }
    if ((command == L"bar" || command == L"rect" || command == L"button") && argc >= 3)
    {
        HWND bar = FindBarWindow(shell, argv[2]);
        if (!bar)
        {
            std::printf("absent\n");
            return 0;
        }
        if (command == L"bar")
            std::printf("%s\n", ::IsWindowVisible(bar) ? "shown" : "hidden");
        else if (command == L"rect")
        {
            RECT rect;
            ::GetWindowRect(bar, &rect);
            std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
        }
        else if (argc >= 4)
        {
            WPARAM id = static_cast<WPARAM>(_wtoi(argv[3]));
            if (::SendMessageW(bar, TB_COMMANDTOINDEX, id, 0) < 0)
                std::printf("absent\n");
            else
                std::printf("%s\n", ::SendMessageW(bar, TB_ISBUTTONHIDDEN, id, 0) ? "hidden" : "shown");
        }
        return 0;
    }
    if (command == L"command" && argc >= 3)
    {
        ::PostMessageW(shell, WM_COMMAND, static_cast<WPARAM>(_wtoi(argv[2])), 0);
        std::printf("posted\n");
        return 0;
    }
    if (command == L"close")
    {
        ::PostMessageW(shell, WM_CLOSE, 0, 0);
        std::printf("closing\n");
        return 0;
    }
    return 2;
}
