/*
 * Locates qv_argecho.exe beside the running test program and turns the file it writes back into a
 * command line and arguments. The file is a run of UTF-8 strings, each ended by a NUL, with the
 * command line first.
 */
#include "ToolTestSupport.h"

#include "TestSupport.h"

namespace tooltest
{
std::wstring TestFolder()
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path.erase(path.find_last_of(L"\\/") + 1);
    return path;
}

std::wstring ArgEchoPath()
{
    return TestFolder() + L"qv_argecho.exe";
}

bool ReadEcho(const std::wstring& path, SEcho& echo)
{
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    const std::string bytes = qvtest::ReadBytes(path.c_str());
    std::vector<std::wstring> items;
    size_t start = 0;
    while (start < bytes.size())
    {
        const size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            return false; // still being written
        const std::string item = bytes.substr(start, end - start);
        std::wstring text(item.size(), L'\0');
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, item.data(), static_cast<int>(item.size()),
                                                 text.data(), static_cast<int>(text.size()));
        // An empty argument converts to length 0 and is still added, so later arguments keep their
        // positions.
        text.resize(length > 0 ? length : 0);
        items.push_back(text);
        start = end + 1;
    }
    if (items.empty())
        return false;
    // echo is changed only here, after the whole file has parsed.
    echo.commandLine = items.front();
    echo.args.assign(items.begin() + 1, items.end());
    return true;
}
} // namespace tooltest
