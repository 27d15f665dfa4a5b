#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The project's shell scripts, libraries and completions, checked by shellcheck.
# Usage: shellcheck_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1
command -v shellcheck >/dev/null || { echo "SKIP: shellcheck is not installed"; exit 77; }
shopt -s nullglob
shellcheck -x scripts/*.sh tests/*.sh tests/*/*.sh packaging/completions/* && echo "shellcheck: clean"
