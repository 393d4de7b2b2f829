#!/usr/bin/python3
"""Local servers for the URL transfer tests, in one process (stopped by its pid).

usage: url_servers.py ROOT PORTS_FILE

ROOT/http and ROOT/ftp are served. Once every socket listens, PORTS_FILE gets one line
"http=N ftp=N slowftp=N silent=N https=N" (written under another name, then renamed).

http:   /files/NAME     the file with its Content-Length
        /nolength/NAME  the file without Content-Length (the end is the close)
        /slow/NAME      the file with its length, 4 KB every 50 ms
        /status/N       an answer with status N and a small page
        anything else   404
https:  the http paths over TLS with a self-signed certificate made at start (openssl), which
        nothing trusts; 0 when openssl is missing.
silent: accepts connections and never answers.
ftp:    user "user" / "secret" (every right), "norename" / "secret" (no rename), "hold" /
        "secret" (reads as "user" does; an upload is never answered: the server holds it),
        anonymous reading; slowftp: the same users over data connections limited to 64 KB/s.
"""
import os

# ctest starts tests side by side: this process may have inherited the output pipes of other
# test programs, and would hold them open (ctest then waits for those tests until they time
# out). Nothing but stdin, stdout and stderr is kept.
os.closerange(3, os.sysconf("SC_OPEN_MAX"))

import http.server
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import IOLoop
from pyftpdlib.servers import FTPServer

ROOT = os.path.abspath(sys.argv[1])
PORTS_FILE = sys.argv[2]
HTTP_ROOT = os.path.join(ROOT, "http")
FTP_ROOT = os.path.join(ROOT, "ftp")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_file(self, name, with_length, delay):
        path = os.path.join(HTTP_ROOT, os.path.basename(name))
        if not os.path.isfile(path):
            return self.send_status(404)
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if with_length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        step = 4096 if delay else 1 << 20
        for i in range(0, len(body), step):
            self.wfile.write(body[i:i + step])
            if delay:
                self.wfile.flush()
                time.sleep(delay)

    def send_status(self, code):
        body = ("<html><body>Status %d</body></html>" % code).encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        try:
            parts = self.path.split("/", 2)
            kind = parts[1] if len(parts) > 1 else ""
            rest = parts[2] if len(parts) > 2 else ""
            if kind == "files":
                self.send_file(rest, True, 0)
            elif kind == "nolength":
                self.send_file(rest, False, 0)
            elif kind == "slow":
                self.send_file(rest, True, 0.05)
            elif kind == "status" and rest.isdigit():
                self.send_status(int(rest))
            else:
                self.send_status(404)
        except (BrokenPipeError, ConnectionResetError):
            pass


class ThreadingServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def silent_server():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    held = []

    def accept():
        while True:
            connection, _ = listener.accept()
            held.append(connection)  # kept open, never answered

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def https_server():
    key = os.path.join(ROOT, "key.pem")
    cert = os.path.join(ROOT, "cert.pem")
    try:
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert],
                       check=True, capture_output=True)
    except (OSError, subprocess.CalledProcessError):
        return 0
    secure = ThreadingServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    threading.Thread(target=secure.serve_forever, daemon=True).start()
    return secure.server_address[1]


class FtpHandler(FTPHandler):
    """Uploads of the user "hold" get no answer at all: the transfer waits for ever."""

    def ftp_STOR(self, file, mode="w"):
        if self.username != "hold":
            return FTPHandler.ftp_STOR(self, file, mode)


def ftp_server(ioloop, throttled):
    authorizer = DummyAuthorizer()
    authorizer.add_user("user", "secret", FTP_ROOT, perm="elradfmwMT")
    authorizer.add_user("norename", "secret", FTP_ROOT, perm="elradwM")
    authorizer.add_user("hold", "secret", FTP_ROOT, perm="elradfmwMT")
    authorizer.add_anonymous(FTP_ROOT)
    handler = type("Handler", (FtpHandler,), {})
    handler.authorizer = authorizer
    if throttled:
        dtp = type("Dtp", (ThrottledDTPHandler,), {})
        dtp.read_limit = 64 * 1024
        dtp.write_limit = 64 * 1024
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler, ioloop=ioloop)
    return server, server.socket.getsockname()[1]


def main():
    os.makedirs(HTTP_ROOT, exist_ok=True)
    os.makedirs(FTP_ROOT, exist_ok=True)
    web = ThreadingServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=web.serve_forever, daemon=True).start()
    silent = silent_server()
    https = https_server()
    ioloop = IOLoop()
    ftp, ftp_port = ftp_server(ioloop, False)
    _, slow_port = ftp_server(ioloop, True)
    temporary = PORTS_FILE + ".new"
    with open(temporary, "w") as f:
        f.write("http=%d ftp=%d slowftp=%d silent=%d https=%d\n"
                % (web.server_address[1], ftp_port, slow_port, silent, https))
    os.replace(temporary, PORTS_FILE)
    ftp.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
