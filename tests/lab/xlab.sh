# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The program on the lab's desk host under an X server of its own, and the ways a test drives
# it. Sourcing it brings the lab and the checks too; call xlab_prepare PROGRAM SHOTS, then lab_up,
# then xlab_up.
# shellcheck source=tests/lab/lab.sh
source "$(dirname "${BASH_SOURCE[0]}")/lab.sh"
# shellcheck source=tests/lab/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

xlab_skip_unless_possible() {
    local tool
    for tool in Xvfb openbox xdotool xprop xlogo import; do
        command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
}

# xlab_prepare PROGRAM [SHOTS]: skips unless a lab and an X server can be had; makes `work`, a
# scratch folder removed at exit, and the folder for screenshots.
xlab_prepare() {
    LAB_PROGRAM=$1
    shots=${2:-}
    lab_skip_unless_possible
    xlab_skip_unless_possible
    work=$(mktemp -d)
    trap 'lab_down; rm -rf "$work"' EXIT
    [ -z "$shots" ] || mkdir -p "$shots"
}

# An X server with a window manager, as on a user's desktop; `xlab_up bare` leaves the window
# manager out, for measurements that watch the programs' own windows being mapped (`xlab_up
# managed` runs it). XLAB_SCREEN sets the screen's size.
xlab_up() {
    local mode=$1
    local until=$((SECONDS + $(lab_deadline 30)))
    # The server takes a free display itself and writes its number once it listens: labs that
    # run side by side would otherwise race for one number, and the loser talk to the other's.
    # shellcheck disable=SC2016 # the inner shell expands them
    lab_run desk "$work/xvfb.log" bash -c 'exec Xvfb -displayfd 3 "$@" 3>"$0"' "$work/display" \
        -nolisten tcp -noreset -screen 0 "${XLAB_SCREEN:-800x600x24}"
    until display=$(cat "$work/display" 2>/dev/null) && [ -n "$display" ]; do
        [ "$SECONDS" -lt "$until" ] || lab_fail "Xvfb did not start; it printed: $(cat "$work/xvfb.log")"
        sleep 0.05
    done
    [ "$mode" = bare ] && return
    lab_run desk "$work/openbox.log" env DISPLAY=":$display" openbox --sm-disable
    wm_takes_windows || lab_fail "openbox frames no window; it printed: $(cat "$work/openbox.log")"
}

# wm_takes_windows: waits until the window manager frames a window that asks to be shown. It names
# itself on the root window before it takes windows, and one mapped in between stays unmapped
# for good, as a program started then would; so a probe window is shown, again until one is framed.
wm_takes_windows() {
    local until=$((SECONDS + $(lab_deadline 30))) probe framed i window
    until desk xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.05
    done
    while [ "$SECONDS" -lt "$until" ]; do
        ip netns exec "$(lab_ns desk)" env DISPLAY=":$display" xlogo -title wm-probe \
            >/dev/null 2>&1 &
        probe=$!
        framed=no
        for ((i = 0; i < 20; i++)); do
            for window in $(desk xdotool search --name '^wm-probe$' 2>/dev/null); do
                desk xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'window state' && framed=yes
            done
            [ "$framed" = yes ] && break
            sleep 0.05
        done
        kill "$probe" 2>/dev/null
        wait "$probe" 2>/dev/null
        [ "$framed" = yes ] && return 0
    done
    return 1
}

desk() { ip netns exec "$(lab_ns desk)" env DISPLAY=":$display" "$@"; }

# The first visible window called NAME, waiting for it at most 30 s; nothing if none shows. A
# program's first start on a fresh system reads every font, which takes two busy cores well
# over 10 s.
wait_visible() {
    timeout "$(lab_deadline 30)" ip netns exec "$(lab_ns desk)" env DISPLAY=":$display" \
        xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# start_program PATH [NAME=VALUE...]: starts the program in the background with the given PATH
# and environment; $! is its process itself (ip and env exec it), so that killing it ends it.
start_program() {
    ip netns exec "$(lab_ns desk)" env -u QT_QPA_PLATFORM DISPLAY=":$display" PATH="$1" "${@:2}" \
        "$LAB_PROGRAM" >"$work/program.log" 2>&1 &
}

# program_window PID: prints the program's window once it shows. An error box in its place, or
# nothing, ends the program and fails: everything after it would only wait for timeouts.
program_window() {
    local window
    window=$(wait_visible 'WrenGate Discovery')
    if [ -z "$window" ] || desk xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q DIALOG; then
        echo "FAILED: the program showed an error box or nothing instead of its window" >&2
        [ -z "$shots" ] || { desk import -window root "$shots/failed-start.png" &&
            echo "   the screen then: $shots/failed-start.png" >&2; }
        echo "   what the program printed:" >&2
        sed 's/^/   /' "$work/program.log" >&2
        program_state "$1" >&2
        kill "$1" 2>/dev/null
        return 1
    fi
    echo "$window"
}

# program_state PID: what the X server and the program were doing when the window did not come,
# for a start that hung rather than failed.
program_state() {
    local task window
    echo "   the X server's windows:"
    desk xwininfo -root -tree 2>&1 | sed -n 's/^ */   /p' | head -n 20
    for window in $(desk xdotool search --name '^WrenGate Discovery$' 2>/dev/null); do
        echo "   window $window: $(desk xwininfo -id "$window" | grep -E 'Map State|geometry' |
            tr -s ' \n' ' ') $(desk xprop -id "$window" WM_STATE | tr -s ' \n' ' ')"
    done
    echo "   what the window manager printed:"
    sed 's/^/   /' "$work/openbox.log" 2>/dev/null
    echo "   the program's threads (name, state, where the kernel holds it):"
    threads_state "$1"
    for task in /proc/[0-9]*; do
        [ "$(cat "$task/comm" 2>/dev/null)" = openbox ] || continue
        echo "   the window manager's threads:"
        threads_state "${task#/proc/}"
    done
}

