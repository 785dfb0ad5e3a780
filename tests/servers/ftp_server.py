#!/usr/bin/python3
"""Local FTP server on 127.0.0.1 (pyftpdlib), for the tests, the demo and the benchmark.

One account, rooted in a folder, with full rights there (list, read, write,
delete); no anonymous access. Passive data connections on free ports.

Usage:
    /usr/bin/python3 ftp_server.py --root DIR [--port N] [--port-file FILE]
        [--user NAME] [--password-env VARIABLE]
        [--refuse-size] [--refuse-login] [--drop-after BYTES]
        [--cut-after BYTES] [--stall-after BYTES] [--throttle BYTES]
        [--silent-on COMMAND] [--count-file FILE] [--tls PEM]
        [--swap-after-cut FILE] [--login-file FILE] [--trickle SUFFIX] [--exit-with-parent]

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
    --drop-after BYTES      close the data connection of every download once
                            the file's first BYTES bytes are sent (a download
                            resumed past them is cut at once); the server
                            then replies 426
    --cut-after BYTES       the same for the first download only; the later
                            ones (a resumed download) are served whole
    --stall-after BYTES     send every download up to the file's first BYTES
                            bytes, then nothing more, the data connection
                            held open; once the client closes it the server
                            replies 426
    --silent-on COMMAND     stop answering at that command, and from then on
                            answer nothing on this connection: ANY (the first
                            command after the greeting), USER, PASV (also
                            EPSV) or RETR
    --count-file FILE       append one line per download data connection once
                            it closes: "OFFSET SENT" (the REST offset, the
                            bytes sent)
    --tls PEM               offer AUTH TLS (explicit FTPS), with the
                            certificate chain and key of that PEM file;
                            data connections are protected when the client
                            asks (PROT P)
    --swap-after-cut FILE   with --cut-after: once the first download is cut,
                            FILE takes the place of the file it was sending
                            (renamed over it: the same name, FILE's bytes
                            and modification time), as a vendor republishing
                            a package between two tries
    --login-file FILE       append a line per USER ("USER name") and PASS
                            ("PASS") command that reaches the server
    --throttle BYTES        send downloads at about BYTES bytes a second, in
                            blocks of at most 16 kB (the pauses hold the whole
                            server: meant for one client at a time)
    --trickle SUFFIX        send downloads of files whose name ends in SUFFIX
                            one byte every 0.2 s, never silent for long, never
                            done (the pauses hold the whole server as above)
    --exit-with-parent      end when the process that started the server ends

Stop it with SIGTERM (or Ctrl-C).
"""

import argparse
import logging
import os
import sys
import time

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

import serverlib


class RefusingAuthorizer(DummyAuthorizer):
    def validate_authentication(self, username, password, handler):
        raise AuthenticationFailed("Authentication failed.")


def make_paced_dtp(base, rate, block=16384, suffix=""):
    class PacedDTPHandler(base):
        """Sends downloads (of names ending in suffix) in small blocks with a pause after each one."""

        def send(self, data):
            if self.receive or not self.cmd_channel.retr_path.endswith(suffix):
                return super().send(data)
            sent = super().send(data[:block])
            time.sleep(sent / rate)
            return sent

    return PacedDTPHandler


def make_dropping_dtp(base, limit, times, swap=None):
    """Cuts a download once the file's first `limit` bytes are sent, `times` times (None: always).

    swap, when given, is renamed over the file sent once the first cut is made.
    """
    cuts = [0]

    class DroppingDTPHandler(base):
        cutting = None

        def send(self, data):
            if self.receive:
                return super().send(data)
            if self.cutting is None:
                self.cutting = times is None or cuts[0] < times
                if self.cutting:
                    cuts[0] += 1
            if not self.cutting:
                return super().send(data)
            room = limit - self.cmd_channel.retr_offset - self.tot_bytes_sent
            if room <= 0:
                if swap and os.path.exists(swap):
                    os.replace(swap, self.file_obj.name)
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
            room = limit - self.cmd_channel.retr_offset - self.tot_bytes_sent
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


