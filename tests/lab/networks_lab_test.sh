#!/usr/bin/env bash
# The networks users really have, in the lab: no default route, loopback only, a VPN holding the
# default route (in the main table, and as wg-quick sets it up), two adapters, and a host
# firewall. The window and wgfind search in each; every device counts the requests it saw.
set -u
wgsim=$1 wgfind=$2 program=$3 shots=$4 readme=$5
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program" "$shots"
command -v nft >/dev/null || { echo "SKIP: nft is not installed"; exit 77; }

# dev1 and dev2 behind eth0, where the default route points; dev3 behind eth1.
lab_up 2 1
LAB_WGSIM=$wgsim
lab_devices "$work" 1.0.0.1 2.0.0.2 3.0.0.3 || exit 1
xlab_up managed

on_desk() { lab_on desk "$@"; }
requests() { grep -c '^request from ' "$work/dev$1.log"; }
host_list() { for i in "$@"; do lab_device_address "$i"; done | sort; }

# The shapes, each set up and taken down again on the desk host.
no_route_up() { lab_route_down; }
no_route_down() { lab_route_up; }
loopback_only_up() { lab_unplug; }
loopback_only_down() { lab_plug; }
vpn_main_up() {
    lab_vpn_up "$work" && on_desk ip route replace default dev tun0
}
vpn_main_down() {
    kill "${LAB_PIDS[-1]}"
    wait "${LAB_PIDS[-1]}" 2>/dev/null
    unset 'LAB_PIDS[-1]'
    lab_route_up
}
# wg-quick keeps the main table's default route and adds its own table with a rule in front.
vpn_wg_quick_up() {
    lab_vpn_up "$work" &&
        on_desk ip route add default dev tun0 table 51820 &&
        on_desk ip rule add not fwmark 51820 table 51820 &&
        on_desk ip rule add table main suppress_prefixlength 0
}
vpn_wg_quick_down() {
    on_desk ip rule del table main suppress_prefixlength 0
    on_desk ip rule del not fwmark 51820 table 51820
    vpn_main_down
}
two_adapters_up() { :; }
two_adapters_down() { :; }
# A VPN whose client has gone: its tun0 has no carrier but still holds the default route.
vpn_down_up() {
    on_desk ip tuntap add dev tun0 mode tun &&
        on_desk ip link set tun0 up &&
        on_desk ip route replace default dev tun0
}
vpn_down_down() {
    on_desk ip tuntap del dev tun0 mode tun
    lab_route_up
}

# One row a shape: its name, what it models, the devices that must be found (each after exactly
# one request per search; the others see none) or "error" when nothing can carry the broadcast,
# and wgfind --diagnose's status with a line it must print.
cases=(
    "no_route|eth0 addressed, no default route|1 2 3|1|^The discovery broadcast has no route out of this machine\.$"
    "loopback_only|loopback only, every adapter down|error|1|^No adapter can carry it either\.$"
    "vpn_main|a VPN's tun0 holds the default route in the main table|1 2 3|1|leads into tun0 \(10\.239\.0\.2\), which cannot broadcast"
    "vpn_wg_quick|a VPN's tun0 holds the default route through wg-quick's table and rule|1 2 3|1|leads into tun0 \(10\.239\.0\.2\), which cannot broadcast"
    "vpn_down|a VPN's tun0 without carrier still holds the default route|1 2 3|1|leads into tun0, which is down\.$"
    "two_adapters|a normal LAN with a second adapter|1 2|0|^The discovery broadcast leaves through eth0 \(10\.231\.0\.1\)\.$"
)
for row in "${cases[@]}"; do
    IFS='|' read -r shape what expected diagnosed diagnosis <<<"$row"
    "${shape}_up" || { check "$what: the lab takes its shape" false; continue; }
    on_desk "$wgfind" --diagnose >"$work/diagnose.out"
    check "$what: --diagnose ends with status $diagnosed ($?)" test $? = "$diagnosed"
    check "$what: --diagnose says so" grep -qE "$diagnosis" "$work/diagnose.out"
    if [ "$expected" != error ] && [ "$diagnosed" = 1 ]; then
        check "$what: --diagnose names the adapters it goes through instead" grep -qE \
            'instead: eth0 \(10\.231\.0\.1\) eth1 \(10\.232\.0\.1\)\.$' "$work/diagnose.out"
        check "$what: --diagnose suggests -e" grep -q 'try wgfind --each-interface' "$work/diagnose.out"
    fi
    declare -A before=()
    for i in 1 2 3; do before[$i]=$(requests "$i"); done

    start_program "$work/empty"
    pid=$!
    if [ "$expected" = error ]; then
        box=$(wait_visible 'WrenGate Discovery')
        shot "network-$shape"
        check "$what: the window shows the unreachable-network box" \
            test "$(desk xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -c DIALOG)" = 1
        keys_to "$box" Return
        window=$(wait_visible 'WrenGate Discovery')
        closes_cleanly "$pid" "$window" >/dev/null
        on_desk "$wgfind" -t 0.5 >"$work/out" 2>"$work/err"
        check "$what: wgfind fails with status 2 (status $?)" test $? = 2
        check "$what: and says why" \
            grep -qx 'wgfind: send to 255.255.255.255:30718: Socket Error # 101 Network is unreachable.' "$work/err"
    else
        read -ra found <<<"$expected"
        if ! window=$(program_window "$pid"); then
            check "$what: the window opens without an error box" false
            wait_for_exit "$pid"
            "${shape}_down"
            continue
        fi
        rows_shown "${#found[@]}"
        on_desk "$wgfind" -t 1 >"$work/out" 2>"$work/err"
        check "$what: wgfind finds the devices (status $?)" \
            test "$(cut -f1 "$work/out" | sort)" = "$(host_list "${found[@]}")"
        shot "network-$shape" "$window"
        check "$what: the window lists them, each once" test "$(houses | wc -l)" = "${#found[@]}"
        closes_cleanly "$pid" "$window" >/dev/null
        for i in 1 2 3; do
            want=0
            [[ " ${found[*]} " = *" $i "* ]] && want=2
            check "$what: device $i saw $want requests from the two searches" \
                test $(($(requests "$i") - before[$i])) = "$want"
        done
    fi
    "${shape}_down"
