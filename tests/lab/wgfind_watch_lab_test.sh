#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# End to end in the lab: wgfind's watch, adapters and links that come and go, devices past a
# router, and a flood, on a desk host with two adapters, two devices behind each.
# shellcheck source=tests/lab/wgfind_lab.sh
source "$(dirname "$0")/wgfind_lab.sh"

# Watch mode, a search every 300 ms: each device appears once; one whose link goes down is gone
# after three missed searches; one that comes back with another version (in less than three) has
# changed.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 300ms \
    --json >"$work/watch.out" 2>"$work/watch.err" &
watcher=$!
lab_wait_lines "$work/watch.out" '"event": "new"' 4
check "--watch: a new event for each device, once" \
    test "$(jq -r 'select(.event == "new") | .host' "$work/watch.out" | sort | xargs)" = \
    "$(for i in 1 2 3 4; do lab_device_address $i; done | sort | xargs)"
down_at=$(date +%s.%N)
ip -n "$(lab_ns dev3)" link set eth0 down
lab_wait_lines "$work/watch.out" '"event": "gone"' 1 5
gone_after=$(jq -r --arg at "$down_at" 'select(.event == "gone") | .time' "$work/watch.out" |
    python3 -c 'import sys, datetime; print(round(datetime.datetime.fromisoformat(sys.stdin.read().strip()).timestamp() - float(sys.argv[1]), 2))' "$down_at")
# The link may go down between a search and its answer, so that search counts as missed too.
check "the device whose link went down is gone ($gone_after s later: three searches missed)" \
    bash -c "jq -e -s 'map(select(.event == \"gone\")) | length == 1 and .[0].host == \"$(lab_device_address 3)\" and .[0].rtt_ms == null' '$work/watch.out' >/dev/null &&
        python3 -c 'import sys; sys.exit(not 0.6 <= float(sys.argv[1]) < 2.0)' $gone_after"
ip -n "$(lab_ns dev3)" link set eth0 up
lab_stop dev4
lab_simulator dev4 "$work/dev4.log" --device-version 4.5.6.7
lab_wait_lines "$work/watch.out" '"event": "changed"' 1 5
check "a device back with another version has changed" \
    jq -e -s 'map(select(.event == "changed")) | length == 1 and .[0].host == "'"$(lab_device_address 4)"'"
              and .[0].version == "WrenGate v4.5.6.7" and .[0].build == 7' "$work/watch.out"
interrupt_ends "$watcher" "Ctrl+C ends the watch"

# A watch through a drop of both the desk's links for 3 s, shorter than the gone-after span: it
# goes on, tells once that each adapter stopped carrying the requests and once that it carries
# them again, and reports no device gone or new again.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 1s \
    --gone-after 6 >"$work/drop.out" 2>"$work/drop.err" &
watcher=$!
lab_wait_lines "$work/drop.out" '^\+' 4
for adapter in eth0 eth1; do ip -n "$(lab_ns desk)" link set "$adapter" down; done
sleep 3
for adapter in eth0 eth1; do ip -n "$(lab_ns desk)" link set "$adapter" up; done
lab_route_up
lab_wait_lines "$work/drop.err" ' carries the requests again\.$' 2
check "a watch goes on through a 3 s drop of every link" kill -0 "$watcher"
# Each message begins with the local time, as the watch's lines do.
stamp='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}\.[0-9]{3}[+-][0-9]{2}:[0-9]{2}'$'\t'
check "it says once that each adapter stopped carrying the requests, at what time" test "$(grep -cE \
    "^${stamp}wgfind: eth[01] is down or has no link; the devices behind it are not searched until it is back\.\$" \
    "$work/drop.err")" = 2 || sed 's/^/   /' "$work/drop.err"
check "and once that each carries them again" \
    test "$(grep -cE "^${stamp}wgfind: eth[01] carries the requests again\.\$" "$work/drop.err")" = 2
check "and says nothing else ($(wc -l <"$work/drop.err") lines)" test "$(wc -l <"$work/drop.err")" = 4
check "no device was reported gone, nor new again" \
    test "$(grep -c '^-' "$work/drop.out") $(grep -c '^+' "$work/drop.out")" = "0 4"
interrupt_ends "$watcher" "Ctrl+C ends that watch"

