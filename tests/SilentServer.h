// A server on the loopback address that never answers: the system takes connections into
// its backlog; WaitForRequest accepts one and reads the request, which is then held open
// with no answer. For tests of what a client does while it waits (time-outs, cancels).
#pragma once

#include "framework/inet/Socket.h"

class SilentServer
{
public:
    SilentServer();
    // The port it listens on; 0 when it could not start.
    int Port() const { return m_port; }
    // Whether a request came in whole (up to its empty line) within the patience.
    bool WaitForRequest();

private:
    CSocketHandle m_listener;
    CSocketHandle m_connection; // held open, never answered
    int m_port = 0;
};
