# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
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


def events_after(kind, keys, seen, listen_ms=1500):
    """What `seen` makes of each event of that kind while the keys are pressed and for
    `listen_ms` after."""
    found = []

    def listener(event):
        value = seen(event)
        if value is not None:
            found.append(value)

    pyatspi.Registry.registerEventListener(listener, kind)
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{TITLE}$",
                    "windowactivate", "--sync", "key", *keys], check=True)
    GLib.timeout_add(listen_ms, pyatspi.Registry.stop)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(listener, kind)
    return found


def focus_names_after(keys):
    """The names of the objects that gain the focus while the keys are pressed."""
    return events_after("object:state-changed:focused", keys,
                        lambda event: event.source.name if event.detail1 else None)


def description_changes_after(keys):
    """How often the screen reader is told the list's description changed, over 3 s, time for a
    count to settle and be said; it reads the new one when told."""
    return len(events_after("object:property-change:accessible-description", keys,
                            lambda event: True if event.source.name == "Devices" else None,
                            3000))


def settled_description(devices, expected, deadline):
    """The list's description once it is the expected one, or at the deadline: it follows the
    count as it is said, once the count has settled."""
    while devices.description != expected and time.monotonic() < deadline:
        time.sleep(0.1)
    return devices.description


def main():
    program = subprocess.Popen([sys.argv[1]],
                               env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        deadline = atspi_lab.deadline(15)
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
        table = devices.queryTable()
        names = [[table.getAccessibleAt(row, column).name for column in range(2)]
                 for row in range(table.nRows)]
        check("each cell is named by exactly the text it shows", names == [
            ["192.168.100.198", "WrenGate v1.4.2.0"],
            ["192.168.100.199", "WrenGate v2.0.7.13"],
            ["192.168.100.200", "WrenGate v3.1.0.250"]], names)
        headers = [table.getColumnHeader(column).name for column in range(2)]
        check("the columns are named Host and Version", headers == ["Host", "Version"], headers)
        described = settled_description(devices, "3 devices", atspi_lab.deadline(10))
        check("the list says how many devices it lists", described == "3 devices", described)
        # The list has the focus at start; the first Down moves to the first row.
        names = focus_names_after(["shift+Tab", "Tab", "Down"])
        check("moving to a row tells its cell", "192.168.100.198" in names, names)
        # Row 2 selected, away to Refresh and back.
        names = focus_names_after(["Down", "Tab", "shift+Tab"])
        check("coming back into the list tells the selected row's cell",
              names[-1:] == ["192.168.100.199"], names)
        changes = description_changes_after(["alt+r"])
        check("Refresh tells the reader of the emptied list, and of the new count once settled",
              changes == 2 and devices.description == "3 devices",
              (changes, devices.description))
    finally:
        program.terminate()
        program.wait()


main()
sys.exit(atspi_lab.failures)