# A cable pulled out of eth1 during a watch: the adapter stays up without carrier, which is a link
# that is down, not an adapter that is gone; plugged in again, it carries the requests again.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 500ms \
    --gone-after 20 >"$work/carrier.out" 2>"$work/carrier.err" &
watcher=$!
lab_wait_lines "$work/carrier.out" '^\+' 4
lab_carrier desk eth1 down
lab_wait_lines "$work/carrier.err" 'wgfind: eth1 ' 1 5
check "a watch tells a pulled cable as a link that is down" grep -qE \
    "^${stamp}wgfind: eth1 is down or has no link; the devices behind it are not searched until it is back\.\$" \
    "$work/carrier.err" || sed 's/^/   /' "$work/carrier.err"
lab_carrier desk eth1 up
check "and plugged in, that it carries the requests again" \
    lab_wait_lines "$work/carrier.err" 'wgfind: eth1 carries the requests again\.$' 1 5
check "no device was reported gone" test "$(grep -c '^-' "$work/carrier.out")" = 0
interrupt_ends "$watcher" "Ctrl+C ends the watch whose cable was pulled"

# A watch stopped for 3 s (Ctrl+Z and fg, a suspended laptop) sends one search when it goes on,
# not the ones it missed, and reports no device gone or new again.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 1s \
    >"$work/stall.out" 2>"$work/stall.err" &
watcher=$!
lab_wait_lines "$work/stall.out" '^\+' 4
kill -STOP "$watcher"
sleep 3
before=$(grep -c '^request from ' "$work/dev1.log")
kill -CONT "$watcher"
lab_wait_lines "$work/dev1.log" '^request from ' $((before + 1))
# The next search is due a second after that one; missed ones would come within it.
sleep 0.5
check "after 3 s stopped, a watch sends one search at once, not the missed ones" \
    test "$(grep -c '^request from ' "$work/dev1.log")" = $((before + 1))
lab_wait_lines "$work/dev1.log" '^request from ' $((before + 3))
check "and reports no device gone, nor new again" \
    test "$(grep -c '^-' "$work/stall.out") $(grep -c '^+' "$work/stall.out")" = "0 4"
interrupt_ends "$watcher" "Ctrl+C ends the watch that was stopped"

# Adapters that come and go during a watch: one plugged in (a dock, a USB adapter) is searched
# from the next search on, and its device appears; removed, the watch goes on, says so once,
# and the device is gone after the gone-after span.
lab_link 3
lab_add_device 8 3 10.79.0.18/24
lab_simulator dev8 "$work/dev8.log" --device-version 8.0.0.8
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 500ms \
    --gone-after 2 >"$work/adapters.out" 2>"$work/adapters.err" &
watcher=$!
lab_wait_lines "$work/adapters.out" '^\+' 4
lab_attach_address desk 3 10.79.0.1/24 eth2
check "an adapter plugged in during a watch: its device appears" \
    lab_wait_lines "$work/adapters.out" $'^\\+\t.*\t10\\.79\\.0\\.18\tWrenGate v8\\.0\\.0\\.8\teth2$' 1 5
ip -n "$(lab_ns desk)" link del eth2
check "removed, the device is gone after the gone-after span" \
    lab_wait_lines "$work/adapters.out" $'^-\t.*\t10\\.79\\.0\\.18\t' 1 5
check "and the watch goes on" kill -0 "$watcher"
check "it says once that the adapter is gone" test "$(cut -f2- "$work/adapters.err")" = \
    "wgfind: eth2 is gone; the devices behind it are not searched until it is back."
check "the other devices stayed" test "$(grep -c '^-' "$work/adapters.out")" = 1
interrupt_ends "$watcher" "Ctrl+C ends the watch whose adapter was removed"
lab_stop dev8

# SIGTERM while a device answers in a stream, with the output in a file: wgfind ends by its own
# exit with status 143 (the signal's default action would kill it, which a shell's $? cannot tell
# from that, so its parent here says which), after printing whole lines.
lab_stop dev4
lab_simulator dev4 "$work/stream.log" --device-version 4.4.4.4 --answers 1000000 --rate 200
ended_how='import subprocess, sys
with open(sys.argv[1], "w") as out:
    status = subprocess.run(sys.argv[2:], stdout=out).returncode
