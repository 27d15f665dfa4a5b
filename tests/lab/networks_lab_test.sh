#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The networks users really have, in the lab: a second adapter, one adapter alone, no default
# route, loopback only, a VPN holding the default route (tun0 in the main table, as wg-quick sets
# it up, without carrier; a bridged tap0), two adapters on one subnet, a device still on its
# factory subnet, a firewall refusing one adapter's sends, twenty adapters, and a host firewall
# on the answers. The window and wgfind search in each;
# every device counts the requests it saw.
set -u
wgsim=$1 wgfind=$2 program=$3 shots=$4 readme=$5
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
# Tall enough for the window to show every device of the lab at once.
XLAB_SCREEN=800x1280x24
xlab_prepare "$program" "$shots"
# shellcheck source=tests/lab/firewalld.sh
source "$here/firewalld.sh"
for tool in nft iptables ufw firewalld dbus-daemon python3; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# dev1 and dev2 behind eth0, where the default route points; dev3 behind eth1; dev4 on eth0's
# link but still on its factory subnet, where the desk host has no address.
lab_up 2 1
lab_add_device 4 0 192.168.1.50/24
LAB_WGSIM=$wgsim
lab_devices "$work" 1.0.0.1 2.0.0.2 3.0.0.3 4.0.0.4 || exit 1
xlab_up managed
devices=(1 2 3 4)

on_desk() { lab_on desk "$@"; }
requests() { grep -c '^request from ' "$work/dev$1.log"; }
host_list() { for i in "$@"; do lab_device_address "$i"; done | sort; }

# wgfind where its request goes out and nothing answers: a host whose only adapter is a link of
# its own.
lab_add_ns "$(lab_ns quiet)"
lab_ip -n "$(lab_ns quiet)" link add eth0 type veth peer name eth1
lab_ip -n "$(lab_ns quiet)" addr add 10.238.0.1/24 brd + dev eth0
lab_ip -n "$(lab_ns quiet)" link set eth0 up
lab_ip -n "$(lab_ns quiet)" link set eth1 up
lab_on quiet "$wgfind" -t 0.5 >"$work/out" 2>"$work/err"
check_status "with no answer wgfind fails" $? 1 test ! -s "$work/out"
check "and, writing to no terminal, says nothing" test ! -s "$work/err"
# The pointer follows standard error, where it is written, not standard input.
lab_on quiet script -qec "'$wgfind' -t 0.5 </dev/null" /dev/null >"$work/tty.out"
check "with standard error at a terminal wgfind says what to check" \
    grep -q 'no device answered; see wgfind --diagnose' "$work/tty.out"
lab_on quiet script -qec "'$wgfind' -t 0.5 2>'$work/tty.err'" /dev/null >/dev/null
check "with only standard input at one it says nothing" test ! -s "$work/tty.err"

# An address with a label of its own (ifupdown's eth0:1) is eth0's: listed as eth0's, so that
# eth0, which has no other, is not an adapter without an IPv4 address.
ip -n "$(lab_ns quiet)" addr flush dev eth0
lab_ip -n "$(lab_ns quiet)" addr add 10.238.1.1/24 brd + dev eth0 label eth0:1
lab_on quiet "$wgfind" --diagnose >"$work/out"
check "an address with a label is listed as its interface's, the label told" \
    grep -qx '  eth0  10\.238\.1\.1/24  label eth0:1  broadcast 10\.238\.1\.255  up' "$work/out"
check "and its interface is not one without an IPv4 address" \
    test -z "$(grep 'eth0  no IPv4 address' "$work/out")"

# A bridge whose one port is down has no carrier, and no cable is to blame; -I with a port of a
# bridge names the bridge, which holds the addresses.
lab_ip -n "$(lab_ns quiet)" link add br0 type bridge
lab_ip -n "$(lab_ns quiet)" link add brport0 type veth peer name brport1
lab_ip -n "$(lab_ns quiet)" link set brport0 master br0
lab_ip -n "$(lab_ns quiet)" addr add 10.238.2.1/24 brd + dev br0
lab_ip -n "$(lab_ns quiet)" link set br0 up
lab_on quiet "$wgfind" --diagnose >"$work/out"
check "a bridge with no port up is told as a bridge, not as a cable pulled out" \
    grep -qx 'Left out: br0, which is a bridge that is up but has no carrier: none of its ports is up\.' "$work/out"
