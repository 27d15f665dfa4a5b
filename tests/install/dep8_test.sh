#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Runs the source package's DEP-8 tests as Debian's CI does: autopkgtest installs the packages
# that dpkg-buildpackage made in FOLDER, and what each test depends on, into a testbed of its own,
# a minimal system made afresh, so a dependency the tests forgot shows. The testbed is of this
# machine's release from its own archive, or of RELEASE from MIRROR, where the packages were
# built.
#   dep8_test.sh FOLDER [RELEASE MIRROR]
set -u
folder=$1
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"

if [ "$(id -u)" != 0 ]; then
    echo "a testbed of autopkgtest's needs root"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
testbed=$work/testbed
# shellcheck source=/dev/null
release=${2:-$(. /etc/os-release && echo "$VERSION_CODENAME")}
# The same archive as the one the packages were built against: this machine's, or MIRROR.
sources=${3:-/etc/apt/sources.list.d/debian.sources}
[ -e "$sources" ] || [ -n "${3:-}" ] || sources=/etc/apt/sources.list
check "a minimal $release testbed is made" bash -c "mmdebstrap --quiet --variant=apt \
    --aptopt='Acquire::Check-Valid-Until \"false\"' '$release' '$testbed' '$sources' \
    >'$work/mmdebstrap.log' 2>&1 || { cat '$work/mmdebstrap.log'; false; }" ||
    { checks_summary; exit; }

# autopkgtest's chroot runner, in a mount namespace of this test's own: the testbed's root is a
# mount point, as in a container, so the labs' `ip netns exec` can remount it. Its network is
# this machine's (the archive); the tests' programs run only in namespaces the labs make. The
# labs ask for a container at least, which a chroot does not claim to be; they skip (77) where
# namespaces cannot be made, and a skipped test fails here.
# shellcheck disable=SC2016 # the inner shell expands them
check "the DEP-8 tests run in the testbed" timeout 1200 unshare --mount --propagation private \
    bash -c 'testbed=$1 log=$2 && shift 2 &&
        mount --bind "$testbed" "$testbed" &&
        mount -t proc proc "$testbed/proc" &&
        mount --rbind /sys "$testbed/sys" &&
        mount --rbind /dev "$testbed/dev" &&
        mount -t tmpfs tmpfs "$testbed/run" &&
        exec "$@" >"$log" 2>&1' \
    - "$testbed" "$work/log" autopkgtest --apt-upgrade --ignore-restrictions=isolation-container \
    --output-dir "$work/output" "$folder"/*.changes -- chroot "$testbed"
sed 's/^/    /' "$work/output/summary" 2>/dev/null || tail -n 40 "$work/log"
check "each DEP-8 test ran and passed" \
    test "$(awk '{print $1, $2}' "$work/output/summary" 2>/dev/null)" = \
    "$(printf 'versions PASS\nwgfind-lab PASS\nwindow-lab PASS')" ||
    awk '$2 != "PASS" {print $1}' "$work/output/summary" 2>/dev/null | while read -r test; do
        echo "--- what $test found wrong, with the lines before"
        grep -B 4 '^FAILED' "$work/output/$test-stdout" 2>/dev/null
        tail -n 30 "$work/output/$test-stdout" "$work/output/$test-stderr" 2>/dev/null
    done
# What autopkgtest kept (the logs, the labs' screenshots), where asked for.
[ -z "${DEP8_KEEP:-}" ] || cp -a "$work/output/." "$DEP8_KEEP/"
checks_summary
