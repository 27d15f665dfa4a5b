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
# twice as many side by side as there are cores, and each build's tests run while the next builds
# compile: dev's (the longest, with the package build and its DEP-8 run), asan's, windows' (whose
# lab talks to dev's Linux tools), tsan's and fuzz's. Tests that share something take turns on it
# (RESOURCE_LOCK); those that measure what the machine can take (label "alone") run at the end,
# one at a time.
jobs=$(($(nproc) * 2))
presets=(dev asan windows tsan fuzz)
# A build compiles as many files at once as there are cores, not ninja's two more: beside the
# tests, more only takes processor time from them, the package build among them, which the DEP-8
# run waits for.
configure_and_build() {
    local options=()
    [ "$1" = dev ] && options=(-DWG_BUILD_BENCHMARKS=ON)
    cmake --preset "$1" "${options[@]}" >/dev/null &&
        cmake --build --preset "$1" --parallel "$(nproc)"
}
run_tests() {
    ctest --preset "$1" --output-on-failure --parallel "$jobs" --label-exclude "$excluded"
}
status=0
mkdir -p build
testers=()
for preset in "${presets[@]}"; do
    rm -f "build/tests-$preset.log"
    echo "=== $preset"
    if configure_and_build "$preset"; then
        echo "=== $preset's tests, beside what follows (build/tests-$preset.log)"
        run_tests "$preset" >"build/tests-$preset.log" 2>&1 &
        testers+=($!)
    else
        status=1
    fi
done
for tester in "${testers[@]}"; do
    wait "$tester" || status=1
done
# A build that failed has no tests' log.
for preset in "${presets[@]}"; do
    [ -f "build/tests-$preset.log" ] || continue
    echo "=== $preset's tests"
    cat "build/tests-$preset.log"
done

for preset in "${presets[@]}"; do
    echo "=== $preset, alone"
    ctest --preset "$preset" --output-on-failure --label-regex '^alone$' --no-tests=ignore ||
        status=1
done
exit "$status"
