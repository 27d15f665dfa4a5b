"""What a screen reader learns of the window through the accessibility bus (AT-SPI).

Usage: screen_reader_check.py PROGRAM, on a session bus and an X display of its own. Starts the
program, waits until its rows are on the bus, presses Down as a user would, and prints one line
per check; the exit status is the number of failed checks.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_lab import TITLE, check, find_frame, find_list
import atspi_lab


def focus_names_after(keys):
    """The names of the objects that gain the focus while the keys are pressed."""
    names = []

    def focused(event):
        if event.detail1:
            names.append(event.source.name)

    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{TITLE}$",
                    "windowactivate", "--sync", "key", *keys], check=True)
    GLib.timeout_add(1500, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(focused, "object:state-changed:focused")
    return names


def main():
    program = subprocess.Popen([sys.argv[1]],
                               env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        deadline = time.monotonic() + 15
        frame = find_frame(deadline)
        check("the window is on the bus, named by its caption", frame is not None)
        if frame is None:
            return
        check("it is a frame, as application windows are", frame.getRoleName() == "frame",
              frame.getRoleName())
        devices = find_list(frame, deadline, rows_at_least=1)
        check("the list of devices is there with its rows", devices is not None)
        if devices is None:
            return
        check("the list has a name", devices.name == "Devices", devices.name)
        devices = find_list(frame, deadline, rows_at_least=3)
        shape = (devices.getRoleName(), devices.queryTable().nColumns,
                 devices.queryTable().nRows) if devices else None
        check("it is a table of 2 columns and a row for each of the 3 devices",
              shape == ("table", 2, 3), shape)
        # The list has the focus at start; the first Down moves to the first row.
        names = focus_names_after(["shift+Tab", "Tab", "Down"])
        row = "192.168.100.198, WrenGate v1.4.2.0"
        check("moving to a row tells its address and its version", row in names, names)
    finally:
        program.terminate()
        program.wait()


main()
sys.exit(atspi_lab.failures)
