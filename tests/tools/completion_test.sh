#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# wgfind's bash completion, through the real bash-completion: one row a command line (the word
# being completed last) and what it must offer.
set -u
completion=$1
here=$(dirname "$0")
# shellcheck source=tests/lab/checks.sh
source "$here/../lab/checks.sh"
if [ ! -f /usr/share/bash-completion/bash_completion ]; then
    echo "SKIP: bash-completion is not installed"
    exit 77
fi
# The interfaces offered are the machine's. The test makes its own in a network namespace of its
# own, so that what it expects is known and other tests' adapters coming and going change nothing.
if [ -z "${WG_COMPLETION_OWN_NETWORK:-}" ]; then
    # /sys shows the network of the namespace that mounts it.
    own_network=(unshare --map-root-user --net --mount)
    if ! "${own_network[@]}" mount -t sysfs sysfs /sys 2>/dev/null; then
        echo "SKIP: no network namespace of its own can be made here"
        exit 77
    fi
    exec env WG_COMPLETION_OWN_NETWORK=1 "${own_network[@]}" bash "$0" "$@"
fi
mount -t sysfs sysfs /sys && ip link add eth7 type veth peer name wgdesk0 || exit 1
interfaces="eth7 lo wgdesk0"
cases=(
    "an option by the start of its name|wgfind --ea|--each-interface"
    "interfaces after -I|wgfind -I |$interfaces"
    "interfaces after --interface=|wgfind --interface=|$interfaces"
    "interfaces after --interface|wgfind --interface |$interfaces"
    "nothing for a value to type|wgfind --timeout |"
    "nothing for a value after =|wgfind --gone-after=|"
    "the watch options|wgfind --w|--watch"
    "an option given is not offered again|wgfind --json -|$(printf '%s ' -h --help -V --version -t --timeout -r --repeat --interval -e --each-interface -I --interface -P --source-port -c --count -u --unique --format -o --output --rtt -q --quiet -w --watch --gone-after --diagnose --rate --check --expect-devices --expect-host --min-version | xargs)"
    "the formats|wgfind --format p|prometheus"
    "--expect-host again, for the next device|wgfind --check --expect-host 10.0.0.1 --expect-h|--expect-host"
    "nor by its other name, nor with its value after =|wgfind -t 1 --interface=eth0 --t|"
    "nor a short one with its value|wgfind -r 3 --re|"
)
for row in "${cases[@]}"; do
    IFS='|' read -r what line expected <<<"$row"
    offered=$(COMP_LINE=$line bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"
        COMP_POINT=${#COMP_LINE}
        # The words as readline splits them: "=" stands on its own.
        read -ra COMP_WORDS <<<"${COMP_LINE//=/ = }"
        [ "${COMP_LINE: -1}" = " " ] && COMP_WORDS+=("")
        [ "${COMP_LINE: -1}" = "=" ] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _wgfind wgfind
        printf "%s\n" "${COMPREPLY[@]}" | sort | xargs' _ "$completion")
    read -ra expected <<<"$expected"
    check "$what: '$line' offers '$(echo "$offered" | cut -c1-60)'" \
        test "$offered" = "$(printf '%s\n' "${expected[@]}" | sort | xargs)"
done
checks_summary
