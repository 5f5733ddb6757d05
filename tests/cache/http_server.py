#!/usr/bin/env python3
"""Loopback HTTP server for the download tests: serves generated files and
misbehaves on request. Listens on 127.0.0.1 only, on a free port.

  http_server.py start STATEFILE   start in the background; STATEFILE gets "port pid"
  http_server.py stop STATEFILE    stop the server started with that file
  http_server.py serve STATEFILE   run in the foreground

Answers with Content-Length keep the connection open for the next request when the client asked for that:
HTTP/1.1 without "Connection: close", or HTTP/1.0 with "Connection: keep-alive".
Every other answer closes the connection after it, and so does every request
that is not HTTP/1.1 or asked for keep-alive (those answers say HTTP/1.0).

Paths:
  /file/NAME?size=N        N bytes (default 1000) derived from NAME, with Content-Length
  /sized/N/NAME            the bytes of /file/NAME?size=N (no query in the name)
  /status/CODE             that status and a short body
  /partial                 206 with "Content-Range: bytes 5-9/10" and 5 bytes
  /nolength/NAME?size=N    the bytes of /file without Content-Length
  /longer                  Content-Length 10, then 20 bytes
  /dropped                 Content-Length 100000, then 1000 bytes and the connection closes
  /endless-headers         header lines without end
  /many-headers            500 header lines, then a body
  /long-line               one header line of 10000 bytes
  /stall                   status and headers, then nothing until the client leaves
  /trickle/NAME?size=N     the bytes of /file with Content-Length, a few bytes at a time with pauses
  /chunked/NAME?size=N     the bytes of /file as an HTTP/1.1 chunked body (with an extension and a trailer)
                           and "Connection: close"
  /gzip/NAME?size=N        the bytes of /file gzip-coded, with Content-Encoding: gzip
  /drip/NAME               Content-Length 100, then one byte every 0.3 s until the client leaves
  /flood                   no Content-Length, then 64 KB pieces until the client leaves
  /redirect/NAME           302 to /file/NAME
  /echo                    the request head (and body) as the response body
  /hits/PATH               how many requests reached /PATH so far
  /conn/NAME               "SERIAL COUNT": the connection's serial number and how many requests it carried
  /drop-next/NAME?size=N   the bytes of /file; the next request on the connection is read and not answered
  /close-idle/NAME?size=N  the bytes of /file as a kept answer, then the connection closes after 0.2 s
  /bmp/WxH/RRGGBB          a one-colour 24-bit bitmap file
  /gif/WxH/RRGGBB,RRGGBB   a GIF with one frame of each colour (up to 4), delays of 5 hundredths
  /held/KEY/PATH           /PATH, answered once /release/KEY was requested (30 s at most)
  /release/KEY             lets the requests held under KEY go on
  /notimage/NAME           200 with bytes that are no image
"""
import functools
import gzip
import os
import signal
import socket
import socketserver
import struct
import sys
import threading
import time
import urllib.parse
from collections import Counter

hits = Counter()
hits_lock = threading.Lock()
connections = 0
# How long a kept connection waits for its next request.
IDLE_TIMEOUT = 30
holds = {}
holds_lock = threading.Lock()


def hold_event(key):
    with holds_lock:
        return holds.setdefault(key, threading.Event())


@functools.lru_cache(maxsize=1024)
def content(name, size):
    seed = name.encode() or b"x"
    return bytes((seed[i % len(seed)] + i * 7) & 0xFF for i in range(size))


