#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The program icon's committed renderings are what its drawings make today: a drawing changed
# without scripts/render-icons.sh leaves a stale picture in some size.
# Usage: icons_test.sh SOURCE_DIR
set -u
for tool in rsvg-convert icotool compare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
committed=$1/resources/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$1/scripts/render-icons.sh" "$work/fresh" || exit 1
# Pixels, not bytes: another librsvg may round an edge by a shade.
same() { compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1; }
status=0
for fresh in "$work/fresh"/*.png; do
    differing=$(same "$fresh" "$committed/$(basename "$fresh")")
    [ "$differing" = 0 ] || { echo "$(basename "$fresh"): $differing pixels differ from a fresh rendering"; status=1; }
done
mkdir "$work/ico"
icotool --extract --output="$work/ico" "$committed/wrengate-discovery.ico" || exit 1
for size in 16 32 48 256; do
    inside=("$work/ico"/*_"${size}x${size}x"*.png)
    differing=$([ -e "${inside[0]}" ] && same "${inside[0]}" "$work/fresh/wrengate-discovery-$size.png")
    [ "$differing" = 0 ] || { echo "wrengate-discovery.ico at $size pixels: ${differing:-missing} pixels differ"; status=1; }
done
[ "$status" = 0 ] && echo "every rendering matches its drawing"
exit "$status"
