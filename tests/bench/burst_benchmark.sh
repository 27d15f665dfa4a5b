#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# A site where N devices answer one search at once: ten device hosts on one link, their senders
# asleep until the request comes, play N/10 devices each, of as many addresses, and answer once
# from each within a few milliseconds. For each N: the rows in the window (on an X server), the
# lines of wgfind, the discovery listener alone with the processor time it took, and the floor
# (a bare loop that takes all that waits in one call from one socket with the receive queue the
# programs ask for), each as a program without privileges gets its queue under Debian's cap
# (net.core.rmem_max = 212992, which the preloaded library of the tests models for the program:
# this machine's own cap is left alone) and as a program that may pass the cap gets it.
# Needs root (namespaces). Prints figures; asserts nothing but that every receiver took some.
# Each figure is the median of RUNS runs (5 unless set), the receivers taking turns; "whole" is in
# how many runs a program listed at least 0.99 of N, and "told" in how many wgfind's lines and the
# drops it told made N.
# Usage: [RUNS=R] burst_benchmark.sh BUILD_DIR [ordinary|raised|both [N...]]
set -u
build=$1 caps=${2:-both} runs=${RUNS:-5}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 2000 5000 10000)
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/../lab/xlab.sh"
xlab_prepare "$build/WGDiscover"
hosts=10
lab_up "$hosts"
xlab_up bare
LAB_WGSIM=$build/tools/wgsim
preload=$build/tests/libdebian_receive_cap.so
[ -f "$preload" ] || { echo "no $preload: build the tests"; exit 1; }
trap 'lab_down; rm -rf "$work"' EXIT

# devices EACH: every device host plays EACH devices of addresses that a local route makes its
# own, 10.(100 + host).0.1 on.
devices() {
    local i
    for ((i = 1; i <= hosts; i++)); do
        [ -z "${LAB_PID_OF[dev$i]:-}" ] || lab_stop "dev$i"
        ip -n "$(lab_ns "dev$i")" route replace local "10.$((100 + i)).0.0/20" dev lo
        lab_simulator "dev$i" "$work/dev$i.log" --device-version "1.0.0.$i" \
            --from "10.$((100 + i)).0.1" --senders "$1"
    done
}
field() { awk -v name="$1" '{ for (i = 1; i < NF; i++) if ($i == name) print $(i + 1) }'; }
# receive CAP MODE: one receiver's run on the desk host; "ordinary" lacks the privilege that
# passes the cap, as a user's programs do, under Debian's cap.
receive() {
    local cap=$1 mode=$2 as=()
    [ "$cap" = ordinary ] && as=(setpriv --bounding-set=-net_admin env LD_PRELOAD="$preload")
    case $mode in
    wgfind)
        desk "${as[@]}" "$build/tools/wgfind" --timeout 2 >"$work/wgfind.out" 2>"$work/wgfind.err"
        echo "received $(grep -c . "$work/wgfind.out") told $(sed -n -E \
            's/^wgfind: the system dropped ([0-9]+) answers?: .*/\1/p' "$work/wgfind.err" | grep . ||
            echo 0)"
        ;;
    window) desk "${as[@]}" env QT_QPA_PLATFORM=xcb "$build/tests/bench/ingest_receiver" window ;;
    *) desk "${as[@]}" "$build/tests/bench/ingest_receiver" "$mode" ;;
    esac 2>/dev/null
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cap_runs=(raised)
[ "$caps" = ordinary ] && cap_runs=(ordinary)
[ "$caps" = both ] && cap_runs=(ordinary raised)
receivers=(window wgfind listener batch)
for cap in "${cap_runs[@]}"; do
    if [ "$cap" = ordinary ]; then
        echo "--- without privileges, under Debian's cap (net.core.rmem_max = 212992): $(desk \
            setpriv --bounding-set=-net_admin env LD_PRELOAD="$preload" "$build/tools/wgfind" \
            --diagnose | grep '^The answers wait')"
    else
        echo "--- past the cap: $(desk "$build/tools/wgfind" --diagnose | grep '^The answers wait')"
    fi
    printf '%8s %8s %6s %8s %6s %6s %9s %11s %8s %12s\n' devices window whole wgfind whole told \
        listener listener_ms floor last_row_ms
    for n in "${sizes[@]}"; do
        devices $((n / hosts))
        declare -A got=([window]="" [wgfind]="" [listener]="" [batch]="")
        cpu=() lasts=() whole_window=0 whole_wgfind=0 told=0
        for ((run = 0; run < runs; run++)); do
            for receiver in "${receivers[@]}"; do
                taken=$(receive "$cap" "$receiver")
                count=$(field received <<<"$taken")
                got[$receiver]+="$count "
                case $receiver in
                window)
                    lasts+=("$(field last_ms <<<"$taken")")
                    [ $((count * 100)) -lt $((n * 99)) ] || whole_window=$((whole_window + 1))
                    ;;
                wgfind)
                    [ $((count * 100)) -lt $((n * 99)) ] || whole_wgfind=$((whole_wgfind + 1))
                    [ $((count + $(field told <<<"$taken"))) != "$n" ] || told=$((told + 1))
                    ;;
                listener) cpu+=("$(field cpu_ms <<<"$taken")") ;;
                esac
            done
        done
        for receiver in "${receivers[@]}"; do
            got[$receiver]=$(tr ' ' '\n' <<<"${got[$receiver]}" | grep . | median)
            # A receiver that failed leaves a figure empty or at zero; the smoke run must notice.
            [ "${got[$receiver]:-0}" != 0 ] || { echo "a receiver failed: $receiver"; exit 1; }
        done
        printf '%8s %8s %6s %8s %6s %6s %9s %11s %8s %12s\n' "$n" "${got[window]}" \
            "$whole_window/$runs" "${got[wgfind]}" "$whole_wgfind/$runs" "$told/$runs" \
            "${got[listener]}" "$(printf '%s\n' "${cpu[@]}" | median)" "${got[batch]}" \
            "$(printf '%s\n' "${lasts[@]}" | median)"
    done
done
