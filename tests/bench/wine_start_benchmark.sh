#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Start of WGDiscover.exe under Wine on the lab's desk host, against an empty Win32 window of the
# same size under the same Wine: from the command to the window on the screen, then closed with
# Alt+F4. Wine's server is kept running between the starts, as a Windows session's are. Prints
# the median and the slowest of RUNS starts of each, and the sizes of what a user downloads.
# Given a Linux wgsim, then fills the list to its capacity, a million rows, from a flooding
# device, and prints how long the list takes to handle End and Up there (about four minutes).
# Needs root (namespaces). Usage: wine_start_benchmark.sh WINDOWS_BUILD_DIR [RUNS] [WGSIM]
set -u
build=$1 runs=${2:-10} wgsim=${3:-}
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/../lab/xlab.sh"
xlab_prepare "$build/win32/WGDiscover.exe"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
export WINEPREFIX=$work/wine WINEDEBUG=-all
trap 'desk /usr/lib/wine/wineserver64 -k 2>/dev/null; lab_down; rm -rf "$work"' EXIT
lab_up 1
xlab_up managed
desk "$wine" wineboot --init >/dev/null 2>&1
desk /usr/lib/wine/wineserver64 -p

# start_ms PROGRAM TITLE: milliseconds from the start to the window showing; then closes it.
start_ms() {
    local started shown window pid
    started=$(now_ms)
    desk "$wine" "$1" >/dev/null 2>&1 &
    pid=$!
    window=$(wait_visible "$2")
    shown=$(now_ms)
    [ -n "$window" ] || { echo "the window did not show" >&2; return 1; }
    keys_to "$window" alt+F4
    lab_wait_exit "$pid" >/dev/null
    echo $((shown - started))
}
# report NAME PROGRAM TITLE
report() {
    local times=() i
    start_ms "$2" "$3" >/dev/null || return 1
    for ((i = 0; i < runs; i++)); do times+=("$(start_ms "$2" "$3")") || return 1; done
    printf '%s\n' "${times[@]}" | sort -n |
        awk -v name="$1" '{ t[NR] = $1 } END { printf "%-28s median %4d ms, slowest %4d ms (%d starts)\n", name, t[int((NR + 1) / 2)], t[NR], NR }'
}
report "WGDiscover.exe" "$build/win32/WGDiscover.exe" 'WrenGate Discovery' || exit 1
report "empty Win32 window" "$build/tests/bench/empty_win32_window.exe" Empty || exit 1
for file in "$build/win32/WGDiscover.exe" "$build"/packages/*; do
    printf '%-44s %5d KiB\n' "$(basename "$file")" $(($(stat -c %s "$file") / 1024))
done
[ -n "$wgsim" ] || exit 0

# Under Wine about 6,000 answers a second get in; the rest the system drops, which only makes
# the flood longer.
LAB_WGSIM=$wgsim
lab_simulator dev1 "$work/flood.log" --delay 1000 --answers 2600000 --rate 10000
probe() { desk "$wine" "$build/tests/lab/window_probe.exe" "$@" 2>/dev/null | tr -d '\r'; }
desk "$wine" "$build/win32/WGDiscover.exe" >/dev/null 2>&1 &
pid=$!
wait_visible 'WrenGate Discovery' >/dev/null
started=$SECONDS
until [ "$(probe rows 0)" -ge 1000000 ]; do
    [ $((SECONDS - started)) -lt 600 ] || { echo "the list did not fill up" >&2; exit 1; }
    sleep 15
done
echo "a key at $(probe rows 0) rows: End $(probe key-ms end) ms, then Up $(probe key-ms up) ms," \
    "Up $(probe key-ms up) ms, End $(probe key-ms end) ms; the program holds" \
    "$(($(desk ps -o rss= -C WGDiscover.exe | head -n 1) / 1024)) MiB"
kill "$pid"
