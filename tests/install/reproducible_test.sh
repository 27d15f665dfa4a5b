#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Two builds of one source, from different folders at different times, give the same packages
# byte for byte; where they differ, says which file inside.
#   reproducible_test.sh FIRST_FOLDER SECOND_FOLDER
set -u
first=$1 second=$2
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"

names() { (cd "$1" && ls -- *.deb); }
check "the builds made packages" test -n "$(names "$first")"
check "both builds made the same packages" test "$(names "$first")" = "$(names "$second")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# differences DEB: the files inside DEB that the second build made differently, then the archive's
# own entries that differ in more than their times, then whether the times differ.
differences() {
    mkdir -p "$work/first" "$work/second"
    dpkg-deb -R "$first/$1" "$work/first/$1"
    dpkg-deb -R "$second/$1" "$work/second/$1"
    (cd "$work/first" && diff -rq --no-dereference "$1" "$work/second/$1") |
        sed "s|$work/second/||; s/^/    /"
    entries() { dpkg-deb -c "$1" | awk '{print $1, $2, $3, $6}'; }
    diff <(entries "$first/$1") <(entries "$second/$1") | grep '^[<>]' | sed 's/^/    archive: /'
    times() { dpkg-deb -c "$1" | awk '{print $4, $5}' | sort -u; }
    [ "$(times "$first/$1")" = "$(times "$second/$1")" ] ||
        echo "    the archive's file times differ: $(times "$first/$1" | head -1) against $(times "$second/$1" | head -1)"
}
for deb in $(names "$first"); do
    if cmp -s "$first/$deb" "$second/$deb"; then
        check "$deb is the same byte for byte" true
    else
        check "$deb is the same byte for byte" false
        differences "$deb"
    fi
done
checks_summary
