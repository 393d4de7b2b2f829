#include "FtpTestServers.h"

#include "TestSupport.h"

#include <cstdio>

namespace ftptest
{
namespace
{
FtpTestServers Load()
{
    FtpTestServers s;
    CString dir;
    FILE* file = qvtest::OpenTestServerPorts(L"QV_FTP_SERVERS", L"FTP servers", dir, s.why, s.expected);
    if (!file)
        return s;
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
