/*
 * Finds the child program through the running executable's own path.
 */
#include "ConsoleTestSupport.h"

namespace consoletest
{
std::wstring ChildCommand(const wchar_t* args)
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    // The last separator stays; with none, npos + 1 is 0 and everything goes.
    path.erase(path.find_last_of(L"\\/") + 1);
    return L"\"" + path + L"qv_console_child.exe\" " + args;
}
} // namespace consoletest
