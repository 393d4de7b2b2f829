/*
 * Runs one TCP connection on a non-blocking socket, with every wait cut into slices so that a
 * time-out or a cancel ends it. Connect resolves a host and tries its addresses through ConnectTo,
 * which also records the peer's address; ConnectToPeerOf reuses that record for a second
 * connection at another port. Send and Receive call Wait before each transfer and go back to it
 * when the socket turns out not to be ready. Failures leave as CInternetException through
 * ThrowSocketError.
 */
#include "framework/inet/Socket.h"

#include "framework/inet/Internet.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

namespace
{
// A slice of every wait: how soon a cancel is seen.
constexpr DWORD kSliceMs = 50;

// Winsock is started once for the process and left running until it ends.
void StartWinsock()
{
    // A local static is initialised once even when several threads arrive together. A failed start
    // is remembered too, so each later call throws without trying again.
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started)
        AfxThrowInternetException(1, ERROR_INTERNET_INTERNAL_ERROR);
}

[[noreturn]] void ThrowSocketError(DWORD dwError)
{
    AfxThrowInternetException(1, dwError);
}

// A socket whose calls never block: every wait goes through select, slice by slice.
CSocketHandle NewSocket(int family)
{
    CSocketHandle socket(::socket(family, SOCK_STREAM, IPPROTO_TCP));
    if (!socket)
        ThrowSocketError(ERROR_INTERNET_CANNOT_CONNECT);
    u_long nonBlocking = 1;
    if (::ioctlsocket(socket.Get(), FIONBIO, &nonBlocking) != 0)
        ThrowSocketError(ERROR_INTERNET_CANNOT_CONNECT);
    return socket;
}

// Frees the resolver's list on every way out of Connect: the return from inside the loop as well
// as the throws.
struct SAddressList
{
    ~SAddressList()
    {
        if (list)
            ::FreeAddrInfoW(list);
    }
    ADDRINFOW* list = nullptr;
};
} // namespace

void SSocketTraits::Close(UINT_PTR socket) noexcept
{
    ::closesocket(static_cast<SOCKET>(socket));
}

void CTcpSocket::CheckCancel() const
{
    // Without a flag there is nothing to check, and the operation ends only by success, failure or
    // time-out.
    if (m_pCancel && m_pCancel->load())
        ThrowSocketError(ERROR_INTERNET_OPERATION_CANCELLED);
}

void CTcpSocket::Wait(bool bWrite, DWORD dwTimeoutMs) const
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        CheckCancel();
        // Unsigned subtraction stays right when the tick count wraps: start 0xFFFFFFF0 and now
        // 0x10 give 32 ms.
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= dwTimeoutMs)
            ThrowSocketError(ERROR_INTERNET_TIMEOUT);
        // The last slice is shortened to what is left: a time-out of 120 ms is waited as about 50,
        // 50 and 20. A time-out of 0 throws before any select.
        const DWORD slice = std::min(kSliceMs, dwTimeoutMs - waited);
        // select overwrites its sets and leaves in them only the sockets that are ready, so both
        // are built anew for each slice.
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(static_cast<SOCKET>(m_socket.Get()), &ready);
        fd_set failed;
        FD_ZERO(&failed);
        FD_SET(static_cast<SOCKET>(m_socket.Get()), &failed);
        timeval wait{static_cast<long>(slice / 1000), static_cast<long>((slice % 1000) * 1000)};
        const int count = ::select(0, bWrite ? nullptr : &ready, bWrite ? &ready : nullptr, &failed, &wait);
        if (count == SOCKET_ERROR)
            ThrowSocketError(ERROR_INTERNET_CONNECTION_RESET);
        // A refused connect shows in the failed set.
        if (FD_ISSET(static_cast<SOCKET>(m_socket.Get()), &failed))
            ThrowSocketError(bWrite ? ERROR_INTERNET_CANNOT_CONNECT : ERROR_INTERNET_CONNECTION_RESET);
        if (count > 0)
            return;
    }
}