lab_on quiet "$wgfind" -I brport0 -t 0.5 >/dev/null 2>"$work/err"
check_status "-I with a bridge's port names the bridge" $? 2 grep -qx \
    "wgfind: the network interface 'brport0' is a port of br0, which holds its addresses: search with -I br0" "$work/err"
lab_ip -n "$(lab_ns quiet)" link set brport0 up
lab_ip -n "$(lab_ns quiet)" link set brport1 up
lab_on quiet "$wgfind" --diagnose >"$work/out"
check "a bridge's port that is up is not an adapter without an IPv4 address" \
    test -z "$(grep 'brport0.*no IPv4 address' "$work/out")"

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
check "two simulators bound to two addresses of one host both answer, once each, each from its own" \
    test "$(grep -E '^10\.231\.0\.2[12]'$'\t' "$work/out" | cut -f1,2 | sort)" = \
    "$(printf '10.231.0.21\tWrenGate v21.0.0.0\n10.231.0.22\tWrenGate v22.0.0.0')"
check "each saw the request once" \
    test "$(grep -c '^request from ' "$work/twin21.log") $(grep -c '^request from ' "$work/twin22.log")" = "1 1"
# Asked at their own addresses, each hears its own request: a unicast reaches one socket only.
on_desk "$wgfind" -t 1 10.231.0.21 10.231.0.22 >"$work/out"
check "asked at their own addresses, both answer, each from its own" \
    test "$(grep -E '^10\.231\.0\.2[12]'$'\t' "$work/out" | cut -f1,2 | sort)" = \
    "$(printf '10.231.0.21\tWrenGate v21.0.0.0\n10.231.0.22\tWrenGate v22.0.0.0')"
check "each saw its own request once" \
    test "$(grep -c '^request from ' "$work/twin21.log") $(grep -c '^request from ' "$work/twin22.log")" = "2 2"
lab_stop twin21
lab_stop twin22

