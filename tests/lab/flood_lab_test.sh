#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# One device floods the window with valid replies, far past the entry list's capacity, under a
# real X server with a window manager: the list stops at the capacity while the flood goes on,
# memory stays bounded, and Refresh empties the list at once and gives the memory back. What the
# window holds is read as a screen reader reads it, over the accessibility bus.
set -u
wgsim=$1 program=$2 capacity=$3
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program"
lab_up 1
# It answers the first request two seconds late, so that memory is read before the flood, and
# then without end.
LAB_WGSIM=$wgsim
lab_simulator dev1 "$work/flood.log" --device-version 6.6.6.6 --delay 2000 --answers 100000000
flood=${LAB_PID_OF[flood]}
xlab_up managed

desk env -u QT_QPA_PLATFORM dbus-run-session -- /usr/bin/python3 "$here/flood_check.py" \
    "$program" "$capacity" "$flood" 2>"$work/atspi.log"
status=$?
[ "$status" = 0 ] || cat "$work/atspi.log"
exit "$status"
