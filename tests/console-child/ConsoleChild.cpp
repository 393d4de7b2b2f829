// A console program with one behaviour per first argument, for the console tests:
//   silent             exits at once, writing nothing
//   both               writes "out\n" to standard output and "err\n" to standard error
//   oem                writes the byte 0xC4 and a line end
//   echo               copies its input to its output until the input ends
//   ignore             writes "ready <pid>\n" and then waits forever without reading
//   grandchild         starts "ignore" as a child sharing its output, writes
//                      "grandchild <pid>\n", then waits forever like ignore
//   flood EVENT        writes numbered lines until the named event is set, then "last\n"
//   bytes N            writes N bytes of 64-character lines, then exits
//   count FROM N [EVENT]
//                      with EVENT, writes "ready\n" and waits until the named event is set;
//                      then writes the lines "count <FROM, six digits>" up to FROM + N - 1,
//                      each on its own, as a command's slow output
//   prompt             a shell-like loop: writes "C:\\>", reads a line, repeats it (as a
//                      shell does) and answers "you said <line>\n", until "quit"
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void Write(HANDLE h, const std::string& text)
{
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

void Out(const std::string& text)
{
    Write(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

[[noreturn]] void WaitForever()
{
    for (;;)
        Sleep(INFINITE);
}

bool ReadLine(std::string& line)
{
    line.clear();
    char c = 0;
    DWORD got = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &got, nullptr) && got == 1)
    {
        if (c == '\n')
            return true;
        if (c != '\r')
            line += c;
    }
    return !line.empty();
}

std::string Pid()
{
    return std::to_string(GetCurrentProcessId());
}
} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "silent")
        return 0;
    if (mode == "both")
    {
        Out("out\n");
        Write(GetStdHandle(STD_ERROR_HANDLE), "err\n");
        return 0;
    }
    if (mode == "oem")
    {
        Out("\xC4\n");
        return 0;
    }
    if (mode == "echo")
    {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof(buffer), &got, nullptr) && got)
            Write(GetStdHandle(STD_OUTPUT_HANDLE), std::string(buffer, got));
        return 0;
    }
    if (mode == "ignore")
    {
        Out("ready " + Pid() + "\n");
        WaitForever();
    }
    if (mode == "grandchild")
    {
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring line = L"\"" + std::wstring(self) + L"\" ignore";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
            return 2;
        Out("grandchild " + std::to_string(info.dwProcessId) + "\n");
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        WaitForever();
    }
    if (mode == "flood" && argc > 2)
    {
        HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argv[2]);
        if (!event)
            return 2;
        std::string block;
        for (unsigned long n = 0; WaitForSingleObject(event, 0) == WAIT_TIMEOUT;)
        {
            block.clear();
            for (int i = 0; i < 100; ++i)
                block += "flood line " + std::to_string(++n) + " ..............................\n";
            Out(block);
        }
        Out("last\n");
        return 0;
    }
    if (mode == "bytes" && argc > 2)
    {
        unsigned long long left = std::strtoull(argv[2], nullptr, 10);
        std::string line(63, 'x');
        line += '\n';
        std::string block;
        while (block.size() < 64 * 1024)
            block += line;
        while (left > 0)
        {
            size_t n = left < block.size() ? static_cast<size_t>(left) : block.size();
            Out(block.substr(0, n));
            left -= n;
        }
        return 0;
    }
    if (mode == "count" && argc > 3)
    {
        if (argc > 4)
        {
            HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
            if (!event)
                return 2;
            Out("ready\n");
            WaitForSingleObject(event, INFINITE);
        }
        const unsigned long from = std::strtoul(argv[2], nullptr, 10);
        const unsigned long count = std::strtoul(argv[3], nullptr, 10);
        char line[80];
        for (unsigned long n = from; n < from + count; ++n)
        {
            snprintf(line, sizeof(line), "count %06lu\n", n);
            Out(line);
        }
        return 0;
    }
    if (mode == "prompt")
    {
        std::string line;
        for (;;)
        {
            Out("C:\\>");
            if (!ReadLine(line) || line == "quit")
                return 0;
            Out(line + "\r\nyou said " + line + "\r\n\r\n");
        }
    }
    return 3;
}
