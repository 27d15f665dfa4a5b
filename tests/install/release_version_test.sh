#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Every version the Debian archive gives a release configures, and takes its date from
# SOURCE_DATE_EPOCH where the build sets it; a changelog that names another release does not.
#   release_version_test.sh
set -u
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"
driver=$(dirname "$0")/../../cmake/ReadRelease.cmake
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# entry FIRST_LINE [DATE]: one changelog entry.
entry() {
    printf '%s\n\n  * A change.\n\n -- A Developer <a@example.invalid>  %s' "$1" \
        "${2:-Tue, 15 Dec 2026 12:00:00 +0000}"
}
# changelog ENTRY...: the entries, newest first.
changelog() { printf '%s\n\n' "$@"; }
# read_release UPSTREAM CHANGELOG [SOURCE_DATE_EPOCH]: what the configure takes, or its error.
read_release() {
    printf '%s\n' "$2" >"$folder/changelog"
    # A package build sets SOURCE_DATE_EPOCH for the tests too; only the rows that ask have one.
    env -u SOURCE_DATE_EPOCH ${3:+SOURCE_DATE_EPOCH=$3} cmake -DCHANGELOG="$folder/changelog" -DUPSTREAM="$1" -P "$driver" 2>&1
}
configures() { # UPSTREAM CHANGELOG EXPECTED [SOURCE_DATE_EPOCH]
    local got
    got=$(read_release "$1" "$2" "${4:-}")
    [ "$got" = "$3" ] || { echo "    got: $got"; false; }
}
refused() { # UPSTREAM CHANGELOG EXPECTED_ERROR
    local got
    # CMake wraps its messages.
    got=$(read_release "$1" "$2" | tr -s ' \n' '  ')
    grep -qF "$3" <<<"$got" || { echo "    got: $got"; false; }
}

december="2026-12-15 December 2026"
while IFS='|' read -r upstream line; do
    version=${line#*(}
    version=${version%%)*}
    check "$line configures as $version" configures "$upstream" "$(entry "$line")" "$version $december"
done <<'ROWS'
1.0.0|wrengate-discovery (1.0.0-1) unstable; urgency=medium
1.0.0|wrengate-discovery (1.0.0-1+b1) unstable; urgency=low, binary-only=yes
1.0.0|wrengate-discovery (1.0.0-1.1) unstable; urgency=medium
1.0.0|wrengate-discovery (1.0.0-1+deb12u1) bookworm; urgency=medium
1.0.0|wrengate-discovery (1.0.0-1~bpo12+1) bookworm-backports; urgency=medium
2.0|wrengate-discovery (2.0-1) unstable; urgency=medium
1.0.0|wrengate-discovery (1:1.0.0-2) unstable; urgency=medium
ROWS

# A native version, a prerelease (another upstream version than the source's) and others.
while IFS='|' read -r upstream line error; do
    check "$line is refused for the source $upstream" refused "$upstream" "$(entry "$line")" "$error"
done <<'ROWS'
1.0.0|wrengate-discovery (1.0.0) unstable; urgency=medium|is not that of the source, 1.0.0 (project() in CMakeLists.txt), with a Debian revision
1.0.0|wrengate-discovery (1.0.0~rc1-1) experimental; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery (1.0.1-1) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery (1.0.00-1) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery (10.0.0-1) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery (1.0-1) unstable; urgency=medium|is not that of the source, 1.0.0
1.0.0|wrengate-discovery unstable; urgency=medium|names no version
ROWS

# The release date is its upstream version's first entry's, whatever came on top of it and
# whenever it is built.
release="$(entry 'wrengate-discovery (1.0.0-1) unstable; urgency=medium')"
older="$(entry 'wrengate-discovery (0.9.0-1) unstable; urgency=medium' 'Mon, 02 Nov 2026 12:00:00 +0000')"
january='Fri, 08 Jan 2027 12:00:00 +0000'
check "a binNMU keeps the release's date" configures 1.0.0 \
    "$(changelog "$(entry 'wrengate-discovery (1.0.0-1+b1) unstable; urgency=low, binary-only=yes' "$january")" "$release" "$older")" \
    "1.0.0-1+b1 $december"
check "so do a second upload and a stable update over it" configures 1.0.0 \
    "$(changelog "$(entry 'wrengate-discovery (1.0.0-1+deb12u1) bookworm; urgency=medium' "$january")" \
        "$(entry 'wrengate-discovery (1.0.0-2) unstable; urgency=medium' "$january")" "$release" "$older")" \
    "1.0.0-1+deb12u1 $december"
check "a new release has its own date" configures 1.0.1 \
    "$(changelog "$(entry 'wrengate-discovery (1.0.1-1) unstable; urgency=medium' "$january")" "$release")" \
    "1.0.1-1 2027-01-08 January 2027"
# 2027-08-05 in UTC: the build's time, which is not the release's.
check "SOURCE_DATE_EPOCH does not move it" configures 1.0.0 "$release" "1.0.0-1 $december" 1817424000
check "a day early in a month gets two digits" configures 1.0.0 \
    "$(entry 'wrengate-discovery (1.0.0-1) unstable; urgency=medium' 'Fri, 9 Jan 2026 12:00:00 +0000')" \
    "1.0.0-1 2026-01-09 January 2026"
checks_summary
