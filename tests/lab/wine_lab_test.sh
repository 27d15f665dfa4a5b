#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The Windows programs under Wine in the lab: wgfind.exe on the desk host finds three Linux
# simulators, also without a default route, reports adapters that are all down with the Winsock
# error, asks a second subnet on one adapter from its own address, and wgsim.exe answers a Linux
# wgfind. Each host gets a Wine prefix of its own, so that Wine's server, which owns the
# sockets, runs inside that host's namespace.
set -u
windows_tools=$1 linux_tools=$2
here=$(dirname "$0")
# shellcheck source=tests/lab/lab.sh
source "$here/lab.sh"
# shellcheck source=tests/lab/checks.sh
source "$here/checks.sh"
lab_skip_unless_possible
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
[ -x "$linux_tools/wgfind" ] || { echo "SKIP: the Linux tools are not built in $linux_tools"; exit 77; }

work=$(mktemp -d)
stop_wine() {
    local host
    for host in desk dev4; do
        [ -d "$work/wine-$host" ] &&
            ip netns exec "$(lab_ns "$host")" env WINEPREFIX="$work/wine-$host" \
                /usr/lib/wine/wineserver64 -k 2>/dev/null
    done
}
trap 'stop_wine; lab_down; rm -rf "$work"' EXIT
lab_up 4
LAB_WGSIM=$linux_tools/wgsim
lab_devices "$work" 1.0.0.1 2.5.10.0 255.255.255.255 || exit 1

# on HOST COMMAND...: runs a Windows program on a lab host.
on() {
    local host=$1
    shift
    ip netns exec "$(lab_ns "$host")" env WINEPREFIX="$work/wine-$host" WINEDEBUG=-all "$wine" "$@"
}
line() { printf '%s\tWrenGate v%s' "$(lab_device_address "$1")" "$2"; }

on desk "$windows_tools/wgfind.exe" --timeout 2 >"$work/found.out" 2>"$work/found.err"
check "wgfind.exe finds the three devices" test $? = 0
check "each with its address and version" test "$(cut -f1,2 "$work/found.out" | tr -d '\r' | sort)" = \
    "$(printf '%s\n' "$(line 1 1.0.0.1)" "$(line 2 2.5.10.0)" "$(line 3 255.255.255.255)" | sort)"

on desk "$windows_tools/wgfind.exe" -t 1 -j >"$work/found.json"
check "its JSON answers name the interface they came in on and their round trip" \
    test "$(jq -r 'select(.kind == "answer") | [.interface, (.rtt_ms > 0)] | @tsv' \
        "$work/found.json" | tr -d '\r' | sort -u)" = "$(printf 'eth0\ttrue')" ||
    sed 's/^/   /' "$work/found.json"

on desk "$windows_tools/wgfind.exe" --diagnose >"$work/diagnose.out"
check "--diagnose plans one request into each subnet, through its adapter" \
    grep -qx "  ${LAB_SUBNETS[0]}.0/24 through eth0 from ${LAB_SUBNETS[0]}.1" <(tr -d '\r' <"$work/diagnose.out")
check "and does not tell a receive queue's size, which Wine reports as asked" grep -q \
    "^The answers wait in a receive queue whose size the system does not tell (4194304 bytes asked for)" \
    <(tr -d '\r' <"$work/diagnose.out") || shown "$work/diagnose.out"

# A report is renamed over the one before it, as Windows renames over a file.
mkdir "$work/textfile"
echo "wrengate_devices 0" >"$work/textfile/wrengate.prom"
on desk "$windows_tools/wgfind.exe" -t 1 --format prometheus --output "Z:$work/textfile/wrengate.prom" \
    2>"$work/report.err"
check_status "wgfind.exe writes a Prometheus report over the one before" $? 0 \
    grep -qx 'wrengate_devices 3' "$work/textfile/wrengate.prom" || shown "$work/report.err"
check "and leaves nothing beside it" test "$(ls "$work/textfile")" = wrengate.prom

lab_route_down
on desk "$windows_tools/wgfind.exe" --timeout 1 >"$work/noroute.out"
check "without a default route the request still leaves through the adapter" \
    test "$(grep -c 'WrenGate v' "$work/noroute.out")" = 3
lab_unplug
on desk "$windows_tools/wgfind.exe" --timeout 1 >/dev/null 2>"$work/unplugged.err"
check "with every adapter down wgfind.exe fails with status 2" test $? = 2
check "with the Winsock error for an unreachable network" grep -q "Socket Error # 10051" "$work/unplugged.err"
check "and its description, on the same line" grep -q "10051 Network is unreachable." "$work/unplugged.err"
# A VPN's tun0 alone, its client gone: it cannot broadcast, and no request is planned through it.
lab_ip -n "$(lab_ns desk)" tuntap add dev tun0 mode tun
lab_ip -n "$(lab_ns desk)" addr add 10.239.0.2 peer 10.239.0.1 dev tun0
lab_ip -n "$(lab_ns desk)" link set tun0 up
on desk "$windows_tools/wgfind.exe" --diagnose | tr -d '\r' >"$work/tun.diagnose"
check "with only a VPN's tun0, --diagnose plans no request through it" \
    bash -c "grep -qx 'No adapter can carry the discovery request.' '$work/tun.diagnose' &&
        grep -q '^Left out: tun0, which cannot broadcast' '$work/tun.diagnose'" ||
    sed 's/^/   /' "$work/tun.diagnose"
