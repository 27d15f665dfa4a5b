# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# shellcheck source=tests/lab/wait.sh
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"

# firewalld as Debian runs it, but on a D-Bus system bus of its own and with a copy of
# /etc/firewalld, so that neither this machine's bus nor its configuration ever sees it.
#   firewalld_up FOLDER COMMAND...: starts the bus, then firewalld through COMMAND (which puts it
#   in a network namespace), and waits until it runs. Sets FIREWALLD_BUS, the address to give
#   firewall-cmd as DBUS_SYSTEM_BUS_ADDRESS, and FIREWALLD_PIDS.
firewalld_up() {
    local folder=$1 i
    shift
    # Never on this machine's own network.
    [ $# -gt 0 ] || { echo "firewalld_up: no command gives firewalld a namespace"; return 1; }
    mkdir -p "$folder"
    cp -a /etc/firewalld "$folder/etc"
    printf '%s\n' \
        '<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"' \
        ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">' \
        '<busconfig>' \
        '  <type>system</type>' \
        "  <listen>unix:path=$folder/bus</listen>" \
        '  <auth>EXTERNAL</auth>' \
        '  <policy context="default">' \
        '    <allow user="root"/>' \
        '    <allow own="*"/>' \
        '    <allow send_destination="*"/>' \
        '    <allow receive_sender="*"/>' \
        '  </policy>' \
        '  <includedir>/usr/share/dbus-1/system.d</includedir>' \
        '</busconfig>' >"$folder/bus.conf"
    FIREWALLD_BUS=unix:path=$folder/bus
    dbus-daemon --config-file="$folder/bus.conf" --nofork --nopidfile >"$folder/bus.log" 2>&1 &
    FIREWALLD_PIDS=($!)
    for ((i = 0; i < 200; i++)); do
        [ -S "$folder/bus" ] && break
        sleep 0.05
    done
    [ -S "$folder/bus" ] || { echo "the bus did not start: $(cat "$folder/bus.log")"; return 1; }
    DBUS_SYSTEM_BUS_ADDRESS=$FIREWALLD_BUS "$@" firewalld --nofork --nopid \
        --system-config "$folder/etc" --log-target file --log-file "$folder/firewalld.log" \
        >"$folder/firewalld.out" 2>&1 &
    FIREWALLD_PIDS+=($!)
    # It starts in a few seconds; a busy machine may take many more.
    for ((i = 0; i < 600; i++)); do
        [ "$(firewall_cmd --state 2>/dev/null)" = running ] && return 0
        sleep 0.1
    done
    echo "firewalld did not start: $(tail -n 5 "$folder/firewalld.out" "$folder/firewalld.log")"
    return 1
}

firewall_cmd() { DBUS_SYSTEM_BUS_ADDRESS=$FIREWALLD_BUS firewall-cmd "$@"; }

firewalld_down() {
    local pid
    for pid in "${FIREWALLD_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${FIREWALLD_PIDS[@]}"; do lab_wait_exit "$pid"; done
    FIREWALLD_PIDS=()
}
