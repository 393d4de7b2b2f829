#include "FtpTestServers.h"

#include <cstdio>

namespace ftptest
{
namespace
{
FtpTestServers Load()
{
    FtpTestServers s;
    wchar_t unixDir[MAX_PATH] = {};
    if (!::GetEnvironmentVariableW(L"QV_FTP_SERVERS", unixDir, MAX_PATH))
    {
        s.why = L"QV_FTP_SERVERS is not set: the FTP servers run only under ctest";
        return s;
    }
    s.expected = true;
    // The folder is a Unix path; the prefix sees the root as drive Z:.
    CString dir = CString(L"Z:") + unixDir;
    dir.Replace(L'/', L'\\');
    FILE* file = _wfopen(dir + L"\\ports", L"r");
    if (!file)
    {
        s.why = L"the FTP servers wrote no ports into " + dir;
        return s;
    }
    const int fields = fscanf(file, "ftp=%d slowftp=%d silent=%d", &s.ftp, &s.slowFtp, &s.silent);
    fclose(file);
    if (fields < 3)
    {
        s.why = L"the FTP servers' ports cannot be read";
        return s;
    }
    s.root = dir + L"\\root\\ftp";
    s.running = true;
    return s;
}
} // namespace

const FtpTestServers& GetFtpTestServers()
{
    static const FtpTestServers servers = Load();
    return servers;
}
}
