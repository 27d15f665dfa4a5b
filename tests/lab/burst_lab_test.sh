#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# A site where many devices answer one search at once: five device hosts on one link answer a
# burst each. With the receive queue the programs ask for, a burst of 1,000 answers is listed
# whole by wgfind and by the window; a burst larger than any queue, while the program is held
# up, is listed as far as the queue holds it, and the rest is told as dropped, in numbers that
# add up to every answer sent. The programs of an ordinary user, under a stock Debian cap (the
# preloaded library models it), list 5,000 devices of as many addresses that answer at once.
set -u
wgsim=$1 wgfind=$2 program=$3 preload=$4
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program"
lab_up 5
LAB_WGSIM=$wgsim
hosts=5

# devices ANSWERS [DELAY]: the five device hosts answer each request ANSWERS times at once, each
# with a version of its own, DELAY milliseconds late.
devices() {
    local i
    for ((i = 1; i <= hosts; i++)); do
        [ -z "${LAB_PID_OF[dev$i]:-}" ] || lab_stop "dev$i"
        lab_simulator "dev$i" "$work/dev$i.log" --device-version "1.0.0.$i" --answers "$1" \
            --delay "${2:-0}"
    done
}
logs=()
for ((i = 1; i <= hosts; i++)); do logs+=("$work/dev$i.log"); done
requests() { cat "${logs[@]}" | grep -c '^request from '; }
answers_in() { grep -c -E '^[0-9.]+'$'\t''WrenGate v' "$1"; }
# The count in wgfind's "the system dropped 3412 answers" line, or 0.
told_dropped() {
    sed -n -E 's/^wgfind: the system dropped ([0-9,]+) answers?: its receive queue was full; .*/\1/p' "$1" |
        tr -d , | grep . || echo 0
}
# The datagrams this machine dropped on their way in before any socket saw them (its backlog
# was full): they are no socket's to count.
backlog_drops() {
    local sum=0 dropped
    while read -r _ dropped _; do sum=$((sum + 16#$dropped)); done </proc/net/softnet_stat
    echo "$sum"
}

lab_on desk "$wgfind" --diagnose >"$work/diagnose.out"
check "--diagnose shows the receive queue the answers wait in" \
    grep -qE "^The answers wait in a receive queue of [0-9]+ bytes, as the system counts them \(4194304 asked for\)\.$" \
    "$work/diagnose.out"
check "and the system's cap on it" \
    grep -qE '^The system caps each at net.core.rmem_max = [0-9]+ bytes' "$work/diagnose.out"

devices 200
lab_on desk "$wgfind" --timeout 2 >"$work/burst.out" 2>"$work/burst.err"
check "wgfind lists every one of 1,000 answers that come at once ($(answers_in "$work/burst.out"))" \
    test "$(answers_in "$work/burst.out")" = 1000
check "and tells of no loss" test ! -s "$work/burst.err"

xlab_up managed
# The window checker's lines are the checks; its status, how many failed.
window_checks() {
    desk env -u QT_QPA_PLATFORM ${BURST_PROGRAM_WRAPPER:+BURST_PROGRAM_WRAPPER="$BURST_PROGRAM_WRAPPER"} dbus-run-session -- /usr/bin/python3 "$here/burst_check.py" \
        "$program" "$@" >"$work/window.out" 2>"$work/atspi.log"
    local failed=$?
    cat "$work/window.out"
    [ "$failed" = 0 ] || cat "$work/atspi.log"
    passes=$((passes + $(grep -c '^ok: ' "$work/window.out")))
    failures=$((failures + failed))
}
window_checks 1000 complete "${logs[@]}"

# crowd EACH: each device host plays EACH devices, of addresses that a local route makes its own
# (10.101.0.1 on), answering once each.
crowd() {
    local i
    for ((i = 1; i <= hosts; i++)); do
        lab_stop "dev$i"
        ip -n "$(lab_ns "dev$i")" route replace local "10.$((100 + i)).0.0/22" dev lo
        lab_simulator "dev$i" "$work/dev$i.log" --device-version "1.0.0.$i" \
            --from "10.$((100 + i)).0.1" --senders "$1"
    done
}
crowd 1000
# A user without privileges; the window keeps root's display and bus, without CAP_NET_ADMIN.
ordinary_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups env LD_PRELOAD="$preload")
lab_on desk "${ordinary_user[@]}" "$wgfind" --diagnose >"$work/ordinary_diagnose.out"
check "an ordinary user's answers wait in a group of sockets under Debian's cap" \
    grep -q "^The answers wait in the receive queues of 20 sockets on one port" \
    "$work/ordinary_diagnose.out" || shown "$work/ordinary_diagnose.out"
lab_on desk "${ordinary_user[@]}" "$wgfind" --timeout 2 >"$work/crowd.out" 2>"$work/crowd.err"
listed=$(answers_in "$work/crowd.out") distinct=$(cut -f1 "$work/crowd.out" | sort -u | wc -l)
check "an ordinary user's wgfind lists each of 5,000 devices answering at once ($listed lines, $distinct addresses)" \
    test "$listed" = 5000 -a "$distinct" = 5000 || shown "$work/crowd.err"
check "and tells of no loss" test ! -s "$work/crowd.err" || shown "$work/crowd.err"
BURST_PROGRAM_WRAPPER="setpriv --bounding-set=-net_admin env LD_PRELOAD=$preload" \
    window_checks 5000 complete "${logs[@]}"

# 40,000 answers, far more than 8 MiB of queue holds at several hundred bytes of bookkeeping
# each, 1.5 s after the request, while the program is stopped.
sent=$((hosts * 8000))
devices 8000 1500
before=$(requests)
backlog_before=$(backlog_drops)
lab_run desk "$work/held.log" "$wgfind" --timeout 10
held=${LAB_PID_OF[held]}
for ((i = 0; i < 500 && $(requests) < before + hosts; i++)); do sleep 0.02; done
kill -STOP "$held"
# Until the stopped program's queue has overflowed and stops changing: then the devices have
# sent all.
queue() { ip netns exec "$(lab_ns desk)" ss -Huanm | tr -d '\n'; }
for ((i = 0; i < 300; i++)); do queue | grep -qE ',d[1-9][0-9]*\)' && break; sleep 0.1; done
last=$(queue) quiet=0
for ((i = 0; i < 300 && quiet < 10; i++)); do
    sleep 0.1
    now=$(queue)
    if [ "$now" = "$last" ]; then quiet=$((quiet + 1)); else quiet=0 last=$now; fi
done
kill -CONT "$held"
lab_wait_exit "$held"
listed=$(answers_in "$work/held.log") dropped=$(told_dropped "$work/held.log")
elsewhere=$(($(backlog_drops) - backlog_before))
echo "   wgfind held up: $listed of $sent answers listed, $dropped told as dropped, $elsewhere dropped before the socket"
check "wgfind held up during a burst of $sent tells that the system dropped answers" \
    test "$dropped" -gt 0
check "and the answers listed and those told as dropped are every answer sent" \
    test $((listed + dropped + elsewhere)) = "$sent"

window_checks "$sent" held "${logs[@]}"

# A watch through three such bursts tells each search's own drops, never more than one search's
# answers: not every drop since it started, again at each search.
lab_on desk "$wgfind" --watch --interval 3s --repeat 3 --quiet >/dev/null 2>"$work/watch.err"
told=$(sed -n -E 's/.*wgfind: the system dropped ([0-9]+) answers?: .*/\1/p' "$work/watch.err" | xargs)
echo "   a watch of three bursts of $sent told drops of: ${told:-none}"
most=0
for count in $told; do [ "$count" -le "$most" ] || most=$count; done
check "a watch tells each search's drops, none more than the $sent answers of one search" \
    test -n "$told" -a "$most" -le "$sent"
checks_summary
