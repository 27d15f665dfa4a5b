#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# A site where N devices answer one search at once: ten device hosts on one link, their senders
# asleep until the request comes, answer N/10 times each within a few milliseconds. For each N:
# the rows in the window (on an X server), the lines of wgfind, and the batch floor (a bare loop
# that takes all that waits in one call, with the receive queue the programs ask for), with the
# receive queue as a program without privileges gets it under Debian's cap (net.core.rmem_max =
# 212992) and as the programs get it with the cap raised; and the time from the request to the
# last row in the window.
# The capped runs set net.core.rmem_max, which is the whole machine's, for their duration and put
# it back at exit; `raised` leaves the machine's setting alone.
# Needs root (namespaces). Prints figures; asserts nothing.
# Each figure is the median of RUNS runs (3 unless set), the receivers taking turns.
# Usage: [RUNS=R] burst_benchmark.sh BUILD_DIR [raised|both [N...]]
set -u
build=$1 caps=${2:-both} runs=${RUNS:-3}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(250 500 1000 2000 5000 10000)
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/../lab/xlab.sh"
xlab_prepare "$build/WGDiscover"
hosts=10
lab_up "$hosts"
xlab_up bare
LAB_WGSIM=$build/tools/wgsim
debian_cap=212992
machine_cap=$(sysctl -n net.core.rmem_max)
trap 'sysctl -q -w net.core.rmem_max="$machine_cap"; lab_down; rm -rf "$work"' EXIT

# devices ANSWERS: every device host answers each request ANSWERS times at once.
devices() {
    local i
    for ((i = 1; i <= hosts; i++)); do
        [ -z "${LAB_PID_OF[dev$i]:-}" ] || lab_stop "dev$i"
        lab_simulator "dev$i" "$work/dev$i.log" --device-version "1.0.0.$i" --answers "$1"
    done
}
field() { awk -v name="$1" '{ for (i = 1; i < NF; i++) if ($i == name) print $(i + 1) }'; }
# receive CAP MODE: one receiver's run on the desk host; the capped runs lack the privilege that
# passes the cap, as a user's programs do.
receive() {
    local cap=$1 mode=$2 as=()
    [ "$cap" = capped ] && as=(setpriv --bounding-set=-net_admin)
    case $mode in
    wgfind)
        echo "received $(desk "${as[@]}" "$build/tools/wgfind" --timeout 2 2>/dev/null | wc -l)"
        ;;
    window) desk "${as[@]}" env QT_QPA_PLATFORM=xcb "$build/tests/bench/ingest_receiver" window ;;
    *) desk "${as[@]}" "$build/tests/bench/ingest_receiver" "$mode" ;;
    esac 2>/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cap_runs=(raised)
[ "$caps" = both ] && cap_runs=(capped raised)
for cap in "${cap_runs[@]}"; do
    if [ "$cap" = capped ]; then
        sysctl -q -w net.core.rmem_max="$debian_cap"
        echo "--- the cap at Debian's default, net.core.rmem_max = $debian_cap, no privilege"
    else
        sysctl -q -w net.core.rmem_max="$machine_cap"
        echo "--- the programs' own receive queue, $(desk "$build/tools/wgfind" --diagnose |
            sed -n -E 's/^The answers wait in a receive queue of ([0-9]+) bytes.*/\1/p') bytes"
    fi
    printf '%8s %16s %10s %8s %12s\n' answers window wgfind floor last_row_ms
    for n in "${sizes[@]}"; do
        devices $((n / hosts))
        declare -A got=([window]="" [wgfind]="" [batch]="")
        lasts=()
        for ((run = 0; run < runs; run++)); do
            for receiver in window wgfind batch; do
                taken=$(receive "$cap" "$receiver")
                got[$receiver]+="$(field received <<<"$taken") "
                [ "$receiver" != window ] || lasts+=("$(field last_ms <<<"$taken")")
            done
        done
        for receiver in window wgfind batch; do
            got[$receiver]=$(tr ' ' '\n' <<<"${got[$receiver]}" | grep . | median)
            # A receiver that failed leaves a figure empty or at zero; the smoke run must notice.
            [ "${got[$receiver]:-0}" != 0 ] || { echo "a receiver failed: $receiver"; exit 1; }
        done
        printf '%8s %16s %10s %8s %12s\n' "$n" "${got[window]}" "${got[wgfind]}" "${got[batch]}" \
            "$(printf '%s\n' "${lasts[@]}" | median)"
    done
done
