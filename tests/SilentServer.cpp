/*
 * Takes a client's request on a loopback port and sends nothing back. Readable goes before accept
 * and each recv, so a stalled client makes WaitForRequest return false instead of blocking the
 * test.
 */
#include "SilentServer.h"

#include "TestSupport.h"

#include <winsock2.h>

#include <string>

namespace
{
bool Readable(const CSocketHandle& socket)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(socket.Get(), &set);
    const DWORD ms = qvtest::Patient(10000);
    // Splits milliseconds into seconds and microseconds: 12345 ms becomes 12 s and 345000 us.
    timeval wait{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000 * 1000)};
    return ::select(0, &set, nullptr, nullptr, &wait) == 1;
}
} // namespace

SilentServer::SilentServer()
{
    // Winsock is started once for the process, as the program's own sockets do.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    // The port is left at 0, so bind picks a free one and getsockname reads it back.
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

bool SilentServer::WaitForRequest()
{
    if (!Readable(m_listener))
        return false;
    m_connection.Reset(::accept(m_listener.Get(), nullptr, nullptr));
    std::string request;
    char block[512];
    // The whole text is searched each time, since the empty line can be split between two blocks.
    // The time limit starts afresh for each block.
    while (m_connection && request.find("\r\n\r\n") == std::string::npos && Readable(m_connection))
    {
        const int read = ::recv(m_connection.Get(), block, sizeof(block), 0);
        // 0 means the client closed the connection, a negative value an error.
        if (read <= 0)
            return false;
        request.append(block, static_cast<size_t>(read));
    }
    return request.find("\r\n\r\n") != std::string::npos;
}