lab_ip -n "$(lab_ns desk)" link del tun0
lab_plug

# A device still on its factory subnet, and a second address added to eth0 to reach it, beside
# eth1's subnet. Windows sends each subnet's request from that subnet's address, so the device
# answers; Wine sends from the adapter's first address, which the device cannot answer, and
# wgfind.exe, having seen that, asks that subnet not at all and says so. Either way each device
# is listed once.
# A watch learns from the answers which adapter they came through, so that one that goes down is
# told.
ip netns exec "$(lab_ns desk)" env WINEPREFIX="$work/wine-desk" WINEDEBUG=-all "$wine" \
    "$windows_tools/wgfind.exe" --watch --interval 500ms --repeat 8 >"$work/watch.out" \
    2>"$work/watch.err" &
watcher=$!
lab_wait_lines "$work/watch.out" '^\+' 3
lab_ip -n "$(lab_ns desk)" link set eth0 down
lab_wait_exit "$watcher"
check "a watch under Windows tells the adapter its answers came through going down" \
    grep -q 'wgfind: eth0 is down or has no link' "$work/watch.err" ||
    sed 's/^/   /' "$work/watch.out" "$work/watch.err"
lab_plug

lab_link 1
lab_attach_address desk 1 10.180.2.1/24 eth1
lab_add_device 5 0 10.180.3.13/24
lab_ip -n "$(lab_ns desk)" addr add 10.180.3.1/24 brd + dev eth0
lab_simulator dev5 "$work/dev5.log" --device-version 5.0.0.0
on desk "$windows_tools/wgfind.exe" --diagnose | tr -d '\r' >"$work/factory.diagnose"
heard_before=$(grep -c '^request from ' "$work/dev1.log")
on desk "$windows_tools/wgfind.exe" -t 1 >"$work/factory.out" 2>"$work/factory.err"
found=(1 2 3 5)
if grep -q '^Not asked: 10\.180\.3\.0/24 on eth0 ' "$work/factory.diagnose"; then
    found=(1 2 3)
    check "this system sends from the adapter's first address: the factory device heard eth0's one request from there" \
        test "$(grep -c '^request from 10\.231\.0\.1:' "$work/dev5.log")" = 1 \
        -a "$(grep -c '^request from ' "$work/dev5.log")" = 1
    check "and the first subnet's devices heard one request" \
        test "$(($(grep -c '^request from ' "$work/dev1.log") - heard_before))" = 1
else
    check "--diagnose plans the factory subnet's request from eth0's address there" \
        grep -qx '  10\.180\.3\.0/24 through eth0 from 10\.180\.3\.1' "$work/factory.diagnose" ||
        sed 's/^/   /' "$work/factory.diagnose"
    check "the factory device's request came from that address" \
        grep -q '^request from 10\.180\.3\.1:' "$work/dev5.log" || sed 's/^/   /' "$work/dev5.log"
fi
check "--diagnose gives Windows advice in Windows terms, and no Linux command" \
    bash -c "grep -qx 'adapter an address there, e.g. netsh interface ipv4 add address \"eth0\" 192.168.1.2 255.255.255.0.' '$work/factory.diagnose' &&
        grep -q '^Hint: Windows Defender Firewall must let the answers in' '$work/factory.diagnose' &&
        ! grep -qE 'ip addr|sysctl|Link-Local Only' '$work/factory.diagnose'" ||
    sed 's/^/   /' "$work/factory.diagnose"
check "with a factory subnet on eth0, wgfind.exe lists every device it could ask once" \
    test "$(cut -f1 "$work/factory.out" | tr -d '\r' | sort -V | xargs)" = \
    "$(for i in "${found[@]}"; do lab_device_address "$i"; done | sort -V | xargs)" ||
    sed 's/^/   /' "$work/factory.out" "$work/factory.err" "$work/factory.diagnose"

on dev4 "$windows_tools/wgsim.exe" --device-version 4.3.2.1 >"$work/dev4.log" 2>&1 &
LAB_PIDS+=($!)
lab_wait_udp_port dev4 30718
lab_on desk "$linux_tools/wgfind" --timeout 2 >"$work/linux.out"
check "wgsim.exe answers a Linux wgfind" grep -q "^$(line 4 4.3.2.1)	" "$work/linux.out"
check "and saw the request bytes" grep -q "00 00 00 00 57 47 00 00" "$work/dev4.log"

checks_summary
