#!/usr/bin/python3
"""Local FTP server on 127.0.0.1 (pyftpdlib), for the tests, the demo and the benchmark.

One account, rooted in a folder, with full rights there (list, read, write,
delete); no anonymous access. Passive data connections on free ports.

Usage:
    /usr/bin/python3 ftp_server.py --root DIR [--port N] [--port-file FILE]
        [--user NAME] [--password-env VARIABLE]
        [--refuse-size] [--refuse-login] [--drop-after BYTES]
        [--stall-after BYTES] [--throttle BYTES] [--exit-with-parent]

    --root DIR              folder served as the account's home
    --port N                port to listen on; 0 (the default) picks a free one
    --port-file FILE        write the chosen port there (atomically) once
                            listening; the port is also printed on standard
                            output as "PORT N"
    --user NAME             account name (default "selvar")
    --password-env VAR      read the account's password from the environment
                            variable VAR (default SELVAR_FTP_PASSWORD; "selvar"
                            when it is not set), so it stays off command lines
    --refuse-size           answer SIZE with "502 Command not implemented."
    --refuse-login          refuse every login ("530 Authentication failed.")
    --drop-after BYTES      close the data connection of every download after
                            BYTES bytes; the server then replies 426
    --stall-after BYTES     send BYTES bytes of every download, then nothing
                            more, the data connection held open; once the
                            client closes it the server replies 426
    --throttle BYTES        send downloads at about BYTES bytes a second, in
                            blocks of at most 16 kB (the pauses hold the whole
                            server: meant for one client at a time)
    --exit-with-parent      end when the process that started the server ends

Stop it with SIGTERM (or Ctrl-C).
"""

import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

import serverlib


class RefusingAuthorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        raise AuthenticationFailed("Authentication failed.")


def make_paced_dtp(base, rate):
    class PacedDTPHandler(base):
        """Sends downloads in small blocks with a pause after each one."""

        def send(self, data):
            if self.receive:
                return super().send(data)
            sent = super().send(data[:16384])
            time.sleep(sent / rate)
            return sent

    return PacedDTPHandler


def make_dropping_dtp(base, limit):
    class DroppingDTPHandler(base):
        """Sends at most `limit` bytes of a download, then cuts the connection."""

        def send(self, data):
            if self.receive:
                return super().send(data)
            room = limit - self.tot_bytes_sent
            if room <= 0:
                self.handle_close()  # data left unsent: replies 426
                return 0
            return super().send(data[:room])

    return DroppingDTPHandler


def make_stalling_dtp(base, limit):
    class StallingDTPHandler(base):
        """Sends at most `limit` bytes of a download, then falls silent."""

        stalled = False

        def send(self, data):
            if self.receive:
                return super().send(data)
            room = limit - self.tot_bytes_sent
            if room <= 0:
                # No more write events: silent, yet the client's close is still seen.
                self.stalled = True
                self.modify_ioloop_events(self.ioloop.READ)
                return 0
            return super().send(data[:room])

        def readable(self):
            # Reading finds the client's close, which ends the transfer with 426.
            return self.stalled or super().readable()

    return StallingDTPHandler


def main():
    parser = argparse.ArgumentParser(description="Local FTP server for tests, demo and benchmark.")
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--user", default="selvar")
    parser.add_argument("--password-env", default="SELVAR_FTP_PASSWORD")
    parser.add_argument("--refuse-size", action="store_true")
    parser.add_argument("--refuse-login", action="store_true")
    parser.add_argument("--drop-after", type=int)
    parser.add_argument("--stall-after", type=int)
    parser.add_argument("--throttle", type=int)
    parser.add_argument("--exit-with-parent", action="store_true")
    options = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    password = os.environ.get(options.password_env, "selvar")

    authorizer = RefusingAuthorizer() if options.refuse_login else DummyAuthorizer()
    authorizer.add_user(options.user, password, os.path.abspath(options.root), perm="elradfmwMT")

    class Handler(FTPHandler):
        if options.refuse_size:
            def ftp_SIZE(self, path):
                self.respond("502 Command not implemented.")

    Handler.authorizer = authorizer
    Handler.banner = "Selvar test FTP server ready."
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0.1  # pyftpdlib delays a refusal by 3 s otherwise
    dtp = DTPHandler
    if options.throttle:
        dtp = make_paced_dtp(dtp, options.throttle)
        Handler.use_sendfile = False  # sendfile() would bypass the pacing
    if options.drop_after is not None:
        dtp = make_dropping_dtp(dtp, options.drop_after)
        Handler.use_sendfile = False  # sendfile() would bypass the cut
    if options.stall_after is not None:
        dtp = make_stalling_dtp(dtp, options.stall_after)
        Handler.use_sendfile = False  # sendfile() would bypass the stall
    Handler.dtp_handler = dtp

    if options.exit_with_parent:
        serverlib.exit_with_parent()

    server = FTPServer(("127.0.0.1", options.port), Handler)
    port = server.address[1]
    serverlib.announce_port(port, options.port_file)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()
    return 0


if __name__ == "__main__":
    sys.exit(main())
