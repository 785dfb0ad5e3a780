"""What the local test servers share: leaving with their parent, telling their port, relaying bytes."""

import os
import socket
import threading
import time


def exit_with_parent():
    """End the process as soon as the process that started it has gone."""
    parent = os.getppid()

    def watch():
        while True:
            time.sleep(0.5)
            if os.getppid() != parent:
                os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def announce_port(port, port_file=None):
    """Write the port to port_file (atomically) and print it as "PORT N"."""
    if port_file:
        temporary = port_file + ".tmp"
        with open(temporary, "w") as f:
            f.write("%d\n" % port)
        os.replace(temporary, port_file)
    print("PORT %d" % port, flush=True)


def listen(port, port_file=None):
    """A socket listening on 127.0.0.1:port (0 for a free one), its port announced."""
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(16)
    announce_port(listener.getsockname()[1], port_file)
    return listener


def pump(source, sink, record=None):
    """Copy source to sink until either closes, then shut both; record(data) sees each block."""
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            if record:
                record(data)
            sink.sendall(data)
    except OSError:
        pass
    finally:
        shut(source, sink)


def shut(*sockets):
    """Shut both ways of each socket, whatever state it is in."""
    for s in sockets:
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
