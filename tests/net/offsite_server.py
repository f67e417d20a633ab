#!/usr/bin/env python3
"""A web server on loopback addresses for the tests and the benchmark of the offsite
check: plain HTTP and HTTPS on several 127.0.0.x addresses, each on a port the system
picks, with a route for each kind of answer. It prints one JSON line naming its
addresses, serves until its standard input closes, then writes the report: the peak
of open connections per address and every request with its time.

Routes (any address):
  /status/CODE            answers CODE
  /cf                     403 with cf-mitigated: challenge
  /redirect/CODE?to=URL   CODE with Location URL
  /chain/N                301 to /chain/N-1 ... /chain/0 answers 200
  /loop/a, /loop/b        302 to each other
  /slow/SECONDS           answers 200 after SECONDS (stops early when the client goes)
  /delay/MS/...           answers 200 after MS milliseconds
  /reset                  resets the connection after reading the request
  /huge                   200 with a body of 8 MiB
  /429/NAME?after=S       first 429 with Retry-After S, then 200
  /flaky/NAME             first 503, then 200
"""

import argparse
import json
import os
import select
import socket
import ssl
import struct
import sys
import threading
import time
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

LOCK = threading.Lock()
OPEN = {}
PEAK = {}
LOG = []
SEEN = set()
LIVE_LOG = None  # a file that gets each request as it comes, with --log
# With --unthrottle: each answer carries the header that lets another link checker
# ask more than ten times a second, for a benchmark beside it.
UNTHROTTLE = False
CONNECTION = threading.local()  # whether this thread's connection was counted closed


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def counted_closed(self):
        """Counts the connection closed, once: just before the last bytes the client
        waits for, so that the count never lags behind the client's end."""
        if CONNECTION.counted_closed:
            return
        CONNECTION.counted_closed = True
        self.server.count_closed()

    def answer(self, code, headers=(), body=b"answer\n"):
        try:
            reason = HTTPStatus(code).phrase
        except ValueError:
            reason = "Status"
        lines = ["HTTP/1.0 %d %s" % (code, reason), "Content-Type: text/plain"]
        lines += ["%s: %s" % header for header in headers]
        if UNTHROTTLE:
            lines.append("LinkChecker: unthrottled")
        data = ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body
        self.counted_closed()
        self.wfile.write(data)

    def client_gone(self, seconds):
        """Waits up to `seconds`; True as soon as the client closes its end."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return False
            readable, _, _ = select.select([self.connection], [], [], min(left, 0.05))
            if readable:
                try:
                    if self.connection.recv(1, socket.MSG_PEEK) == b"":
                        return True
                except (OSError, ssl.SSLError):
                    return True

    def first_time(self, name):
        with LOCK:
            first = name not in SEEN
            SEEN.add(name)
        return first

    def do_GET(self):
        address = self.server.server_address[0]
        entry = {"t": time.monotonic(), "address": address, "path": self.path,
                 "user_agent": self.headers.get("User-Agent", "")}
        with LOCK:
            LOG.append(entry)
            if LIVE_LOG is not None:
                LIVE_LOG.write(json.dumps(entry) + "\n")
                LIVE_LOG.flush()
        url = urlsplit(self.path)
        parts = url.path.strip("/").split("/")
        query = parse_qs(url.query)
        route = parts[0]
        if route == "status":
            self.answer(int(parts[1]))
        elif route == "cf":
            self.answer(403, [("cf-mitigated", "challenge")])
        elif route == "redirect":
            self.answer(int(parts[1]), [("Location", query["to"][0])])
        elif route == "chain":
            n = int(parts[1])
            if n == 0:
                self.answer(200)
            else:
                tail = "?" + url.query if url.query else ""
                self.answer(301, [("Location", "/chain/%d%s" % (n - 1, tail))])
        elif route == "loop":
            tail = "?" + url.query if url.query else ""
            self.answer(302, [("Location", ("/loop/b" if parts[1] == "a" else "/loop/a") + tail)])
        elif route == "slow":
            if not self.client_gone(float(parts[1])):
                self.answer(200)
        elif route == "delay":
            time.sleep(int(parts[1]) / 1000.0)
            self.answer(200)
        elif route == "reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                       struct.pack("ii", 1, 0))
            self.close_connection = True
            self.counted_closed()
            self.connection.close()
        elif route == "huge":
            # The client stops reading early: the count may lag here, so this route
            # wants an address of its own.
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n")
            block = b"x" * 65536
            for _ in range(128):
                self.wfile.write(block)
        elif route == "429":
            if self.first_time(self.path.split("?")[0]):
                self.answer(429, [("Retry-After", query["after"][0])])
            else:
                self.answer(200)
        elif route == "flaky":
            self.answer(503 if self.first_time(url.path) else 200)
        else:
            self.answer(404)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 128
    tls = None

    def handle_error(self, request, client_address):
        pass

    def count_closed(self):
        with LOCK:
            OPEN[self.server_address[0]] -= 1

    def finish_request(self, request, client_address):
        address = self.server_address[0]
        with LOCK:
            OPEN[address] = OPEN.get(address, 0) + 1
            PEAK[address] = max(PEAK.get(address, 0), OPEN[address])
        # Each connection has a thread of its own.
        CONNECTION.counted_closed = False
        wrapped = None
        try:
            if self.tls is not None:
                request.settimeout(10)
                wrapped = self.tls.wrap_socket(request, server_side=True)
                request = wrapped
            self.RequestHandlerClass(request, client_address, self)
        except (OSError, ssl.SSLError):
            pass
        finally:
            # Counted closed before the client can see the end of the answer.
            if not CONNECTION.counted_closed:
                self.count_closed()
            if wrapped is not None:
                wrapped.close()


def serve(address, tls=None):
    server = Server((address, 0), Handler)
    if tls is not None:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls[0], tls[1])
        server.tls = context
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--report", required=True)
    parser.add_argument("--http", action="append", default=[], help="an address for HTTP")
    parser.add_argument("--https", action="append", default=[],
                        help="ADDRESS,CERT,KEY for HTTPS")
    parser.add_argument("--refuse", action="append", default=[],
                        help="an address with a port that refuses connections")
    parser.add_argument("--log", help="a file that gets each request as it comes")
    parser.add_argument("--unthrottle", action="store_true")
    args = parser.parse_args()
    global LIVE_LOG, UNTHROTTLE
    UNTHROTTLE = args.unthrottle
    if args.log:
        LIVE_LOG = open(args.log, "w")
    names = {}
    servers = []
    for address in args.http:
        server = serve(address)
        servers.append(server)
        names[address] = "http://%s:%d" % server.server_address
    for https in args.https:
        address, cert, key = https.split(",")
        server = serve(address, (cert, key))
        servers.append(server)
        names[address] = "https://%s:%d" % server.server_address
    refusing = []
    for address in args.refuse:
        # Bound, never listening: a connection is refused, and the port stays ours.
        sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        sock.bind((address, 0))
        refusing.append(sock)
        names[address] = "http://%s:%d" % sock.getsockname()
    print(json.dumps(names), flush=True)
    sys.stdin.read()
    for server in servers:
        server.shutdown()
    with LOCK:
        report = {"peak": PEAK, "requests": LOG}
    with open(args.report + ".tmp", "w") as out:
        json.dump(report, out)
    os.replace(args.report + ".tmp", args.report)


if __name__ == "__main__":
    main()
