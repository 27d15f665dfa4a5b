#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The window on a Wayland desktop: weston (its X11 back end, on the lab's Xvfb) with the
# program on Qt's Wayland platform, in the title bar Qt draws itself. That title bar has a
# Maximise button whatever the window asks for, and Wayland has no word for "no maximise" on a
# window that can be resized: the window must refuse it, as it does under an X window manager.
set -u
wgsim=$1 program=$2 shots=$3
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program" "$shots"
command -v weston >/dev/null || { echo "SKIP: weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "SKIP: Qt's Wayland platform (qt6-wayland) is not installed"; exit 77; }

lab_up 2
LAB_WGSIM=$wgsim
lab_devices "$work" 1.4.2.0 2.0.7.13 || exit 1
xlab_up bare

runtime=$work/runtime
mkdir -p "$runtime"
chmod 700 "$runtime"
lab_run desk "$work/weston.log" env DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime" \
    weston --backend=x11-backend.so --socket=wayland-lab --width=800 --height=600 --idle-time=0
for ((i = 0; i < 100; i++)); do [ -S "$runtime/wayland-lab" ] && break; sleep 0.1; done
[ -S "$runtime/wayland-lab" ] || lab_fail "weston did not start: $(tail -n 5 "$work/weston.log")"
# Weston's X11 back end moves its pointer by the X pointer's steps, from where each thought it
# was when weston started; in the output's corner both stop, and agree from then on.
desk xdotool mousemove 0 0

# Weston's panel takes the output's top 32 pixels; the window is what is drawn in the palette's
# window colour below it, Qt's title bar included.
panel=32
screen() { desk import -window root png:-; }
# "WIDTHxHEIGHT+X+Y" of the window on weston's output.
frame() {
    screen | convert - -crop "800x$((600 - panel))+0+$panel" +repage \
        -fill black +opaque '#EFEFEF' -fill white -opaque '#EFEFEF' -trim \
        -format "%wx%h+%[fx:page.x]+%[fx:page.y + $panel]" info: 2>/dev/null
}
# The top of the selected row's highlight on the output; nothing when no row is selected.
selected_top() {
    screen | convert - txt:- | awk -F'[,: ]+' '/#308CC6 / { print $2; exit }'
}
# becomes WHAT VALUE: waits at most 10 s until `WHAT` prints VALUE.
becomes() {
    local until=$((SECONDS + $(lab_deadline 10)))
    until [ "$($1)" = "$2" ]; do
        [ "$SECONDS" -lt "$until" ] || { echo "   $1: $($1)"; return 1; }
        sleep 0.1
    done
}
# moves_from WHAT VALUE: waits at most 10 s until `WHAT` prints something other than VALUE.
moves_from() {
    local until=$((SECONDS + $(lab_deadline 10)))
    while [ "$($1)" = "$2" ]; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}

start_program /usr/bin:/bin XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-lab \
    QT_QPA_PLATFORM=wayland
pid=$!
until=$((SECONDS + $(lab_deadline 10)))
until [[ "$(frame)" == 450x300+* ]] || [ "$SECONDS" -ge "$until" ]; do sleep 0.1; done
at_start=$(frame)
check "under weston the window is 450 x 300 with Qt's own title bar ($at_start)" \
    test "${at_start%%+*}" = 450x300 || lab_fail "$(cat "$work/program.log")"
shot wayland-weston
read -r left top < <(sed -E 's/.*\+([0-9]+)\+([0-9]+)$/\1 \2/' <<<"$at_start")

# Qt's title bar has Close at its right end and Maximise beside it, 40 pixels from the edge.
desk xdotool mousemove $((left + 450 - 40)) $((top + 14)) click 1
# A key after the click reaches the program after it: once its row shows selected, the program
# has had the click, and Qt has asked weston to maximise.
desk xdotool key Down
check "a key after the click on Maximise reaches the window" moves_from selected_top ""
check "Maximise in the title bar leaves the window as it was" becomes frame "$at_start"
first_row=$(selected_top)

desk xdotool mousemove $((left + 150)) $((top + 14)) click --repeat 2 --delay 80 1
desk xdotool key Down
check "a key after the double-click on the title reaches the window" moves_from selected_top "$first_row"
check "and the double-click left the window as it was" becomes frame "$at_start"

desk xdotool key alt+c
lab_wait_exit "$pid"
check_status "the program ends cleanly" $? 0 true
checks_summary
