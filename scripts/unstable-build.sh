#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Builds the Debian packages in a clean Debian unstable chroot, as a buildd would: only
# Build-Depends installed, an unprivileged user, the unit tests on; then lintian of unstable
# on the result. Run as root on Debian; it downloads unstable's packages from deb.debian.org.
#   unstable-build.sh [FOLDER]   (default: build/unstable in this tree)
# FOLDER keeps the chroot with its Build-Depends as a tarball named after debian/control, so
# a later run with the same control file starts from it; each build unpacks it afresh. The
# packages, build.log and lintian.txt land in FOLDER/out.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
folder=$(mkdir -p "${1:-$source/build/unstable}" && cd "${1:-$source/build/unstable}" && pwd)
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

chroot_tar=$folder/unstable-$(sha256sum "$source/debian/control" | cut -c1-12).tar
if [ ! -e "$chroot_tar" ]; then
    rm -f "$folder"/unstable-*.tar
    # A mirror that is a snapshot of the archive serves a Release file past its date; the hooks
    # get the chroot as $1.
    # shellcheck disable=SC2016
    mmdebstrap --variant=buildd --format=tar --include=lintian --skip=output/dev \
        --aptopt='Acquire::Check-Valid-Until "false"' \
        --customize-hook="copy-in $folder/source /tmp" \
        --customize-hook="chroot \"\$1\" apt-get build-dep -y --no-install-recommends /tmp/source/$dsc" \
        --customize-hook='chroot "$1" sh -c "rm -rf /tmp/source; apt-get clean; useradd --create-home builder"' \
        unstable "$chroot_tar.part" "$mirror"
    mv "$chroot_tar.part" "$chroot_tar"
fi

mkdir -p "$folder/root"
tar -C "$folder/root" -xf "$chroot_tar"
trap 'rm -rf "$folder/root"' EXIT
mkdir -p "$folder/root/build"
cp "$folder/source"/* "$folder/root/build/"
chroot "$folder/root" chown -R builder /build
# A mount namespace of its own, so the chroot's /proc and /dev go with it.
status=0
unshare --mount --pid --fork sh -s "$folder/root" "$dsc" <<'BUILD' || status=$?
set -e
root=$1 dsc=$2
mount -t proc proc "$root/proc"
mkdir -p "$root/dev"
mount --rbind /dev "$root/dev"
chroot "$root" runuser -u builder -- sh -c "cd /build && dpkg-source -x $dsc tree >/dev/null &&
    cd tree && DEB_BUILD_OPTIONS=parallel=$(nproc) dpkg-buildpackage -us -uc" >"$root/build/build.log" 2>&1 ||
    { tail -n 60 "$root/build/build.log"; exit 1; }
chroot "$root" sh -c 'cd /build && lintian --version && lintian --pedantic -I -E --color=never ./*.changes' \
    >"$root/build/lintian.txt" 2>&1 || true
BUILD
cp "$folder/root/build"/*.deb "$folder/root/build"/*.changes "$folder/root/build"/*.log \
    "$folder/root/build"/*.txt "$folder/out/" 2>/dev/null || true
[ "$status" -eq 0 ] || { echo "the build in unstable failed; its log is $folder/out/build.log"; exit 1; }
echo "built in Debian unstable with:"
chroot "$folder/root" dpkg-query -W cmake debhelper libcli11-dev qt6-base-dev qt6-svg-dev qt6-svg-plugins libgtest-dev 2>/dev/null
(cd "$folder/out" && stat -c '%n %s bytes' ./*.deb)
echo "lintian of unstable, pedantic, with infos and experimental tags ($folder/out/lintian.txt):"
cat "$folder/out/lintian.txt"
