#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The Windows window under Wine, on the lab's desk host with an X server and a window manager of
# its own, against Linux simulators: its rows read from outside the program with window
# messages (window_probe.exe) and the clipboard through Wine's X selection, driven with real keys
# and clicks, at 96 and 192 dpi.
# Usage: wine_window_lab_test.sh WGDISCOVER.EXE WINDOW_PROBE.EXE LINUX_TOOLS SHOTS
set -u
program=$1 probe=$2 linux_tools=$3 shots=$4
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program" "$shots"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
[ -x "$linux_tools/wgsim" ] || { echo "SKIP: the Linux tools are not built in $linux_tools"; exit 77; }
# The prefix and its Wine server belong to the desk host, so that the program's sockets are there.
export WINEPREFIX=$work/wine WINEDEBUG=-all
trap 'desk /usr/lib/wine/wineserver64 -k 2>/dev/null; lab_down; rm -rf "$work"' EXIT

lab_up 3 1
LAB_WGSIM=$linux_tools/wgsim
LAB_WGSIM_ARGS=("" "" "--delay 150" "--delay 600" "--delay 300")
lab_devices "$work" 1.0.0.1 2.5.10.0 3.1.0.250 4.0.0.0 || exit 1
XLAB_SCREEN=1280x1024x24 xlab_up managed

# The browser Wine hands an address to is the desktop's opener: a stub here that notes it.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$@" >>%q\n' "$work/opened" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
wine_desk() { desk env PATH="$work/bin:$PATH" WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all "$wine" "$@"; }
desk env WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all "$wine" wineboot --init >"$work/wineboot.log" 2>&1
desk /usr/lib/wine/wineserver64 -w

