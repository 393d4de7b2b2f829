// The application object of the benchmarks: a message box prints its text to stderr and
// answers OK, so that no benchmark ever waits for a click.
#pragma once

#include "framework/win/WinApp.h"

#include <cstdio>

class CBenchApp : public CWinApp
{
public:
    CBenchApp() : CWinApp(L"QuilvernBench") {}
    int DoMessageBox(LPCTSTR prompt, UINT, UINT) override
    {
        std::fwprintf(stderr, L"message: %ls\n", prompt);
        return IDOK;
    }
};
