# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# wgfind's lab, sourced by its tests: a desk host with two adapters, two devices behind each.
#   source wgfind_lab.sh WGSIM WGFIND
set -u
here=$(dirname "$0")
# shellcheck source=tests/lab/lab.sh
source "$here/lab.sh"
# shellcheck source=tests/lab/checks.sh
source "$here/checks.sh"
# First, so that a testbed that cannot make namespaces skips the lab whatever else it lacks.
lab_skip_unless_possible
# `ip netns exec` binds the desk's own name table over /etc/hosts, which a testbed may not have
# (some container images): the lab then runs in a mount namespace of its own, over a copy of /etc
# that has one, gone with the namespace.
if [ ! -e /etc/hosts ] && [ -z "${LAB_OWN_ETC:-}" ]; then
    # shellcheck disable=SC2016 # the inner shell expands them
    exec unshare --mount --propagation private bash -c '
        copy=$(mktemp -d) && mount -t tmpfs lab-etc "$copy" && cp -a /etc/. "$copy" &&
            : >"$copy/hosts" && mount --bind "$copy" /etc && umount -l "$copy" && rmdir "$copy" &&
            LAB_OWN_ETC=1 exec bash "$@"' bash "$0" "$@"
fi
wgsim=$1 wgfind=$2

work=$(mktemp -d)
monitor_bin=$(mktemp -d)
# The desk host's own name table: `ip netns exec` puts the files here over /etc.
desk_etc="/etc/netns/$(lab_ns desk)"
trap 'lab_down; rm -rf "$work" "$monitor_bin" "$desk_etc"' EXIT
lab_up 2 2
LAB_WGSIM=$wgsim
# The first device answers 300 ms late, as a busy one does.
LAB_WGSIM_ARGS=("" "--delay 300ms" "--answers 2" "" "")
versions=(0 1.0.0.1 2.5.10.0 3.0.0.3 4.4.4.4)
lab_devices "$work" "${versions[@]:1}" || exit 1

wgfind_on_desk() { lab_on desk "$wgfind" "$@"; }
line() { printf '%s\tWrenGate v%s\t%s' "$(lab_device_address "$1")" "${versions[$1]}" "$2"; }

requests() { grep -c '^request from ' "$work/dev$1.log"; }
all_four() { printf '%s\n' "$(line 1 eth0)" "$(line 2 eth0)" "$(line 3 eth1)" "$(line 4 eth1)" | sort; }
# Ctrl+C's signal to a running wgfind (PID), which must end with status 130: CHECK "(status, ms)".
interrupt_ends() {
    local started status took
    started=$(date +%s%N)
    kill -INT "$1"
    lab_wait_exit "$1"
    status=$?
    took=$((($(date +%s%N) - started) / 1000000))
    check "$2 (status $status, ${took} ms)" test "$status" = 130
}

# --check for monitoring systems: one status line in the monitoring plugins' format (the status,
# a text, then performance data: label=value[unit];warning;critical;min[;max]) and their status.
perf='[a-z_]+=([0-9.]+(ms)?|U);[0-9.:~@]*;[0-9.:~@]*;[0-9.]*(;[0-9.]*)?'
export PLUGIN_LINE="^WRENGATE (OK|WARNING|CRITICAL|UNKNOWN) - [^|]+( \\| $perf( $perf)*)?\$"
# A monitoring system runs its checks as a user of its own, without privileges: here nobody,
# with a copy of wgfind where nobody can run it, whatever the build tree's permissions.
chmod 755 "$monitor_bin"
install -m 755 "$wgfind" "$monitor_bin/wgfind"
# monitored WHAT STATUS PATTERN ARGUMENTS...: a check with these thresholds ends with STATUS, and
# its one line matches the format and PATTERN.
monitored() {
    local what=$1 expected=$2 pattern=$3 status
    shift 3
    lab_on desk setpriv --reuid=nobody --regid=nogroup --clear-groups "$monitor_bin/wgfind" \
        --check "$@" >"$work/check.out" 2>"$work/check.err"
    status=$?
    local before=$failures
    check "--check: $what (status $status)" test "$status" = "$expected"
    check "--check: $what: one line in the plugins' format" \
        bash -c "test \$(wc -l <'$work/check.out') = 1 && grep -qP \"\$PLUGIN_LINE\" '$work/check.out'"
    check "--check: $what: it says so" grep -qP "$pattern" "$work/check.out"
    [ "$failures" = "$before" ] || shown "$work/check.out" "$work/check.err"
}