print(f"signal {-status}" if status < 0 else f"exit {status}")'
ip netns exec "$(lab_ns desk)" python3 -c "$ended_how" "$work/term.out" \
    "$wgfind" --timeout 30 --interface eth1 >"$work/term.how" &
parent=$!
# Each line is written as it is printed, so the file shows how far it got.
lab_wait_lines "$work/term.out" . 10
pkill -TERM -P "$parent"
lab_wait_exit "$parent"
check "SIGTERM during a stream of answers ends it by its own exit, status 143 ($(cat "$work/term.how"))" \
    test "$(cat "$work/term.how")" = "exit 143"
check "after printing the answers that came before it ($(wc -l <"$work/term.out") lines)" \
    test "$(wc -l <"$work/term.out")" -ge 10
check "each of them whole" bash -c "! grep -qvP '^10\.232\.0\.1[34]\tWrenGate v[0-9.]+\teth1\$' '$work/term.out' &&
    test \"\$(tail -c 1 '$work/term.out' | od -An -c | tr -d ' ')\" = '\\n'"
lab_stop stream

lab_unplug
wgfind_on_desk --timeout 1 2>"$work/noroute.err"
check "with loopback only it fails with status 2" test $? = 2
check "and says so in one line" \
    grep -qx "wgfind: send to 255.255.255.255:30718: Socket Error # 101 Network is unreachable." "$work/noroute.err"
wgfind_on_desk --diagnose >/dev/null
check "--diagnose with loopback only ends with status 1" test $? = 1
lab_plug

# Devices past a router: a router host joins the desk's first link at .254 and a third link,
# 10.77.0.0/24, where devices 5, 6 and 7 answer at .5 and .9, inside 10.77.0.0/28, and at .20,
# outside it; the desk routes the subnet through the router, as a site's network does.
lab_link 2
lab_add_ns "$(lab_ns router)"
lab_attach router 0 254 eth0
lab_attach_address router 2 10.77.0.1/24 eth1
ip netns exec "$(lab_ns router)" sysctl -qw net.ipv4.ip_forward=1 || lab_fail "no forwarding"
lab_ip -n "$(lab_ns desk)" route add 10.77.0.0/24 via "${LAB_SUBNETS[0]}.254"
routed=(0 0 0 0 0 10.77.0.5 10.77.0.9 10.77.0.20)
for i in 5 6 7; do
    lab_add_device "$i" 2 "${routed[i]}/24"
    lab_ip -n "$(lab_ns "dev$i")" route add default via 10.77.0.1
    versions[i]=5.0.0.$i
    lab_simulator "dev$i" "$work/dev$i.log" --device-version "${versions[i]}"
done
routed_line() { printf '%s\tWrenGate v%s\teth0' "${routed[$1]}" "${versions[$1]}"; }
before=$(requests 1)

wgfind_on_desk -t 1 10.77.0.5 >"$work/unicast.out" 2>"$work/unicast.err"
check_status "one address past the router: its device answers" $? 0 \
    test "$(cat "$work/unicast.out")" = "$(routed_line 5)"
wgfind_on_desk -t 1 --rtt 10.77.0.0/28 >"$work/block.out" 2>"$work/block.err"
check_status "a /28 past the router: the devices in it, each once, with their versions" $? 0 \
    test "$(cut -f1-3 "$work/block.out" | sort)" = "$(printf '%s\n' "$(routed_line 5)" "$(routed_line 6)")"
check "each device in the block saw one request a search, the one outside it none" \
    test "$(requests 5) $(requests 6) $(requests 7)" = "2 1 0"
check "and the broadcast's devices none" test "$(requests 1)" = "$before"
check "round trips are printed for unicast answers too" \
    bash -c "! cut -f4 '$work/block.out' | grep -qvE '^[0-9]+\.[0-9]{3}\$'"
started=$(date +%s%N)
wgfind_on_desk --timeout 0 10.77.0.0/24 >/dev/null 2>&1
took=$((($(date +%s%N) - started) / 1000000))
check "the requests to a /24 are paced, at most 100 a second: 254 take at least 2.53 s ($took ms)" \
    test "$took" -ge 2530
