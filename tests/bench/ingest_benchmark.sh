#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Ingest over the lab link. A simulated device answers one request with a stream of replies at a
# set rate, in bursts a millisecond apart with the device asleep in between (as a flood from
# other machines takes none of the desk's processor), stepping up by a quarter; for each receiver
# the highest rate at which no reply was lost counts. The receivers: a bare recvfrom loop, for
# reference; the floor, a loop of the discovery listener's shape (wait, then one datagram a
# pass), and the batch floor (wait, then all that waits in one call), which no listener of the
# discovery socket's shape can beat; the discovery listener; the window on an X
# server; and the window again with the accessibility bus on, as for a screen reader's user.
# Then the processor time each receiver needs per reply at a fixed rate, and one device flooding
# the window. Bursts of many devices at once are burst_benchmark.sh's.
# Needs root (namespaces). Prints figures; asserts nothing.
# Usage: ingest_benchmark.sh BUILD_DIR [SECONDS_PER_STEP [HIGHEST_RATE [FLOOD]]]
set -u
build=$1 seconds=${2:-0.5} ceiling=${3:-2000000} flood=${4:-100000}
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/../lab/xlab.sh"
xlab_prepare "$build/WGDiscover"
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 77; }
lab_up 10
xlab_up bare
LAB_WGSIM=$build/tools/wgsim
# A session bus with the accessibility bus on it, as a desktop starts them for a screen reader's
# user; the first accessibility run starts the registry there, which stays for the others.
bus="unix:path=$work/session-bus"
lab_run desk "$work/bus.log" dbus-daemon --session --nofork --address="$bus"
for ((i = 0; i < 100; i++)); do [ -S "$work/session-bus" ] && break; sleep 0.05; done
lab_run desk "$work/a11y.log" env DBUS_SESSION_BUS_ADDRESS="$bus" DISPLAY=":$display" \
    /usr/libexec/at-spi-bus-launcher --launch-immediately

modes=(bare floor batch listener window window-a11y)
declare -A receiver=([bare]="bare recvfrom loop" [floor]="floor (wait, one a pass)"
    [batch]="floor (wait, all that waits)"
    [listener]="discovery listener" [window]="rows in the window"
    [window-a11y]="... accessibility on" [window-unshown]="... never shown")

# receive MODE: one ingest_receiver run on the desk host; prints "received N span_ms S last_ms L
# stall_ms T cpu_ms P", with times from the first to the last arrival, from the request to the
# last arrival, the window's longest event-loop stall (mode window-stalls) and the processor time
# used from the first arrival on.
receive() {
    local program=$build/tests/bench/ingest_receiver
    case $1 in
    window | window-stalls | window-unshown)
        desk env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb "$program" window \
            "$(case $1 in window-stalls) echo --stalls ;; window-unshown) echo --unshown ;; esac)"
        ;;
    window-a11y)
        desk env DBUS_SESSION_BUS_ADDRESS="$bus" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
            QT_QPA_PLATFORM=xcb "$program" window
        ;;
    *) desk "$program" "$1" ;;
    esac 2>/dev/null
}

# devices N ARGS...: simulators on the first N devices, each started with ARGS, in place of the
# ones running before.
simulators=()
devices() {
    local count=$1 i pid
    shift
    for pid in "${simulators[@]}"; do kill "$pid" 2>/dev/null && lab_wait_exit "$pid"; done
    simulators=()
    for ((i = 1; i <= count; i++)); do
        lab_simulator "dev$i" "$work/dev$i.log" --device-version "1.0.0.$i" "$@"
        simulators+=("${LAB_PID_OF[dev$i]}")
    done
}

# Sets best[MODE] to the highest rate, in replies per second, at which MODE lost no reply. At each
# rate the modes take turns for three tries each, so that a scheduling hiccup of the shared
# machine hits every mode alike, and a mode passes when two of its tries lose nothing. A mode
# stops climbing after failing at two rates in a row.
# Not run in a subshell: the simulators it starts must stay known to the clean-up.
declare -A best misses
for mode in "${modes[@]}"; do best[$mode]=0 misses[$mode]=0; done
climb() {
    local rate=10000 count mode climbing
    local -A lossless
    while ((rate <= ceiling)); do
        climbing=()
        for mode in "${modes[@]}"; do
            ((misses[$mode] < 2)) && climbing+=("$mode")
        done
        ((${#climbing[@]} > 0)) || return 0
        count=$(awk -v rate="$rate" -v seconds="$seconds" 'BEGIN { printf "%d", rate * seconds }')
        devices 1 --answers "$count" --rate "$rate"
        lossless=()
        for _ in 1 2 3; do
            for mode in "${climbing[@]}"; do
                [ "$(receive "$mode" | field received)" != "$count" ] ||
                    lossless[$mode]=$((${lossless[$mode]:-0} + 1))
            done
        done
        for mode in "${climbing[@]}"; do
            if ((${lossless[$mode]:-0} >= 2)); then
                best[$mode]=$rate
                misses[$mode]=0
            else
                misses[$mode]=$((misses[$mode] + 1))
            fi
        done
        rate=$((rate * 5 / 4))
    done
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
field() { awk -v name="$1" '{ for (i = 1; i < NF; i++) if ($i == name) print $(i + 1) }'; }

echo "--- highest rate without a lost reply, one device over the lab link, $seconds s a step"
climb
floor=${best[batch]}
for mode in "${modes[@]}"; do
    printf '%-28s %s replies/s' "${receiver[$mode]}" "${best[$mode]}"
    case $mode in
    bare) echo " (reference)" ;;
    floor | batch) echo ", $(ratio "${best[$mode]}" "${best[bare]}") of the bare loop" ;;
    *) echo ", $(ratio "${best[$mode]}" "$floor") of the batch floor" ;;
    esac
done
[ "${best[bare]}" -lt "$ceiling" ] || echo "(the bare loop reached the highest rate tried, $ceiling/s)"

# The share of the processor each receiver needs is steadier than where losses begin. The window
# that is never shown tells what painting the rows costs apart from the rest of the window.
paced=$(awk -v seconds="$seconds" 'BEGIN { printf "%d", 40000 * seconds }')
echo "--- processor time per reply, $paced replies at 20,000/s"
devices 1 --answers "$paced" --rate 20000
declare -A per_reply
for mode in "${modes[@]}" window-unshown; do
    taken=$(receive "$mode")
    per_reply[$mode]=$(awk -v ms="$(field cpu_ms <<<"$taken")" -v n="$(field received <<<"$taken")" \
        'BEGIN { printf "%.2f", (n > 0 ? ms * 1000 / n : 0) }')
    printf '%-28s %s us (%s of %s arrived)' "${receiver[$mode]}" "${per_reply[$mode]}" \
        "$(field received <<<"$taken")" "$paced"
    case $mode in
    bare | floor | batch) echo ;;
    *) echo ", $(ratio "${per_reply[$mode]}" "${per_reply[batch]}") times the batch floor's" ;;
    esac
done

echo "--- one device floods the window with $flood replies"
devices 1 --answers "$flood"
flooded=$(receive window-stalls)
echo "rows in the window           $(field received <<<"$flooded") of $flood"
echo "longest event-loop stall     $(field stall_ms <<<"$flooded") ms"

# A receiver that failed leaves a figure empty or at zero; the smoke run must notice.
for figure in "${best[@]}" "${per_reply[@]}" "$(field received <<<"$flooded")"; do
    case ${figure:-0} in 0 | 0.00)
        echo "a receiver failed"
        exit 1
        ;;
    esac
done
