# A private network lab in namespaces of its own: a desk host for the program and device hosts,
# all on one bridge. Source it, call lab_up, and everything is removed when the shell exits.
# The desk host's default route points at the lab link, so the limited broadcast leaves there.

LAB_ID="wg$$$RANDOM"
LAB_SUBNET=10.231.0
LAB_NAMESPACES=()
LAB_PIDS=()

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
}

lab_down() {
    local pid ns
    for pid in "${LAB_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${LAB_PIDS[@]}"; do wait "$pid" 2>/dev/null; done
    for ns in "${LAB_NAMESPACES[@]}"; do ip netns del "$ns" 2>/dev/null; done
    LAB_PIDS=()
    LAB_NAMESPACES=()
}

trap lab_down EXIT
trap 'exit 130' INT TERM

lab_ns() { echo "$LAB_ID-$1"; }

# lab_host NAME ADDRESS_SUFFIX: a namespace joined to the bridge as eth0 with LAB_SUBNET.SUFFIX/24.
lab_host() {
    local ns; ns=$(lab_ns "$1")
    ip netns add "$ns" && LAB_NAMESPACES+=("$ns")
    ip -n "$ns" link set lo up
    ip link add "$LAB_ID$2" type veth peer name "${LAB_ID}p$2"
    ip link set "$LAB_ID$2" netns "$ns" name eth0
    ip link set "${LAB_ID}p$2" netns "$(lab_ns sw)" name "port$2"
    ip -n "$ns" addr add "$LAB_SUBNET.$2/24" dev eth0
    ip -n "$ns" link set eth0 up
    ip -n "$(lab_ns sw)" link set "port$2" master br0 up
}

# lab_up N: the bridge, the desk host at .1 with a default route, and devices dev1..devN at .11...
lab_up() {
    local sw i; sw=$(lab_ns sw)
    ip netns add "$sw" && LAB_NAMESPACES+=("$sw")
    ip -n "$sw" link add br0 type bridge
    ip -n "$sw" link set br0 up
    lab_host desk 1
    for ((i = 1; i <= $1; i++)); do lab_host "dev$i" $((10 + i)); done
    lab_route_up
}

lab_route_up() { ip -n "$(lab_ns desk)" route replace default dev eth0; }
lab_route_down() { ip -n "$(lab_ns desk)" route del default; }
lab_device_address() { echo "$LAB_SUBNET.$((10 + $1))"; }

# lab_run HOST LOG COMMAND...: runs a command in a host's namespace in the background.
lab_run() {
    local ns; ns=$(lab_ns "$1"); local log=$2; shift 2
    ip netns exec "$ns" "$@" >"$log" 2>&1 &
    LAB_PIDS+=($!)
}

# Waits until FILE holds at least N lines matching PATTERN, at most SECONDS.
lab_wait_lines() {
    local file=$1 pattern=$2 count=$3 seconds=${4:-10} i
    for ((i = 0; i < seconds * 20; i++)); do
        [ "$(grep -c -E "$pattern" "$file" 2>/dev/null || true)" -ge "$count" ] && return 0
        sleep 0.05
    done
    return 1
}

# Waits until a UDP port is bound in a host's namespace.
lab_wait_udp_port() {
    local ns; ns=$(lab_ns "$1")
    local i
    for ((i = 0; i < 200; i++)); do
        ip netns exec "$ns" ss -Hlun "sport = :$2" | grep -q . && return 0
        sleep 0.05
    done
    return 1
}
