#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Opens WrenGate Discovery in a private network lab with three simulated devices, on your
# display. Everything the lab made is removed when the window closes. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release -DWG_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release
# shellcheck source=tests/lab/lab.sh
source tests/lab/lab.sh
lab_up 3
LAB_WGSIM=build/release/tools/wgsim
LAB_WGSIM_ARGS=("" "--delay 100" "--delay 200" "--delay 300")
logs=$(mktemp -d)
lab_devices "$logs" 1.1.0.0 1.2.0.0 1.3.0.0
ip netns exec "$(lab_ns desk)" build/release/WGDiscover
rm -rf "$logs"
