#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Every version the Debian archive gives a release configures, and takes its date from
# SOURCE_DATE_EPOCH where the build sets it; a changelog that names another release does not.
#   release_version_test.sh
set -u
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"
driver=$(dirname "$0")/read_release.cmake
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# read UPSTREAM FIRST_LINE [SOURCE_DATE_EPOCH]: what the configure takes, or its error.
read_release() {
    printf '%s\n\n  * A change.\n\n -- A Developer <a@example.invalid>  Tue, 15 Dec 2026 12:00:00 +0000\n' \
        "$2" >"$folder/changelog"
    # A package build sets SOURCE_DATE_EPOCH for the tests too; only the rows that ask have one.
    env -u SOURCE_DATE_EPOCH ${3:+SOURCE_DATE_EPOCH=$3} cmake -DCHANGELOG="$folder/changelog" -DUPSTREAM="$1" -P "$driver" 2>&1
}
configures() { # UPSTREAM FIRST_LINE EXPECTED
    local got
    got=$(read_release "$1" "$2")
    [ "$got" = "$3" ] || { echo "    got: $got"; false; }
}
refused() { # UPSTREAM FIRST_LINE EXPECTED_ERROR
    local got
    # CMake wraps its messages.
    got=$(read_release "$1" "$2" | tr -s ' \n' '  ')
    grep -qF "$3" <<<"$got" || { echo "    got: $got"; false; }
}

december="2026-12-15 December 2026"
while IFS='|' read -r upstream line; do
    version=${line#*(}
    version=${version%%)*}
    check "$line configures as $version" configures "$upstream" "$line" "$version $december"
done <<'ROWS'
1.0.0|wrengate-discovery (1.0.0) unstable; urgency=medium
1.0.0|wrengate-discovery (1.0.0+b1) unstable; urgency=low, binary-only=yes
1.0.0|wrengate-discovery (1.0.0+nmu1) unstable; urgency=medium
1.0.0|wrengate-discovery (1.0.0+deb12u1) bookworm; urgency=medium
1.0.0|wrengate-discovery (1.0.0-1) unstable; urgency=medium
1.0.0|wrengate-discovery (1.0.0~rc1) experimental; urgency=medium
2.0|wrengate-discovery (2.0) unstable; urgency=medium
1.0.0|wrengate-discovery (1:1.0.0-2) unstable; urgency=medium
ROWS

while IFS='|' read -r upstream line error; do
    check "$line is refused for the source $upstream" refused "$upstream" "$line" "$error"
done <<'ROWS'
1.0.0|wrengate-discovery (1.0.1) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery (1.0.00) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery (10.0.0) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery (1.0) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery unstable; urgency=medium|the first line names no version
ROWS

line="wrengate-discovery (1.0.0) unstable; urgency=medium"
# 2027-08-05 and 2026-01-09 in UTC: the build's time, not the entry's, and two digits each.
check "SOURCE_DATE_EPOCH gives the date" \
    test "$(read_release 1.0.0 "$line" 1817424000)" = "1.0.0 2027-08-05 August 2027"
check "SOURCE_DATE_EPOCH early in a year gives it two digits" \
    test "$(read_release 1.0.0 "$line" 1767916800)" = "1.0.0 2026-01-09 January 2026"
checks_summary