check "and reach the device outside the /28 once" test "$(requests 7)" = 1
wgfind_on_desk --timeout 0 --rate 1000 10.77.0.0/24 >/dev/null 2>&1
check "--rate changes the pace, and every request still goes out" test "$(requests 7)" = 2
# An answer from an address that was not asked, to the port the desk asks from, is not a
# target's: a host on the desk's own link (the router) that answers unbidden is left out.
lab_run router "$work/unbidden.log" python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 30718))
print("sending", flush=True)
while True:
    s.sendto(bytes(8) + bytes([9, 9, 9, 9]) + bytes(4), (sys.argv[1], 40000))
    time.sleep(0.05)' "$(lab_desk_address)"
# It answers until stopped, so that however busy the machine, wgfind hears it.
lab_wait_lines "$work/unbidden.log" '^sending$' 1
wgfind_on_desk -t 1 -P 40000 10.77.0.5 >"$work/unbidden.out" 2>"$work/unbidden.err"
check_status "answers from addresses that were not asked are left out" $? 0 \
    test "$(cat "$work/unbidden.out")" = "$(routed_line 5)"
check "and the address they came from is told once, however often it answers" \
    test "$(grep -c "^wgfind: ${LAB_SUBNETS[0]}.254 answered, which was not asked" "$work/unbidden.err")" = 1
lab_stop unbidden
# A device asked at another of its addresses, one its routes do not answer from, as a device
# with two adapters: its answer comes from 10.77.0.5, which was not asked.
lab_ip -n "$(lab_ns dev5)" addr add 10.80.0.5/32 dev lo
lab_ip -n "$(lab_ns router)" route add 10.80.0.5/32 via 10.77.0.5
lab_ip -n "$(lab_ns desk)" route add 10.80.0.5/32 via "${LAB_SUBNETS[0]}.254"
wgfind_on_desk -t 1 10.80.0.5 >"$work/multihomed.out" 2>"$work/multihomed.err"
check_status "a device asked at another of its addresses: its answer is not printed for the target" \
    $? 1 test ! -s "$work/multihomed.out"
check "and one line says which address answered" test "$(cat "$work/multihomed.err")" = \
    "wgfind: 10.77.0.5 answered, which was not asked; a device with several addresses answers from the one its routes pick."
wgfind_on_desk -t 1 --json 10.80.0.5 >"$work/multihomed.json" 2>/dev/null
check "--json counts such answers in a line of their own" \
    test "$(cat "$work/multihomed.json")" = '{"kind": "count", "unasked_answers": 1}'
wgfind_on_desk -t 1 -j -u 10.77.0.9 >"$work/unicast.json"
check "--json prints unicast answers as broadcast ones" \
    test "$(jq -r '[.host, .version, .interface, (.rtt_ms > 0)] | @tsv' "$work/unicast.json")" = \
    "$(printf '10.77.0.9\tWrenGate v5.0.0.6\teth0\ttrue')"
mkdir -p "$desk_etc"
printf '10.77.0.9 lobby-panel\n' >"$desk_etc/hosts"
printf 'hosts: files\n' >"$desk_etc/nsswitch.conf"
wgfind_on_desk -t 1 lobby-panel >"$work/named.out"
check_status "a host name is resolved and asked" $? 0 test "$(cat "$work/named.out")" = "$(routed_line 6)"
wgfind_on_desk -t 1 no-such-panel >/dev/null 2>"$work/named.err"
check_status "a name that cannot be resolved is an error" $? 2 \
    grep -qx "wgfind: cannot resolve 'no-such-panel': Name or service not known" "$work/named.err"
wgfind_on_desk -t 1 no-such-panel lobby-panel >"$work/named.out" 2>"$work/named.err"
check_status "among other targets it is told and the others are asked" $? 0 \
    test "$(cat "$work/named.out")" = "$(routed_line 6)" -a "$(cat "$work/named.err")" = \
    "wgfind: cannot resolve 'no-such-panel': Name or service not known; the other targets are searched."
wgfind_on_desk 10.0.0.0/15 >/dev/null 2>"$work/wide.err"
check_status "a block wider than a /16 is refused" $? 2 \
    grep -qx "wgfind: '10.0.0.0/15' is wider than a /16; name at most 65,536 addresses a block" "$work/wide.err"
