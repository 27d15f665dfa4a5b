#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Sets up, builds optimised, and runs the benchmarks; each prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
cmake --preset bench >/dev/null
cmake --build --preset bench
for benchmark in host_list_benchmark window_memory_benchmark window_flood_benchmark; do
    echo "=== $benchmark"
    QT_QPA_PLATFORM=offscreen "build/bench/tests/bench/$benchmark"
done
echo "=== ingest (network lab)"
tests/bench/ingest_benchmark.sh build/bench
echo "=== many devices answering at once (network lab, Xvfb)"
tests/bench/burst_benchmark.sh build/bench both
echo "=== request burst (network lab)"
tests/bench/request_burst_benchmark.sh build/bench 5
echo "=== start and close (network lab, Xvfb)"
tests/bench/start_close_benchmark.sh build/bench 10
echo "=== the Windows window's start under Wine (network lab, Xvfb)"
cmake --preset windows >/dev/null
cmake --build --preset windows
tests/bench/wine_start_benchmark.sh build/windows 10 build/bench/tools/wgsim
