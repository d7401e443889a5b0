"""Starts a virtual X server (Xvfb) on a free display, for the measuring scripts."""

import os
import subprocess
import sys


def start_xvfb(size="1024x900"):
    """Returns the Xvfb process and its display name (":N"); the server picks a
    free display number and writes it to a pipe once it accepts clients."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24",
                             "-nolisten", "tcp"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(r)
    return xvfb, ":" + number.decode().strip()
