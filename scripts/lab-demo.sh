#!/usr/bin/env bash
# Opens WrenGate Discovery in a private network lab with three simulated devices, on your
# display. Everything the lab made is removed when the window closes. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release -DWG_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release
source tests/lab/lab.sh
lab_up 3
for i in 1 2 3; do
    lab_run "dev$i" /dev/null build/release/tools/wgsim --version "1.$i.0.0" --delay $((i * 100))
done
for i in 1 2 3; do lab_wait_udp_port "dev$i" 30718; done
ip netns exec "$(lab_ns desk)" build/release/WGDiscover
