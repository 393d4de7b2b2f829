/*
 * Compares version texts, reads the body of a version file, decides when a check is due, and
 * builds and judges addresses. No function keeps state between calls. IsNewerVersion ranks by
 * VersionNumbers and turns to BetaRank only on a tie. The address getters go through AdminUrl or
 * ServerUrl and judge nothing themselves; IsAllowedUpdateUrl is a separate question for the caller
 * to ask.
 */
#include "app/UpdateVersion.h"

#include "app/AppSettings.h"
#include "core/LocString.h"
#include "core/RegKeyEx.h"
#include "core/UrlParts.h"
#include "core/res/CoreRes.h"

#include <wininet.h>

#include <vector>

namespace
{
// The numbers of a version text: each dot-separated component's leading digits (after
// blanks), a component without digits 0. Very long numbers saturate.
std::vector<ULONGLONG> VersionNumbers(const CString& text)
{
    std::vector<ULONGLONG> numbers;
    int pos = 0;
    const int length = text.GetLength();
    for (;;)
    {
        while (pos < length && text[pos] == L' ')
            ++pos;
        ULONGLONG value = 0;
        while (pos < length && text[pos] >= L'0' && text[pos] <= L'9')
        {
            // Growth stops once the value passes 10^12, so a long run of digits can't wrap round
            // to a small number.
            value = value > 1000000000000ull ? value : value * 10 + (text[pos] - L'0');
            ++pos;
        }
        numbers.push_back(value);
        // Searching for the next dot skips whatever follows the digits: "5.12b3" gives 5 and 12,
        // and an empty text gives a single 0.
        const int dot = text.Find(L'.', pos);
        if (dot < 0)
            break;
        pos = dot + 1;
    }
    return numbers;
}

// Where a version stands among those of its number: a beta ("b" in the text, any case) ranks
// by the number after its "b" (none: 0), the release above every beta.
ULONGLONG BetaRank(const CString& version)
{
    CString lower = version;
    lower.MakeLower();
    const int b = lower.Find(L'b');
    // The largest value stands for a release; the cap below keeps a beta's number far under it.
    if (b < 0)
        return ~0ull;
    ULONGLONG number = 0;
    for (int i = b + 1; i < lower.GetLength() && lower[i] >= L'0' && lower[i] <= L'9'; ++i)
        number = number > 1000000000000ull ? number : number * 10 + (lower[i] - L'0');
    return number;
}

bool IsVersionCharacter(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'.' ||
           c == L'-' || c == L'+' || c == L' ';
}

bool IsLoopbackHost(CString host)
{
    host.MakeLower();
    if (host == L"localhost" || host == L"::1" || host == L"[::1]")
        return true;
    // 127.0.0.0/8 written as four decimal numbers of at most three digits.
    int parts = 0;
    int digits = 0;
    int value = 0;
    int first = -1;
    for (int i = 0; i <= host.GetLength(); ++i)
    {
        // A dot is imagined after the last character so that the fourth number is closed by the
        // same code as the others. A real trailing dot therefore fails, as no digits precede the
        // imagined one.
        const wchar_t c = i < host.GetLength() ? host[i] : L'.';
        if (c >= L'0' && c <= L'9' && digits < 3)
        {
            value = value * 10 + (c - L'0');
            ++digits;
            continue;
        }
        // A fourth digit in a row also lands here and is refused, since it is not a dot.
        if (c != L'.' || digits == 0 || value > 255)
            return false;
        if (first < 0)
            first = value;
        ++parts;
        digits = value = 0;
    }
    return parts == 4 && first == 127;
}

CString ServerUrl(UINT pathId)
{
    return L"https://" + LoadBuiltInString(IDS_LANGDL_SERVER) + LoadBuiltInString(pathId);
}

// A key that can't be opened and an empty value both fall back to the built-in server address.
CString AdminUrl(const SSetting& setting, UINT pathId)
{
    CRegKeyEx key;
    if (key.Open(HKEY_LOCAL_MACHINE, LoadBuiltInString(IDS_APP_REG_KEY), KEY_READ) == ERROR_SUCCESS)
    {
        const CString url = ReadSettingText(setting, key);
        if (!url.IsEmpty())
            return url;
    }
    return ServerUrl(pathId);
}
}

