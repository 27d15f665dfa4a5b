# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# check DESCRIPTION COMMAND...: runs the command and counts it as passed or failed.
passes=0
failures=0
check() {
    if "${@:2}"; then
        echo "ok: $1"
        passes=$((passes + 1))
    else
        echo "FAILED: $1"
        failures=$((failures + 1))
    fi
}

# Prints the closing line and returns the suite's status.
checks_summary() {
    echo "$passes passed, $failures failed"
    [ "$failures" = 0 ]
}
