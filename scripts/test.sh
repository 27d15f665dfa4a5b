#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Sets up, then builds and runs every test: a debug build, the address+undefined and thread
# sanitizer builds, short fixed-seed runs of the fuzz targets, and the Windows programs under
# Wine (after dev, whose Linux tools the Wine lab test talks to). The debug build also builds the
# benchmarks, for their short smoke runs.
#   test.sh [--release]   --release also builds the Debian packages a second time elsewhere and
#                         compares the two byte for byte (the checks labelled "release"), as
#                         before a release and after a change to what the packages are made of.
set -euo pipefail
cd "$(dirname "$0")/.."
excluded='^(alone|release)$'
[ "${1:-}" = --release ] && excluded='^alone$'
scripts/setup.sh --tests

# Most tests wait on timeouts, devices and windows far more than they compute, so each build runs
# twice as many side by side as there are cores, and the dev build's tests (the longest, with the
# package build and its DEP-8 run) run beside the other builds, one after another: windows,
# whose lab talks to dev's Linux tools, then asan, tsan and fuzz. Each build's tests start once
# it is built, beside the next build, one build's tests at a time. Tests that share something
# take turns on it (RESOURCE_LOCK); those that measure what the machine can take (label "alone")
# run at the end, one at a time.
jobs=$(($(nproc) * 2))
# The builds after dev's compile at a lower priority than the tests beside them, so that the
# longest chain (the package build, then its DEP-8 run) is not held up and the builds take the
# time the tests spend waiting. Nice sets the order within this command only where the kernel
# groups processes by session (Debian's default): against another session's work the whole
# command stands as one.
configure_and_build() {
    local options=() build=(cmake --build --preset "$1")
    if [ "$1" = dev ]; then
        options=(-DWG_BUILD_BENCHMARKS=ON)
    else
        build=(nice -n 10 "${build[@]}")
    fi
    cmake --preset "$1" "${options[@]}" >/dev/null && "${build[@]}"
}
run_tests() {
    ctest --preset "$1" --output-on-failure --parallel "$jobs" --label-exclude "$excluded"
}
# The other builds one after another, each telling on descriptor 3 whether it built; their tests
# run one build's at a time as the builds are ready, beside the next build.
other_builds() {
    local preset
    for preset in windows asan tsan fuzz; do
        echo "=== $preset"
        if configure_and_build "$preset"; then echo "$preset built" >&3; else echo "$preset -" >&3; fi
    done
}
other_tests() {
    local preset built status=0
    while read -r preset built; do
        echo "=== $preset's tests"
        [ "$built" = built ] && run_tests "$preset" || status=1
    done
    return "$status"
}
status=0
logs=(build/tests-dev.log build/tests-other-builds.log build/tests-other-tests.log)
mkdir -p build && rm -f "${logs[@]}"
echo "=== dev"
if configure_and_build dev; then
    echo "=== the dev build's tests, beside the other builds and their tests (build/tests-*.log)"
    run_tests dev >build/tests-dev.log 2>&1 &
    dev_tests=$!
else
    status=1
    dev_tests=
fi
other_builds 3>&1 >build/tests-other-builds.log 2>&1 | other_tests >build/tests-other-tests.log 2>&1 ||
    status=1
[ -z "$dev_tests" ] || wait "$dev_tests" || status=1
# The dev build's tests have no log where it failed.
for log in "${logs[@]}"; do
    [ ! -f "$log" ] || cat "$log"
done

for preset in dev asan tsan fuzz windows; do
    echo "=== $preset, alone"
    ctest --preset "$preset" --output-on-failure --label-regex '^alone$' --no-tests=ignore ||
        status=1
done
exit "$status"
