#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The product's sources, checked by clang-tidy with the tree's .clang-tidy files, as this build
# compiles them. With a cross compiler, clang reads the sources for its target, with the
# compiler's own C++ headers.
# Usage: clang_tidy_test.sh SOURCE_DIR BUILD_DIR [FOLDER...] [--cross COMPILER TARGET]
set -u
source_dir=$1
build_dir=$2
shift 2
folders=() extra=()
while [ $# -gt 0 ]; do
    if [ "$1" = --cross ]; then
        extra+=("-extra-arg=--target=$3")
        # The compiler's C++ library headers, which clang does not find for a MinGW target; its
        # own built-in headers clang has.
        while read -r include; do
            extra+=("-extra-arg=-isystem$include")
        done < <("$2" -E -x c++ -v - </dev/null 2>&1 |
            sed -n '/^#include <...> search starts here:/,/^End of search list./p' |
            sed -n 's/^ \(\/.*c++.*\)/\1/p')
        shift 3
    else
        folders+=("$1")
        shift
    fi
done
[ "${#folders[@]}" -gt 0 ] || folders=(discovery rules window tools)
command -v run-clang-tidy >/dev/null || { echo "SKIP: clang-tidy is not installed"; exit 77; }
[ -f "$build_dir/compile_commands.json" ] ||
    { echo "SKIP: $build_dir has no compile_commands.json"; exit 77; }
pattern="^$source_dir/($(IFS='|'; echo "${folders[*]}"))/.*\\.cpp\$|^$source_dir/WGDiscover\\.cpp\$"
# Each file once, in two processes: the machine has two cores and other tests wait.
run-clang-tidy -quiet -j 2 -p "$build_dir" "${extra[@]}" "$pattern" \
    > "$build_dir/clang-tidy.log" 2>&1
status=$?
sed 's/\x1b\[[0-9;]*m//g' "$build_dir/clang-tidy.log" | grep -E '(warning|error):' | sort -u
[ "$status" -eq 0 ] && echo "clang-tidy: clean"
exit "$status"
