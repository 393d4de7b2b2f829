// CTcpSocket: one TCP connection of our own, for a protocol step the system's internet
// library does too slowly (it reads an FTP listing a byte at a time). The socket is owned by
// the object and closed once, in Close or the destructor.
//
// Threads: one thread uses the object. Every wait (connect, send, receive) is cut into short
// slices: it ends with ERROR_INTERNET_TIMEOUT after the time given, and within a slice after
// the cancel flag (set from any thread) turns true, with ERROR_INTERNET_OPERATION_CANCELLED.
// So a server that never answers holds the thread no longer than its time-out or its cancel.
//
// Failures throw CInternetException with WinINet's codes (name not resolved, cannot connect,
// time-out, cancelled, connection reset); nothing else throws.
#pragma once

#include "framework/base/Handle.h"
#include "framework/base/String.h"

#include <wininet.h>

#include <array>
#include <atomic>
#include <cstddef>

struct SSocketTraits
{
    static UINT_PTR Invalid() noexcept { return ~UINT_PTR(0); }
    static void Close(UINT_PTR socket) noexcept;
};
using CSocketHandle = CUniqueHandle<UINT_PTR, SSocketTraits>;

class CTcpSocket
{
public:
    // pCancel (may be null) must outlive the object.
    explicit CTcpSocket(const std::atomic<bool>* pCancel = nullptr) : m_pCancel(pCancel) {}
    CTcpSocket(const CTcpSocket&) = delete;
    CTcpSocket& operator=(const CTcpSocket&) = delete;

    // Resolves the host (IPv4 or IPv6) and connects to the first address that answers.
    void Connect(LPCWSTR pstrHost, INTERNET_PORT nPort, DWORD dwTimeoutMs);
    // Connects to the address another socket is connected to, at another port.
    void ConnectToPeerOf(const CTcpSocket& other, INTERNET_PORT nPort, DWORD dwTimeoutMs);
    // Sends every byte.
    void Send(const void* pData, size_t nCount, DWORD dwTimeoutMs);
    // Waits up to the time-out for data; the bytes read (at most nCount), 0 when the peer
    // closed its side.
    size_t Receive(void* pBuffer, size_t nCount, DWORD dwTimeoutMs);
    void Close() { m_socket.Reset(); }
    bool IsOpen() const { return m_socket.IsValid(); }
    bool IsPeerIPv6() const;

private:
    // Waits for the socket to be readable (or writable); throws on time-out or cancel.
    void Wait(bool bWrite, DWORD dwTimeoutMs) const;
    void CheckCancel() const;
    void ConnectTo(const void* pAddress, int nLength, DWORD dwTimeoutMs);

    CSocketHandle m_socket;
    const std::atomic<bool>* m_pCancel;
    std::array<unsigned char, 128> m_peer = {}; // the connected address (a sockaddr)
    int m_nPeerLength = 0;
};
