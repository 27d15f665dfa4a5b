#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# A burst of requests: wgfind --repeat 1000 --interval 0 on a desk host with two adapters and two
# devices behind each, which owe 4000 answers in all. Prints how many arrived in each run and the
# time each run took.
# Needs root (namespaces). Prints figures; asserts nothing.
# Usage: request_burst_benchmark.sh BUILD_DIR [RUNS [REQUESTS]]
set -u
build=$1 runs=${2:-5} requests=${3:-1000}
here=$(dirname "$0")
# shellcheck source=tests/lab/lab.sh
source "$here/../lab/lab.sh"
lab_skip_unless_possible
work=$(mktemp -d)
trap 'lab_down; rm -rf "$work"' EXIT
lab_up 2 2
LAB_WGSIM=$build/tools/wgsim
lab_devices "$work" 1.0.0.1 1.0.0.2 1.0.0.3 1.0.0.4 || exit 1

for ((run = 1; run <= runs; run++)); do
    started=$(date +%s%N)
    answers=$(lab_on desk "$build/tools/wgfind" --repeat "$requests" --interval 0 --timeout 2 |
        wc -l)
    took=$((($(date +%s%N) - started) / 1000000 - 2000))
    echo "burst run $run: $answers of $((4 * requests)) answers, requests and answers in ${took} ms"
done
