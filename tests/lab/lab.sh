# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# A private network lab in namespaces of its own: a desk host for the program and device hosts
# on one or two links (each link a bridge in a namespace of its own). Source it from a script,
# call lab_up, and everything is removed when that script's shell exits.
# The desk host's default route points at the first link, so the limited broadcast leaves there.

# shellcheck source=tests/lab/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

LAB_TAG=$(printf '%06x' $(((RANDOM << 15 | RANDOM) & 0xFFFFFF)))
LAB_ID="wglab-$$-$LAB_TAG"
LAB_SUBNETS=(10.231.0 10.232.0)
# Device N gets the address LAB_DEVICE_BASE + N on its link.
LAB_DEVICE_BASE=10
LAB_NAMESPACES=()
LAB_PIDS=()
# The processes lab_run started, by the name of their log (dev1, flood...).
declare -A LAB_PID_OF=()
# The switch port each host's adapter is plugged into, by HOST/IFNAME: "NAMESPACE PORT".
declare -A LAB_PORT_OF=()
LAB_DEVICES=()
LAB_VETHS=0

lab_skip_unless_possible() {
    if [ "$(id -u)" != 0 ]; then
        echo "SKIP: the network lab needs root to create namespaces"
        exit 77
    fi
    if ! ip netns add "$LAB_ID-probe" 2>/dev/null; then
        echo "SKIP: network namespaces cannot be created here"
        exit 77
    fi
    ip netns del "$LAB_ID-probe"
    lab_sweep_stale
}

