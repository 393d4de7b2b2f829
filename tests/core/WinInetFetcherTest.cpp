// The real fetcher against a server on this computer that takes the connection and never
// answers: the language commands must end with their message, not wait for ever.
#include "TestSupport.h"
#include "core/UrlFetcher.h"
#include "framework/base/File.h"
#include "framework/inet/Socket.h"

#include <winsock2.h>

#include <gtest/gtest.h>

namespace
{
// Listens on a free port of the loopback address; the system takes the connection into
// the backlog, and nobody ever reads the request or answers it.
class SilentServer
{
public:
    SilentServer()
    {
        static const bool started = [] {
            WSADATA data{};
            return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
        }();
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof(address);
        if (!started)
            return;
        m_listener.Reset(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        if (!m_listener || ::bind(m_listener.Get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_listener.Get(), 4) != 0 ||
            ::getsockname(m_listener.Get(), reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    int Port() const { return m_port; }

private:
    CSocketHandle m_listener;
    int m_port = 0;
};
}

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
