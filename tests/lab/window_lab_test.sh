#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# End to end in the lab, as a user would: the program on the desk host under a real X server
# with a window manager finds three simulated devices with addresses as wide as IPv4 gets, is
# driven by keyboard and mouse, opens devices in the "browser", swaps the columns, shows failed
# hand-offs, reports a broadcast that nothing can carry, and closes.
set -u
wgsim=$1 program=$2 shots=$3
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program" "$shots"

# Openers that stand in for the desktop's xdg-open: one records the address and the descriptors
# it was started with, and leaves a child behind as a browser does; one finds no browser; one
# crashes.
mkdir -p "$work/browser" "$work/failing" "$work/crashing" "$work/nobrowser"
cat >"$work/browser/xdg-open" <<EOF
#!/bin/sh
ls -l /proc/\$\$/fd >> "$work/opener-fds.log"
sleep 30 &
echo \$! >> "$work/browser.pids"
echo "\$1" >> "$work/opened.log"
EOF
# shellcheck disable=SC2016 # the $1 is the opener's own
printf '#!/bin/sh\necho "xdg-open: no method available for opening '"'"'$1'"'"'" >&2\nexit 4\n' \
    >"$work/failing/xdg-open"
printf '#!/bin/sh\nkill -SEGV $$\n' >"$work/crashing/xdg-open"
chmod +x "$work/browser/xdg-open" "$work/failing/xdg-open" "$work/crashing/xdg-open"

lab_up_wide "$wgsim" "$work" || exit 1

xlab_up managed
opened() { lab_wait_lines "$work/opened.log" "^http://$(lab_device_address "$1")/\$" "$2"; }
client_width() { desk xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p'; }
# drag_header FROM_X TO_X: drags the list's header as a user does.
drag_header() {
    desk xdotool mousemove --window "$window" "$1" 8 mousedown 1 sleep 0.1 \
        mousemove --window "$window" $(($1 - 20)) 8 sleep 0.1 \
        mousemove --window "$window" "$2" 8 sleep 0.1 mouseup 1
}

start_program "$work/browser:/usr/bin:/bin"
pid=$!
window=$(program_window "$pid") || exit 1
for i in 1 2 3; do lab_wait_lines "$work/dev$i.log" '^request from ' 1; done
searches=1
# refilled: the Refresh just pressed has searched (Alt+R clicks a moment after the key, and until
# then the rows on the screen are those of the search before) and the list shows the three rows
# again.
refilled() {
    local i
    searches=$((searches + 1))
    for i in 1 2 3; do lab_wait_lines "$work/dev$i.log" '^request from ' "$searches" || return 1; done
    rows_shown 3
}
check "the request went out once at start" \
    test "$(cat "$work"/dev*.log | grep -c '^request from ')" = 3
check "three rows are shown" rows_shown 3
check "the outer window is 450x300, centred on the 800x600 screen" \
    geometry_becomes "$window" "175 150 450 300"
shot window-start "$window"

# Centred once: a window the user moves stays where it was put, also after the program has
# handled events that came after the move.
# (--sync waits until the window is there, which a window put back never is.)
desk timeout 5 xdotool windowmove --sync "$window" 40 60
moved=$(outer_geometry "$window")
keys_to "$window" alt+r
check "Refresh after a move shows the three rows again" refilled
check "the window stays where the user moved it ($moved)" \
    test "$(outer_geometry "$window")" = "$moved" -a "$moved" != "175 150 450 300"

# The first Down selects the first row: after Tab back into the list (which has the focus at
# start), and after coming back to the window from another one with no row selected.
keys_to "$window" shift+Tab Tab Down alt+o
check "Tab, Down, Alt+O opens the first device" opened 1 1
check "the opener holds no socket of the program" \
    test "$(grep -c socket: "$work/opener-fds.log")" = 0
keys_to "$window" alt+r
check "Refresh shows the three rows again" refilled
click_row below
desk xlogo >/dev/null 2>&1 &
other=$(wait_visible xlogo)
desk xdotool windowactivate --sync "$other"
keys_to "$window" Down alt+o
check "back in the window, Down and Alt+O open the first device again" opened 1 2
desk xdotool windowkill "$other"

click_row 0
keys_to "$window" Down
shot window-selected "$window"
keys_to "$window" alt+o
check "a click and Down select the second row, Alt+O opens it" opened 2 1

width=$(client_width)
drag_header $((width - 40)) 5
check "dragging Version to the left moves Host and its picture to the right" \
    test "$(house_x 2)" -gt 40
shot window-swapped "$window"
drag_header $((width - 20)) 5
check "dragging Host back to the left brings its picture back" test "$(house_x 2)" -lt 40

check "Alt+C ends the program with status 0" closes_cleanly "$pid" "$window"
check "no socket of the program outlives it, though the browser it started still runs" \
    test -z "$(ip netns exec "$(lab_ns desk)" ss -Hua)"
xargs kill <"$work/browser.pids"

# Failed hand-offs: each attempt shows the error dialog once.
for opener in nobrowser failing crashing; do
    start_program "$work/$opener"
    pid=$!
    window=$(program_window "$pid") || exit 1
    rows_shown 1
    click_row 0
    keys_to "$window" alt+o
    error=$(wait_visible Error)
    check "with the $opener opener a hand-off shows the error dialog" test -n "$error"
    shot "open-failed-$opener"
    check "once" test "$(visible Error | wc -l)" = 1
    # The title as the window manager gets it, measured in openbox's title font (sans, bold,
    # 8 points); the window's icon and three buttons take about 20 pixels each beside it.
    title=$(desk xprop -id "$error" _NET_WM_NAME | sed -n 's/.* = "\(.*\)"$/\1/p')
    title_width=$(convert -font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
        -pointsize 8 -density 96 label:"$title" -format %w info:)
    read -r _ _ box_width _ < <(outer_geometry "$error")
    check "the box is wide enough for its whole title \"$title\" ($title_width pixels, box $box_width)" \
        test "$title" = "Error — WrenGate Discovery" -a "$box_width" -ge $((title_width + 4 * 20))
    keys_to "$error" Return
    for ((i = 0; i < 50; i++)); do [ -z "$(visible Error)" ] && break; sleep 0.05; done
    check "Enter closes it and the window stays" test -z "$(visible Error)"
    check "the program still ends cleanly" closes_cleanly "$pid" "$window"
done

# Nothing can carry the broadcast: the error box comes first, then the window.
lab_unplug
start_program "$work/nobrowser"
pid=$!
box=$(wait_visible 'WrenGate Discovery')
shot no-route
check "the error box shows before the window" \
    test "$(visible 'WrenGate Discovery' | wc -l)" = 1
keys_to "$box" Return
window=$(wait_visible 'WrenGate Discovery')
check "after the box the window is shown" test -n "$window" -a "$window" != "$box"
shot no-route-window "$window"
check "closing ends the program with status 0" closes_cleanly "$pid" "$window"
lab_plug

echo "screenshots: $shots"
[ "$failures" = 0 ] || { echo "--- last program output"; cat "$work/program.log"; }
checks_summary