wgfind_on_desk 10.77.0.0/33 >/dev/null 2>"$work/wide.err"
check_status "a prefix beyond /32 is refused" $? 2 grep -q "'10.77.0.0/33' is not a block of addresses" "$work/wide.err"
lab_route_down
wgfind_on_desk -t 1 10.78.0.1 >/dev/null 2>"$work/noroute.err"
check_status "a target no route leads to is an error" $? 2 \
    grep -qx "wgfind: send to 10.78.0.1:30718: Socket Error # 101 Network is unreachable." "$work/noroute.err"
wgfind_on_desk -t 1 10.78.0.0/30 10.77.0.5 >"$work/partly.out" 2>"$work/partly.err"
check_status "targets some of which no route leads to: the others are asked" $? 0 \
    test "$(cat "$work/partly.out")" = "$(routed_line 5)"
check "and one line tells of the others" grep -qx \
    "wgfind: 2 of 3 requests could not be sent; the first: send to 10.78.0.1:30718: Socket Error # 101 Network is unreachable." \
    "$work/partly.err"
wgfind_on_desk -w --interval 200ms -r 3 10.78.0.1 10.77.0.5 >"$work/partly.out" 2>"$work/partly.err"
check_status "a watch of targets some of which cannot be reached goes on" $? 0 \
    grep -qP '^\+\t.*\t10\.77\.0\.5\tWrenGate v5\.0\.0\.5\teth0$' "$work/partly.out"
check "and tells so once, not at each search" test "$(cut -f2- "$work/partly.err")" = \
    "wgfind: 1 of 2 requests could not be sent; the first: send to 10.78.0.1:30718: Socket Error # 101 Network is unreachable."
lab_route_up
wgfind_on_desk -w --interval 300ms -r 3 10.77.0.0/28 >"$work/watched.out"
check_status "a watch of a block past the router: a + line for each device in it, no other" $? 0 \
    test "$(cut -f1,3 "$work/watched.out" | sort | xargs)" = "+ 10.77.0.5 + 10.77.0.9"
monitored "OK for devices past the router" 0 '^WRENGATE OK - 2 devices \| devices=2;;2:;0 ' \
    -t 1 --expect-devices 2 10.77.0.0/28

for pid in "${LAB_PIDS[@]}"; do kill "$pid"; done
wgfind_on_desk --timeout 1 >"$work/none.out"
check "with no device answering it ends with status 1" test $? = 1
wgfind_on_desk --watch --interval 100 --repeat 3 >"$work/none.out"
check "a watch that never saw a device ends with status 1" test $? = 1

# A reader that does not read, and a flood: memory stays bounded, and Ctrl+C still ends it.
lab_simulator dev1 "$work/flood.log" --answers 3000000
mkfifo "$work/stuck"
ip netns exec "$(lab_ns desk)" sleep 60 <>"$work/stuck" &
reader=$!
# A sanitized build keeps freed memory aside for a while; a small quarantine keeps that apart
# from what wgfind itself holds.
ip netns exec "$(lab_ns desk)" env --default-signal=INT ASAN_OPTIONS=quarantine_size_mb=16 \
    "$wgfind" --timeout 60 >"$work/stuck" 2>"$work/stuck.err" &
finder=$!
lab_wait_lines "$work/flood.log" '^request from ' 1
# The most it held in seconds 5 to 7 and in 8 to 10: a sanitized allocator's memory dips and
# comes back by megabytes as it recycles, so one reading alone can be low.
settled=0 last=0
for ((i = 1; i <= 10; i++)); do
    sleep 1
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$finder/status")
    if ((i >= 8 && rss > last)); then
        last=$rss
    elif ((i >= 5 && i < 8 && rss > settled)); then
        settled=$rss
    fi
    echo "wgfind under a flood with a reader that does not read: ${rss} kB after $i s"
done
# Once the answers waiting for the output reach their bound, the memory stops growing (an
# unbounded queue grew by some 40 MB a second here).
check "its memory stays bounded (at most ${settled} kB in seconds 5 to 7, ${last} kB in 8 to 10)" \
    test $((last - settled)) -lt 8192
interrupt_ends "$finder" "Ctrl+C ends it while its output is blocked"
check "and it says how many answers it dropped" grep -q 'answers were dropped' "$work/stuck.err"
kill "$reader"

checks_summary
