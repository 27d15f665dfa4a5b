#!/usr/bin/env bash
# Sets up, builds and starts WrenGate Discovery.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/WGDiscover
