// URLs: a password never goes where a document's path is shown or stored, and the system's
// URL parser only ever sees the schemes the program speaks.
#include "core/UrlKind.h"
#include "core/UrlParts.h"

#include <gtest/gtest.h>

#include <wininet.h>

namespace
{
// The user name and password that the system's parser reads, as a login would.
void ParseLogin(LPCWSTR url, CString& user, CString& password)
{
    wchar_t userBuffer[256] = {}, passwordBuffer[256] = {};
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszUserName = userBuffer;
    parts.dwUserNameLength = _countof(userBuffer);
    parts.lpszPassword = passwordBuffer;
    parts.dwPasswordLength = _countof(passwordBuffer);
    ASSERT_TRUE(::InternetCrackUrlW(url, 0, 0, &parts)) << CStringA(url).GetString();
    user = userBuffer;
    password = passwordBuffer;
}
}

TEST(UrlPasswordTest, RemovesThePasswordAndItsColonOnly)
{
    const struct
    {
        const wchar_t* url;
        const wchar_t* expected;
    } cases[] = {
        {L"ftp://u:p@h/a.txt", L"ftp://u@h/a.txt"},
        {L"http://u:p@h:8080/x", L"http://u@h:8080/x"},
        {L"HTTPS://u:p@h", L"HTTPS://u@h"},
        {L"ftp://u:p@ss@h/x", L"ftp://u@h/x"},  // "@" in the password: the last one ends it
        {L"ftp://u:p:w@h/x", L"ftp://u@h/x"},   // ":" in the password: the first one starts it
        {L"ftp://u@h/x", L"ftp://u@h/x"},
        {L"ftp://u:@h/x", L"ftp://u@h/x"},
        {L"http://h/a:b", L"http://h/a:b"},
        {L"http://h/a:b@c", L"http://h/a:b@c"}, // after the path nothing is a password
        {L"http://h/x?u:p@y", L"http://h/x?u:p@y"},
        {L"http://h:80/x", L"http://h:80/x"},
        {L"C:\\dir\\a:b@c.txt", L"C:\\dir\\a:b@c.txt"},
        {L"\\\\server\\share\\a.txt", L"\\\\server\\share\\a.txt"},
        {L"file://u:p@h/x", L"file://u:p@h/x"},
        {L"", L""},
        // "#" and "?" in a password: the parser reads them as part of it.
        {L"http://user:pw#secret@host/path?q", L"http://user@host/path?q"},
        {L"https://user:pw#secret@host:8443/path?q#f", L"https://user@host:8443/path?q#f"},
        {L"ftp://u:p#s@h/x", L"ftp://u@h/x"},
        {L"http://u:p?s@h/x#y", L"http://u@h/x#y"},
        {L"ftp://u:p#s?t@h", L"ftp://u@h"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(CStringA(test.url).GetString());
        const CString stripped = RemoveUrlPassword(test.url);
        EXPECT_EQ(CString(test.expected), stripped);
        if (GetUrlKind(test.url) == UrlKind::Local)
            continue;
        // Whatever password the login reads from the address is gone, and the user stays (one
        // that the parser reads with a colon in it is cut at the colon, which may start the
        // password: more is hidden, never less).
        CString user, password, strippedUser, strippedPassword;
        ParseLogin(test.url, user, password);
        ParseLogin(stripped, strippedUser, strippedPassword);
        EXPECT_TRUE(strippedPassword.IsEmpty());
        if (!password.IsEmpty())
        {
            EXPECT_EQ(-1, stripped.Find(L":" + password));
            const int colon = user.Find(L':');
            EXPECT_EQ(colon < 0 ? user : user.Left(colon), strippedUser);
        }
    }
}

TEST(UrlKindTest, OnlyTheProgramsSchemesReachTheSystemsParser)
{
    const struct
    {
        const wchar_t* text;
        UrlKind kind;
        int scheme; // what CrackUrl reports; 0 when it refuses
    } cases[] = {
        {L"ftp://host/a.txt", UrlKind::Ftp, INTERNET_SCHEME_FTP},
        {L"FTP://u:p@host:2121/a.txt", UrlKind::Ftp, INTERNET_SCHEME_FTP},
        {L"http://host/a.txt", UrlKind::Http, INTERNET_SCHEME_HTTP},
        {L"https://host:8443/a?q#f", UrlKind::Http, INTERNET_SCHEME_HTTPS},
        {L"http://ux#", UrlKind::Http, INTERNET_SCHEME_HTTP},
        // The parser faults on these under Wine, or takes a short scheme for a longer one.
        {L"fi://ux#", UrlKind::Local, 0},
        {L"file://ux#", UrlKind::Local, 0},
        {L"fi:#", UrlKind::Local, 0},
        {L"f://host/a", UrlKind::Local, 0},
        {L"h://host/a", UrlKind::Local, 0},
        {L"file:", UrlKind::Local, 0},
        {L"ftp:/host/a", UrlKind::Local, 0},
        {L"http:host", UrlKind::Local, 0},
        {L"C:\\a.txt", UrlKind::Local, 0},
        {L"\\\\server\\share", UrlKind::Local, 0},
        {L"", UrlKind::Local, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.text).GetString());
        EXPECT_EQ(c.kind, GetUrlKind(c.text));
        CUrlParts parts;
        EXPECT_EQ(c.scheme != 0, CrackUrl(c.text, parts) != FALSE);
        if (c.scheme)
        {
            EXPECT_EQ(c.scheme, parts.nScheme);
        }
    }
    EXPECT_EQ(UrlKind::Local, GetUrlKind(nullptr));
}
