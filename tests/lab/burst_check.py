# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
"""A burst of answers to the window's first search, as the window shows it on the accessibility
bus: the rows, and the list's description that a screen reader reads.

Usage: burst_check.py PROGRAM SENT complete|held DEVICE_LOG..., on a session bus and an X display
of its own, with the devices (their simulators' logs) owing SENT answers in all. The program
starts under the command BURST_PROGRAM_WRAPPER gives, where it is set.
  complete: every answer is listed, and the description says only the count.
  held:     the program is stopped once the devices have the request, until their answers have
            overflowed its receive queue; then the rows and the system's drop count for its
            socket make up every answer, and the description says answers were lost.
Prints one line per check; the exit status is the number of failed checks.
"""
import os
import re
import shlex
import signal
import subprocess
import sys
import time

from atspi_lab import check, find_frame, find_list
import atspi_lab


def requests_seen(logs):
    seen = 0
    for log in logs:
        with open(log) as lines:
            seen += sum(1 for line in lines if line.startswith("request from "))
    return seen


def socket_memory(pid):
    """The program's UDP socket as the system reports it: (queued bytes, dropped datagrams)."""
    sockets = subprocess.run(["ss", "-Huanmp"], capture_output=True, text=True,
                             check=True).stdout
    # ss puts a socket's memory on a line of its own, indented.
    for line in sockets.replace("\n\t", " ").split("\n"):
        if f"pid={pid}," in line:
            memory = re.search(r"skmem:\(r(\d+),.*,d(\d+)\)", line)
            if memory:
                return int(memory.group(1)), int(memory.group(2))
    return None


def wait_settled(read, seconds, quiet=1.0):
    """Waits until read() has not changed for `quiet` seconds, at most `seconds`."""
    deadline = atspi_lab.deadline(seconds)
    last, since = read(), time.monotonic()
    while time.monotonic() < deadline and time.monotonic() - since < quiet:
        time.sleep(0.1)
        now = read()
        if now != last:
            last, since = now, time.monotonic()
    return last


def main():
    program_path, sent, mode, logs = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    requests_before = requests_seen(logs)
    wrapper = shlex.split(os.environ.get("BURST_PROGRAM_WRAPPER", ""))
    program = subprocess.Popen(wrapper + [program_path],
                               env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        if mode == "held":
            deadline = atspi_lab.deadline(15)
            while requests_seen(logs) < requests_before + len(logs) and \
                    time.monotonic() < deadline:
                time.sleep(0.02)
            # The devices answer a moment late; the program takes nothing until they are done.
            program.send_signal(signal.SIGSTOP)
            deadline = atspi_lab.deadline(30)
            while (socket_memory(program.pid) or (0, 0))[1] == 0 and time.monotonic() < deadline:
                time.sleep(0.05)
            queued = wait_settled(lambda: socket_memory(program.pid), 30)
            check("the burst overflows the stopped program's receive queue",
                  queued is not None and queued[1] > 0, queued)
            program.send_signal(signal.SIGCONT)
        deadline = atspi_lab.deadline(30)
        frame = find_frame(deadline)
        devices = find_list(frame, deadline, rows_at_least=1) if frame else None
        check("the window and its list are on the bus", devices is not None)
        if devices is None:
            return
        rows = wait_settled(lambda: devices.queryTable().nRows, 30)
        # The description follows the count once it has settled.
        description = wait_settled(lambda: devices.description, 10)
        memory = socket_memory(program.pid)
        dropped = memory[1] if memory else 0
        print(f"   {rows:,} rows of {sent:,} answers; the system dropped {dropped:,}", flush=True)
        if mode == "complete":
            check(f"every one of the {sent:,} answers is a row", rows == sent, rows)
            check("and the description gives the count alone",
                  description == f"{rows} devices", description)
        else:
            check("each answer is either a row or counted as dropped by the system",
                  rows + dropped == sent, f"{rows} + {dropped}")
            check("the description says that answers were lost",
                  description == f"{rows} devices; some answers were lost", description)
        check("the program is still running", program.poll() is None)
    finally:
        program.send_signal(signal.SIGCONT)
        program.terminate()
        program.wait()


main()
sys.exit(atspi_lab.failures)
