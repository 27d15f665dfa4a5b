# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
"""What the lab's AT-SPI checkers share: the checks' output, their deadlines, and finding the
window and its list of devices on the accessibility bus."""
import os
import time

import pyatspi

TITLE = "WrenGate Discovery"
failures = 0


def check(description, passed, seen=""):
    global failures
    print(("ok: " if passed else "FAILED: ") + description + (f" (saw {seen!r})" if seen else ""),
          flush=True)
    failures += 0 if passed else 1


def deadline(seconds):
    """When a wait of `seconds` gives up: lengthened on a slow or busy machine by WG_WAIT_SCALE,
    the one setting of every lab wait."""
    return time.monotonic() + seconds * int(os.environ.get("WG_WAIT_SCALE", "1"))


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def find_frame(deadline):
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            for window in app or []:
                if window is not None and window.name == TITLE:
                    return window
        time.sleep(0.2)
    return None


def find_list(frame, deadline, rows_at_least=0):
    """The list of devices, once it has at least that many rows."""
    while time.monotonic() < deadline:
        for node in descendants(frame):
            if node.getRoleName() in ("tree table", "table", "tree") and \
                    node.queryTable().nRows >= rows_at_least:
                return node
        time.sleep(0.2)
    return None
