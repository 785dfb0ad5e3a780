"""What the local test servers share: leaving with their parent and telling their port."""

import os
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
