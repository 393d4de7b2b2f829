// The framework's URL parser and the text of its internet exception.
#include "framework/inet/Internet.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(AfxParseURLEx, SplitsTheProgramsSchemesAndNothingElse)
{
    const struct
    {
        const wchar_t* url;
        DWORD service; // 0: refused
        const wchar_t* server;
        const wchar_t* object;
        INTERNET_PORT port;
        const wchar_t* user;
        const wchar_t* password;
    } cases[] = {
        {L"ftp://u:p@h:2121/a/b.txt", AFX_INET_SERVICE_FTP, L"h", L"/a/b.txt", 2121, L"u", L"p"},
        {L"FTP://h/a.txt", AFX_INET_SERVICE_FTP, L"h", L"/a.txt", 21, L"", L""},
        {L"http://h", AFX_INET_SERVICE_HTTP, L"h", L"/", 80, L"", L""},
        {L"http://h:8080/p?q=1", AFX_INET_SERVICE_HTTP, L"h", L"/p?q=1", 8080, L"", L""},
        {L"https://h/x", AFX_INET_SERVICE_HTTPS, L"h", L"/x", 443, L"", L""},
        {L"C:\\a.txt", 0},
        {L"\\\\server\\share\\a.txt", 0},
        {L"mailto:someone@h", 0},
        {L"file:///C:/a.txt", 0},
        {L"", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(CStringA(c.url).GetString());
        DWORD service = 0;
        CString server, object, user, password;
        INTERNET_PORT port = 0;
        const BOOL parsed = AfxParseURLEx(c.url, service, server, object, port, user, password, ICU_NO_ENCODE);
        ASSERT_EQ(c.service != 0, parsed != FALSE);
        if (!c.service)
            continue;
        EXPECT_EQ(c.service, service);
        EXPECT_EQ(CString(c.server), server);
        EXPECT_EQ(CString(c.object), object);
        EXPECT_EQ(c.port, port);
        EXPECT_EQ(CString(c.user), user);
        EXPECT_EQ(CString(c.password), password);
    }
}

TEST(CInternetException, TellsWinInetsTextForItsCode)
{
    const CString refused = CInternetException(ERROR_INTERNET_CANNOT_CONNECT).GetErrorMessage();
    EXPECT_FALSE(refused.IsEmpty());
    EXPECT_NE(refused, CInternetException(ERROR_INTERNET_TIMEOUT).GetErrorMessage());
}