def gif(shape):
    """A GIF from "WxH/RRGGBB,RRGGBB,...": one solid frame per colour."""
    size, colours = shape.split("/")
    w, h = (int(v) for v in size.split("x"))
    palette = [bytes.fromhex(c) for c in colours.split(",")][:4]
    table = b"".join(palette) + b"\0\0\0" * (4 - len(palette))
    out = b"GIF89a" + struct.pack("<HHBBB", w, h, 0x81, 0, 0) + table
    for index in range(len(palette)):
        # 3-bit codes: a clear code before every second pixel keeps the code
        # table from growing, so no compression is needed.
        codes = []
        for i in range(w * h):
            if i % 2 == 0:
                codes.append(4)
            codes.append(index)
        codes.append(5)
        bits = sum(code << (3 * n) for n, code in enumerate(codes))
        data = bits.to_bytes((3 * len(codes) + 7) // 8, "little")
        blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
        out += b"\x21\xf9\x04\x00" + struct.pack("<H", 5) + b"\x00\x00"
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x02" + blocks + b"\x00"
    return out + b"\x3b"


def bmp(shape):
    """A 24-bit bitmap file from "WxH/RRGGBB" (one colour)."""
    size, colour = shape.split("/")
    w, h = (int(v) for v in size.split("x"))
    r, g, b = bytes.fromhex(colour)
    row = bytes([b, g, r]) * w
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * h
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


class Handler(socketserver.StreamRequestHandler):
    def read_head(self):
        lines = []
        while True:
            line = self.rfile.readline(65537)
            if not line or line in (b"\r\n", b"\n"):
                break
            lines.append(line)
        return lines

    def send(self, status, body=b"", headers=(), length=True):
        """An ordinary answer, kept open when the client asked for that and the
        body is framed by its length."""
        headers = list(headers)
        self.keep = self.wants_keep and length
        version = "1.1" if self.keep else "1.0"
        if self.keep and self.request_version == "HTTP/1.0":
            headers.append("Connection: keep-alive")
        out = [f"HTTP/{version} {status}\r\n".encode(), b"Server: kel-test\r\n"]
        out += [h.encode() + b"\r\n" for h in headers]
        if length:
            out.append(f"Content-Length: {len(body)}\r\n".encode())
        out.append(b"\r\n")
        self.wfile.write(b"".join(out) + body)

    def handle(self):
        global connections
        with hits_lock:
            connections += 1
            self.serial = connections
        self.requests = 0
        self.drop_next = False
        while self.handle_one():
            self.connection.settimeout(IDLE_TIMEOUT)

    def handle_one(self):
        """Serves one request; True when the connection stays open for the next."""
        try:
            head = self.read_head()
        except OSError:
            return False
        self.connection.settimeout(None)
        if not head or self.drop_next:
            return False
        request_line = head[0].decode("latin-1").split()
        if len(request_line) < 2:
            return False
        self.requests += 1
        self.request_version = request_line[2] if len(request_line) > 2 else "HTTP/0.9"
        tokens = set()
        for line in head[1:]:
            field, _, value = line.decode("latin-1").partition(":")
            if field.strip().lower() == "connection":
                tokens |= {t.strip().lower() for t in value.split(",")}
        self.wants_keep = (self.request_version == "HTTP/1.1" and "close" not in tokens) or \
                          (self.request_version == "HTTP/1.0" and "keep-alive" in tokens)
        self.keep = False
        self.dispatch(head, request_line)
        return self.keep

    def dispatch(self, head, request_line):
        url = urllib.parse.urlsplit(request_line[1])
        path = url.path
        query = urllib.parse.parse_qs(url.query)
        size = int(query.get("size", ["1000"])[0])
        with hits_lock:
            hits[path] += 1
        body_in = b""
        for line in head:
            if line.lower().startswith(b"content-length:"):
                body_in = self.rfile.read(int(line.split(b":")[1]))
        parts = path.split("/")
        kind = parts[1] if len(parts) > 1 else ""
        name = "/".join(parts[2:])
        if kind == "held" and len(parts) > 3:
            hold_event(parts[2]).wait(30)
            parts = [""] + parts[3:]
            kind, name = parts[1], "/".join(parts[2:])
            # The held answer closes its connection, as it always did.
            self.wants_keep = False
        if kind == "file":
            self.send("200 OK", content(name, size))
        elif kind == "sized" and len(parts) > 3 and parts[2].isdigit():
            self.send("200 OK", content("/".join(parts[3:]), int(parts[2])))
        elif kind == "status":
            self.send(f"{name} Status", b"error page")
        elif kind == "partial":
            self.send("206 Partial Content", b"fghij", ["Content-Range: bytes 5-9/10"])
        elif kind == "nolength":
            self.send("200 OK", content(name, size), length=False)
        elif kind == "longer":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\n" + b"x" * 20)
        elif kind == "dropped":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + b"y" * 1000)
        elif kind == "endless-headers":
            self.wfile.write(b"HTTP/1.0 200 OK\r\n")
            try:
                for i in range(100000):
                    self.wfile.write(f"X-Filler-{i}: {i}\r\n".encode())
            except OSError:
                pass
        elif kind == "many-headers":
            lines = "".join(f"X-Filler-{i}: {i}\r\n" for i in range(500))
            self.wfile.write(f"HTTP/1.0 200 OK\r\n{lines}Content-Length: 4\r\n\r\nbody".encode())
        elif kind == "long-line":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nX-Long: " + b"z" * 10000 + b"\r\n\r\nbody")
        elif kind == "stall":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\nabc")
            self.wfile.flush()
            self.connection.settimeout(120)
            try:
                self.connection.recv(1)
            except OSError:
                pass
        elif kind == "trickle":
            data = content(name, size)
            self.wfile.write(f"HTTP/1.0 200 OK\r\nContent-Length: {len(data)}\r\n\r\n".encode())
            for i in range(0, len(data), 7):
                self.wfile.write(data[i:i + 7])
                self.wfile.flush()
                time.sleep(0.01)
        elif kind == "chunked":
            data = content(name, size)
            out = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
            for n, i in enumerate(range(0, len(data), 700)):
                piece = data[i:i + 700]
                out += f"{len(piece):x}{';ext=1' if n == 1 else ''}\r\n".encode() + piece + b"\r\n"
            self.wfile.write(out + b"0\r\nX-Trailer: t\r\n\r\n")
        elif kind == "gzip":
            self.send("200 OK", gzip.compress(content(name, size)), ["Content-Encoding: gzip"])
        elif kind == "drip":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n")
            try:
                for _ in range(100):
                    self.wfile.write(b"d")
                    self.wfile.flush()
                    time.sleep(0.3)
            except OSError:
                pass
        elif kind == "flood":
            self.wfile.write(b"HTTP/1.0 200 OK\r\n\r\n")
            piece = b"f" * 65536
            try:
                for _ in range(8192):
                    self.wfile.write(piece)
            except OSError:
                pass
        elif kind == "redirect":
            self.send("302 Found", b"", [f"Location: /file/{name}"])
        elif kind == "echo":
            self.send("200 OK", b"".join(head) + b"\r\n" + body_in)
        elif kind == "hits":
            with hits_lock:
                count = hits["/" + name]
            self.send("200 OK", str(count).encode())
        elif kind == "bmp":
            self.send("200 OK", bmp(name))
        elif kind == "gif":
            self.send("200 OK", gif(name))
        elif kind == "release":
            hold_event(name).set()
            self.send("200 OK", b"released")
        elif kind == "conn":
            self.send("200 OK", f"{self.serial} {self.requests}".encode())
        elif kind == "drop-next":
            self.send("200 OK", content(name, size))
            self.drop_next = True
        elif kind == "close-idle":
            self.send("200 OK", content(name, size))
            time.sleep(0.2)
            self.keep = False
        elif kind == "notimage":
            self.send("200 OK", b"this is not an image at all")
        else:
            self.send("404 Not Found", b"no such path")


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def serve(state):
    server = Server(("127.0.0.1", 0), Handler)
    tmp = state + ".tmp"
    with open(tmp, "w") as f:
        f.write(f"{server.server_address[1]} {os.getpid()}\n")
    os.replace(tmp, state)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    server.serve_forever()


def start(state):
    if os.path.exists(state):
        stop(state)
    pid = os.fork()
    if pid == 0:
        os.setsid()
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        try:
            serve(state)
        finally:
            os._exit(0)
    for _ in range(200):
        if os.path.exists(state):
            return 0
        time.sleep(0.05)
    return 1


def stop(state):
    try:
        with open(state) as f:
            pid = int(f.read().split()[1])
        os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError, IndexError):
        pass
    try:
        os.remove(state)
    except OSError:
        pass
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("start", "stop", "serve"):
        print(__doc__)
        sys.exit(2)
    action, state_file = sys.argv[1], os.path.abspath(sys.argv[2])
    if action == "serve":
        serve(state_file)
    else:
        sys.exit(start(state_file) if action == "start" else stop(state_file))
