#!/usr/bin/python3
"""Local FTP servers for the FTP browser's tests, in one process (stopped by its pid; started
through tests/app/servers/url_servers.sh).

usage: ftp_servers.py ROOT PORTS_FILE

ROOT/ftp is served. Once every socket listens, PORTS_FILE gets one line
"ftp=N slowftp=N silent=N" (written under another name, then renamed).

ftp:     "user" / "secret" with every right, "reader" / "secret" with reading only,
         "hang" / "secret" whose listings are never answered, "hostile" / "secret" whose
         listings hold names that try to leave the folder (and, of a folder named "endless",
         never end), "dropping" / "secret" whose connection the server closes at the first
         command after a listing, and anonymous reading.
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


HOSTILE_MLSD = (b"type=file;size=3;modify=20240101000000; ok.txt\r\n"
                b"type=dir;modify=20240101000000; ..\r\n"
                b"type=dir;modify=20240101000000; ../../escape\r\n"
                b"type=file;size=1; a/b\r\n"
                b"type=file;size=1; a\\b\r\n"
                b"type=file;size=1; /abs\r\n"
                b"type=file;size=1; bell\x07\r\n"
                b"type=dir;modify=20240101000000; sub\r\n")
HOSTILE_LIST = (b"-rw-r--r-- 1 u g 3 Jan 01  2024 ok.txt\r\n"
                b"drwxr-xr-x 2 u g 0 Jan 01  2024 ..\r\n"
                b"drwxr-xr-x 2 u g 0 Jan 01  2024 ../../escape\r\n"
                b"-rw-r--r-- 1 u g 1 Jan 01  2024 a/b\r\n"
                b"-rw-r--r-- 1 u g 1 Jan 01  2024 a\\b\r\n"
                b"-rw-r--r-- 1 u g 1 Jan 01  2024 /abs\r\n"
                b"drwxr-xr-x 2 u g 0 Jan 01  2024 sub\r\n")


class Endless:
    """A listing that never ends."""

    chunk = b"type=file;size=1; again\r\n" * 4096

    def more(self):
        return self.chunk


class Handler(FTPHandler):
    """Listings of the user "hang" get no answer at all, not even an error; those of
    "hostile" are made up."""

    def _hangs(self):
        return self.username == "hang"

    def pre_process_command(self, line, cmd, arg):
        if self.username == "dropping" and getattr(self, "_listed", False):
            self.close()
            return
        return FTPHandler.pre_process_command(self, line, cmd, arg)

    def _made_up(self, path, listing):
        if self.username != "hostile":
            return False
        if os.path.basename(path.rstrip("/")) == "endless":
            self.push_dtp_data(Endless(), isproducer=True, cmd="MLSD")
        else:
            self.push_dtp_data(listing, cmd="MLSD")
        return True

    def ftp_LIST(self, path):
        self._listed = True
        if not self._hangs() and not self._made_up(path, HOSTILE_LIST):
            return FTPHandler.ftp_LIST(self, path)

    def ftp_NLST(self, path):
        if not self._hangs():
            return FTPHandler.ftp_NLST(self, path)

    def ftp_MLSD(self, path):
        self._listed = True
        if not self._hangs() and not self._made_up(path, HOSTILE_MLSD):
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
    authorizer.add_user("hostile", "secret", FTP_ROOT, perm="elr")
    authorizer.add_user("dropping", "secret", FTP_ROOT, perm="elradfmw")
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
