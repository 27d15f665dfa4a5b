#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Faults in the lab while the program runs under a real X server: the adapter goes and comes back,
# a device vanishes in the middle of a search, the link goes down and up, a thousand searches in
# a row, and the window closed during a flood. The program must stay usable and end cleanly.
set -u
wgsim=$1 program=$2 shots=$3
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program" "$shots"
lab_up 3
LAB_WGSIM=$wgsim
LAB_WGSIM_ARGS=("" "" "--delay 400" "")
lab_devices "$work" 1.0.0.1 2.0.0.2 3.0.0.3 || exit 1
xlab_up managed

requests() { grep -c '^request from ' "$work/dev$1.log"; }
# heard N DEVICE...: each device has seen N requests, waiting a while for them.
heard() {
    local count=$1 device
    shift
    for device in "$@"; do
        lab_wait_lines "$work/dev$device.log" '^request from ' "$count" || return 1
    done
}
alive() { kill -0 "$pid" 2>/dev/null; }
# The error box carries the program's title too; it is the second window of that name.
error_box() {
    local i id
    for ((i = 0; i < 100; i++)); do
        for id in $(visible 'WrenGate Discovery'); do
            [ "$id" != "$window" ] && { echo "$id"; return 0; }
        done
        sleep 0.05
    done
    return 1
}
# Closes a box with Enter and waits until it is gone.
dismiss() {
    local i
    keys_to "$1" Return
    for ((i = 0; i < 100; i++)); do
        visible 'WrenGate Discovery' | grep -qx "$1" || return 0
        sleep 0.05
    done
    return 1
}

start_program "$work/empty"
pid=$!
window=$(program_window "$pid") || exit 1
for i in 1 2 3; do lab_wait_lines "$work/dev$i.log" '^request from ' 1; done

lab_unplug
keys_to "$window" alt+r
box=$(error_box)
check "Refresh with loopback only shows the error box" test -n "$box"
shot fault-no-route
dismiss "$box"
check "the window stays, alone" test "$(visible 'WrenGate Discovery')" = "$window"
lab_plug
keys_to "$window" alt+r
check "with the adapter back Refresh reaches every device again" heard 2 1 2 3

# dev2 answers 400 ms late: it vanishes between hearing the search and answering.
keys_to "$window" alt+r
lab_wait_lines "$work/dev2.log" '^request from ' 3
lab_stop dev2
check "a device vanishing in the middle of a search harms nothing" alive
check "the others still hear it" heard 3 1 3
keys_to "$window" alt+r
heard 4 1 3
rows_shown 2
check "a fresh search lists the two devices left, not the one that vanished" \
    test "$(houses | wc -l)" = 2

ip -n "$(lab_ns desk)" link set eth0 down
keys_to "$window" alt+r
box=$(error_box)
check "with the link down Refresh shows the error box" test -n "$box"
dismiss "$box"
ip -n "$(lab_ns desk)" link set eth0 up
lab_route_up
keys_to "$window" alt+r
check "with the link up again the devices hear the search" heard 5 1 3

before=$(requests 1)
# A click on Refresh searches once and gives the button the focus; then the plain letter.
height=$(desk xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
desk xdotool mousemove --window "$window" 60 $((height - 17)) click 1
desk xdotool windowfocus --sync "$window" key --delay 1 --repeat 1000 r
check "a thousand searches in a row all go out" heard $((before + 1001)) 1 3
check "and the program is still there" alive
shot fault-after-thousand-searches "$window"
check "it still ends cleanly" closes_cleanly "$pid" "$window"

lab_stop dev1
lab_simulator dev1 "$work/flood.log" --device-version 9.9.9.9 --answers 200000
start_program "$work/empty"
pid=$!
window=$(program_window "$pid") || exit 1
lab_wait_lines "$work/flood.log" '^request from ' 1
# Of the devices only dev3 is left to answer; the rows past it are the flood's.
check "the flood reaches the list" rows_shown 4
check "closing during a flood ends the program" closes_cleanly "$pid" "$window"

[ "$failures" = 0 ] || { echo "--- last program output"; cat "$work/program.log"; }
checks_summary