probe() { wine_desk "$probe" "$@" 2>/dev/null | tr -d '\r'; }
start_windows_program() {
    wine_desk "$program" >"$work/program.log" 2>&1 &
    pid=$!
    LAB_PIDS+=("$pid")
}
# wait_until SECONDS COMMAND...: true once COMMAND is, false when SECONDS have passed first;
# it looks every WAIT_STEP seconds (0.2 unless set).
wait_until() {
    local until=$((SECONDS + $(lab_deadline "$1")))
    until "${@:2}"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep "${WAIT_STEP:-0.2}"
    done
}
probe_says() { [ "$(probe "${@:1:$#-1}")" = "${*: -1}" ]; }
# until_probe WHAT... EXPECTED: waits at most 10 s for the probe to print EXPECTED.
until_probe() {
    wait_until 10 probe_says "$@" || { echo "   the probe says: $(probe "${@:1:$#-1}")"; return 1; }
}
rows_count() { probe rows 0; }
line() { printf '%s\tWrenGate v%s' "$(lab_device_address "$1")" "$2"; }

# requests_seen: how many requests each device saw, "dev1=N dev2=N ...".
requests_seen() {
    local i
    for i in 1 2 3 4; do printf 'dev%s=%s ' "$i" "$(grep -c '^request from' "$work/dev$i.log")"; done
}
# program_ends HOW...: the program ends, with status 0, after the keys or clicks given.
program_ends() {
    "$@"
    lab_wait_exit "$pid"
}
# How many pixels of the window are a strong red.
red_pixels() {
    desk import -window "$1" png:- | convert - -depth 8 txt:- |
        awk -F'[(),]+' 'NR > 1 && $3 > 180 && $4 < 90 && $5 < 90 { n++ } END { print n + 0 }'
}
# dotted_lines WINDOW: how many lines of the window are dotted, grey and background pixels in
# turn over most of its width, and how many of its columns are, over most of its height:
# "rows=N columns=M".
dotted_lines() {
    desk import -window "$1" png:- | convert - -depth 8 txt:- | awk -F'[(),: ]+' '
        NR > 1 { grey[$1, $2] = ($3 == $4 && $4 == $5 && $3 >= 96 && $3 <= 208)
                 if ($1 > width) width = $1
                 if ($2 > height) height = $2 }
        END {
            for (y = 0; y <= height; y++) {
                turns = 0
                for (x = 0; x + 2 <= width; x++)
                    if (grey[x, y] && !grey[x + 1, y] && grey[x + 2, y]) turns++
                if (turns > width / 3) rows++
            }
            for (x = 0; x <= width; x++) {
                turns = 0
                for (y = 0; y + 2 <= height; y++)
                    if (grey[x, y] && !grey[x, y + 1] && grey[x, y + 2]) turns++
                if (turns > height / 4) columns++
            }
            printf "rows=%d columns=%d\n", rows, columns
        }'
}
# The window shows a strong red disc, the stop icon.
stop_icon_shows() { [ -n "$1" ] && [ "$(red_pixels "$1")" -gt 200 ]; }
opened_is() { [ "$(cat "$work/opened" 2>/dev/null)" = "$1" ]; }
clipboard_is() { [ "$(desk xclip -selection clipboard -o 2>/dev/null)" = "$1" ]; }
# pixel X Y: the colour of one pixel of the window, as #RRGGBB.
pixel() {
    desk import -window "$window" png:- | convert - -crop "1x1+$1+$2" txt:- |
        grep -o -m1 '#[0-9A-F]\{6\}'
}
# The list's focus frame: its left edge, in the empty area below the rows, is not the colour of
# the list's background beside it.
focus_frame_shows() {
    local edge base
    edge=$(pixel 3 200) base=$(pixel 200 200)
    echo "   the list's left edge is $edge, its background $base"
    [ "$edge" != "$base" ]
}
focus_frame_gone() { ! focus_frame_shows >/dev/null; }

start_windows_program
window=$(wait_visible 'WrenGate Discovery')
check "the window shows" test -n "$window"
everyone=$(printf '4\n%s\n%s\n%s\n%s' "$(line 1 1.0.0.1)" "$(line 2 2.5.10.0)" "$(line 4 4.0.0.0)" \
    "$(line 3 3.1.0.250)")
check "every device behind both adapters is listed once, in the order they answered" \
    until_probe rows 1000 "$everyone"
check "each device was asked once, through its own adapter" \
    test "$(requests_seen)" = "dev1=1 dev2=1 dev3=1 dev4=1 "
check "the window is 450 x 300 at 96 dpi, centred" until_probe size 450x300+415+362
check "the list's header is 17 pixels high" until_probe header 17
check "Open in browser.. is greyed out with nothing selected, the list has the focus" \
    until_probe state "refresh=on open=off cancel=on selected=-1 focus=list"
# The rows' geometry in the window at 96 dpi: the header, then 40-pixel rows.
row=40 header=17
list_click() { desk xdotool mousemove --window "$window" "$1" "$2" click "${@:3}"; }
shot wine-window-96dpi "$window"
grid=$(dotted_lines "$window")
echo "   dotted grid lines: $grid"
# Four rows and the empty area below them: a line below each row, none in the empty area, and the
# boundary down the whole list.
check "the grid is dotted: along the bottom of every row, and down the column boundary" \
    test "$grid" = "rows=4 columns=1"
check "with the focus in the list and no row selected, its focus frame shows" focus_frame_shows
check "the count beside Refresh reads 4 devices" until_probe count "4 devices"
check "UI Automation reads it from the count's own element, a polite live region" \
    until_probe uia-count "4 devices live=1"
# The houses in the list, not the blue of the Refresh button's picture below it.
houses_in_list() { houses | awk '$2 < 220' | wc -l; }
check "every row shows the house" test "$(houses_in_list)" = 4

keys_to "$window" Escape
check "Esc does nothing" until_probe state "refresh=on open=off cancel=on selected=-1 focus=list"
list_click 200 200 1
keys_to "$window" Return
check "a click below the rows gives the list the focus and selects nothing" \
    until_probe state "refresh=on open=off cancel=on selected=-1 focus=list"
check "Enter with nothing selected opens nothing" test ! -e "$work/opened"
probe select 2
check "a row selected from another process, as a screen reader does, enables Open in browser.." \
    until_probe state "refresh=on open=on cancel=on selected=2 focus=list"
keys_to "$window" alt+o
check "and Alt+O opens that row" wait_until 10 opened_is "http://$(lab_device_address 4)/"
rm -f "$work/opened"
list_click 80 $((header + row / 2)) 1
check "a click on a row selects it and enables Open in browser.." \
    until_probe state "refresh=on open=on cancel=on selected=0 focus=list"
check "and the focus frame goes, the row shows the focus" wait_until 10 focus_frame_gone
keys_to "$window" ctrl+c
check "Ctrl+C copies the selected address" wait_until 10 clipboard_is "$(lab_device_address 1)"
desk xclip -selection clipboard </dev/null
keys_to "$window" ctrl+Insert
check "and so does Ctrl+Insert" wait_until 10 clipboard_is "$(lab_device_address 1)"
keys_to "$window" Return
check "Enter opens the selected device's web interface" \
    wait_until 10 opened_is "http://$(lab_device_address 1)/"
rm -f "$work/opened"
list_click 80 $((header + row + row / 2)) --repeat 2 --delay 80 1
check "a double-click opens the row clicked" wait_until 10 opened_is "http://$(lab_device_address 2)/"
rm -f "$work/opened"
keys_to "$window" alt+o
check "Alt+O opens the selected row" wait_until 10 opened_is "http://$(lab_device_address 2)/"
list_click 80 $((header + row + row / 2)) 1
for key in Down:2 End:3 Home:0 Left:0 Right:0 w:0 ctrl+a:0 Up:0 Next:3 Prior:0; do
    keys_to "$window" "${key%%:*}"
    check "${key%%:*} in the list selects row ${key#*:}" \
        until_probe state "refresh=on open=on cancel=on selected=${key#*:} focus=list"
done

keys_to "$window" Tab
check "Tab goes from the list to Refresh" until_probe state "refresh=on open=on cancel=on selected=0 focus=refresh"
keys_to "$window" Tab Tab Tab
check "then Open in browser.., Cancel and the list again" \
    until_probe state "refresh=on open=on cancel=on selected=0 focus=list"
keys_to "$window" Tab Tab
keys_to "$window" alt+r
check "Alt+R from Open in browser.. empties the list, greys the button, and leaves Cancel alone" \
    until_probe state "refresh=on open=off cancel=on selected=-1 focus=refresh"
check "and the devices answer again" until_probe rows 1000 "$everyone"
check "and the count reads 4 devices again" until_probe count "4 devices"
keys_to "$window" Tab
keys_to "$window" r
check "the plain letter R, away from the list, searches again" \
    wait_until 10 test "$(requests_seen)" = "dev1=3 dev2=3 dev3=3 dev4=3 "
list_click 80 $((header + row / 2)) 1
keys_to "$window" r
sleep 1
check "in the list a typed R is no accelerator" \
    test "$(requests_seen)" = "dev1=3 dev2=3 dev3=3 dev4=3 "
# Version's header, dragged by the mouse to the left of Host's.
desk xdotool mousemove --window "$window" 250 8 mousedown 1 mousemove --window "$window" 200 8 \
    mousemove --window "$window" 100 8 mousemove --window "$window" 20 8 mouseup 1
check "dragging Version's header to the left of Host swaps the columns" until_probe order "1 0"
check "and every row keeps its texts" until_probe rows 1000 "$everyone"
list_click 30 8 1
sleep 0.5
check "a click on a header sorts nothing" until_probe rows 1000 "$everyone"
check "nor moves a column" until_probe order "1 0"
check "Cancel ends the program with status 0" program_ends keys_to "$window" alt+c

start_windows_program
window=$(wait_visible 'WrenGate Discovery')
desk xdotool windowsize "$window" 300 200
sleep 1
check "the window cannot be made smaller than 450 x 300" until_probe size 450x300+415+362
desk xdotool windowsize --sync "$window" 600 400
# version_takes_the_rest: "Host" as at start, "Version" all the list's width beyond it, and the
# list wider than at start.
version_takes_the_rest() {
    [[ "$(probe columns)" =~ ^host=144\ version=([0-9]+)\ client=([0-9]+)$ ]] &&
        [ $((BASH_REMATCH[1] + 144)) = "${BASH_REMATCH[2]}" ] && [ "${BASH_REMATCH[2]}" -gt 500 ]
}
check "a larger window widens Version alone and keeps Host" wait_until 10 version_takes_the_rest
# Last: openbox takes the window for maximised after the double-click, although it stays as it
# was, and resizes it no more.
read -r X Y W _ < <(outer_geometry "$window")
size=$(probe size)
desk xdotool mousemove $((X + W / 2)) $((Y + 8)) click --repeat 2 --delay 80 1
sleep 1
check "nor maximised, also by a double-click on its title" until_probe size "$size"
check "Alt+F4 ends the program with status 0" program_ends keys_to "$window" alt+F4
start_windows_program
window=$(wait_visible 'WrenGate Discovery')
read -r X Y W _ < <(outer_geometry "$window")
shot wine-frame root
check "the title bar's Close ends the program with status 0" \
    program_ends desk xdotool mousemove $((X + W - 12)) $((Y + 10)) click 1

# A larger scale: the layout follows the dots per inch.
wine_desk reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
start_windows_program
window=$(wait_visible 'WrenGate Discovery')
check "at 192 dpi the window is twice as large" until_probe size 900x600+190+212
check "and lists every device" until_probe rows 0 4
check "its header twice as high" until_probe header 34
shot wine-window-192dpi "$window"
check "and ends cleanly" program_ends keys_to "$window" alt+c
wine_desk reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null

# Loopback only: nothing can carry the request.
lab_unplug
start_windows_program
box=$(wait_visible 'WrenGate Discovery')
check "with no route the error box comes first, with the stop icon and the socket error" \
    until_probe box "WrenGate Discovery	Socket Error # 10051|Network is unreachable."
shot wine-no-route root
check "the box shows the stop icon, a red disc" stop_icon_shows "$box"
check "and the window it belongs to takes no input while it is open" until_probe enabled off
probe close-box
check "then the window, with an empty list" until_probe rows 0 0
check "which takes input again" until_probe enabled on
check "which it counts" until_probe count "No devices"
window=$(wait_visible 'WrenGate Discovery')
check "which ends cleanly" program_ends keys_to "$window" alt+c
lab_plug

# No port left for the program's socket: the desk host's ephemeral ports, narrowed to two, are
# both taken, so the system refuses the socket its port.
desk sysctl -qw net.ipv4.ip_local_port_range="61000 61001"
# Not through desk(), so that $! is the holder itself, which is killed at the end.
ip netns exec "$(lab_ns desk)" python3 -c 'import socket, sys, time
held = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(2)]
for port, held_socket in zip((61000, 61001), held):
    held_socket.bind(("0.0.0.0", port))
open(sys.argv[1], "w").close()
time.sleep(600)' "$work/ports-held" &
holder=$!
LAB_PIDS+=("$holder")
wait_until 10 test -e "$work/ports-held"
start_windows_program
box=$(wait_visible 'Application Error')
check "a socket that cannot open gives the start-up failure box, with the socket error" \
    until_probe box "Application Error	Socket error: Could not bind socket. Address and port are already in use."
check "the box shows the stop icon, a red disc" stop_icon_shows "$box"
check "nothing of the window is left while the box is up" until_probe windows 0
# A setting changed while the box is up: every window gets the message, and the window that
# could not start has left none that would take it.
probe settingchange
check "a setting that changes meanwhile reaches no part of the window" \
    until_probe box "Application Error	Socket error: Could not bind socket. Address and port are already in use."
probe close-box
lab_wait_exit "$pid"
check_status "then the program ends, and no window showed" $? 1 \
    test -z "$(desk xdotool search --onlyvisible --name 'WrenGate Discovery')"
kill "$holder"
desk sysctl -qw net.ipv4.ip_local_port_range="32768 60999"

# A second subnet on eth0, as an administrator adds one to reach a device on its factory subnet:
# the window lists every device it could ask once, asked once each. Under Wine, which sends an
# adapter's requests from its first address, the second subnet is not asked at all.
lab_add_device 6 0 10.180.3.13/24
lab_simulator dev6 "$work/dev6.log" --device-version 6.0.0.0
lab_ip -n "$(lab_ns desk)" addr add 10.180.3.1/24 brd + dev eth0
before=$(requests_seen)
start_windows_program
window=$(wait_visible 'WrenGate Discovery')
check "with a second subnet on eth0, the window lists each device once" \
    until_probe rows 1000 "$everyone"
check "each device was asked once more" test "$(requests_seen)" = \
    "$(echo "$before" | awk -v RS=' ' -F= 'NF == 2 { printf "%s=%s ", $1, $2 + 1 }')"
check "and the device of the second subnet heard eth0's request from its first address" \
    test "$(grep -c "^request from ${LAB_SUBNETS[0]}\.1:" "$work/dev6.log")" = 1
program_ends keys_to "$window" alt+c >/dev/null
lab_stop dev6
lab_ip -n "$(lab_ns desk)" addr del 10.180.3.1/24 dev eth0

# A flood: one device answers 100,000 times while the user works the list.
lab_add_device 5 0 "${LAB_SUBNETS[0]}.$((LAB_DEVICE_BASE + 5))/24"
lab_simulator dev5 "$work/dev5.log" --device-version 6.6.6.6 --delay 1000 --answers 100000 --rate 2500
start_windows_program
window=$(wait_visible 'WrenGate Discovery')
until_probe rows 0 4 >/dev/null
list_click 80 $((header + row / 2)) 1
# end_selects_beyond ROW: End, and the row it selects lies beyond ROW.
end_selects_beyond() {
    keys_to "$window" End
    [ "$(probe state | sed -n 's/.*selected=\([0-9]*\).*/\1/p')" -gt "$1" ]
}
check "a key pressed during the flood is answered" wait_until 30 end_selects_beyond 10
rows_grow() { [ "$(rows_count)" -ge "$1" ]; }
# Each look starts a Windows program, which costs Wine more than a thousand answers do.
WAIT_STEP=5 check "every one of the 100,004 answers becomes a row" wait_until 150 rows_grow 100004
check "and the count says so" until_probe count "100004 devices"
echo "   $(rows_count) rows; dev5: $(tail -n 2 "$work/dev5.log" | tr "\n" " ")"
memory=$(desk ps -o rss= -C WGDiscover.exe | head -n 1)
echo "   the program holds $((memory / 1024)) MiB"
check "its memory stays bounded (under 200 MiB)" test "$memory" -lt $((200 * 1024))
keys_to "$window" End Up
check "End, then Up, select the last row but one" \
    until_probe state "refresh=on open=on cancel=on selected=100002 focus=list"
check "and the program still ends cleanly" program_ends keys_to "$window" alt+c

[ "$failures" = 0 ] || { echo "--- last program output"; cat "$work/program.log"; }
checks_summary
