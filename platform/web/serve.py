#!/usr/bin/env python3
"""Serves the web build's folder for playing in a browser.

  serve.py [--host ADDRESS] [--port N] FOLDER

By default only this machine can reach it (127.0.0.1). --host 0.0.0.0 lets a
phone or tablet on the same network play too: open http://<this machine's
address>:<port>/ there. --port 0 takes a free port; the first line printed
names the address either way.

Only files inside FOLDER are served, never a folder's listing. A file with a
brotli (NAME.br) or gzip (NAME.gz) copy beside it is sent as that copy to a
browser that accepts it, with Content-Encoding and Vary: Accept-Encoding.
Every answer carries the page's Content-Security-Policy and
X-Content-Type-Options: nosniff; the Server header names no version. A
malformed request (one without an HTTP version among them) is answered 400
with a status line and those headers, and a connection that sends nothing
for --idle-timeout seconds (30) is closed.
"""
import argparse
import email.utils
import functools
import http.server
import os
import re
import sys

# The same policy as the page's own meta tag (shell/index.html); the folder's
# page, when it has one, gives its own (with its inline style sheet's hash).
CONTENT_SECURITY_POLICY = (
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
    "style-src 'self'; img-src 'self'; media-src 'self'; font-src 'self'; "
    "connect-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'self'; "
    "form-action 'none'")
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
PAGE_POLICY = re.compile(r'http-equiv="Content-Security-Policy" content="([^"<>]+)"')


def page_policy(folder):
    """The policy of the folder's index.html, or the default."""
    try:
        with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
            found = PAGE_POLICY.search(f.read())
    except (OSError, UnicodeDecodeError):
        found = None
    return found.group(1) if found else CONTENT_SECURITY_POLICY


IDLE_SECONDS = 30


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:]) <= 0:
                    continue
            except ValueError:
                continue
        if name:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    server_version = "Brightpath"
    sys_version = ""
    # Errors found before the request's version is read are answered as
    # HTTP/1.0, with a status line and headers (the library's default,
    # HTTP/0.9, sends a bare body).
    default_request_version = "HTTP/1.0"
    # Every read and write of a connection: an idle or stalled one is closed.
    timeout = IDLE_SECONDS
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
        ".mp3": "audio/mpeg",
        ".ttf": "font/ttf",
        ".plist": "application/xml",
        ".tsv": "text/tab-separated-values",
        ".pdf": "application/pdf",
    }

    def version_string(self):
        return self.server_version

    def parse_request(self):
        if not super().parse_request():
            return False
        if len(self.requestline.split()) != 3:
            # An HTTP/0.9 request: no version, no headers; no browser sends one.
            self.send_error(400, "Bad request: no HTTP version")
            return False
        return True

    def end_headers(self):
        # A rebuilt game is picked up at the next reload; the service worker
        # keeps its own copy for offline play.
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", page_policy(self.directory))
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def send_head(self):
        self.body_bytes = 0
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/") or not os.path.isfile(index):
                # A folder without its slash, or without a page: no redirect
                # that reveals folders, no listing.
                self.send_error(404, "Not found")
                return None
            path = index
        if path.endswith("/") or not os.path.isfile(path):
            self.send_error(404, "Not found")
            return None
        if path.endswith((".gz", ".br")) and os.path.isfile(path[:-3]):
            # The compressed copies are reached through their file only.
            self.send_error(404, "Not found")
            return None
        codings = accepted(self.headers.get("Accept-Encoding"))
        encoding, sent = None, path
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(path + suffix):
                encoding, sent = name, path + suffix
                break
        try:
            f = open(sent, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return None
        try:
            stat = os.fstat(f.fileno())
            modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
            if self.headers.get("If-Modified-Since") == modified and not self.headers.get(
                    "If-None-Match"):
                self.send_response(304)
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                f.close()
                return None
            self.body_bytes = stat.st_size
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(stat.st_size))
            self.send_header("Last-Modified", modified)
            self.end_headers()
            return f
        except Exception:
            f.close()
            raise

    def log_request(self, code="-", size="-"):
        # The log names the bytes of each answer's body, for measuring.
        super().log_request(code, getattr(self, "body_bytes", size) if size == "-" else size)

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to listen on (0.0.0.0: every network of this machine)")
    parser.add_argument("--port", type=int, default=8080, help="0: any free port")
    parser.add_argument("--quiet", action="store_true", help="log no requests")
    parser.add_argument("--idle-timeout", type=float, default=IDLE_SECONDS,
                        help="seconds a connection may send nothing before it is closed")
    parser.add_argument("folder")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, "index.html")):
        sys.exit(f"serve: {args.folder} holds no web build (run make web-build first)")
    if not args.idle_timeout > 0:
        sys.exit("serve: --idle-timeout must be more than 0")
    Handler.timeout = args.idle_timeout
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as error:
        sys.exit(f"serve: cannot listen on {args.host}:{args.port}: {error.strerror}")
    server.quiet = args.quiet
    port = server.server_address[1]
    every_network = args.host in ("0.0.0.0", "::", "")
    shown = "127.0.0.1" if every_network else args.host
    print(f"Brightpath: open http://{shown}:{port}/ in a browser (Ctrl-C stops)", flush=True)
    if every_network:
        print(f"  on a phone or tablet on this network: http://<this machine's address>:"
              f"{port}/ (hostname -I lists the addresses)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
