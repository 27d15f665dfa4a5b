#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Every shell file git knows, checked by shellcheck: the scripts by their name or their first
# line (CI's entry, the DEP-8 tests, the maintainer scripts), the libraries and the completions.
# Usage: shellcheck_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
command -v shellcheck >/dev/null || { echo "SKIP: shellcheck is not installed"; exit 77; }
if ! git rev-parse --git-dir >/dev/null 2>&1; then
    echo "SKIP: not a git checkout, so no list of the files"
    exit 77
fi
files=()
while IFS= read -r file; do
    case $file in
    *.sh | packaging/completions/*) files+=("$file") ;;
    *.png | *.ico | *.svg | *.ts) ;;
    *) [ -f "$file" ] && head -n 1 "$file" | grep -qE '^#!.*(/|env )(ba|da)?sh( |$)' &&
        files+=("$file") ;;
    esac
done < <(git ls-files)
echo "shellcheck: ${#files[@]} files"
# The scripts and the benchmarks are started by their names (the README's commands,
# scripts/bench.sh), so git must keep them executable.
unstartable=$(git ls-files -s -- 'scripts/*.sh' 'tests/bench/*.sh' | awk '$1 != "100755" { print $4 }')
[ -z "$unstartable" ] || { echo "not executable in git: $unstartable"; exit 1; }
shellcheck -x "${files[@]}" && echo "shellcheck: clean"
