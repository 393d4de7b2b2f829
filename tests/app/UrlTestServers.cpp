#include "UrlTestServers.h"

#include "core/FileUtil.h"

#include <cstdio>

namespace apptest
{
namespace
{
UrlTestServers Load()
{
    UrlTestServers s;
    wchar_t unixDir[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"QV_URL_SERVERS", unixDir, MAX_PATH))
    {
        s.why = L"QV_URL_SERVERS is not set: the URL servers run only under ctest";
        return s;
    }
    s.expected = true;
    // The folder is a Unix path; the prefix sees the root as drive Z:.
    CString dir = CString(L"Z:") + unixDir;
    dir.Replace(L'/', L'\\');
    FILE* file = _wfopen(dir + L"\\ports", L"r");
    if (!file)
    {
        s.why = L"the URL servers wrote no ports into " + dir;
        return s;
    }
    const int fields =
        fscanf(file, "http=%d ftp=%d slowftp=%d silent=%d https=%d", &s.http, &s.ftp, &s.slowFtp, &s.silent, &s.https);
    fclose(file);
    if (fields < 4)
    {
        s.why = L"the URL servers' ports cannot be read";
        return s;
    }
    s.httpRoot = dir + L"\\root\\http";
    s.ftpRoot = dir + L"\\root\\ftp";
    s.running = true;
    return s;
}
}

CString UrlTestServers::Http(LPCWSTR path) const
{
    CString url;
    url.Format(L"http://127.0.0.1:%d/%s", http, path);
    return url;
}

CString UrlTestServers::Ftp(LPCWSTR login, LPCWSTR path, bool slow) const
{
    CString url;
    url.Format(L"ftp://%s%s127.0.0.1:%d/%s", login, *login ? L"@" : L"", slow ? slowFtp : ftp, path);
    return url;
}

const UrlTestServers& GetUrlTestServers()
{
    static const UrlTestServers servers = Load();
    return servers;
}

namespace
{
int CountTempEntries(const wchar_t* pattern)
{
    int count = 0;
    WIN32_FIND_DATAW found;
    HANDLE h = ::FindFirstFileW(GetTempFolder() + pattern, &found);
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    do
        ++count;
    while (::FindNextFileW(h, &found));
    ::FindClose(h);
    return count;
}
}

int CountTransferTempFiles()
{
    return CountTempEntries(L"qvt*");
}

int CountSetupFolders()
{
    return CountTempEntries(L"qvsetup-*");
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        if (done())
            return true;
        if (::GetTickCount() - start > timeoutMs)
            return done();
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}
}
