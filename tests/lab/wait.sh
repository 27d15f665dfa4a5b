# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Waiting for a process with a limit, for the labs and the scripts they share parts with.

# lab_deadline SECONDS: how long a wait of SECONDS may take here. Every wait of the labs is a
# condition with such a deadline; on a machine that is slow or busy, WG_WAIT_SCALE (a whole
# number, 1 unless set) lengthens them all, and no check waits a fixed time.
lab_deadline() { echo $(($1 * ${WG_WAIT_SCALE:-1})); }

# lab_wait_exit PID [SECONDS]: waits for a child to end, for at most SECONDS (10); returns its
# status, or 124 when it had to be killed.
lab_wait_exit() {
    local i
    for ((i = 0; i < $(lab_deadline "${2:-10}") * 20; i++)); do
        kill -0 "$1" 2>/dev/null || {
            wait "$1"
            return
        }
        sleep 0.05
    done
    kill -KILL "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    return 124
}