BOOL IsNewerVersion(const CString& latest, const CString& installed)
{
    std::vector<ULONGLONG> newer = VersionNumbers(latest);
    std::vector<ULONGLONG> old = VersionNumbers(installed);
    const size_t count = std::max(newer.size(), old.size());
    // Padding makes "1.2" equal to "1.2.0"; unpadded, the shorter vector would compare as less.
    // The comparison is numeric from the left, so 1.10 beats 1.9.
    newer.resize(count, 0);
    old.resize(count, 0);
    if (newer != old)
        return newer > old;
    // The same number: its betas come before the release, in the order of their numbers, so
    // that no version is newer than itself.
    return BetaRank(latest) > BetaRank(installed);
}

BOOL ParseVersionFile(const std::string& body, SVersionFile& file)
{
    // Cleared first, so a refused body leaves no values from an earlier call.
    file = SVersionFile();
    if (body.size() > kMaxVersionFileBytes)
        return FALSE;
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty body still yields one empty line, which is why lines[0] below always exists.
    while (start <= body.size() && lines.size() < 2)
    {
        size_t end = body.find('\n', start);
        if (end == std::string::npos)
            end = body.size();
        std::string line = body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    const std::string& first = lines[0];
    if (first.size() > static_cast<size_t>(kMaxVersionTextLength))
        return FALSE;
    CString version;
    for (char c : first)
    {
        if (!IsVersionCharacter(static_cast<unsigned char>(c)))
            return FALSE;
        // Going through unsigned char keeps a byte above 127 from turning negative when widened.
        version += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    version.Trim(L" ");
    if (version.IsEmpty())
        return FALSE;
    file.strVersion = version;
    const char kHashPrefix[] = "sha256=";
    if (lines.size() > 1 && lines[1].compare(0, sizeof(kHashPrefix) - 1, kHashPrefix) == 0)
    {
        const CString digits(lines[1].substr(sizeof(kHashPrefix) - 1).c_str());
        // A malformed hash doesn't fail the parse, so callers must look at bHasHash before using
        // the hash.
        file.bHasHash = Sha256FromHex(digits, file.hash);
    }
    return TRUE;
}

BOOL IsUpdateCheckDue(int checkUpdate, DWORD lastChecked, DWORD now)
{
    if (checkUpdate == 0)
        return FALSE;
    if (lastChecked == 0)
        return TRUE;
    DWORD period = 0;
    switch (checkUpdate)
    {
    case 1:
        period = 86400;
        break;
    case 2:
        period = 604800;
        break;
    case 3:
        period = 2592000;
        break;
    default:
        return FALSE;
    }
    // Unsigned subtraction stays right when the 32-bit clock wraps: from 4294967000 to 1000 is
    // 1296 seconds. A lastChecked slightly ahead of now gives a huge difference, so the check is
    // due.
    return now - lastChecked > period;
}

BOOL IsAllowedUpdateUrl(LPCWSTR url)
{
    CUrlParts parts;
    if (!url || !CrackUrl(url, parts) || parts.strHost.IsEmpty())
        return FALSE;
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        return TRUE;
    return parts.nScheme == INTERNET_SCHEME_HTTP && IsLoopbackHost(parts.strHost);
}

BOOL IsWebPageUrl(LPCWSTR url)
{
    // Only the prefix is compared, ignoring case; the rest of the address is not parsed.
    return url && (_wcsnicmp(url, L"https://", 8) == 0 || _wcsnicmp(url, L"http://", 7) == 0);
}

CString GetVersionFileUrl()
{
    return AdminUrl(AppSettings::UpdateVersionUrl, IDS_UPDATE_VERSION_PATH);
}

CString GetSetupUrl()
{
    return AdminUrl(AppSettings::UpdateUrl, IDS_UPDATE_SETUP_PATH);
}

CString GetChangelogUrl()
{
    return ServerUrl(IDS_UPDATE_CHANGELOG_PATH);
}