def make_counting_dtp(base, path):
    class CountingDTPHandler(base):
        """Tells the test how much of the file each download sent."""

        counted = False

        def close(self):
            if not self.counted and not self.receive:
                self.counted = True
                with open(path, "a") as f:
                    f.write("%d %d\n" % (self.cmd_channel.retr_offset, self.tot_bytes_sent))
            super().close()

    return CountingDTPHandler


class PatientTLSDTPHandler(TLS_DTPHandler):
    """A TLS data connection that lets the client start TLS before its command.

    libcurl's FTPS client starts TLS on a passive data connection as soon as
    it has connected, before it sends RETR or STOR (Python's ftplib starts it
    after). Until a command has come, pyftpdlib's data handler is not
    readable and closes itself when asked whether it is, so it dropped the
    connection in the middle of libcurl's handshake.
    """

    def readable(self):
        if not self.receive and not self._initialized:
            return not self._closed
        return super().readable()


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
    parser.add_argument("--cut-after", type=int)
    parser.add_argument("--throttle", type=int)
    parser.add_argument("--silent-on", choices=["ANY", "USER", "PASV", "RETR"])
    parser.add_argument("--count-file")
    parser.add_argument("--swap-after-cut")
    parser.add_argument("--login-file")
    parser.add_argument("--tls")
    parser.add_argument("--trickle")
    parser.add_argument("--exit-with-parent", action="store_true")
    options = parser.parse_args()

    logging.basicConfig(level=logging.WARNING)
    password = os.environ.get(options.password_env, "selvar")

    authorizer = RefusingAuthorizer() if options.refuse_login else DummyAuthorizer()
    authorizer.add_user(options.user, password, os.path.abspath(options.root), perm="elradfmwMT")

    class Handler(TLS_FTPHandler if options.tls else FTPHandler):
        retr_offset = 0  # REST offset of the last download
        retr_path = ""  # file of the last download
        silent = False

        if options.refuse_size:
            def ftp_SIZE(self, path):
                self.respond("502 Command not implemented.")

        def ftp_RETR(self, file):
            self.retr_offset = self._restart_position
            self.retr_path = file
            return super().ftp_RETR(file)

        def pre_process_command(self, line, cmd, arg):
            if options.login_file and cmd in ("USER", "PASS"):
                with open(options.login_file, "a") as f:
                    f.write("USER %s\n" % arg if cmd == "USER" else "PASS\n")
            wanted = options.silent_on
            if wanted and (wanted == "ANY" or cmd == wanted or (wanted == "PASV" and cmd == "EPSV")):
                self.silent = True
            if self.silent:
                return  # read, never answered
            return super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.banner = "Selvar test FTP server ready."
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0.1  # pyftpdlib delays a refusal by 3 s otherwise
    if options.tls:
        Handler.certfile = options.tls
    dtp = PatientTLSDTPHandler if options.tls else DTPHandler
    if options.throttle:
        dtp = make_paced_dtp(dtp, options.throttle)
        Handler.use_sendfile = False  # sendfile() would bypass the pacing
    if options.trickle:
        dtp = make_paced_dtp(dtp, 5, 1, options.trickle)
        Handler.use_sendfile = False  # sendfile() would bypass the trickle
    if options.drop_after is not None or options.cut_after is not None:
        cut_once = options.drop_after is None
        dtp = make_dropping_dtp(dtp, options.cut_after if cut_once else options.drop_after, 1 if cut_once else None,
                                options.swap_after_cut)
        Handler.use_sendfile = False  # sendfile() would bypass the cut
    if options.stall_after is not None:
        dtp = make_stalling_dtp(dtp, options.stall_after)
        Handler.use_sendfile = False  # sendfile() would bypass the stall
    if options.count_file:
        dtp = make_counting_dtp(dtp, options.count_file)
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
