#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
# The receive queue wgfind gets under a stock Debian cap, in a network namespace of its own (it
# sends nothing, and runs nowhere else): a privileged process goes past the cap to the 4 MiB it
# asks (Linux reports twice what it grants), an ordinary one gets the cap.
#   receive_queue_test.sh WGFIND CAP_LIBRARY
set -u
wgfind=$1 cap=$2
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"
[ "$(id -u)" = 0 ] || { echo "SKIP: going past the cap needs root"; exit 77; }
held() {
    unshare --net env LD_PRELOAD="$cap" "$@" "$wgfind" --diagnose |
        sed -n 's/^The answers wait in a receive queue of \([0-9]*\) bytes.*/\1/p'
}
privileged=$(held env)
check "a privileged wgfind holds the 4 MiB it asks past the cap ($privileged bytes)" \
    test "$privileged" = $((2 * 4194304))
ordinary=$(held env WG_UNPRIVILEGED=1)
check "an ordinary one holds the cap ($ordinary bytes)" test "$ordinary" = $((2 * 212992))
checks_summary
