# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
"""A flood past the entry list's capacity, as the window shows it on the accessibility bus.

Usage: flood_check.py PROGRAM CAPACITY FLOOD_PID, on a session bus and an X display of its own,
with the flooding device (process FLOOD_PID) answering the program's first request a moment
late. Starts the program, waits until the list holds CAPACITY rows, checks that it stays there
while the flood goes on, stops the flood, presses Refresh as a user does, and prints one line
per check and the figures: rows over time, resident memory before the flood, at the capacity
and after Refresh, and Refresh's latency. The exit status is the number of failed checks.
"""
import os
import signal
import subprocess
import sys
import time

from atspi_lab import TITLE, check, find_frame, find_list
import atspi_lab

# What memory may be at the capacity, generously; and what Refresh may leave of it: the program
# keeps some 1.3 MB, while a list that kept its storage would keep 8 MB.
MOST_AT_CAPACITY_MB = 400
MOST_LEFT_AFTER_REFRESH_MB = 5
# A list whose row count has not grown for this long while the flood goes on has stopped.
STALLED_SECONDS = 5


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def running(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False


def rows(devices):
    return devices.queryTable().nRows


def wait_rows(devices, done, seconds, every=0.5, stalled=None):
    """Waits until done(row count), at most `seconds`; with `stalled`, also stops once the count
    has not grown for that many seconds."""
    deadline = atspi_lab.deadline(seconds)
    count, grew = rows(devices), time.monotonic()
    while not done(count) and time.monotonic() < deadline:
        time.sleep(every)
        latest = rows(devices)
        if latest != count:
            count, grew = latest, time.monotonic()
        elif stalled and time.monotonic() - grew > stalled:
            break
    return rows(devices)


def receive_queue_empty():
    """True once no UDP socket here holds datagrams that are not yet read."""
    sockets = subprocess.run(["ss", "-Hun"], capture_output=True, text=True, check=True).stdout
    return all(line.split()[1] == "0" for line in sockets.splitlines() if line.strip())


def main():
    program_path, capacity, flood = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    program = subprocess.Popen([program_path],
                               env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        deadline = atspi_lab.deadline(15)
        frame = find_frame(deadline)
        devices = find_list(frame, deadline) if frame else None
        check("the window and its list are on the bus", devices is not None)
        if devices is None:
            return
        before = resident_mb(program.pid)
        check("the list is empty before the flood", rows(devices) == 0, rows(devices))

        started = time.monotonic()
        full = wait_rows(devices, lambda count: count >= capacity, 240, stalled=STALLED_SECONDS)
        print(f"   {full:,} rows {time.monotonic() - started:.1f} s after the window showed",
              flush=True)
        check(f"the flood fills the list to its capacity, {capacity:,} rows", full == capacity,
              full)
        time.sleep(3)
        check("the flood is still going", running(flood))
        check("and the list stays at the capacity", rows(devices) == capacity, rows(devices))
        at_capacity = resident_mb(program.pid)

        os.kill(flood, signal.SIGTERM)
        while running(flood):
            time.sleep(0.05)
        # Replies still on their way would become rows of the new search; let them land first.
        deadline = atspi_lab.deadline(10)
        while not receive_queue_empty() and time.monotonic() < deadline:
            time.sleep(0.05)
        # The list has the focus; the next in the tab order is Refresh, which Enter presses.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{TITLE}$",
                        "windowactivate", "--sync", "key", "Tab"], check=True)
        pressed = time.monotonic()
        subprocess.run(["xdotool", "key", "Return"], check=True)
        emptied = wait_rows(devices, lambda count: count == 0, 10, every=0.002)
        latency = (time.monotonic() - pressed) * 1000
        check("Refresh empties the full list", emptied == 0, emptied)
        time.sleep(1)
        after = resident_mb(program.pid)
        print(f"   Refresh at the capacity: the list is empty {latency:.0f} ms after Enter "
              "(the bus's round trips included)", flush=True)
        print(f"   resident memory: {before:.1f} MB before the flood, {at_capacity:.1f} MB at "
              f"the capacity, {after:.1f} MB after Refresh", flush=True)
        check(f"memory at the capacity stays under {MOST_AT_CAPACITY_MB} MB",
              at_capacity < MOST_AT_CAPACITY_MB, f"{at_capacity:.1f} MB")
        check(f"Refresh gives it back, to within {MOST_LEFT_AFTER_REFRESH_MB} MB of the start",
              after - before < MOST_LEFT_AFTER_REFRESH_MB, f"{after - before:.1f} MB")
        check("the program is still running", program.poll() is None)
    finally:
        program.terminate()
        program.wait()


main()
sys.exit(atspi_lab.failures)
