#!/usr/bin/python3
"""Small HTTP proxy on 127.0.0.1 that only tunnels (CONNECT), for the tests.

Each CONNECT HOST:PORT is answered "200 Connection established" and the
connection is then relayed both ways; the target is appended to the log
file, one a line. Any other request is answered 405.

Usage:
    /usr/bin/python3 connect_proxy.py --log FILE [--port N] [--port-file FILE]
        [--exit-with-parent]
"""

import argparse
import socket
import sys
import threading

import serverlib


def serve(client, log, lock):
    head = b""
    while b"\r\n\r\n" not in head:
        data = client.recv(4096)
        if not data:
            client.close()
            return
        head += data
    request, _, rest = head.partition(b"\r\n\r\n")
    words = request.split(b"\r\n")[0].split()
    if len(words) < 2 or words[0] != b"CONNECT":
        client.sendall(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
        client.close()
        return
    target = words[1].decode("ascii", "replace")
    with lock, open(log, "a") as f:
        f.write(target + "\n")
    host, port = target.rsplit(":", 1)
    try:
        server = socket.create_connection((host, int(port)))
    except OSError:
        client.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
        client.close()
        return
    client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
    if rest:
        server.sendall(rest)
    threading.Thread(target=serverlib.pump, args=(server, client), daemon=True).start()
    serverlib.pump(client, server)


def main():
    parser = argparse.ArgumentParser(description="CONNECT-only proxy for tests.")
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--exit-with-parent", action="store_true")
    options = parser.parse_args()
    if options.exit_with_parent:
        serverlib.exit_with_parent()
    listener = serverlib.listen(options.port, options.port_file)
    lock = threading.Lock()
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, options.log, lock), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
