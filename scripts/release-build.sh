#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Builds the Debian packages in a clean chroot of a Debian release, as a buildd would: only
# Build-Depends installed, an unprivileged user, no network, the unit tests on; then that
# release's lintian on the result, and its DEP-8 tests in a testbed of the same release, as
# Debian's CI runs them. Run as root on Debian; it downloads the release's packages from
# deb.debian.org.
#   release-build.sh RELEASE [FOLDER]   (bookworm, trixie, unstable; FOLDER: build/RELEASE)
# FOLDER keeps the chroot with its Build-Depends as a tarball named after debian/control, so
# a later run with the same control file starts from it; each build unpacks it afresh. The
# source package, the packages, build.log, lintian.txt and dep8.txt land in FOLDER/out, and what
# autopkgtest kept (logs, screenshots) in FOLDER/dep8.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
release=${1:?usage: release-build.sh RELEASE [FOLDER]}
folder=$(mkdir -p "${2:-$source/build/$release}" && cd "${2:-$source/build/$release}" && pwd)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

command -v mmdebstrap >/dev/null || apt-get install -y --no-install-recommends mmdebstrap
command -v dpkg-source >/dev/null || apt-get install -y --no-install-recommends dpkg-dev

# The source package, made as for an upload: the upstream tarball and debian/.
rm -rf "$folder/source" "$folder/out" "$folder/root"
mkdir -p "$folder/source" "$folder/out"
"$source/scripts/orig-tarball.sh" "$source" "$folder/source" >/dev/null
tar -C "$folder/source" -xf "$folder/source"/*.orig.tar.xz
tree=$(find "$folder/source" -mindepth 1 -maxdepth 1 -type d)
cp -a "$source/debian" "$tree/"
(cd "$folder/source" && dpkg-source -b "$(basename "$tree")" >/dev/null && rm -rf "$tree")
dsc=$(basename "$(ls "$folder/source"/*.dsc)")

chroot_tar=$folder/$release-$(sha256sum "$source/debian/control" | cut -c1-12).tar
if [ ! -e "$chroot_tar" ]; then
    rm -f "$folder/$release"-*.tar
    # A mirror that is a snapshot of the archive serves a Release file past its date; the hooks
    # get the chroot as $1.
    # shellcheck disable=SC2016
    mmdebstrap --variant=buildd --format=tar --include=lintian --skip=output/dev \
        --aptopt='Acquire::Check-Valid-Until "false"' \
        --customize-hook="copy-in $folder/source /tmp" \
        --customize-hook="chroot \"\$1\" apt-get build-dep -y --no-install-recommends /tmp/source/$dsc" \
        --customize-hook='chroot "$1" sh -c "rm -rf /tmp/source; apt-get clean; useradd --create-home builder"' \
        "$release" "$chroot_tar.part" "$mirror"
    mv "$chroot_tar.part" "$chroot_tar"
fi

mkdir -p "$folder/root"
tar -C "$folder/root" -xf "$chroot_tar"
trap 'rm -rf "$folder/root"' EXIT
mkdir -p "$folder/root/build"
cp "$folder/source"/* "$folder/root/build/"
chroot "$folder/root" chown -R builder /build
# Mount and network namespaces of its own, so the chroot's /proc and /dev go with it and the
# build reaches no network, as on a buildd; the environment is the chroot's, not the caller's.
status=0
unshare --mount --pid --net --fork sh -s "$folder/root" "$dsc" <<'BUILD' || status=$?
set -e
root=$1 dsc=$2
mount -t proc proc "$root/proc"
mkdir -p "$root/dev"
mount --rbind /dev "$root/dev"
ip link set lo up 2>/dev/null || true
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/home/builder LANG=C.UTF-8 \
    runuser -u builder -- sh -c \
    "cd /build && dpkg-source -x $dsc tree >/dev/null &&
    cd tree && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc" >"$root/build/build.log" 2>&1 ||
    { tail -n 60 "$root/build/build.log"; exit 1; }
chroot "$root" sh -c 'cd /build && lintian --version && lintian --pedantic -I -E --color=never ./*.changes' \
    >"$root/build/lintian.txt" 2>&1 || true
BUILD
cp "$folder/root/build"/*.deb "$folder/root/build"/*.changes "$folder/root/build"/*.log \
    "$folder/root/build"/*.txt "$folder/root/build"/*.dsc "$folder/root/build"/*.tar.* \
    "$folder/root/build"/*.buildinfo "$folder/out/" 2>/dev/null || true
[ "$status" -eq 0 ] || { echo "the build in $release failed; its log is $folder/out/build.log"; exit 1; }
echo "built in Debian $release with:"
chroot "$folder/root" dpkg-query -W cmake debhelper libcli11-dev qt6-base-dev qt6-svg-dev qt6-svg-plugins libgtest-dev 2>/dev/null
(cd "$folder/out" && stat -c '%n %s bytes' ./*.deb)
echo "lintian of $release, pedantic, with infos and experimental tags ($folder/out/lintian.txt):"
cat "$folder/out/lintian.txt"
echo "DEP-8 tests in a $release testbed ($folder/out/dep8.txt):"
dep8=0
rm -rf "$folder/dep8" && mkdir -p "$folder/dep8"
DEP8_KEEP=$folder/dep8 bash "$source/tests/install/dep8_test.sh" "$folder/out" "$release" "$mirror" \
    >"$folder/out/dep8.txt" 2>&1 || dep8=$?
cat "$folder/out/dep8.txt"
exit "$dep8"
