/*
 * Derives the help file's name from the running program's path and passes it to a replaceable
 * opener, by default WinHelp.
 */
#include "core/ProgramHelp.h"

#include <vector>

namespace
{
ProgramHelpOpener g_opener = nullptr;

void OpenWithViewer(HWND owner, const CString& file, DWORD context)
{
    if (context != 0)
        ::WinHelpW(owner, file, HELP_CONTEXT, context);
    else
        ::WinHelpW(owner, file, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(L""));
}
}

CString ProgramHelpFile()
{
    std::vector<wchar_t> path(MAX_PATH);
    for (;;)
    {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A result equal to the buffer size means the path was cut off, so the buffer doubles
        // until it fits.
        if (length < path.size())
            break;
        path.resize(path.size() * 2);
    }
    CString file = path.data();
    const int dot = file.ReverseFind(L'.');
    // A dot counts only after the last backslash: C:\a.b\run keeps its folder and becomes
    // C:\a.b\run.hlp.
    if (dot > file.ReverseFind(L'\\'))
        file = file.Left(dot);
    return file + L".hlp";
}

void ShowProgramHelp(HWND owner, DWORD context)
{
    (g_opener ? g_opener : &OpenWithViewer)(owner, ProgramHelpFile(), context);
}

ProgramHelpOpener SetProgramHelpOpener(ProgramHelpOpener opener)
{
    const ProgramHelpOpener replaced = g_opener;
    g_opener = opener;
    return replaced;
}
