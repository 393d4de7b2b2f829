// The local http and ftp servers of the URL tests (tests/app/servers/url_servers.py),
// started for the test run by ctest's fixture, which names their folder in QV_URL_SERVERS:
// their ports and the folders they serve, as this program sees them.
#pragma once

#include "framework/base/String.h"

#include <functional>
#include <vector>

namespace apptest
{
struct UrlTestServers
{
    bool expected = false; // QV_URL_SERVERS is set: the servers must be there
    bool running = false;
    CString why; // why not, when not running
    int http = 0, ftp = 0, slowFtp = 0, silent = 0;
    int https = 0; // TLS with a certificate nobody trusts; 0 when the servers have none
    CString httpRoot;    // served under /files/, /nolength/ and /slow/
    CString ftpRoot;     // the ftp users' home
    CString certificate; // the https server's certificate (PEM), made at its start

    // "https://127.0.0.1:<port>/<path>"
    CString Https(LPCWSTR path) const;

    // "http://127.0.0.1:<port>/<path>"
    CString Http(LPCWSTR path) const;
    // "ftp://<login>@127.0.0.1:<port>/<path>" (login "user:secret", or none when empty)
    CString Ftp(LPCWSTR login, LPCWSTR path, bool slow = false) const;
};

// Read once; the servers are shared by every test of the run.
const UrlTestServers& GetUrlTestServers();

// While it lives, the prefix trusts the certificate (a PEM file) as a root of its own, as
// a user who installs a server's certificate does; the certificate goes again with it.
class TrustedTestCertificate
{
public:
    explicit TrustedTestCertificate(const CString& pemPath);
    ~TrustedTestCertificate();
    TrustedTestCertificate(const TrustedTestCertificate&) = delete;
    TrustedTestCertificate& operator=(const TrustedTestCertificate&) = delete;
    bool IsTrusted() const { return m_trusted; }

private:
    std::vector<BYTE> m_der;
    bool m_trusted = false;
};

// Names of the files in the user's temporary folder that begin with "qvt".
int CountTransferTempFiles();
// The update's setup folders ("qvsetup-...") in the user's temporary folder.
int CountSetupFolders();
// Pumps messages until done() holds or the time is up; its last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
}

// Skips a test when the program was started without servers (by hand, QV_URL_SERVERS unset);
// fails it when they were promised and are not there.
#define REQUIRE_URL_SERVERS()                                                                   \
    do                                                                                          \
    {                                                                                           \
        const apptest::UrlTestServers& servers_ = apptest::GetUrlTestServers();                 \
        if (!servers_.running && servers_.expected)                                             \
            FAIL() << CStringA(servers_.why).GetString();                                       \
        if (!servers_.running)                                                                  \
            GTEST_SKIP() << CStringA(servers_.why).GetString();                                 \
    } while (0)
