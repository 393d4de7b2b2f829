// The update check's rules, as plain functions: which version is newer, when a background
// check is due, what the server's version file says, and which addresses may be asked.
//
// The version file, as a release publishes it: the first line is the version (at most 32
// characters: digits, letters, ".", "-", "+" and blanks), the second "sha256=" and the 64
// hexadecimal digits of the setup program's SHA-256. Lines end in CR LF or LF. Nothing
// else is read; the whole file may hold at most kMaxVersionFileBytes bytes.
// Nothing throws.
#pragma once

#include "core/Sha256.h"
#include "framework/base/String.h"

#include <string>

constexpr size_t kMaxVersionFileBytes = 4096;
constexpr int kMaxVersionTextLength = 32;
constexpr ULONGLONG kMaxSetupBytes = 256ull * 1024 * 1024;

// Compares dot-separated numbers (each component's leading digits, missing ones 0); among
// equal numbers a text holding a "b" is a beta, older than the release and ordered by the
// number after its "b". A version is never newer than itself.
BOOL IsNewerVersion(const CString& latest, const CString& installed);

struct SVersionFile
{
    CString strVersion;
    BOOL bHasHash = FALSE;
    SSha256Digest hash{};
};

// FALSE when the body is no version file: too long, a first line that is empty (after its
// blanks) or holds other characters. A second line that is not "sha256=" with 64 digits
// leaves bHasHash FALSE.
BOOL ParseVersionFile(const std::string& body, SVersionFile& file);

// "CheckUpdate": 0 never, 1 daily, 2 weekly, 3 every 30 days; other values only while no
// check has been recorded. lastChecked 0: never checked. Due when more than the period has
// passed (times in seconds since 1970, their low 32 bits).
BOOL IsUpdateCheckDue(int checkUpdate, DWORD lastChecked, DWORD now);

// The addresses the update check may fetch: https to any host; http only to this computer
// (localhost, 127.0.0.0/8, ::1), where nothing in between can change the bytes.
BOOL IsAllowedUpdateUrl(LPCWSTR url);
// An address the shell may open for the user: "https://" or "http://" first.
BOOL IsWebPageUrl(LPCWSTR url);

// The addresses: an administrator's HKEY_LOCAL_MACHINE values under the settings root
// ("UpdateVersionUrl", "UpdateUrl"), else "https://", the server (5021) and the path.
CString GetVersionFileUrl();
CString GetSetupUrl();
CString GetChangelogUrl();
