// The FTP browser tests' local servers (tests/ftp/servers/ftp_servers.py), started for the
// run by ctest's fixture, which names their folder in QV_FTP_SERVERS.
#pragma once

#include "framework/base/String.h"

namespace ftptest
{
struct FtpTestServers
{
    bool expected = false; // QV_FTP_SERVERS is set: the servers must be there
    bool running = false;
    CString why;
    int ftp = 0, slowFtp = 0, silent = 0;
    CString root; // what the users see as "/", as this program sees it
};

const FtpTestServers& GetFtpTestServers();
}

// Skips a test run by hand without servers; fails it when they were promised and are missing.
#define REQUIRE_FTP_SERVERS()                                                                   \
    do                                                                                          \
    {                                                                                           \
        const ftptest::FtpTestServers& servers_ = ftptest::GetFtpTestServers();                 \
        if (!servers_.running && servers_.expected)                                             \
            FAIL() << CStringA(servers_.why).GetString();                                       \
        if (!servers_.running)                                                                  \
            GTEST_SKIP() << CStringA(servers_.why).GetString();                                 \
    } while (0)
