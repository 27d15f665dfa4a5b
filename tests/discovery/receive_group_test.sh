#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
# Runs the receive group's tests as a program without privileges under a stock Debian cap (the
# preloaded library), in a network namespace of their own: only its loopback carries their
# datagrams, and the ports they narrow are its own.
#   receive_group_test.sh TESTS PRELOAD
set -u
tests=$1 preload=$2
unshare --net true 2>/dev/null || { echo "SKIP: needs a network namespace of its own (root)"; exit 77; }
# shellcheck disable=SC2016 # expanded by the inner shell
WG_OUTER_NETWORK=$(readlink /proc/self/ns/net) exec unshare --net sh -c \
    'ip link set lo up && exec env LD_PRELOAD="$1" WG_UNPRIVILEGED=1 "$0"' "$tests" "$preload"
