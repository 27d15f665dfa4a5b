#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The product's sources, checked by clang-tidy with the tree's .clang-tidy, as this build
# compiles them.
# Usage: clang_tidy_test.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$1
build_dir=$2
command -v run-clang-tidy >/dev/null || { echo "SKIP: clang-tidy is not installed"; exit 77; }
[ -f "$build_dir/compile_commands.json" ] ||
    { echo "SKIP: $build_dir has no compile_commands.json"; exit 77; }
# Each file once, in two processes: the machine has two cores and other tests wait.
run-clang-tidy -quiet -j 2 -p "$build_dir" \
    "^$source_dir/(discovery|rules|window|tools)/.*\.cpp\$|^$source_dir/WGDiscover\.cpp\$" \
    > "$build_dir/clang-tidy.log" 2>&1
status=$?
sed 's/\x1b\[[0-9;]*m//g' "$build_dir/clang-tidy.log" | grep -E '(warning|error):' | sort -u
[ "$status" -eq 0 ] && echo "clang-tidy: clean"
exit "$status"