threads_state() {
    local task
    for task in /proc/"$1"/task/*; do
        echo "   $(cat "$task/comm" 2>/dev/null) $(awk '{print $3}' "$task/stat" 2>/dev/null)" \
            "$(cat "$task/wchan" 2>/dev/null)"
        [ ! -r "$task/stack" ] || sed 's/^/      /' "$task/stack"
    done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# closes_cleanly PID WINDOW: closes the program with Alt+C, as a user does, and says how long it
# took; true when it ends with status 0 (lab_wait_exit ends it after 10 s otherwise).
closes_cleanly() {
    local started status took
    keys_to "$2" alt+c
    started=$(now_ms)
    lab_wait_exit "$1"
    status=$?
    took=$(($(now_ms) - started))
    echo "   the program ended with status $status, $took ms after Alt+C"
    [ "$status" = 0 ]
}

keys_to() { desk xdotool windowactivate --sync "$1" key "${@:2}"; }

# The visible windows called NAME, one id a line.
visible() { desk xdotool search --onlyvisible --name "^$1\$"; }

# The houses the list shows, top to bottom, one line each: "LEFT TOP BOTTOM" of the blue of its
# picture, read from a screenshot of the window.
houses() {
    desk import -window "$window" png:- | convert - txt:- |
        awk -F'[,: ]+' '/#1F5FBF / { print $1, $2 }' | sort -n -k2 |
        awk 'NR > 1 && $2 > bottom + 8 { print left, top, bottom; left = "" }
             left == "" { left = $1; top = $2 }
             { bottom = $2; if ($1 < left) left = $1 }
             END { if (left != "") print left, top, bottom }'
}
# house N: "LEFT TOP BOTTOM" of row N's house (from 0); nothing when the list has no such row.
house() { houses | sed -n "$(($1 + 1))p"; }
# The leftmost x of the house's blue in row N.
house_x() { house "$1" | cut -d' ' -f1; }
# Waits until the window shows N rows, at most 10 s; a deadline rather than a number of looks,
# since one look at a tall window takes a while.
rows_shown() {
    local until=$((SECONDS + $(lab_deadline 10)))
    while [ "$(houses | wc -l)" -lt "$1" ]; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}
# click_row N: clicks row N as a user does, beside its house; `click_row below` clicks the empty
# space under the last row.
click_row() {
    local left top bottom
    if [ "$1" = below ]; then
        read -r left top bottom < <(houses | tail -n 1)
        top=$((bottom + 30)) bottom=$((bottom + 30))
    else
        read -r left top bottom < <(house "$1")
    fi
    desk xdotool mousemove --window "$window" $((left + 50)) $(((top + bottom) / 2)) click 1
}

shot() { desk import -window "${2:-root}" "$shots/$1.png"; }

# outer_geometry WINDOW: "X Y WIDTH HEIGHT" of the window with the frame the window manager gave it.
outer_geometry() {
    local X Y WIDTH HEIGHT left right top bottom
    read -r X Y WIDTH HEIGHT < <(desk xwininfo -id "$1" |
        sed -n 's/.*\(Absolute upper-left [XY]\|Width\|Height\): *//p' | tr '\n' ' ')
    read -r left right top bottom < <(desk xprop -id "$1" _NET_FRAME_EXTENTS |
        sed -n 's/.* = //p' | tr -d ,)
    echo $((X - left)) $((Y - top)) $((WIDTH + left + right)) $((HEIGHT + top + bottom))
}

# geometry_becomes WINDOW "X Y WIDTH HEIGHT": waits at most 5 s for the window's outer geometry;
# the window manager places the frame a moment after the window shows.
geometry_becomes() {
    local i
    for ((i = 0; i < 100; i++)); do
        [ "$(outer_geometry "$1")" = "$2" ] && return 0
        sleep 0.05
    done
    echo "   the outer geometry is $(outer_geometry "$1")"
    return 1
}