# Removes what labs left behind when their shell was killed without a chance to clean up.
lab_sweep_stale() {
    local ns owner
    for ns in $(ip netns list | awk '/^wglab-[0-9]+-/ {print $1}'); do
        owner=${ns#wglab-}
        owner=${owner%%-*}
        kill -0 "$owner" 2>/dev/null && continue
        ip netns pids "$ns" | xargs -r kill 2>/dev/null
        ip netns del "$ns"
    done
}

# Safe under `set -e` too: a process that is already gone must not stop the clean-up.
lab_down() {
    local pid ns
    for pid in "${LAB_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${LAB_PIDS[@]}"; do lab_wait_exit "$pid" || true; done
    # Whatever a test started there itself, the program under test included, ends with them.
    for ns in "${LAB_NAMESPACES[@]}"; do
        ip netns pids "$ns" 2>/dev/null | xargs -r kill -KILL 2>/dev/null || true
        ip netns del "$ns" 2>/dev/null || true
    done
    LAB_PIDS=()
    LAB_NAMESPACES=()
}

trap lab_down EXIT
trap 'exit 130' INT TERM

lab_ns() { echo "$LAB_ID-$1"; }

# lab_fail WHAT: stops the test at once; a lab that is not as the checks expect would only make
# them fail far from the cause, or pass for nothing.
lab_fail() {
    echo "LAB FAILED: $*" >&2
    exit 1
}
# lab_ip ARGS...: ip, or the test stops naming the command that failed.
lab_ip() { ip "$@" || lab_fail "ip $*"; }

# lab_on HOST COMMAND...: runs a command in a host's namespace in the foreground, at most
# LAB_TIME_LIMIT seconds (30 unless set); a command that does not end by then stops the test at
# once, rather than at ctest's timeout minutes later. Returns the command's status.
lab_on() {
    local host=$1 status
    shift
    timeout --kill-after=5 "${LAB_TIME_LIMIT:-30}" ip netns exec "$(lab_ns "$host")" "$@"
    status=$?
    [ "$status" = 124 ] || [ "$status" = 137 ] &&
        lab_fail "'$*' on $host did not end within ${LAB_TIME_LIMIT:-30} s"
    return "$status"
}

lab_add_ns() {
    lab_ip netns add "$1"
    LAB_NAMESPACES+=("$1")
    lab_ip -n "$1" link set lo up
}

# lab_attach HOST LINK SUFFIX IFNAME: joins a host to a link as IFNAME with address SUFFIX there.
lab_attach() { lab_attach_address "$1" "$2" "${LAB_SUBNETS[$2]}.$3/24" "$4"; }

# lab_attach_address HOST LINK ADDRESS/PREFIX IFNAME: joins a host to a link as IFNAME with that
# address, in any subnet.
lab_attach_address() {
    local ns sw temp address=$3
    ns=$(lab_ns "$1")
    sw=$(lab_ns "sw$2")
    LAB_VETHS=$((LAB_VETHS + 1))
    temp="wg$LAB_TAG$LAB_VETHS"
    lab_ip link add "$temp" type veth peer name "${temp}p"
    lab_ip link set "$temp" netns "$ns" name "$4"
    lab_ip link set "${temp}p" netns "$sw" name "port$LAB_VETHS"
    lab_ip -n "$ns" addr add "$address" brd + dev "$4"
    lab_ip -n "$ns" link set "$4" up
    lab_ip -n "$sw" link set "port$LAB_VETHS" master br0 up
    LAB_PORT_OF[$1/$4]="$sw port$LAB_VETHS"
}

# lab_carrier HOST IFNAME up|down: plugs the cable of HOST's adapter in or pulls it out: its switch
# port goes up or down, so the adapter stays up but has a carrier or none. Waits until it shows.
lab_carrier() {
    local sw port i
    read -r sw port <<<"${LAB_PORT_OF[$1/$2]}"
    lab_ip -n "$sw" link set "$port" "$3"
    for ((i = 0; i < 100; i++)); do
        if ip -n "$(lab_ns "$1")" link show "$2" | grep -q NO-CARRIER; then
            [ "$3" = down ] && return 0
        else
            [ "$3" = up ] && return 0
        fi
        sleep 0.05
    done
    lab_fail "$1's $2 did not show its carrier $3 within 5 s"
}

lab_link() {
    local sw; sw=$(lab_ns "sw$1")
    lab_add_ns "$sw"
    lab_ip -n "$sw" link add br0 type bridge
    lab_ip -n "$sw" link set br0 up
}

# lab_up N [M]: the desk host at .1 of each link (eth0, and eth1 when M is given) with a default
# route on eth0, devices dev1..devN on the first link and dev(N+1)..dev(N+M) on the second.
lab_up() {
    local first=$1 second=${2:-} i
    lab_link 0
    lab_add_ns "$(lab_ns desk)"
    lab_attach desk 0 1 eth0
    for ((i = 1; i <= first; i++)); do
        lab_add_device "$i" 0 "${LAB_SUBNETS[0]}.$((LAB_DEVICE_BASE + i))/24"
    done
    if [ -n "$second" ]; then
        lab_link 1
        lab_attach desk 1 1 eth1
        for ((i = first + 1; i <= first + second; i++)); do
            lab_add_device "$i" 1 "${LAB_SUBNETS[1]}.$((LAB_DEVICE_BASE + i))/24"
        done
    fi
    lab_route_up
}

# lab_up_wide WGSIM LOGDIR: the lab with three devices whose addresses are as wide as IPv4 gets
# (192.168.100.198 to .200), answering 0, 150 and 300 ms late so that their rows come in a known
# order.
lab_up_wide() {
    LAB_SUBNETS=(192.168.100 192.168.101)
    LAB_DEVICE_BASE=197
    lab_up 3
    LAB_WGSIM=$1
    LAB_WGSIM_ARGS=("" "--delay 0" "--delay 150" "--delay 300")
    lab_devices "$2" 1.4.2.0 2.0.7.13 3.1.0.250
}

lab_route_up() { lab_ip -n "$(lab_ns desk)" route replace default dev eth0; }
lab_route_down() { ip -n "$(lab_ns desk)" route del default; }
lab_desk_adapters() {
    ip -n "$(lab_ns desk)" -o link show | awk -F': ' '$2 ~ /^eth/ {sub(/@.*/, "", $2); print $2}'
}
# The desk host with loopback only: every adapter down, so nothing can carry a broadcast.
lab_unplug() {
    local adapter
    for adapter in $(lab_desk_adapters); do ip -n "$(lab_ns desk)" link set "$adapter" down; done
}
lab_plug() {
    local adapter
    for adapter in $(lab_desk_adapters); do ip -n "$(lab_ns desk)" link set "$adapter" up; done
    lab_route_up
}
# lab_vpn_up LOGDIR [tap]: a full-tunnel VPN's adapter on the desk host, running, as a VPN client
# that holds it open keeps it; the caller routes into it. tun0, point-to-point, as OpenVPN's tun
# mode and WireGuard make it; with `tap`, tap0 with a subnet of its own (10.240.0.2/24), as
# OpenVPN's bridged tap mode makes it: an adapter that can broadcast.
lab_vpn_up() {
    local name=tun0 mode=0x0001
    [ "${2:-}" = tap ] && name=tap0 mode=0x0002
    # TUNSETIFF with IFF_TUN or IFF_TAP, and IFF_NO_PI.
    lab_run desk "$1/$name.log" python3 -c '
import fcntl, os, signal, struct, sys
tun = os.open("/dev/net/tun", os.O_RDWR)
fcntl.ioctl(tun, 0x400454CA, struct.pack("16sH", sys.argv[1].encode(), int(sys.argv[2], 16) | 0x1000))
print("open", flush=True)
signal.pause()' "$name" "$mode"
    lab_wait_lines "$1/$name.log" '^open$' 1 || return 1
    if [ "$name" = tap0 ]; then
        ip -n "$(lab_ns desk)" addr add 10.240.0.2/24 brd + dev tap0
    else
        ip -n "$(lab_ns desk)" addr add 10.239.0.2 peer 10.239.0.1 dev tun0
    fi
    ip -n "$(lab_ns desk)" link set "$name" up
}
# lab_vpn_down: ends the holders lab_vpn_up started, so that their adapters go.
lab_vpn_down() {
    local name
    for name in tun0 tap0; do [ -n "${LAB_PID_OF[$name]:-}" ] && lab_stop "$name"; done
    return 0
}

# lab_add_device N LINK ADDRESS/PREFIX: device N, a host of its own on a link with that address;
# its simulator is started as the others are, by lab_devices or lab_simulator.
lab_add_device() {
    lab_add_ns "$(lab_ns "dev$1")"
    lab_attach_address "dev$1" "$2" "$3" eth0
    LAB_DEVICES[$1]=${3%/*}
}
lab_device_address() { echo "${LAB_DEVICES[$1]}"; }
lab_desk_address() { echo "${LAB_SUBNETS[0]}.1"; }

# lab_run HOST LOG COMMAND...: runs a command in a host's namespace in the background.
lab_run() {
    local ns; ns=$(lab_ns "$1")
    local log=$2
    shift 2
    ip netns exec "$ns" "$@" >"$log" 2>&1 &
    LAB_PIDS+=($!)
    LAB_PID_OF[$(basename "$log" .log)]=$!
}

# lab_stop NAME: ends the process lab_run started with the log NAME.log, and waits for it.
lab_stop() {
    local pid=${LAB_PID_OF[$1]:-}
    [ -n "$pid" ] || lab_fail "no process called $1 was started"
    kill "$pid" 2>/dev/null
    lab_wait_exit "$pid"
    unset "LAB_PID_OF[$1]"
}

# lab_simulator HOST LOG WGSIM_ARGUMENTS...: a simulator on a host, waiting until it says it
# listens; one that cannot bind stops the test, with what it said.
lab_simulator() {
    local host=$1 log=$2
    shift 2
    lab_run "$host" "$log" "$LAB_WGSIM" "$@"
    lab_wait_lines "$log" '^listening on ' 1 ||
        lab_fail "the simulator $(basename "$log" .log) on $host does not listen: $(cat "$log")"
}

# lab_devices LOGDIR VERSION... : one simulator per device, each answering with its version;
# waits until all listen.
lab_devices() {
    local dir=$1 i=0 version extra
    shift
    for version in "$@"; do
        i=$((i + 1))
        read -ra extra <<<"${LAB_WGSIM_ARGS[i]:-}"
        lab_simulator "dev$i" "$dir/dev$i.log" --device-version "$version" "${extra[@]}"
    done
}

# Waits until FILE holds at least N lines matching PATTERN, at most SECONDS.
lab_wait_lines() {
    local file=$1 pattern=$2 count=$3 seconds i
    seconds=$(lab_deadline "${4:-10}")
    for ((i = 0; i < seconds * 20; i++)); do
        [ "$(grep -s -c -E "$pattern" "$file")" -ge "$count" ] 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}

# lab_wait_udp_port HOST PORT [free]: waits until a UDP port is bound in a host's namespace, or
# with `free` until it is not.
lab_wait_udp_port() {
    local ns; ns=$(lab_ns "$1")
    local i bound
    for ((i = 0; i < 200; i++)); do
        bound=$(ip netns exec "$ns" ss -Hlun "sport = :$2")
        if [ "${3:-}" = free ]; then [ -z "$bound" ] && return 0; else [ -n "$bound" ] && return 0; fi
        sleep 0.05
    done
    return 1
}
