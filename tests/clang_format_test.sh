#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The project's C++ files, laid out as its .clang-format says.
# Usage: clang_format_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
command -v clang-format >/dev/null || { echo "SKIP: clang-format is not installed"; exit 77; }
mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null)
[ "${#files[@]}" -gt 0 ] || { echo "SKIP: no C++ files found (not a git checkout?)"; exit 77; }
clang-format --dry-run -Werror "${files[@]}" && echo "clang-format: ${#files[@]} files as laid out"
