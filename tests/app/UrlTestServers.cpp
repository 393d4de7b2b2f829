/*
 * Gives the URL tests their fixtures: the ports and root folders of the local http, ftp and TLS
 * servers, URLs built on them, a certificate trusted for the life of an object, and counts of temp
 * entries by name pattern. The server details are loaded on the first request and shared by the
 * whole process. Certificate trust goes through the machine's root store in the registry, so the
 * trusting object must exist before the program under test starts and outlive its TLS use.
 */
#include "UrlTestServers.h"

#include "TestSupport.h"

#include "core/FileUtil.h"

#include <wincrypt.h>

#include <cstdio>

namespace apptest
{
namespace
{
UrlTestServers Load()
{
    UrlTestServers s;
    CString dir;
    FILE* file = qvtest::OpenTestServerPorts(L"QV_URL_SERVERS", L"URL servers", dir, s.why, s.expected);
    if (!file)
        return s;
    const int fields =
        fscanf(file, "http=%d ftp=%d slowftp=%d silent=%d https=%d", &s.http, &s.ftp, &s.slowFtp, &s.silent, &s.https);
    fclose(file);
    // https is optional: a file that ends after silent yields 4 fields and still counts as
    // running, with https left at its initial value.
    if (fields < 4)
    {
        s.why = L"the URL servers' ports cannot be read";
        return s;
    }
    s.httpRoot = dir + L"\\root\\http";
    s.ftpRoot = dir + L"\\root\\ftp";
    s.certificate = dir + L"\\root\\cert.pem";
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

CString UrlTestServers::Https(LPCWSTR path) const
{
    CString url;
    url.Format(L"https://127.0.0.1:%d/%s", https, path);
    return url;
}

namespace
{
// The machine's root store as the registry keeps it: what is added or removed there holds
// for every process of the prefix started later.
HCERTSTORE OpenRootStore()
{
    return ::CertOpenStore(CERT_STORE_PROV_SYSTEM_REGISTRY_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
}
}

TrustedTestCertificate::TrustedTestCertificate(const CString& pemPath)
{
    const std::string pem = qvtest::ReadBytes(pemPath);
    DWORD size = 0;
    // The call without a buffer only asks for the decoded size; the second one fills m_der.
    if (pem.empty() || !::CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr,
                                               nullptr))
        return;
    m_der.resize(size);
    if (!::CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, m_der.data(), &size, nullptr, nullptr))
        return;
    if (HCERTSTORE store = OpenRootStore())
    {
        m_trusted = ::CertAddEncodedCertificateToStore(store, X509_ASN_ENCODING, m_der.data(), size,
                                                       CERT_STORE_ADD_REPLACE_EXISTING, nullptr) != FALSE;
        ::CertCloseStore(store, 0);
    }
}

TrustedTestCertificate::~TrustedTestCertificate()
{
    if (!m_trusted)
        return;
    HCERTSTORE store = OpenRootStore();
    // The store is searched for an exact match with a context rebuilt from the kept bytes, so
    // other root certificates stay untouched.
    PCCERT_CONTEXT mine =
        ::CertCreateCertificateContext(X509_ASN_ENCODING, m_der.data(), static_cast<DWORD>(m_der.size()));
    PCCERT_CONTEXT found =
        store && mine ? ::CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, mine, nullptr)
                      : nullptr;
    if (found)
        ::CertDeleteCertificateFromStore(found); // frees found
    if (mine)
        ::CertFreeCertificateContext(mine);
    if (store)
        ::CertCloseStore(store, 0);
}

const UrlTestServers& GetUrlTestServers()
{
    // A failed load is kept as well; later calls don't try again.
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
    // Folders that match the pattern count as well as files.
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
    return qvtest::WaitUntil(done, timeoutMs, true, 10);
}
}
