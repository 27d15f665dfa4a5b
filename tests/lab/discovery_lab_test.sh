#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# End to end in the lab: the discovery socket on the desk host finds three simulated devices.
set -u
wgsim=$1 probe=$2
here=$(dirname "$0")
# shellcheck source=tests/lab/lab.sh
source "$here/lab.sh"
lab_skip_unless_possible

# shellcheck source=tests/lab/checks.sh
source "$here/checks.sh"

work=$(mktemp -d)
trap 'lab_down; rm -rf "$work"' EXIT
lab_up 3
versions=(0 1.0.0.1 2.5.10.0 255.255.255.255)
LAB_WGSIM=$wgsim
lab_devices "$work" "${versions[@]:1}" || exit 1

exec {to_probe}> >(ip netns exec "$(lab_ns desk)" "$probe" >"$work/probe.log" 2>&1)
lab_wait_lines "$work/probe.log" '^port ' 1 || { echo "probe did not open"; exit 1; }
port=$(sed -n 's/^port //p' "$work/probe.log")

echo send >&$to_probe
check "three devices answer the first search" lab_wait_lines "$work/probe.log" '^entry ' 3
for i in 1 2 3; do
    check "device $i is listed with its own address and version" \
        grep -qx "entry $(lab_device_address "$i") WrenGate v${versions[$i]}" "$work/probe.log"
    check "device $i saw exactly the 8 request bytes from the listening port" \
        grep -qx "request from $(lab_desk_address):$port 00 00 00 00 57 47 00 00" "$work/dev$i.log"
done

lab_unplug
echo send >&$to_probe
check "with loopback only the search fails with the unreachable-network text" \
    lab_wait_lines "$work/probe.log" '^error Socket Error # 101\\r\\nNetwork is unreachable\.$' 1

lab_plug
echo send >&$to_probe
check "with the adapter back the same socket sends again" lab_wait_lines "$work/probe.log" '^sent$' 2
check "and the devices answer again" lab_wait_lines "$work/probe.log" '^entry ' 6
echo quit >&$to_probe
exec {to_probe}>&-

echo "--- probe"; cat "$work/probe.log"
checks_summary