# The shapes, each set up and taken down again on the desk host.
second_adapter_up() { :; }
second_adapter_down() { :; }
one_adapter_up() { on_desk ip link set eth1 down; }
one_adapter_down() { on_desk ip link set eth1 up; }
no_route_up() { lab_route_down; }
no_route_down() { lab_route_up; }
loopback_only_up() { lab_unplug; }
loopback_only_down() { lab_plug; }
vpn_main_up() {
    lab_vpn_up "$work" && on_desk ip route replace default dev tun0
}
vpn_main_down() {
    lab_vpn_down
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
# OpenVPN in bridged tap mode with redirect-gateway def1: two halves of the address space routed
# into tap0, which can broadcast.
vpn_tap_up() {
    lab_vpn_up "$work" tap &&
        on_desk ip route add 0.0.0.0/1 via 10.240.0.1 dev tap0 &&
        on_desk ip route add 128.0.0.0/1 via 10.240.0.1 dev tap0
}
vpn_tap_down() { lab_vpn_down; }
# A dock and Wi-Fi on one LAN: eth2 joins eth0's link with an address in the same subnet.
same_subnet_up() { lab_attach desk 0 3 eth2 && lab_route_down; }
same_subnet_down() {
    on_desk ip link del eth2
    lab_route_up
}
same_subnet_vpn_up() { lab_attach desk 0 3 eth2 && vpn_main_up; }
same_subnet_vpn_down() {
    on_desk ip link del eth2
    vpn_main_down
}
# What an administrator does for a device on its factory subnet.
factory_alias_up() { on_desk ip addr add 192.168.1.2/24 dev eth0; }
factory_alias_down() { on_desk ip addr del 192.168.1.2/24 dev eth0; }
factory_alias_check() {
    check "$what: dev4's requests came from the added address" \
        test "$(grep '^request from ' "$work/dev4.log" | tail -n 4 | grep -c '^request from 192\.168\.1\.2:')" = 2
}
# A host firewall that refuses what this machine sends through eth1: the other adapter still asks.
refused_adapter_up() {
    on_desk nft -f - <<'EOF'
table inet wgout {
    chain output {
        type filter hook output priority filter; policy accept;
        oifname "eth1" udp dport 30718 drop
    }
}
EOF
}
refused_adapter_down() { on_desk nft delete table inet wgout; }
refused_adapter_check() {
    check "$what: wgfind says which send failed" grep -qxF \
        'wgfind: send through eth1 from 10.232.0.1 to 255.255.255.255:30718: Socket Error # 1 Permission denied.' \
        "$work/err" || return
    on_desk nft add rule inet wgout output oifname "eth0" udp dport 30718 drop
    on_desk "$wgfind" -t 0 >/dev/null 2>"$work/err"
    check "$what: with eth0 refused too, wgfind fails with status 2 ($?)" test $? = 2 || return
    check "$what: and names the first send's error" grep -qxF \
        'wgfind: send through eth0 from 10.231.0.1 to 255.255.255.255:30718: Socket Error # 1 Permission denied.' \
        "$work/err"
}
# Virtual addresses as keepalived, kube-vip or MetalLB add them: host addresses inside eth0's
# subnet, which eth0's request covers.
virtual_addresses_up() {
    on_desk ip addr add 10.231.0.100/32 dev eth0 && on_desk ip addr add 10.231.0.101/32 dev eth0
}
virtual_addresses_down() {
    on_desk ip addr del 10.231.0.100/32 dev eth0
    on_desk ip addr del 10.231.0.101/32 dev eth0
}
# A link-local address as avahi-autoipd adds it, with its label, eth0:avahi.
labelled_address_up() { on_desk ip addr add 169.254.23.1/16 brd + dev eth0 label eth0:avahi; }
labelled_address_down() { on_desk ip addr del 169.254.23.1/16 dev eth0; }
labelled_address_check() {
    local asked
    asked=$(requests 1)
    on_desk "$wgfind" -I eth0 -t 1 >"$work/out" 2>"$work/err"
    check_status "$what: -I eth0 finds eth0's devices" $? 0 \
        test "$(cut -f1,3 "$work/out" | sort)" = "$(host_list 1 2 | sed 's/$/\teth0/')"
    check "$what: and asks into its labelled subnet too" test $(($(requests 1) - asked)) = 2
}
# An address added with noprefixroute, on a desk that filters reverse paths strictly: dev3, on
# eth1's link, has an address in its subnet too and answers from there, and the system drops
# that answer.
noprefixroute_up() {
    on_desk ip addr add 10.9.0.1/24 brd + dev eth1 noprefixroute &&
        lab_on dev3 ip addr add 10.9.0.13/24 dev eth0 &&
        on_desk sysctl -qw net.ipv4.conf.all.rp_filter=1
}
noprefixroute_down() {
    on_desk sysctl -qw net.ipv4.conf.all.rp_filter=0
    lab_on dev3 ip addr del 10.9.0.13/24 dev eth0
    on_desk ip addr del 10.9.0.1/24 dev eth1
}
# Twenty more adapters, lan1 to lan20, each with a device of its own behind it: dev5 to dev24.
twenty_adapters_up() {
    local i device
    for ((i = 1; i <= 20; i++)); do
        device=$((i + 4))
        lab_link $((i + 1))
        lab_attach_address desk $((i + 1)) "10.250.$i.1/24" "lan$i"
        lab_add_device "$device" $((i + 1)) "10.250.$i.2/24"
        lab_simulator "dev$device" "$work/dev$device.log" --device-version "$device.0.0.0"
        devices+=("$device")
    done
}
twenty_adapters_down() {
    local i
    for ((i = 1; i <= 20; i++)); do on_desk ip link del "lan$i"; done
    devices=(1 2 3 4)
}
# The window as tall as the screen, so that it shows every row.
tall() {
    desk xdotool windowmove --sync "$1" 0 0 windowsize --sync "$1" 450 1180
}

# One row a shape: its name, what it models, the devices that must be found or "error" when
# nothing can carry the request, how many requests dev1 to dev4 see in each search (devices
# further on see one when they are to be found), and wgfind --diagnose's status with a line of
# the plan it must print.
cases=(
    "second_adapter|(a) a routed LAN on eth0 and devices behind eth1|1 2 3|1 1 1 1|0|^  10\.232\.0\.0/24 through eth1 from 10\.232\.0\.1$"
    "one_adapter|(e) one adapter with one subnet|1 2|1 1 0 1|0|^Left out: eth1, which is down or has no link\.$"
    "no_route|eth0 and eth1 addressed, no default route|1 2 3|1 1 1 1|0|^There is no default route; the requests need none\.$"
    "loopback_only|loopback only, every adapter down|error|0 0 0 0|1|^No adapter can carry the discovery request\.$"
    "vpn_main|a VPN's tun0 holds the default route in the main table|1 2 3|1 1 1 1|0|^The default route leads into tun0 \(10\.239\.0\.2\), which cannot broadcast"
    "vpn_wg_quick|a VPN's tun0 holds the default route through wg-quick's table and rule|1 2 3|1 1 1 1|0|^The default route leads into tun0 \(10\.239\.0\.2\), which cannot broadcast"
    "vpn_down|a VPN's tun0 without carrier still holds the default route|1 2 3|1 1 1 1|0|^The default route leads into tun0\.$"
    "vpn_tap|(c) a bridged VPN's tap0 holds the default route|1 2 3|1 1 1 1|0|^  10\.240\.0\.0/24 through tap0 from 10\.240\.0\.2$"
    "same_subnet|(b) a second adapter on eth0's subnet, no default route|1 2 3|1 1 1 1|0|^  10\.231\.0\.0/24 through eth0 from 10\.231\.0\.1; eth2 \(10\.231\.0\.3\) is on it too and sends nothing there$"
    "same_subnet_vpn|(b) a second adapter on eth0's subnet, a VPN's tun0 holds the default route|1 2 3|1 1 1 1|0|^  10\.231\.0\.0/24 through eth0 from 10\.231\.0\.1; eth2 \(10\.231\.0\.3\) is on it too and sends nothing there$"
    "factory_alias|(d) an address in dev4's factory subnet added to eth0|1 2 3 4|2 2 1 2|0|^  192\.168\.1\.0/24 through eth0 from 192\.168\.1\.2$"
    "refused_adapter|a host firewall refuses what is sent through eth1|1 2|1 1 0 1|0|^  10\.232\.0\.0/24 through eth1 from 10\.232\.0\.1$"
    "virtual_addresses|virtual host addresses inside eth0's subnet, as keepalived adds them|1 2 3|1 1 1 1|0|^  10\.231\.0\.0/24 through eth0 from 10\.231\.0\.1; 10\.231\.0\.100/32 on eth0 lies inside it and needs no request of its own; 10\.231\.0\.101/32 on eth0 lies inside it and needs no request of its own$"
    "labelled_address|a link-local address with avahi-autoipd's label on eth0|1 2 3|2 2 1 2|0|^  eth0  169\.254\.23\.1/16  label eth0:avahi  broadcast 169\.254\.255\.255  up$"
    "noprefixroute|an address added with noprefixroute, strict reverse-path filtering on|1 2 3|1 1 2 1|0|^Hint: 10\.9\.0\.0/24 has no route through eth1, which asks into it, and strict reverse-path filtering \(rp_filter=1\) is on, so$"
    "twenty_adapters|(f) twenty more adapters, a device behind each|1 2 3 $(seq -s ' ' 5 24)|1 1 1 1|0|^  10\.250\.20\.0/24 through lan20 from 10\.250\.20\.1$"
)
# search_in_shape: the window and wgfind search in the shape the lab has taken; the checks stop
# at the first that fails, as the rest would only repeat it.
search_in_shape() {
    local i want
    on_desk "$wgfind" --diagnose >"$work/diagnose.out"
    check "$what: --diagnose ends with status $diagnosed ($?)" test $? = "$diagnosed" || return
    check "$what: --diagnose says so" grep -qE "$diagnosis" "$work/diagnose.out" || return
    declare -A before=()
    for i in "${devices[@]}"; do before[$i]=$(requests "$i"); done

    start_program "$work/empty"
    pid=$!
    found=()
    if [ "$expected" = error ]; then
        box=$(wait_visible 'WrenGate Discovery')
        shot "network-$shape"
        check "$what: the window shows the unreachable-network box" \
            test "$(desk xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -c DIALOG)" = 1 || return
        keys_to "$box" Return
        window=$(wait_visible 'WrenGate Discovery')
        closes_cleanly "$pid" "$window" >/dev/null
        on_desk "$wgfind" -t 0.5 >"$work/out" 2>"$work/err"
        check_status "$what: wgfind fails" $? 2 true || return
        check "$what: and says why" \
            grep -qx 'wgfind: send to 255.255.255.255:30718: Socket Error # 101 Network is unreachable.' "$work/err" ||
            return
    else
        read -ra found <<<"$expected"
        window=$(program_window "$pid")
        check "$what: the window opens without an error box" test -n "$window" || return
        tall "$window"
        rows_shown "${#found[@]}"
        shot "network-$shape" "$window"
        rows=$(houses | wc -l)
        check "$what: the window lists them, each once ($rows rows)" test "$rows" = "${#found[@]}" || return
        closes_cleanly "$pid" "$window" >/dev/null
        on_desk "$wgfind" -t 1 >"$work/out" 2>"$work/err"
        check_status "$what: wgfind finds the devices, each once" $? 0 \
            test "$(cut -f1 "$work/out" | sort)" = "$(host_list "${found[@]}")" || return
    fi
    read -ra heard <<<"$per_search"
    for i in "${devices[@]}"; do
        if [ "$i" -le 4 ]; then
            want=${heard[i - 1]}
        else
            want=0
            [[ " ${found[*]} " = *" $i "* ]] && want=1
        fi
        check "$what: device $i saw $want requests in each of the two searches" \
            test $(($(requests "$i") - before[$i])) = $((2 * want)) || return
    done
    ! declare -F "${shape}_check" >/dev/null || "${shape}_check"
}
# in_shape UP CHECKS DOWN FAILED: takes the lab into a shape with UP, runs CHECKS there (or fails
# with the description FAILED), and takes the lab back with DOWN.
in_shape() {
    pid=
    if "$1"; then
        "$2"
    else
        check "$4" false
    fi
    # A check that failed may have left the program running.
    [ -z "$pid" ] || lab_wait_exit "$pid" 0 >/dev/null
    "$3"
}
for row in "${cases[@]}"; do
    IFS='|' read -r shape what expected per_search diagnosed diagnosis <<<"$row"
    in_shape "${shape}_up" search_in_shape "${shape}_down" "$what: the lab takes its shape"
done

# Host firewalls as users have them, on the desk host only, each with the README's line for it as
# written there (its example network replaced by each of the lab's two). This machine's own rules
# and configuration stay as they were.
host_firewall() {
    nft list ruleset 2>&1
    sha256sum /etc/ufw/*.rules /etc/ufw/ufw.conf /etc/default/ufw 2>&1
    find /etc/firewalld -type f -exec sha256sum {} + 2>&1
}
host_firewall_before=$(host_firewall)

# A service on the desk's port 161 and one in the ephemeral range, and a host on eth0's link
# that sends them datagrams from port 30718: from the devices' network and from outside it.
inside=10.231.0.30 outside=10.233.0.30 open_port=40000
lab_add_ns "$(lab_ns prober)"
lab_attach prober 0 30 eth0
lab_ip -n "$(lab_ns prober)" addr add "$outside/24" dev eth0
lab_run desk "$work/services.log" python3 -u -c '
import select, socket
sockets = []
for port in (161, 40000):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("0.0.0.0", port))
    sockets.append(s)
while True:
    for s in select.select(sockets, [], [])[0]:
        _, sender = s.recvfrom(64)
        print(s.getsockname()[1], sender[0], sender[1], flush=True)'
lab_wait_udp_port desk 161
lab_wait_udp_port desk "$open_port"
# probe SOURCE PORT: a datagram from SOURCE's port 30718 to the desk's PORT.
probe() {
    lab_on prober python3 -c '
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((sys.argv[1], 30718))
s.sendto(b"probe", (sys.argv[2], int(sys.argv[3])))' "$1" "$(lab_desk_address)" "$2"
}
arrived() { grep -c "^$2 ${1//./\\.} 30718\$" "$work/services.log"; }
# probe_all: to port 161 from inside and outside the devices' network, then to the ephemeral
# port, which every rule lets in: once that arrived, the others would have too.
probe_all() {
    local marker
    marker=$(($(arrived "$inside" "$open_port") + 1))
    probe "$outside" 161 && probe "$inside" 161 && probe "$inside" "$open_port" &&
        lab_wait_lines "$work/services.log" "^$open_port ${inside//./\\.} 30718\$" "$marker"
}
before_inside=$(arrived "$inside" 161)
check "without a firewall a datagram from port 30718 reaches the desk's port 161" probe_all
check "and it came from inside the devices' network" test "$(arrived "$inside" 161)" = $((before_inside + 1))

ufw_copy=$work/ufw
cp -a /etc/ufw "$ufw_copy"
cp /etc/default/ufw "$ufw_copy/default"
# ufw with its configuration in a private mount namespace: a copy of /etc/ufw and its defaults.
ufw_on_desk() {
    # shellcheck disable=SC2016 # the inner shell expands them
    on_desk unshare --mount --propagation private bash -c \
        'mount --bind "$0" /etc/ufw && mount --bind "$0/default" /etc/default/ufw && exec "$@"' \
        "$ufw_copy" "$@"
}
# nft_input POLICY [LAST]: Debian's inet filter table, whose input chain lets in what connection
# tracking expects and loopback, then ends in LAST, if any, and POLICY.
nft_input() {
    on_desk nft -f - <<EOF
table inet filter {
    chain input {
        type filter hook input priority filter; policy $1;
        ct state established,related accept
        iif "lo" accept
        ${2:-}
    }
}
EOF
}
nft_drop_up() { nft_input drop; }
nft_reject_up() { nft_input accept reject; }
# What Docker or ufw leave on Debian 12: iptables-nft's own table, ip filter, whose INPUT chain
# drops what it does not expect, beside Debian's inet filter, which lets everything in. The
# inet filter line of the README changes nothing there: a drop in one base chain stands.
ipt_drop_up() {
    nft_input accept &&
        on_desk iptables -A INPUT -m conntrack --ctstate ESTABLISHED,RELATED -j ACCEPT &&
        on_desk iptables -A INPUT -i lo -j ACCEPT &&
        on_desk iptables -P INPUT DROP
}
ufw_up() { ufw_on_desk ufw --force enable >/dev/null; }
firewalld_up_on_desk() {
    firewalld_up "$work/firewalld" ip netns exec "$(lab_ns desk)"
    local status=$?
    LAB_PIDS+=("${FIREWALLD_PIDS[@]}")
    return $status
}
nft_apply() { on_desk bash -c "$1"; }
ufw_apply() { ufw_on_desk bash -c "$1" >/dev/null; }
firewalld_apply() { on_desk env DBUS_SYSTEM_BUS_ADDRESS="$FIREWALLD_BUS" bash -c "$1" >/dev/null; }
flush_desk() { on_desk nft flush ruleset; }

# Each row: how the firewall comes up, how a line is applied, how it goes, the README's line
# (a pattern that takes it as written), and whether port 161 stays open to the devices' network
# with that line, as the README says.
firewalls=(
    "nftables, a chain with policy drop|nft_drop_up|nft_apply|flush_desk|nft [a-z]+ rule inet filter input ip saddr 192\.168\.1\.0/24 udp sport 30718 .*accept|closed"
    "nftables, a chain that ends in a reject|nft_reject_up|nft_apply|flush_desk|nft [a-z]+ rule inet filter input ip saddr 192\.168\.1\.0/24 udp sport 30718 .*accept|closed"
    "iptables-nft's INPUT chain beside inet filter|ipt_drop_up|nft_apply|flush_desk|iptables -I INPUT -p udp -s 192\.168\.1\.0/24 --sport 30718 --dport 32768:60999 -j ACCEPT|closed"
    "ufw, enabled|ufw_up|ufw_apply|flush_desk|ufw allow proto udp from 192\.168\.1\.0/24 port 30718 to any port 32768:60999|closed"
    "firewalld, running|firewalld_up_on_desk|firewalld_apply|firewalld_down|firewall-cmd --add-rich-rule='rule family=\"ipv4\" source address=\"192\.168\.1\.0/24\" source-port port=\"30718\" protocol=\"udp\" accept'|open"
)
# search_behind_firewall: without the README's line nothing is found, with it everything; the
# checks stop at the first that fails.
search_behind_firewall() {
    local subnet before_outside before_inside
    on_desk "$wgfind" -t 1 >"$work/out"
    check "$what: without the README's line wgfind finds nothing" test ! -s "$work/out" || return
    for subnet in "${LAB_SUBNETS[@]}"; do
        check "$what: the README's line applies for $subnet.0/24" \
            "$apply" "${line//192.168.1.0\/24/$subnet.0/24}" || return
    done
    start_program "$work/empty"
    pid=$!
    window=$(program_window "$pid")
    check "$what: the window opens" test -n "$window" || return
    rows_shown 3
    check "$what: with the README's line the window finds the devices behind both adapters" \
        test "$(houses | wc -l)" = 3 || return
    closes_cleanly "$pid" "$window" >/dev/null
    on_desk "$wgfind" -t 1 >"$work/out"
    check "$what: and so does wgfind" test "$(cut -f1 "$work/out" | sort)" = "$(host_list 1 2 3)" || return

    before_outside=$(arrived "$outside" 161)
    before_inside=$(arrived "$inside" 161)
    check "$what: a datagram from port 30718 reaches the ephemeral range" probe_all || return
    check "$what: but not port 161 from outside the devices' network" \
        test "$(arrived "$outside" 161)" = "$before_outside" || return
    if [ "$inside_161" = open ]; then
        check "$what: port 161 stays open from the devices' network, as the README says" \
            test "$(arrived "$inside" 161)" = $((before_inside + 1))
    else
        check "$what: nor from the devices' network" test "$(arrived "$inside" 161)" = "$before_inside"
    fi
}
for row in "${firewalls[@]}"; do
    IFS='|' read -r what up apply down pattern inside_161 <<<"$row"
    line=$(grep -E "^ *$pattern\$" "$readme" | sed 's/^ *//')
    check "$what: the README gives its line" test -n "$line" || continue
    in_shape "$up" search_behind_firewall "$down" "$what: it comes up on the desk host"
    flush_desk
done
check "this machine's own firewall and its configuration are as they were" \
    test "$(host_firewall)" = "$host_firewall_before"

# The narrowest opening, for scripts: one port, searched from with --source-port.
nft_drop_up
rule=$(grep -E '^ *nft insert rule .* udp dport 40001 accept$' "$readme" | sed 's/^ *//')
check "the README gives the rule for one destination port" test -n "$rule"
for subnet in "${LAB_SUBNETS[@]}"; do nft_apply "${rule//192.168.1.0\/24/$subnet.0/24}"; done
on_desk "$wgfind" -t 1 --source-port 40001 >"$work/out"
check "that rule and wgfind --source-port on it find the devices" \
    test "$(cut -f1 "$work/out" | sort)" = "$(host_list 1 2 3)"
on_desk "$wgfind" -t 1 >"$work/out"
check "while without --source-port the same rule lets nothing in" test ! -s "$work/out"
flush_desk

lab_simulator desk "$work/holder.log" --port 40001
on_desk "$wgfind" -t 0 -P 40001 >/dev/null 2>"$work/inuse.err"
check_status "a source port in use is an error" $? 2 true
check "in one line, naming the port" \
    grep -qx 'wgfind: listen on 0.0.0.0:40001: Could not bind socket. Address and port are already in use.' \
    "$work/inuse.err"

echo "screenshots: $shots"
[ "$failures" = 0 ] || { echo "--- last program output"; cat "$work/program.log"; }
checks_summary
