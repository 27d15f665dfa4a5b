#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Start and close of the real program on the lab's desk host under Xvfb, against a minimal Qt
# program and against a program with the window's widgets and no logic: once with one quiet device, once while a device floods the program with replies. The
# request is timed on a second device host, where nothing else listens.
# Needs root (namespaces). Usage: start_close_benchmark.sh BUILD_DIR [RUNS]
set -u
build=$1 runs=${2:-10}
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/../lab/xlab.sh"
xlab_prepare "$build/WGDiscover"
lab_up 2
xlab_up bare
measure() {
    desk env -u QT_QPA_PLATFORM "$build/tests/bench/start_close_benchmark" \
        "$build/WGDiscover" "$build/tests/bench/minimal_window" "$build/tests/bench/widget_floor" \
        "/var/run/netns/$(lab_ns dev2)" \
        --runs "$runs" "$@"
}

LAB_WGSIM=$build/tools/wgsim
lab_devices "$work" 1.0.0.1 || exit 1
echo "--- one quiet device"
measure || exit 1

kill "${LAB_PIDS[1]}"
lab_wait_exit "${LAB_PIDS[1]}" || true
LAB_WGSIM_ARGS=("" "--answers 200000")
lab_devices "$work" 1.0.0.1 || exit 1
echo "--- a device answering each request 200,000 times; closed 100 ms after showing"
measure --close-after 100 || exit 1
