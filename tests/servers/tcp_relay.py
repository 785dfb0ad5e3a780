#!/usr/bin/python3
"""Relay of TCP connections on 127.0.0.1 that records what the client sends.

Every connection accepted is joined to the target; the bytes the client
sends are appended to the capture file as they pass, so a test can look at
what went over the wire.

Usage:
    /usr/bin/python3 tcp_relay.py --target HOST:PORT --capture FILE
        [--port N] [--port-file FILE] [--exit-with-parent]
"""

import argparse
import socket
import sys
import threading

import serverlib


def main():
    parser = argparse.ArgumentParser(description="Recording TCP relay for tests.")
    parser.add_argument("--target", required=True)
    parser.add_argument("--capture", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--exit-with-parent", action="store_true")
    options = parser.parse_args()
    host, port = options.target.rsplit(":", 1)
    if options.exit_with_parent:
        serverlib.exit_with_parent()
    listener = serverlib.listen(options.port, options.port_file)
    lock = threading.Lock()

    def record(data):
        with lock, open(options.capture, "ab") as f:
            f.write(data)

    while True:
        client, _ = listener.accept()
        server = socket.create_connection((host, int(port)))
        threading.Thread(target=serverlib.pump, args=(client, server, record), daemon=True).start()
        threading.Thread(target=serverlib.pump, args=(server, client), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
