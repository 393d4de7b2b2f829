#!/usr/bin/python3
"""Local FTP servers for the FTP browser's tests, in one process (stopped by its pid; started
through tests/app/servers/url_servers.sh).

usage: ftp_servers.py ROOT PORTS_FILE

ROOT/ftp is served. Once every socket listens, PORTS_FILE gets one line
"ftp=N slowftp=N silent=N" (written under another name, then renamed).

ftp:     "user" / "secret" with every right, "reader" / "secret" with reading only,
         "hang" / "secret" whose listings are never answered, and anonymous reading.
slowftp: the same users over data connections limited to 64 KB/s.
silent:  accepts connections and never greets.
"""
import os

# ctest starts tests side by side: keep no inherited descriptor but the standard three.
os.closerange(3, os.sysconf("SC_OPEN_MAX"))

import socket
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer

ROOT = os.path.abspath(sys.argv[1])
PORTS_FILE = sys.argv[2]
FTP_ROOT = os.path.join(ROOT, "ftp")


class Handler(FTPHandler):
    """Listings of the user "hang" get no answer at all, not even an error."""

    def _hangs(self):
        return self.username == "hang"

    def ftp_LIST(self, path):
        if not self._hangs():
            return FTPHandler.ftp_LIST(self, path)

    def ftp_NLST(self, path):
        if not self._hangs():
            return FTPHandler.ftp_NLST(self, path)

    def ftp_MLSD(self, path):
        if not self._hangs():
            return FTPHandler.ftp_MLSD(self, path)


def silent_server():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    held = []

    def accept():
        while True:
            connection, _ = listener.accept()
            held.append(connection)  # kept open, never greeted

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def ftp_server(ioloop, throttled):
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "secret", FTP_ROOT, perm="elradfmwMT")
    authorizer.add_user("reader", "secret", FTP_ROOT, perm="elr")
    authorizer.add_user("hang", "secret", FTP_ROOT, perm="elr")
    authorizer.add_anonymous(FTP_ROOT)
    handler = type("Handler", (Handler,), {})
    handler.authorizer = authorizer
    if throttled:
        dtp = type("Dtp", (ThrottledDTPHandler,), {})
        dtp.read_limit = 64 * 1024
        dtp.write_limit = 64 * 1024
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler, ioloop=ioloop)
    return server, server.socket.getsockname()[1]


def main():
    os.makedirs(FTP_ROOT, exist_ok=True)
    silent = silent_server()
    ioloop = IOLoop()
    ftp, ftp_port = ftp_server(ioloop, False)
    _, slow_port = ftp_server(ioloop, True)
    temporary = PORTS_FILE + ".new"
    with open(temporary, "w") as f:
        f.write("ftp=%d slowftp=%d silent=%d\n" % (ftp_port, slow_port, silent))
    os.replace(temporary, PORTS_FILE)
    ftp.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
