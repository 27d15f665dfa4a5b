#!/usr/bin/env bash
# End to end in the lab, as a user would: the program on the desk host under a real X server
# finds three simulated devices, opens the second one in the "browser", searches again, shows
# the hand-off failure, reports a missing route, and closes.
set -u
wgsim=$1 program=$2 shots=$3
here=$(dirname "$0")
source "$here/lab.sh"
source "$here/xlab.sh"
source "$here/checks.sh"
xlab_prepare "$program" "$shots"
mkdir -p "$work/browser" "$work/nobrowser"
# Stands in for the desktop's opener and records the address it was given.
printf '#!/bin/sh\necho "$1" >> "%s/opened.log"\n' "$work" >"$work/browser/xdg-open"
chmod +x "$work/browser/xdg-open"

lab_up 3
LAB_WGSIM=$wgsim
# Staggered answers give the rows a known order.
LAB_WGSIM_ARGS=("" "--delay 0" "--delay 150" "--delay 300")
lab_devices "$work" 1.4.2.0 2.0.7.13 3.1.0.250 || exit 1

xlab_up
row_point() { echo 60 $((17 + 40 * $1 + 20)); }

# Find, select the second row with the keyboard, open it.
start_program "$work/browser:/usr/bin:/bin"
for i in 1 2 3; do lab_wait_lines "$work/dev$i.log" '^request from ' 1; done
check "the request went out once at start" \
    test "$(cat "$work"/dev*.log | grep -c '^request from ')" = 3
sleep 1 # the last device answers 300 ms after the request
desk xdotool mousemove --window "$window" $(row_point 0) click 1
keys_to "$window" Down
shot window-selected "$window"
keys_to "$window" alt+o
check "Alt+O opens the second device" \
    lab_wait_lines "$work/opened.log" "^http://$(lab_device_address 2)/\$" 1
check "and nothing else" test "$(wc -l <"$work/opened.log")" = 1

# Search again: every device hears a second request and answers again.
keys_to "$window" alt+r
for i in 1 2 3; do
    check "device $i hears the second search" lab_wait_lines "$work/dev$i.log" '^request from ' 2
done
sleep 1
shot window-refreshed "$window"
keys_to "$window" alt+c
wait_for_exit
check "Alt+C ends the program with status 0 ($took ms)" test "$status" = 0
check "and within a second" test "$took" -lt 1000

# No opener on the desktop: the hand-off fails and says so.
start_program "$work/nobrowser"
sleep 1
desk xdotool mousemove --window "$window" $(row_point 0) click 1
keys_to "$window" alt+o
error=$(wait_visible Error)
check "a failed hand-off shows the error dialog" test -n "$error"
shot open-failed
keys_to "$error" Return
sleep 0.3
check "Enter closes it and the window stays" \
    test -z "$(visible Error)"
keys_to "$window" alt+c
wait_for_exit
check "the program still ends cleanly" test "$status" = 0

# No route for the broadcast: the error box comes first, then the window.
lab_route_down
desk env -u QT_QPA_PLATFORM PATH="$work/nobrowser" "$program" >"$work/program.log" 2>&1 &
pid=$!
box=$(wait_visible 'WrenGate Discovery')
sleep 0.5
shot no-route
check "the error box shows before the window" \
    test "$(visible 'WrenGate Discovery' | wc -l)" = 1
keys_to "$box" Return
sleep 0.5
window=$(visible 'WrenGate Discovery' | head -n 1)
check "after the box the window is shown" test -n "$window"
shot no-route-window "$window"
keys_to "$window" alt+c
wait_for_exit
check "closing ends the program with status 0 ($took ms)" test "$status" = 0
lab_route_up

echo "screenshots: $shots"
[ "$failures" = 0 ] || { echo "--- last program output"; cat "$work/program.log"; }
checks_summary
