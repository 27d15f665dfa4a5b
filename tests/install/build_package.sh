#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Builds the Debian packages as a packager would, with dpkg-buildpackage, from a copy of the
# source tree's files (those git tracks or would track) in FOLDER/TREE_NAME; the packages land
# in FOLDER.
#   build_package.sh SOURCE FOLDER TREE_NAME [DEB_BUILD_OPTIONS]
# Without "nocheck" it builds as a packager uploads, the source package too, from the upstream
# tarball that scripts/orig-tarball.sh makes; with it, only the binary packages, for a
# comparison, and the copy's files get the time of the copy, as a fresh checkout would, so two
# builds differ in folder, file times and build time.
set -euo pipefail
source=$1 folder=$2 tree_name=$3 options=${4:-}

rm -rf "$folder"
mkdir -p "$folder/$tree_name"
extract=(tar -xf - -C "$folder/$tree_name")
build=(dpkg-buildpackage -us -uc)
if [[ " $options " = *" nocheck "* ]]; then
    extract+=(--touch)
    build+=(-b)
fi
git -C "$source" ls-files -z --cached --others --exclude-standard |
    (cd "$source" && tar --null --ignore-failed-read -T - -cf -) | "${extract[@]}"
# The source package is made of the upstream tarball and debian/.
[[ " $options " = *" nocheck "* ]] || "$source/scripts/orig-tarball.sh" "$source" "$folder" >/dev/null

cd "$folder/$tree_name"
start=$SECONDS
if ! DEB_BUILD_OPTIONS="parallel=$(nproc) $options" "${build[@]}" >"$folder/build.log" 2>&1; then
    tail -n 60 "$folder/build.log"
    echo "dpkg-buildpackage failed in $folder/$tree_name; the whole log is $folder/build.log"
    exit 1
fi
# Each hardening flag once on a compile line, whichever of dpkg-buildflags and the rules gives it:
# dpkg 1.22 adds flags that Debian 12's did not.
compile=$(grep -m1 -E ' -c [^ ]+\.cpp$' "$folder/build.log")
for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection; do
    count=$(tr ' ' '\n' <<<"$compile" | grep -cx -- "$flag")
    [ "$count" -le 1 ] || { echo "a compile line carries $flag $count times: $compile"; exit 1; }
done
echo "built in $((SECONDS - start)) s (DEB_BUILD_OPTIONS: parallel=$(nproc) $options):"
(cd "$folder" && stat -c '%n %s bytes' ./*.deb)
