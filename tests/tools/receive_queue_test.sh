#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
# The receive queue wgfind gets under a stock Debian cap, in a network namespace of its own (it
# sends nothing, and runs nowhere else): a privileged process goes past the cap to the 4 MiB it
# asks (Linux reports twice what it grants) in one socket, an ordinary one as much in sockets of
# the cap each, and the cap it is told is the one it has.
#   receive_queue_test.sh WGFIND CAP_LIBRARY
set -u
wgfind=$1 cap=$2
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: going past the cap needs root"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
diagnose() { unshare --net env LD_PRELOAD="$cap" "$@" "$wgfind" --diagnose; }
diagnose env >"$work/privileged"
diagnose env WG_UNPRIVILEGED=1 >"$work/ordinary"
check "a privileged wgfind holds the 4 MiB it asks past the cap in one socket" \
    grep -qx "The answers wait in a receive queue of $((2 * 4194304)) bytes, as the system counts them (4194304 asked for)." \
    "$work/privileged" || shown "$work/privileged"
check "an ordinary one holds as much in 20 sockets of the cap each" \
    grep -qx "The answers wait in the receive queues of 20 sockets on one port, $((20 * 2 * 212992)) bytes in all as the system counts them (4194304 asked for): one socket's queue is capped." \
    "$work/ordinary" || shown "$work/ordinary"
check "and is told the cap it has" \
    grep -q "^The system caps each at net.core.rmem_max = 212992 bytes" "$work/ordinary"
check "with no hint to raise it, which it does not need" \
    test "$(grep -c 'raise the cap' "$work/ordinary")" = 0
checks_summary
