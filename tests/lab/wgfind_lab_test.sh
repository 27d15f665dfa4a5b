#!/usr/bin/env bash
# End to end in the lab: wgfind on a desk host with two adapters, two devices behind each.
set -u
wgsim=$1 wgfind=$2
here=$(dirname "$0")
source "$here/lab.sh"
source "$here/checks.sh"
lab_skip_unless_possible

work=$(mktemp -d)
trap 'lab_down; rm -rf "$work"' EXIT
lab_up 2 2
LAB_WGSIM=$wgsim
# The first device answers half a second late, as a busy one does.
LAB_WGSIM_ARGS=("" "--delay 500" "--answers 2" "" "")
versions=(0 1.0.0.1 2.5.10.0 3.0.0.3 4.4.4.4)
lab_devices "$work" "${versions[@]:1}" || exit 1

find() { ip netns exec "$(lab_ns desk)" "$wgfind" "$@"; }
line() { printf '%s\tWrenGate v%s\t%s' "$(lab_device_address "$1")" "${versions[$1]}" "$2"; }

find --timeout 1 >"$work/plain.out"
check "a plain search succeeds" test $? = 0
check "it finds the devices behind the routed adapter, each with its interface" \
    test "$(sort "$work/plain.out")" = "$(printf '%s\n' "$(line 1 eth0)" "$(line 2 eth0)" "$(line 2 eth0)" | sort)"

find --timeout 1 --each-interface --unique >"$work/each.out"
check "--each-interface finds every device, --unique lists each once" \
    test "$(sort "$work/each.out")" = "$(printf '%s\n' "$(line 1 eth0)" "$(line 2 eth0)" "$(line 3 eth1)" "$(line 4 eth1)" | sort)"

ip -n "$(lab_ns desk)" link set eth1 down
find --timeout 1 --each-interface --unique >"$work/onedown.out"
check "--each-interface with one adapter down still succeeds" test $? = 0
check "and lists the devices behind the adapter that is up" \
    test "$(sort "$work/onedown.out")" = "$(printf '%s\n' "$(line 1 eth0)" "$(line 2 eth0)" | sort)"
ip -n "$(lab_ns desk)" link set eth1 up

before=$(grep -c '^request from ' "$work/dev1.log")
find --repeat 2 --interval 800 --timeout 1 >"$work/repeat.out"
check "--repeat 2 sends exactly two requests" \
    test "$(grep -c '^request from ' "$work/dev1.log")" = $((before + 2))
check "and listens a full timeout after the last, so the late answer to each is printed" \
    test "$(grep -c "^$(lab_device_address 1)"$'\t' "$work/repeat.out")" = 2

find --timeout 1 --json --unique >"$work/json.out"
check "--json prints one object per answer with the same values" \
    test "$(jq -r '[.host, .version, .interface] | @tsv' "$work/json.out" | sort)" = "$(printf '%s\n' "$(line 1 eth0)" "$(line 2 eth0)" | sort)"
check "--json splits the version into numbers" \
    jq -s -e 'map(select(.host == "'"$(lab_device_address 2)"'"))
              | length == 1 and (.[0] | .major == 2 and .minor == 5 and .patch == 10 and .build == 0)' \
        "$work/json.out"

find --diagnose >"$work/diagnose.out"
check "--diagnose names both adapters" \
    bash -c "grep -q '^  eth0  $(lab_desk_address)' '$work/diagnose.out' && grep -q '^  eth1  10.232.0.1' '$work/diagnose.out'"
check "--diagnose says where the broadcast leaves" \
    grep -q "leaves through eth0 ($(lab_desk_address))" "$work/diagnose.out"

find --bogus 2>"$work/bogus.err"
check "a bad argument gives status 2" test $? = 2
check "and says what is wrong" grep -q "unknown option: '--bogus'" "$work/bogus.err"

started=$(date +%s%N)
ip netns exec "$(lab_ns desk)" "$wgfind" --timeout 30 >/dev/null &
finder=$!
sleep 0.3
kill -INT "$finder"
wait "$finder"
status=$?
took=$((($(date +%s%N) - started) / 1000000 - 300))
check "Ctrl+C ends it at once with status 130 (${took} ms)" test "$status" = 130 -a "$took" -lt 500

lab_route_down
find --timeout 1 2>"$work/noroute.err"
check "without a route it fails with status 2" test $? = 2
check "and the socket error for an unreachable network" \
    grep -q $'Socket Error # 101\r$' "$work/noroute.err"
check "whose description follows" grep -qx "Network is unreachable." "$work/noroute.err"
lab_route_up

for pid in "${LAB_PIDS[@]}"; do kill "$pid"; done
find --timeout 1 >"$work/none.out"
check "with no device answering it ends with status 1" test $? = 1

checks_summary
