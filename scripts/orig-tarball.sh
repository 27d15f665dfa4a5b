#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Makes the upstream tarball of the Debian source package, FOLDER/wrengate-discovery_VERSION.
# orig.tar.xz, from the files of the tree at SOURCE that git tracks or would track, debian/ left
# out. The same files give the same bytes at every run: names in order, owner root, and every
# time the release's date from debian/changelog, which the release's later uploads keep.
#   orig-tarball.sh [SOURCE [FOLDER]]   (default: this tree, and the folder above it)
# For a release, run it in a clean checkout of the release's tag.
set -euo pipefail
source=$(cd "${1:-$(dirname "$0")/..}" && pwd)
folder=${2:-$source/..}
mkdir -p "$folder"
upstream=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
read -r _ date _ < <(cmake -DCHANGELOG="$source/debian/changelog" -DUPSTREAM="$upstream" \
    -P "$source/cmake/ReadRelease.cmake" 2>&1)
[[ "$date" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "orig-tarball.sh: no release date: $date" >&2; exit 1; }
tarball=$folder/wrengate-discovery_$upstream.orig.tar.xz
git -C "$source" ls-files -z --cached --others --exclude-standard | grep -zv '^debian/' | LC_ALL=C sort -zu |
    tar -C "$source" --null --ignore-failed-read -T - --sort=name --format=gnu \
        --mtime="$date 00:00:00Z" --owner=0 --group=0 --numeric-owner --mode='go=rX,u+rw,a-s' \
        --transform="s,^,wrengate-discovery-$upstream/,S" -cf - |
    xz -T1 -6 >"$tarball"
echo "$tarball"