void CTcpSocket::ConnectTo(const void* pAddress, int nLength, DWORD dwTimeoutMs)
{
    const auto* address = static_cast<const sockaddr*>(pAddress);
    CSocketHandle socket = NewSocket(address->sa_family);
    // The member is set before the connection stands because Wait works on m_socket. Each failure
    // below must therefore reset it, or IsOpen would report a connection that was never made.
    m_socket = std::move(socket);
    // On a non-blocking socket WSAEWOULDBLOCK is the normal answer: the connect is under way and
    // Wait sees it end.
    if (::connect(static_cast<SOCKET>(m_socket.Get()), address, nLength) != 0 && ::WSAGetLastError() != WSAEWOULDBLOCK)
    {
        m_socket.Reset();
        ThrowSocketError(ERROR_INTERNET_CANNOT_CONNECT);
    }
    try
    {
        Wait(true, dwTimeoutMs);
        int error = 0;
        int size = sizeof(error);
        // The end of the wait alone does not prove success; SO_ERROR holds the result of the
        // connect, 0 when it went through.
        if (::getsockopt(static_cast<SOCKET>(m_socket.Get()), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 ||
            error != 0)
            ThrowSocketError(ERROR_INTERNET_CANNOT_CONNECT);
    }
    catch (CInternetException&)
    {
        m_socket.Reset();
        throw;
    }
    // The peer is recorded only after success, so a length other than 0 means m_peer holds an
    // address that did answer. Close leaves the record alone, and ConnectToPeerOf can use it
    // afterwards.
    const int kept = std::min(nLength, static_cast<int>(m_peer.size()));
    std::memcpy(m_peer.data(), pAddress, static_cast<size_t>(kept));
    m_nPeerLength = kept;
    // Replies and listings are small writes read at once: no waiting for more to send.
    BOOL noDelay = TRUE;
    ::setsockopt(static_cast<SOCKET>(m_socket.Get()), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
}

void CTcpSocket::Connect(LPCWSTR pstrHost, INTERNET_PORT nPort, DWORD dwTimeoutMs)
{
    StartWinsock();
    // The old connection goes first, so a Connect that fails leaves the object closed.
    Close();
    CheckCancel();
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    SAddressList addresses;
    // The largest port, 65535, needs five digits and a terminator, which fits.
    wchar_t port[8] = {};
    _itow(nPort, port, 10);
    if (::GetAddrInfoW(pstrHost, port, &hints, &addresses.list) != 0 || !addresses.list)
        ThrowSocketError(ERROR_INTERNET_NAME_NOT_RESOLVED);
    DWORD lastError = ERROR_INTERNET_CANNOT_CONNECT;
    // Each address gets the full time-out. A cancel stops the loop at once; other failures move on
    // to the next address, and the last one's code is thrown when none is left.
    for (const ADDRINFOW* address = addresses.list; address; address = address->ai_next)
    {
        try
        {
            ConnectTo(address->ai_addr, static_cast<int>(address->ai_addrlen), dwTimeoutMs);
            return;
        }
        catch (CInternetException& e)
        {
            if (e.m_dwError == ERROR_INTERNET_OPERATION_CANCELLED)
                throw;
            lastError = e.m_dwError;
        }
    }
    ThrowSocketError(lastError);
}

void CTcpSocket::ConnectToPeerOf(const CTcpSocket& other, INTERNET_PORT nPort, DWORD dwTimeoutMs)
{
    StartWinsock();
    Close();
    if (!other.m_nPeerLength)
        ThrowSocketError(ERROR_INTERNET_CANNOT_CONNECT);
    // A copy is changed, so the other socket's record keeps its own port. The port sits in a
    // family-specific structure and must be in network byte order.
    std::array<unsigned char, 128> address = other.m_peer;
    auto* peer = reinterpret_cast<sockaddr*>(address.data());
    if (peer->sa_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(peer)->sin6_port = htons(nPort);
    else
        reinterpret_cast<sockaddr_in*>(peer)->sin_port = htons(nPort);
    ConnectTo(address.data(), other.m_nPeerLength, dwTimeoutMs);
}

bool CTcpSocket::IsPeerIPv6() const
{
    return m_nPeerLength && reinterpret_cast<const sockaddr*>(m_peer.data())->sa_family == AF_INET6;
}

void CTcpSocket::Send(const void* pData, size_t nCount, DWORD dwTimeoutMs)
{
    const char* bytes = static_cast<const char*>(pData);
    // One send may take only part of the data, so the pointer and the count move on by what was
    // taken. With no bytes to send the loop is skipped, even on a closed socket. The time-out
    // starts afresh with each wait.
    while (nCount > 0)
    {
        if (!IsOpen())
            ThrowSocketError(ERROR_INTERNET_CONNECTION_ABORTED);
        Wait(true, dwTimeoutMs);
        // The cap of 1,048,576 bytes keeps the length within an int; 3,000,000 bytes need at least
        // three calls.
        const int sent = ::send(static_cast<SOCKET>(m_socket.Get()), bytes, static_cast<int>(std::min<size_t>(nCount, 1 << 20)), 0);
        if (sent == SOCKET_ERROR)
        {
            if (::WSAGetLastError() == WSAEWOULDBLOCK)
                continue;
            ThrowSocketError(ERROR_INTERNET_CONNECTION_RESET);
        }
        bytes += sent;
        nCount -= static_cast<size_t>(sent);
    }
}

// Makes one successful recv and returns what it gave, which may be less than nCount; a caller that
// needs a fixed amount must loop. Ask for at least one byte, since a recv of none also returns 0,
// the sign that the peer closed its side.
size_t CTcpSocket::Receive(void* pBuffer, size_t nCount, DWORD dwTimeoutMs)
{
    for (;;)
    {
        if (!IsOpen())
            ThrowSocketError(ERROR_INTERNET_CONNECTION_ABORTED);
        Wait(false, dwTimeoutMs);
        const int read = ::recv(static_cast<SOCKET>(m_socket.Get()), static_cast<char*>(pBuffer),
                                static_cast<int>(std::min<size_t>(nCount, 1 << 20)), 0);
        if (read != SOCKET_ERROR)
            return static_cast<size_t>(read);
        if (::WSAGetLastError() != WSAEWOULDBLOCK)
            ThrowSocketError(ERROR_INTERNET_CONNECTION_RESET);
    }
}
