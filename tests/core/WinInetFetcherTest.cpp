// The real fetcher against a server on this computer that takes the connection and never
// answers: the language commands must end with their message, not wait for ever.
#include "SilentServer.h"
#include "TestSupport.h"
#include "core/UrlFetcher.h"
#include "framework/base/File.h"

#include <gtest/gtest.h>

TEST(WinInetFetcher, ASilentServerEndsTheFetchWithAnErrorAtTheTimeOut)
{
    SilentServer server;
    ASSERT_NE(0, server.Port());
    CString url;
    url.Format(L"http://127.0.0.1:%d/applangs.php?app=quilvern", server.Port());
    qvtest::ScratchDir dir;
    CFile target(dir / L"list.txt", CFile::modeCreate | CFile::modeWrite);
    CWinInetFetcher fetcher;
    fetcher.SetTimeout(1000);
    EXPECT_THROW(fetcher.Fetch(url, nullptr, target, 1024), CDownloadException);
    EXPECT_EQ(0u, target.GetLength());
}
