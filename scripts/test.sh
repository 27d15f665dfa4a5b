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
release=no
[ "${1:-}" = --release ] && release=yes
scripts/setup.sh --tests

status=0
for preset in dev asan tsan fuzz windows; do
    echo "=== $preset"
    options=()
    [ "$preset" = dev ] && options=(-DWG_BUILD_BENCHMARKS=ON)
    cmake --preset "$preset" "${options[@]}" >/dev/null
    cmake --build --preset "$preset"
    # Tests that share nothing run side by side; the few that measure the machine are marked to
    # run alone, and those that share a resource take turns on it. Most tests wait on timeouts,
    # devices and windows far more than they compute, so twice as many as there are cores.
    jobs=$(($(nproc) * 2))
    filter=()
    [ "$release" = yes ] || filter=(--label-exclude '^release$')
    ctest --preset "$preset" --output-on-failure --parallel "$jobs" "${filter[@]}" || status=1
done
exit $status
