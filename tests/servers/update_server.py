#!/usr/bin/python3
"""Local stand-in for the vendor's update server (Python standard library only).

Serves the six scripts the installer's client asks, from a JSON catalogue,
on 127.0.0.1 only:

    /script/read_type?base=SHOP            edition flags of the shop
    /script/read_version?base=SHOP         current version
    /script/read_version_max?base=SHOP     latest version offered
    /script/read_ip?base=SHOP              address text
    /script/read_fichier?version=V&system=S   package location "host/file"
    /script/write_version?base=SHOP&version=V  records the version, answers "OK"

Each answer is one line ending with a line feed. An unknown shop, version or
system, or a missing key, is answered with a line starting with "Err".

Usage:
    /usr/bin/python3 update_server.py [--port N] [--port-file FILE]
        [--catalogue FILE] [--requests FILE] [--case CASE] [--body TEXT]
        [--delay SECONDS] [--tls PEM] [--exit-with-parent]

    --port N            port to listen on; 0 (the default) picks a free one
    --port-file FILE    write the chosen port there (atomically) once listening;
                        the port is also printed on standard output as "PORT N"
    --catalogue FILE    JSON catalogue, for example:
                          {"shops": {"Boutique": {"type": 16, "version": 12,
                                                  "version_max": 14,
                                                  "ip": "192.0.2.7"}},
                           "packages": {"12": {"win32": "127.0.0.1:2121/p12.zip"}}}
    --requests FILE     append the request target of every GET (path and raw
                        query string, exactly as received) to FILE, one a line
    --case CASE         answer every script with an awkward case instead:
                          normal  the catalogue's answer (default)
                          err     "Err : base indisponible" and a line feed
                          empty   an empty body
                          404     a 404 status with an HTML error page
                          long    2000 bytes of digits without line feed
                          nolf    the catalogue's answer without its line feed
                          slow    the catalogue's answer, the body sent
                                  --delay seconds after the headers
                          raw     the text given by --body, byte for byte
                          silent  nothing at all: the request is read (and
                                  recorded), then the connection is held open
                                  without a byte until the client closes it
    --body TEXT         the body for --case raw
    --delay SECONDS     delay of --case slow (default 2)
    --tls PEM           serve HTTPS with the certificate chain and key of
                        that PEM file
    --exit-with-parent  end when the process that started the server ends

Stop it with SIGTERM (or Ctrl-C).
"""

import argparse
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import serverlib


class Catalogue:
    def __init__(self, data):
        self.lock = threading.Lock()
        self.shops = {name: dict(fields) for name, fields in data.get("shops", {}).items()}
        self.packages = {str(v): dict(systems) for v, systems in data.get("packages", {}).items()}

    def answer(self, script, query):
        """The script's answer line, without line feed."""
        def one(key):
            values = query.get(key)
            return values[0] if values else None

        with self.lock:
            if script in ("read_type", "read_version", "read_version_max", "read_ip"):
                shop = one("base")
                if shop is None:
                    return "Err : paramètre base manquant"
                fields = self.shops.get(shop)
                field = {"read_type": "type", "read_version": "version",
                         "read_version_max": "version_max", "read_ip": "ip"}[script]
                if fields is None or field not in fields:
                    return "Err : magasin inconnu"
                return str(fields[field])
            if script == "read_fichier":
                version, system = one("version"), one("system")
                if version is None or system is None:
                    return "Err : paramètre manquant"
                location = self.packages.get(version, {}).get(system)
                if location is None:
                    return "Err : paquet introuvable"
                return str(location)
            if script == "write_version":
                shop, version = one("base"), one("version")
                if shop is None or version is None:
                    return "Err : paramètre manquant"
                if shop not in self.shops:
                    return "Err : magasin inconnu"
                self.shops[shop]["version"] = int(version) if version.lstrip("-").isdigit() else version
                return "OK"
        return None


def make_handler(options, catalogue):
    requests_lock = threading.Lock()

    class Handler(BaseHTTPRequestHandler):
        server_version = "SelvarUpdate/1.0"

        def log_message(self, format, *args):  # quiet: tests read --requests instead
            pass

        def record(self):
            if options.requests:
                with requests_lock, open(options.requests, "a", encoding="latin-1") as out:
                    out.write(self.path + "\n")

        def send_body(self, body, delay=0.0):
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if delay:
                self.wfile.flush()
                time.sleep(delay)
            self.wfile.write(body)

        def do_GET(self):
            self.record()
            if options.case == "silent":
                self.close_connection = True
                self.rfile.read(1)  # returns once the client has gone
                return
            url = urllib.parse.urlsplit(self.path)
            if not url.path.startswith("/script/"):
                self.send_error(404)
                return
            script = url.path[len("/script/"):]
            query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
            line = catalogue.answer(script, query)
            if line is None:
                self.send_error(404)
                return
            case = options.case
            if case == "err":
                self.send_body("Err : base indisponible\n".encode())
            elif case == "empty":
                self.send_body(b"")
            elif case == "404":
                self.send_error(404)
            elif case == "long":
                self.send_body(("0123456789" * 200).encode())
            elif case == "nolf":
                self.send_body(line.encode())
            elif case == "slow":
                self.send_body((line + "\n").encode(), delay=options.delay)
            elif case == "raw":
                self.send_body(os.fsencode(options.body))
            else:
                self.send_body((line + "\n").encode())

    return Handler



def main():
    parser = argparse.ArgumentParser(description="Local update server for tests and the demo.")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--catalogue")
    parser.add_argument("--requests")
    parser.add_argument("--case", default="normal",
                        choices=["normal", "err", "empty", "404", "long", "nolf", "slow", "raw",
                                 "silent"])
    parser.add_argument("--body", default="")
    parser.add_argument("--delay", type=float, default=2.0)
    parser.add_argument("--tls")
    parser.add_argument("--exit-with-parent", action="store_true")
    options = parser.parse_args()

    data = {}
    if options.catalogue:
        with open(options.catalogue, encoding="utf-8") as f:
            data = json.load(f)
    if options.exit_with_parent:
        serverlib.exit_with_parent()

    server = ThreadingHTTPServer(("127.0.0.1", options.port), make_handler(options, Catalogue(data)))
    if options.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(options.tls)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    serverlib.announce_port(port, options.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
