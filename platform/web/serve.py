#!/usr/bin/env python3
"""Serves the web build's folder for playing in a browser.

  serve.py [--host ADDRESS] [--port N] FOLDER

By default only this machine can reach it (127.0.0.1). --host 0.0.0.0 lets a
phone or tablet on the same network play too: open http://<this machine's
address>:<port>/ there. Only files inside FOLDER are served.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".json": "application/json",
        ".mp3": "audio/mpeg",
        ".pdf": "application/pdf",
    }

    def end_headers(self):
        # A rebuilt game is picked up at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to listen on (0.0.0.0: every network of this machine)")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as error:
        sys.exit(f"serve: cannot listen on {args.host}:{args.port}: {error.strerror}")
    every_network = args.host in ("0.0.0.0", "::", "")
    shown = "127.0.0.1" if every_network else args.host
    print(f"Brightpath: open http://{shown}:{args.port}/ in a browser (Ctrl-C stops)", flush=True)
    if every_network:
        print(f"  on a phone or tablet on this network: http://<this machine's address>:"
              f"{args.port}/ (hostname -I lists the addresses)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
