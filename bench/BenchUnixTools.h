// Shared by the benchmarks that measure a Unix tool beside the program: the Unix path of a
// file under Wine, and a shell command timed by the shell itself.
#pragma once

#include "framework/base/Handle.h"

#include <windows.h>

#include <cstdlib>
#include <string>

// The Unix path of a file under Wine; empty elsewhere.
inline std::string UnixPath(const std::wstring& path)
{
    using ToUnix = char*(__cdecl*)(LPCWSTR);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix)
        return std::string();
    char* unixPath = toUnix(path.c_str());
    if (!unixPath)
        return std::string();
    std::string result = unixPath;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

// Milliseconds the shell command takes; below 0 when it cannot be run. Under Wine a Unix
// program runs detached, so the shell times the command itself and hands the figure back
// through a file (timingPath, a Windows path) that appears, renamed whole, once it ended.
// The command must not hold double quotes.
inline double RunTimedUnixCommand(const std::string& command, const std::wstring& timingPath)
{
    ::DeleteFileW(timingPath.c_str());
    const std::string t = UnixPath(timingPath);
    if (t.empty())
        return -1;
    const std::string script = "s=$(date +%s%N); " + command + "; e=$(date +%s%N); " +
                               "echo $(( (e - s) / 1000 )) > '" + t + ".tmp'; mv '" + t + ".tmp' '" + t + "'";
    std::string shell = "/bin/sh -c \"" + script + "\"";
    std::wstring commandLine(shell.begin(), shell.end());
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(L"Z:\\bin\\sh", &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process))
        return -1;
    CObjectHandle processHandle(process.hProcess);
    CObjectHandle threadHandle(process.hThread);
    for (int waited = 0; waited < 120000; waited += 10)
    {
        CFileHandle timing(::CreateFileW(timingPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
        if (timing)
        {
            char text[32] = {};
            DWORD read = 0;
            ::ReadFile(timing.Get(), text, sizeof(text) - 1, &read, nullptr);
            timing.Reset();
            ::DeleteFileW(timingPath.c_str());
            return std::atof(text) / 1000.0;
        }
        ::Sleep(10);
    }
    return -1;
}

// The shell command that fills unixTree with copies of the system's C and C++ headers, in
// rounds, cut to the wanted number of files, and writes the file count and the size in MB
// to "count" and "size" in unixScratch. Links that lead nowhere are left out: a tool
// comparing two copies would only report them as missing.
inline std::string HeaderTreeCommand(const std::string& unixTree, const std::string& unixScratch, int wanted)
{
    const std::string n = std::to_string(wanted);
    return "rm -rf '" + unixTree + "' && mkdir -p '" + unixTree + "' && n=0; r=0; while [ $n -lt " + n +
           " ]; do cp -r /usr/include '" + unixTree + "/round'$r; r=$((r+1)); n=$(find '" + unixTree +
           "' -type f | wc -l); done; find '" + unixTree + "' -xtype l -delete; find '" + unixTree + "' -type f | tail -n +$((" + n +
           "+1)) | xargs -r rm -f; find '" + unixTree + "' -type f | wc -l > '" + unixScratch + "/count'; du -sm '" +
           unixTree + "' | cut -f1 > '" + unixScratch + "/size'";
}
