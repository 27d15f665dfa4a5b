#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# No source includes one of Qt's private headers: they tie the package to one exact Qt build.
set -u
top=$1
found=$(grep -rn -E '#[[:space:]]*include[[:space:]]*[<"]([A-Za-z]+/)?private/' \
    --include='*.cpp' --include='*.h' \
    "$top/discovery" "$top/window" "$top/tools" "$top/tests" "$top"/*.cpp)
if [ -n "$found" ]; then
    echo "These lines include a private Qt header; use public API:"
    echo "$found"
    exit 1
fi
echo "ok: no source includes a private Qt header"
