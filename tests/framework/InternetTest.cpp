// The framework's URL parser and the text of its internet exception.
#include "framework/inet/Internet.h"
#include "framework/inet/InternetFailure.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(AfxParseURLEx, SplitsTheProgramsSchemesAndNothingElse)
{
    // Refused rows give just the URL and 0. Their remaining fields are zero or null and are not
    // read, because the loop moves on once the refusal is confirmed.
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
        // BOOL is an integer in which each nonzero value means true, so it is turned into a bool
        // before the comparison.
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
    // Two codes must give two texts, so one fixed sentence for every code would not pass.
    EXPECT_NE(refused, CInternetException(ERROR_INTERNET_TIMEOUT).GetErrorMessage());
}

// The failures a user meets say their cause in words and name the server, never a bare code.
TEST(InternetFailure, SaysEachCauseInWordsWithTheServerAndSubject)
{
    // Each row pairs an error code with its cause and a fragment of the wording expected for it.
    // Several codes may share one cause, as both login errors do.
    const struct
    {
        DWORD code;
        InternetFailure cause;
        const wchar_t* words;
    } cases[] = {
        {ERROR_INTERNET_LOGIN_FAILURE, InternetFailure::LoginRefused, L"refused the login"},
        {ERROR_INTERNET_INCORRECT_PASSWORD, InternetFailure::LoginRefused, L"refused the login"},
        {ERROR_INTERNET_CANNOT_CONNECT, InternetFailure::NotReachable, L"cannot be reached"},
        {ERROR_INTERNET_NAME_NOT_RESOLVED, InternetFailure::NotReachable, L"cannot be reached"},
        {ERROR_INTERNET_CONNECTION_RESET, InternetFailure::ConnectionLost, L"was lost"},
        {ERROR_FTP_DROPPED, InternetFailure::ConnectionLost, L"was lost"},
        {ERROR_FTP_TRANSFER_IN_PROGRESS, InternetFailure::ConnectionLost, L"was lost"},
        {ERROR_INTERNET_TIMEOUT, InternetFailure::TimedOut, L"did not answer in time"},
        {ERROR_INTERNET_INVALID_URL, InternetFailure::Other, L"failed"},
        {12999, InternetFailure::Other, L"failed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.cause, ClassifyInternetError(c.code));
        // The same code is described twice: alone, as the exception words it, and in full with the
        // server and the URL concerned.
        const CString alone = CInternetException(c.code).GetErrorMessage();
        const CString told = DescribeInternetFailure(c.code, InternetServerName(L"ftp.example", 2121),
                                                     L"ftp://me@ftp.example:2121/a.txt");
        SCOPED_TRACE(CStringA(told).GetString());
        // Find returns -1 when the text is absent, so this demands that the generic wording does
        // not appear.
        EXPECT_EQ(-1, alone.Find(L"Internet error")) << CStringA(alone).GetString();
        // For the cause Other the exception's own text is not held to the fragment; the full
        // description still is.
        if (c.cause != InternetFailure::Other)
        {
            EXPECT_NE(-1, alone.Find(c.words)) << CStringA(alone).GetString();
        }
        EXPECT_NE(-1, told.Find(c.words));
        // The space after the port shows that the server name stands inside the sentence. The URL
        // alone could not satisfy this, as a slash follows the port there.
        EXPECT_NE(-1, told.Find(L"ftp.example:2121 "));
        // The leading line break requires the subject to start a line of its own.
        EXPECT_NE(-1, told.Find(L"\nftp://me@ftp.example:2121/a.txt"));
    }
}
