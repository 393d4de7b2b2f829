// Writes how it was started to the file named by the environment variable QV_ARGECHO_OUT:
// its command line (GetCommandLineW), then each argument as CommandLineToArgvW splits it,
// every item in UTF-8 and ended by a NUL byte. It also writes the arguments after the program
// to its standard output, one a line, for a pane to show. The external-tool tests run it to
// see what a command line really gave a program. Exits 0, or 1 when the file cannot be
// written.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace
{
std::string Utf8(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(length > 0 ? length : 1, '\0'); // keeps the NUL as the item's end
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), length, nullptr, nullptr);
    return bytes;
}
} // namespace

int main()
{
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"QV_ARGECHO_OUT", path, MAX_PATH))
        return 1;
    const wchar_t* line = GetCommandLineW();
    std::string out = Utf8(line);
    int count = 0;
    std::string shown;
    if (wchar_t** args = CommandLineToArgvW(line, &count))
    {
        for (int i = 0; i < count; ++i)
        {
            const std::string item = Utf8(args[i]);
            out += item;
            if (i > 0)
                shown += item.substr(0, item.size() - 1) + "\r\n";
        }
        LocalFree(args);
    }
    DWORD shownBytes = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), shown.data(), static_cast<DWORD>(shown.size()), &shownBytes, nullptr);
    // Written beside and moved over, so a reader never sees half of it.
    const std::wstring temp = std::wstring(path) + L".part";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
    CloseHandle(file);
    return ok && MoveFileExW(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
