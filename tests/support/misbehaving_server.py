#!/usr/bin/python3
"""A song server that misbehaves on purpose, over HTTPS on loopback.

Every request path is /<behaviour>/<song file>; the behaviours are listed in
BEHAVIOURS below. With --plain it is instead a plain-HTTP server that answers
every request with a song: the place a misbehaving redirect or playlist points
at, which must never be asked for anything.

Prints "port N" once it listens, then logs one line per request to --log
("<path> <behaviour> <If-Range> <Range>", "-" for a header not sent), "away for N s" when a host goes away, and,
with --plain, one line per connection.
Runs until killed.
"""
import argparse
import http.server
import itertools
import os
import socket
import socketserver
import ssl
import struct
import sys
import threading
import time
import urllib.parse
import zlib

GiB = 1 << 30
BLOCK = 16 * 1024
# Endless bodies stop after this much, so that a player that never stops
# reading cannot keep the test machine busy for ever.
ENDLESS_LIMIT = 8 * GiB


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "misbehaving"
    sys_version = ""

    def log_message(self, *args):
        pass

    def note(self, status):
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(f"{self.path} {status} {self.headers.get('If-Range', '-')} "
                      f"{self.headers.get('Range', '-')}\n")

    def do_GET(self):
        parts = self.path.split("/", 2)
        behaviour, name = (parts[1], parts[2]) if len(parts) == 3 else ("", "")
        song = self.song(name)
        if self.server.plain:
            self.note(200)
            return self.full(song, drop_at=None)
        action = BEHAVIOURS.get(behaviour)
        if action is None or (song is None and behaviour not in NO_SONG):
            self.note(404)
            return self.reply(404, b"not here", "text/plain")
        self.note(behaviour)
        return action(self, song, name)

    def song(self, name):
        name = urllib.parse.unquote(name)
        if ".." in name.split("/"):
            return None
        path = os.path.join(self.server.songs, name)
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return None

    def reply(self, status, body, kind="audio/mpeg", extra=()):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for key, value in extra:
            self.send_header(key, value)
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def plain_url(self, name):
        return f"http://127.0.0.1:{self.server.plain_port}/songs/{name}"

    def full(self, song, drop_at, ranges=False):
        start = 0
        status = 200
        extra = [("Accept-Ranges", "bytes"), ("ETag", etag(song))] if ranges else []
        wanted = self.headers.get("Range", "")
        if ranges and wanted.startswith("bytes="):
            start = int(wanted[6:].split("-")[0] or 0)
            status = 206
            extra.append(("Content-Range", f"bytes {start}-{len(song) - 1}/{len(song)}"))
        body = song[start:]
        self.send_response(status)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("Content-Length", str(len(body)))
        for key, value in extra:
            self.send_header(key, value)
        self.end_headers()
        if drop_at is None:
            self.wfile.write(body)
        else:
            self.wfile.write(body[: max(drop_at - start, 0)])
            self.drop()

    def drop(self):
        self.wfile.flush()
        self.close_connection = True
        self.connection.shutdown(2)

    def chunked(self, blocks, length=None):
        """Sends the blocks; a None block drops the connection there."""
        self.send_response(200)
        self.send_header("Content-Type", "audio/mpeg")
        if length is None:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        sent = 0
        for block in blocks:
            if block is None:
                return self.drop()
            if sent >= ENDLESS_LIMIT:
                return self.drop()
            sent += len(block)
            if length is None:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(block), block))
            else:
                self.wfile.write(block)
        if length is None:
            self.wfile.write(b"0\r\n\r\n")
        self.close_connection = True

    # The behaviours.

    def songs(self, song, name):
        self.full(song, drop_at=None, ranges=True)

    def cut(self, song, name):
        # Half the song, then the connection drops; ranges not supported, so
        # every retry starts again from byte 0 and drops again.
        self.full(song, drop_at=len(song) // 2)

    def cut_chunked(self, song, name):
        self.chunked(itertools.chain(pieces(song[: len(song) // 2]), [None]))

    def cut_ranged(self, song, name):
        # Supports ranges; only the first request of a song is cut.
        first = name not in self.server.seen
        self.server.seen.add(name)
        self.full(song, drop_at=len(song) // 2 if first else None, ranges=True)

    def chunked_whole(self, song, name):
        self.chunked(pieces(song))

    def endless(self, song, name):
        self.chunked(itertools.cycle(pieces(frames(song))))

    def huge(self, song, name):
        self.chunked(itertools.cycle(pieces(frames(song))), length=2 * GiB)

    def zeros(self, song, name):
        self.chunked(itertools.chain(pieces(song), itertools.repeat(bytes(BLOCK))),
                     length=len(song) + 2 * GiB)

    def zeros_endless(self, song, name):
        self.chunked(itertools.chain(pieces(song), itertools.repeat(bytes(BLOCK))))

    def junk(self, song, name):
        self.chunked(itertools.chain(pieces(song), (os.urandom(BLOCK) for _ in itertools.count())))

    def to_plain(self, song, name):
        self.redirect(self.plain_url(name))

    def to_https(self, song, name):
        self.redirect(f"https://127.0.0.1:{self.server.server_address[1]}/songs/{name}")

    def to_file(self, song, name):
        self.redirect("file://" + os.path.join(self.server.songs, name))

    def to_data(self, song, name):
        self.redirect("data:audio/mpeg;base64,AAAA")

    def m3u(self, song, name):
        body = f"#EXTM3U\n#EXTINF:2,Song\n{self.plain_url(name)}\n".encode()
        self.reply(200, body)

    def hls(self, song, name):
        body = (f"#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n"
                f"#EXTINF:2.0,\n{self.plain_url(name)}\n#EXT-X-ENDLIST\n")
        self.reply(200, body.encode())

    def pls(self, song, name):
        body = f"[playlist]\nFile1={self.plain_url(name)}\nNumberOfEntries=1\nVersion=2\n"
        self.reply(200, body.encode())

    # Outages and hosts that lie about ranges. A song is sent no faster than
    # THROTTLE bytes a second, so that the player's cache cannot hide what
    # happens to the host.

    def away_refusing(self, song, name):
        self.away(song, name, silent=False)

    def away_silent(self, song, name):
        self.away(song, name, silent=True)

    def away_slow(self, song, name):
        # Back over a link slower than the song: taking it up again takes
        # longer than the player's pace of tries.
        self.away(song, name, silent=True, back_rate=THROTTLE // 2)

    def away(self, song, name, silent, back_rate=None):
        """The first request of a song plays for a few seconds, then the host
        goes away for --away-seconds: refusing (each connection reset as it
        comes) or a black hole (connections accepted and left silent). Then
        it answers again, ranges and all, at back_rate if given."""
        server = self.server
        with server.away_lock:
            if time.monotonic() < server.away_until:
                return self.gone(silent)
            first = ("away", name) not in server.seen
            server.seen.add(("away", name))
        start, status, extra = self.honest_range(song)
        self.headers_for(status, len(song) - start, extra)
        deadline = time.monotonic() + server.away_after if first else None
        rate = THROTTLE if first or back_rate is None else back_rate
        for sent in self.throttled(song[start:], rate):
            if deadline is not None and time.monotonic() >= deadline:
                with server.away_lock:
                    server.away_until = time.monotonic() + server.away_seconds
                with open(server.log_path, "a", encoding="utf-8") as log:
                    log.write(f"away for {server.away_seconds} s\n")
                return self.gone(silent)

    def gone(self, silent):
        if silent:
            # Accepted, and nothing more until the host is back.
            while time.monotonic() < self.server.away_until:
                time.sleep(0.2)
        self.close_connection = True
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()

    def ranges_from_zero(self, song, name):
        # Says it takes ranges, then answers a resume with the whole song.
        self.lying(song, name, lambda: self.whole_with_ranges(song))

    def ranges_416(self, song, name):
        def refuse():
            self.reply(416, b"", extra=[("Content-Range", f"bytes */{len(song)}")])
        self.lying(song, name, refuse)

    def ranges_short(self, song, name):
        # A resume gets its right range in the header, and a body that stops
        # a little way in.
        def short():
            start, status, extra = self.honest_range(song)
            self.headers_for(status, len(song) - start, extra)
            self.wfile.write(song[start : start + SHORT_BODY])
            self.drop()
        self.lying(song, name, short)

    def range_wrong(self, song, name):
        # A resume is answered from a place other than the one asked for,
        # and says so.
        def wrong():
            start = int(self.headers["Range"][6:].split("-")[0]) + WRONG_BY
            self.headers_for(206, len(song) - start, [
                ("Content-Range", f"bytes {start}-{len(song) - 1}/{len(song)}")])
            self.wfile.write(song[start:])
        self.lying(song, name, wrong)

    def changing(self, song, name):
        """The first request of a song is dropped half-way; from then on the
        host serves another file of the same length at the address, with
        another ETag, honouring If-Range as HTTP has it."""
        first = ("changing", name) not in self.server.seen
        self.server.seen.add(("changing", name))
        if first:
            return self.lying(song, name, None)
        other = song[::-1]
        start, status, extra = self.honest_range(other)
        if self.headers.get("If-Range", etag(other)) != etag(other):
            start, status, extra = 0, 200, [("ETag", etag(other))]
        self.headers_for(status, len(other) - start, extra)
        self.wfile.write(other[start:])

    def silent(self, song, name):
        # Accepts the request and never answers it.
        deadline = time.monotonic() + SILENT_SECONDS
        while time.monotonic() < deadline:
            time.sleep(0.2)
        self.drop()

    def lying(self, song, name, resume):
        """The first request of a song is dropped half-way; what follows is a
        resume, answered by resume()."""
        first = ("lying", name) not in self.server.seen
        self.server.seen.add(("lying", name))
        if not first and self.headers.get("Range", "bytes=0-") != "bytes=0-":
            return resume()
        start, status, extra = self.honest_range(song)
        self.headers_for(status, len(song) - start, extra)
        half = len(song) // 2
        for sent in self.throttled(song[start:]):
            if first and start + sent >= half:
                return self.drop()

    def whole_with_ranges(self, song):
        self.headers_for(200, len(song), [("Accept-Ranges", "bytes")])
        for _ in self.throttled(song):
            pass

    def honest_range(self, song):
        wanted = self.headers.get("Range", "")
        extra = [("Accept-Ranges", "bytes"), ("ETag", etag(song))]
        if not wanted.startswith("bytes="):
            return 0, 200, extra
        start = int(wanted[6:].split("-")[0] or 0)
        extra.append(("Content-Range", f"bytes {start}-{len(song) - 1}/{len(song)}"))
        return start, 206, extra

    def headers_for(self, status, length, extra):
        self.send_response(status)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("Content-Length", str(length))
        for key, value in extra:
            self.send_header(key, value)
        self.end_headers()

    def throttled(self, body, rate=None):
        """Sends the body at rate (THROTTLE) bytes a second; yields the count
        sent after each piece, so the caller can stop it there."""
        rate = rate or THROTTLE
        piece = rate // 8
        sent = 0
        while sent < len(body):
            self.wfile.write(body[sent : sent + piece])
            self.wfile.flush()
            sent += min(piece, len(body) - sent)
            yield sent
            time.sleep(piece / rate)

    # Redirects: chains that stay on HTTPS (same host, another port and host
    # name, up to five hops, every status that redirects), chains that must be
    # refused (a hop to plain HTTP, to another scheme, to a host whose
    # certificate names another, a loop, a sixth hop), and signed addresses
    # that expire.

    def https_url(self, path, host="127.0.0.1", port=None):
        return f"https://{host}:{port or self.server.server_address[1]}{path}"

    def redirect_with(self, status, location):
        self.send_response(status)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    @staticmethod
    def moved(status):
        return lambda self, song, name: self.redirect_with(status, self.https_url(f"/songs/{name}"))

    @staticmethod
    def hops(count):
        """count redirects in a row, the last to the song."""
        def action(self, song, name):
            path = f"/hops-{count - 1}/{name}" if count > 1 else f"/songs/{name}"
            self.redirect_with(302, self.https_url(path))
        return action

    def to_edge(self, song, name):
        # Another port and another name for the host, as a CDN edge is.
        self.redirect_with(307, self.https_url(f"/songs/{name}", "localhost", self.server.edge_port))

    def to_edge_then_plain(self, song, name):
        self.redirect_with(302, self.https_url(f"/to-plain/{name}", "localhost", self.server.edge_port))

    def to_wrong_host(self, song, name):
        self.redirect_with(302, self.https_url(f"/songs/{name}", port=self.server.wrong_port))

    def to_ftp(self, song, name):
        self.redirect_with(302, f"ftp://127.0.0.1:{self.server.plain_port}/songs/{name}")

    def loop(self, song, name):
        self.redirect_with(302, self.https_url(f"/loop-back/{name}"))

    def loop_back(self, song, name):
        self.redirect_with(301, self.https_url(f"/loop/{name}"))

    @staticmethod
    def signing(refusal, drop):
        """Redirects to a signed address of the song that expires after
        SIGNED_SECONDS: from then on every request for it is answered with
        refusal, and with drop an open connection is dropped too (as an idle
        one is)."""
        def action(self, song, name):
            deadline = time.monotonic() + SIGNED_SECONDS
            dropping = "drop" if drop else "keep"
            self.redirect_with(
                302, self.https_url(f"/signed/{deadline:.3f}-{refusal}-{dropping}/{name}"))
        return action

    def signed(self, song, name):
        signature, _, name = name.partition("/")
        deadline, refusal, dropping = signature.split("-")
        deadline = float(deadline)
        song = self.song(name)
        if song is None:
            return self.reply(404, b"not here", "text/plain")
        if time.monotonic() >= deadline:
            self.note(f"expired {refusal}")
            return self.reply(int(refusal), b"expired", "text/plain")
        # Throttled, so that what was fetched before the deadline is not the
        # whole song.
        start, status, extra = self.honest_range(song)
        self.headers_for(status, len(song) - start, extra)
        for _ in self.throttled(song[start:]):
            if dropping == "drop" and time.monotonic() >= deadline:
                return self.drop()


# A little faster than a 128 kbit/s song plays: the cache holds seconds, not
# the whole song.
THROTTLE = 24 * 1024
# What a short ranged answer sends before it stops.
SHORT_BODY = 16 * 1024
# How far from the place asked for a wrong range answer starts.
WRONG_BY = 4096
# How long a silent host keeps a connection it never answers.
SILENT_SECONDS = 60


def etag(data):
    return '"%x-%x"' % (len(data), zlib.crc32(data))


def pieces(data):
    return [data[i : i + BLOCK] for i in range(0, len(data), BLOCK)]


def frames(song):
    """The song without its leading ID3v2 tag, so that repeats join cleanly."""
    if song[:3] == b"ID3":
        size = 0
        for byte in song[6:10]:
            size = (size << 7) | (byte & 0x7F)
        return song[10 + size :]
    return song


BEHAVIOURS = {
    "songs": Handler.songs,
    "cut": Handler.cut,
    "cut-chunked": Handler.cut_chunked,
    "cut-ranged": Handler.cut_ranged,
    "chunked": Handler.chunked_whole,
    "endless": Handler.endless,
    "huge": Handler.huge,
    "zeros": Handler.zeros,
    "zeros-endless": Handler.zeros_endless,
    "junk": Handler.junk,
    "to-plain": Handler.to_plain,
    "to-https": Handler.to_https,
    "to-file": Handler.to_file,
    "to-data": Handler.to_data,
    "m3u": Handler.m3u,
    "pls": Handler.pls,
    "hls": Handler.hls,
    "away-refusing": Handler.away_refusing,
    "away-silent": Handler.away_silent,
    "away-slow": Handler.away_slow,
    "ranges-from-zero": Handler.ranges_from_zero,
    "ranges-416": Handler.ranges_416,
    "ranges-short": Handler.ranges_short,
    "range-wrong": Handler.range_wrong,
    "changing": Handler.changing,
    "silent": Handler.silent,
}
NO_SONG = {"to-file", "to-data"}

# Redirect chains and signed addresses (see the handler).
SIGNED_SECONDS = 5  # the test of an expired address waits this out
BEHAVIOURS.update({f"moved-{status}": Handler.moved(status)
                   for status in (301, 302, 303, 307, 308)})
BEHAVIOURS.update({f"hops-{count}": Handler.hops(count) for count in range(1, 7)})
BEHAVIOURS.update({
    "to-edge": Handler.to_edge,
    "to-edge-then-plain": Handler.to_edge_then_plain,
    "to-wrong-host": Handler.to_wrong_host,
    "to-ftp": Handler.to_ftp,
    "loop": Handler.loop,
    "loop-back": Handler.loop_back,
    "expiring-403": Handler.signing(403, drop=False),
    "expiring-410": Handler.signing(410, drop=False),
    "expiring-drop-403": Handler.signing(403, drop=True),
    "expiring-drop-410": Handler.signing(410, drop=True),
    "signed": Handler.signed,
})
NO_SONG |= {"signed"}


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A player that hangs up on a body it does not want is no error here.
        if not isinstance(sys.exc_info()[1], OSError):
            super().handle_error(request, client_address)

    def get_request(self):
        connection, address = super().get_request()
        if self.plain:
            with open(self.log_path, "a", encoding="utf-8") as log:
                log.write("connection\n")
        return connection, address


def serve(args, cert=None, key=None):
    server = Server(("127.0.0.1", 0), Handler)
    server.songs = args.songs
    server.log_path = args.log
    server.plain = args.plain
    server.plain_port = args.plain_port
    server.seen = set()
    server.away_after = args.away_after
    server.away_seconds = args.away_seconds
    server.away_until = 0
    server.away_lock = threading.Lock()
    if cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    return server


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--songs", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--plain", action="store_true")
    parser.add_argument("--plain-port", type=int, default=0)
    parser.add_argument("--away-after", type=float, default=4,
                        help="seconds of a song sent before its host goes away")
    parser.add_argument("--away-seconds", type=float, default=20,
                        help="how long the host then stays away")
    args = parser.parse_args()

    if args.plain:
        server = serve(args)
    else:
        server = serve(args, args.cert, args.key)
        # Beside it, the same server on another port (a redirect's edge) and
        # one whose certificate names another host (a redirect's impostor).
        tls = os.path.dirname(args.cert)
        edge = serve(args, args.cert, args.key)
        wrong = serve(args, os.path.join(tls, "wronghost.pem"), os.path.join(tls, "wronghost.key"))
        for other in (server, edge, wrong):
            other.edge_port = edge.server_address[1]
            other.wrong_port = wrong.server_address[1]
        for other in (edge, wrong):
            threading.Thread(target=other.serve_forever, daemon=True).start()
    open(args.log, "a", encoding="utf-8").close()
    print(f"port {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
