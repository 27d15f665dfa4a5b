#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
# Several subnets on one wire, as an administrator's desk has them: eth0 holds an address in each,
# so one search sends a request from each, and every device hears them all. Devices whose default
# route leads through the wire's router answer every one; devices without a route only their own
# subnet's. wgfind (plain, JSON and a watch) and the window list each device once, and the
# manual's jq example reads only answers among the counts.
set -u
wgsim=$1 wgfind=$2 program=$3 shots=$4 manual=$5
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
XLAB_SCREEN=800x1280x24
xlab_prepare "$program" "$shots"
for tool in jq nft; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
LAB_WGSIM=$wgsim

lab_link 0
lab_add_ns "$(lab_ns desk)"
lab_add_ns "$(lab_ns router)"
lab_ip netns exec "$(lab_ns router)" sysctl -qw net.ipv4.ip_forward=1
xlab_up managed

subnet() { echo "10.190.$1"; }
on_desk() { lab_on desk "$@"; }
requests() { grep -c '^request from ' "$work/dev$1.log"; }

# shape N ROUTED: N subnets on the desk's eth0 and the router's, one device in each, with a
# default route through the router when ROUTED is "routed".
shape() {
    local n=$1 routed=$2 k
    lab_attach_address desk 0 "$(subnet 1).1/24" eth0
    lab_attach_address router 0 "$(subnet 1).254/24" eth0
    for ((k = 2; k <= n; k++)); do
        lab_ip -n "$(lab_ns desk)" addr add "$(subnet "$k").1/24" brd + dev eth0
        lab_ip -n "$(lab_ns router)" addr add "$(subnet "$k").254/24" brd + dev eth0
    done
    for ((k = 1; k <= n; k++)); do
        lab_add_device "$k" 0 "$(subnet "$k").2/24"
        [ "$routed" = routed ] &&
            lab_ip -n "$(lab_ns "dev$k")" route add default via "$(subnet "$k").254"
        lab_simulator "dev$k" "$work/dev$k.log" --device-version "$k.0.0.0"
    done
}

# unshape N: the desk, the router and the devices of the last shape go.
unshape() {
    local k
    for ((k = 1; k <= $1; k++)); do
        lab_stop "dev$k"
        ip netns del "$(lab_ns "dev$k")"
    done
    ip -n "$(lab_ns desk)" link del eth0
    ip -n "$(lab_ns router)" link del eth0
}

expected_hosts() { for ((k = 1; k <= $1; k++)); do echo "$(subnet "$k").2"; done; }