done

# A host firewall that accepts only what its connection tracking expects: the answers come from
# the devices' own addresses, not from the broadcast address the request went to.
on_desk nft -f - <<'EOF'
table inet filter {
    chain input {
        type filter hook input priority filter; policy drop;
        ct state established,related accept
        iif "lo" accept
    }
}
EOF
start_program "$work/empty"
pid=$!
window=$(program_window "$pid")
lab_wait_lines "$work/dev1.log" '^request from ' $(($(requests 1) + 1))
# wgfind's second of listening is also the window's time to show a row that got through.
on_desk "$wgfind" -t 1 >"$work/out" 2>"$work/err"
check "a stateful firewall: wgfind finds nothing (status $?)" test ! -s "$work/out"
check "and, writing to no terminal, says nothing" test ! -s "$work/err"
check "and the window lists nothing" test "$(houses | wc -l)" = 0
closes_cleanly "$pid" "$window" >/dev/null
on_desk script -qec "'$wgfind' -t 0.5" /dev/null >"$work/tty.out"
check "at a terminal wgfind says what to check" grep -q 'no device answered; see wgfind --diagnose' "$work/tty.out"

rule=$(sed -n 's/^ *\(nft add rule inet filter input udp sport 30718 accept\)$/\1/p' "$readme")
check "the README gives the nftables rule" test -n "$rule"
read -ra words <<<"$rule"
on_desk "${words[@]}"
start_program "$work/empty"
pid=$!
window=$(program_window "$pid")
rows_shown 2
check "with the README's rule the window finds the devices behind the routed adapter" \
    test "$(houses | wc -l)" = 2
closes_cleanly "$pid" "$window" >/dev/null
on_desk "$wgfind" -t 1 >"$work/out"
check "and so does wgfind" test "$(cut -f1 "$work/out" | sort)" = "$(host_list 1 2)"
# The README's ufw line, as ufw would write it (a dry run changes nothing, here or in ufw's files).
ufw_rule=$(sed -n 's/^ *\(ufw allow proto udp from .* port 30718\)$/\1/p' "$readme")
read -ra words <<<"$ufw_rule"
check "the README's ufw rule lets in UDP from source port 30718" \
    bash -c "ip netns exec '$(lab_ns desk)' ufw --dry-run ${words[*]:1} |
             grep -q -- '-p udp -s [0-9./]* --sport 30718 -j ACCEPT'"
on_desk nft flush chain inet filter input
on_desk nft add rule inet filter input ct state established,related accept
on_desk nft add rule inet filter input udp dport 40001 accept
on_desk "$wgfind" -t 1 --source-port 40001 >"$work/out"
check "a rule for one destination port and wgfind --source-port on it find the devices" \
    test "$(cut -f1 "$work/out" | sort)" = "$(host_list 1 2)"
on_desk "$wgfind" -t 1 >"$work/out"
check "while without --source-port the same rule lets nothing in" test ! -s "$work/out"
on_desk nft delete table inet filter

lab_simulator desk "$work/holder.log" --port 40001
on_desk "$wgfind" -t 0 -P 40001 >/dev/null 2>"$work/inuse.err"
check "a source port in use is an error (status $?)" test $? = 2
check "in one line, naming the port" \
    grep -qx 'wgfind: listen on 0.0.0.0:40001: Could not bind socket. Address and port are already in use.' \
    "$work/inuse.err"

# Two devices on one host, each on an address of its own.
lab_add_ns "$(lab_ns twin)"
lab_attach twin 0 21 eth0
ip -n "$(lab_ns twin)" addr add 10.231.0.22/24 brd + dev eth0
lab_run twin "$work/twin21.log" "$wgsim" --bind 10.231.0.21 --device-version 21.0.0.0
lab_run twin "$work/twin22.log" "$wgsim" --bind 10.231.0.22 --device-version 22.0.0.0
lab_wait_lines "$work/twin21.log" '^listening on 10\.231\.0\.21:30718$' 1
check "wgsim --bind says where it listens" \
    lab_wait_lines "$work/twin22.log" '^listening on 10\.231\.0\.22:30718$' 1
on_desk "$wgfind" -t 1 >"$work/out"
check "two simulators bound to two addresses of one host both answer, once each" \
    test "$(grep -c -E '^10\.231\.0\.2[12]'$'\t' "$work/out")" = 2 -a \
    "$(grep -c -P '^10\.231\.0\.21\tWrenGate v21\.0\.0\.0\t' "$work/out")" = 1
check "each saw the request once" \
    test "$(grep -c '^request from ' "$work/twin21.log") $(grep -c '^request from ' "$work/twin22.log")" = "1 1"

echo "screenshots: $shots"
[ "$failures" = 0 ] || { echo "--- last program output"; cat "$work/program.log"; }
checks_summary
