// Whether a window is of a window class, by name (case does not matter, as for the system).
#pragma once

#include <windows.h>

inline BOOL AfxIsWindowClass(HWND hWnd, LPCWSTR lpszClass)
{
    wchar_t name[64] = {};
    return hWnd && ::GetClassNameW(hWnd, name, 64) && ::lstrcmpiW(name, lpszClass) == 0;
}
