# shellcheck shell=bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# check DESCRIPTION COMMAND...: runs the command and counts it as passed or failed; false when it
# failed, so that `check ... || return` ends a run of checks that would only repeat the failure.
# With LAB_FIRST_FAILURE_ENDS=1 in the environment the first failed check ends the lab (its
# clean-up runs as at any end): a quick answer while a fault is being mended.
passes=0
failures=0
check() {
    if "${@:2}"; then
        echo "ok: $1"
        passes=$((passes + 1))
    else
        echo "FAILED: $1"
        failures=$((failures + 1))
        if [ -n "${LAB_FIRST_FAILURE_ENDS:-}" ]; then
            checks_summary
            exit 1
        fi
        return 1
    fi
}

# check_status DESCRIPTION STATUS EXPECTED COMMAND...: as check, and the status a program ended
# with must be the expected one; the description shows it.
check_status() {
    local description=$1 status=$2 expected=$3
    shift 3
    if [ "$status" = "$expected" ]; then
        check "$description (status $status)" "$@"
    else
        check "$description (status $status, not $expected)" false
    fi
}

# shown FILE...: what a failed check saw, each file under its name.
shown() {
    local file
    for file; do
        echo "   $(basename "$file"):"
        sed 's/^/      /' "$file" 2>/dev/null
    done
}

# Prints the closing line and returns the suite's status.
checks_summary() {
    echo "$passes passed, $failures failed"
    [ "$failures" = 0 ]
}
