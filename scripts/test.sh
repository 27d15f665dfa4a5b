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
# twice as many side by side as there are cores, and two lines of builds run at once: dev then
# windows, and the sanitizer and fuzz builds. Tests that share something take turns on it
# (RESOURCE_LOCK); those that measure what the machine can take (label "alone") run at the end,
# one at a time.
jobs=$(($(nproc) * 2))
line_of_builds() {
    local preset status=0 options
    for preset; do
        echo "=== $preset"
        options=()
        [ "$preset" = dev ] && options=(-DWG_BUILD_BENCHMARKS=ON)
        cmake --preset "$preset" "${options[@]}" >/dev/null &&
            cmake --build --preset "$preset" &&
            ctest --preset "$preset" --output-on-failure --parallel "$jobs" \
                --label-exclude "$excluded" || status=1
    done
    return "$status"
}
mkdir -p build
echo "=== dev and windows, beside asan, tsan and fuzz (build/tests-*.log)"
line_of_builds dev windows >build/tests-dev-windows.log 2>&1 &
first=$!
line_of_builds asan tsan fuzz >build/tests-sanitizers.log 2>&1 &
second=$!
status=0
wait "$first" || status=1
wait "$second" || status=1
cat build/tests-dev-windows.log build/tests-sanitizers.log

for preset in dev asan tsan fuzz windows; do
    echo "=== $preset, alone"
    ctest --preset "$preset" --output-on-failure --label-regex '^alone$' --no-tests=ignore ||
        status=1
done
exit "$status"