# search_shape N ROUTED: each device heard N requests a search; each is listed once, and the
# answers it gave the other subnets are told as left out.
search_shape() {
    local n=$1 routed=$2 what="$1 subnets, devices $2" others=0 k rows heard filter
    [ "$routed" = routed ] && others=$((n * (n - 1)))
    on_desk "$wgfind" -t 1 >"$work/out" 2>"$work/err"
    check_status "$what: wgfind lists each device once" $? 0 \
        test "$(cut -f1 "$work/out" | sort -V)" = "$(expected_hosts "$n")" ||
        { sed 's/^/   /' "$work/out" "$work/err"; return; }
    heard=$(for ((k = 1; k <= n; k++)); do requests "$k"; done | sort -u | tr '\n' ' ')
    check "$what: each device heard the $n requests of the search (heard: $heard)" \
        test "$heard" = "$n " || return
    if [ "$others" -gt 0 ]; then
        check "$what: wgfind tells the $others answers to other subnets' requests it left out" \
            grep -q "^wgfind: left out $others answers that devices gave to another subnet's request" \
            "$work/err" || { sed 's/^/   /' "$work/err"; return; }
    else
        check "$what: and has nothing to leave out" test ! -s "$work/err" ||
            { sed 's/^/   /' "$work/err"; return; }
    fi
    on_desk "$wgfind" -j -t 1 >"$work/json" 2>/dev/null
    check "$what: its JSON answers name each device once" \
        test "$(jq -r 'select(.kind == "answer") | .host' "$work/json" | sort -V)" = \
        "$(expected_hosts "$n")" || { sed 's/^/   /' "$work/json"; return; }
    check "$what: and a line of their own counts the $others left out" \
        test "$(jq -r 'select(.kind == "count") | .other_subnet_answers // empty' "$work/json")" = \
        "$([ "$others" -gt 0 ] && echo "$others")" || { sed 's/^/   /' "$work/json"; return; }
    # As the manual prints it: its groff escapes undone.
    filter=$(sed -n "s/^\$ wgfind \\\\-j \\\\-u | jq \\\\-r '\(.*\)'\$/\1/p" "$manual")
    check "$what: the manual's jq line for devices older than 2 gives dev1 alone ($filter)" \
        test "$(jq -r "$filter" "$work/json")" = "$(subnet 1).2" || return
    filter=$(sed -n "s/^wgfind \\\\-w \\\\-j \\\\-\\\\-interval 30s | jq \\\\-c '\(.*\)'\$/\1/p" "$manual")
    on_desk "$wgfind" -w -j --interval 500 -r 2 >"$work/watch.json" 2>/dev/null
    check "$what: the manual's jq line for a watch gives one new event per device ($filter)" \
        test "$(jq -r "$filter | .event" "$work/watch.json" | sort | uniq -c | xargs)" = "$n new" ||
        { sed 's/^/   /' "$work/watch.json"; return; }
    on_desk "$wgfind" -w --interval 500 -r 2 >"$work/watch" 2>"$work/watch.err"
    check "$what: a watch of two searches tells each device's arrival once" \
        test "$(grep -c '^+' "$work/watch")" = "$n" -a "$(wc -l <"$work/watch")" = "$n" ||
        { sed 's/^/   /' "$work/watch" "$work/watch.err"; return; }
    [ "$n" = 2 ] && [ "$routed" = routed ] && refused_subnet
    if [ "$n" = 30 ]; then
        # Each answer from its own request's send, however many went out before it.
        on_desk "$wgfind" --rtt -t 1 >"$work/rtt" 2>/dev/null
        echo "   $what: round trips in ms, fewest to most: $(cut -f4 "$work/rtt" | sort -n |
            sed -n '1p;$p' | tr '\n' ' ')"
        return 0
    fi
    start_program "$work/empty"
    pid=$!
    window=$(program_window "$pid") || return
    # Every device has answered every request before the rows are counted.
    for ((k = 1; k <= n; k++)); do lab_wait_lines "$work/dev$k.log" "^request from " $((5 * n)); done
    rows_shown "$n"
    sleep_until_quiet
    rows=$(houses | wc -l)
    shot "subnets-$n-$routed" "$window"
    check "$what: the window lists each device once ($rows rows)" test "$rows" = "$n"
    closes_cleanly "$pid" "$window" >/dev/null
}

# A host firewall refusing the second subnet's request: eth0 still carries the first one's, so a
# watch tells no failing adapter, and the second subnet's device, which heard only the first
# one's request, is listed from its answer to that.
refused_subnet() {
    on_desk nft -f - <<EOF
table inet wgout {
    chain output {
        type filter hook output priority filter; policy accept;
        ip saddr $(subnet 2).1 udp dport 30718 drop
    }
}
EOF
    on_desk "$wgfind" -w --interval 500 -r 2 >"$work/refused.out" 2>"$work/refused.err"
    on_desk nft delete table inet wgout
    check "$what, the second one's request refused: a watch tells no failing adapter" \
        test ! -s "$work/refused.err" || sed 's/^/   /' "$work/refused.err"
    check "and lists both devices, each once" \
        test "$(cut -f3 "$work/refused.out" | sort -V | xargs)" = "$(expected_hosts 2 | xargs)" ||
        sed 's/^/   /' "$work/refused.out"
}

# The window's answers have all come once wgfind, started after them on the same desk, sees its
# own: the devices answer in the order the requests came.
sleep_until_quiet() {
    on_desk "$wgfind" -t 1 >/dev/null 2>&1
}

for routed in routed unrouted; do
    for n in 2 5 30; do
        [ "$routed" = unrouted ] && [ "$n" != 5 ] && continue
        shape "$n" "$routed"
        search_shape "$n" "$routed"
        unshape "$n"
    done
done
checks_summary
