#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Makes the Windows installer, the Windows Installer package and the portable zip from the built
# programs; the installer and the zip the same bytes from the same commit: every file dated
# SOURCE_DATE_EPOCH, or where it is unset, the release's date (debian/changelog's latest entry,
# as the Debian packages are). wixl stamps the package with its own time and a fresh package code.
# Usage: build_packages.sh SOURCE_DIR VERSION RELEASE_DATE OUT_DIR PROGRAM.exe...
set -euo pipefail
top=$1 version=$2 release_date=$3 out=$4
shift 4
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(date -u -d "$release_date" +%s)}
export TZ=UTC LC_ALL=C.UTF-8
name=WrenGateDiscovery-$version-windows-x64
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name" "$out"
cp "$@" "$stage/$name/"
# Windows' own editors want CRLF line ends.
sed 's/$/\r/' "$top/LICENSES/MIT.txt" >"$stage/$name/LICENSE.txt"
sed 's/$/\r/' "$top/packaging/windows/README.txt" >"$stage/$name/README.txt"
cp "$top/resources/icons/wrengate-discovery.ico" "$stage/"
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

rm -f "$out/$name.zip"
(cd "$stage" && find "$name" -type f | sort | zip -q -X -D "$out/$name.zip" -@)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage/$name" -DICON="$stage/wrengate-discovery.ico" \
    -DOUTFILE="$out/$name-setup.exe" "$top/packaging/windows/WGDiscover.nsi" >/dev/null
# Each version its own product code, the same for every build of it, so that the next one
# replaces it in place.
cp "$stage/wrengate-discovery.ico" "$stage/$name/"
(cd "$stage/$name" && wixl -a x64 -D Version="$version" \
    -D ProductCode="$(uuidgen --sha1 --namespace @dns --name "$version.discovery.wrengate.invalid")" \
    -o "$out/$name.msi" "$top/packaging/windows/WGDiscover.wxs")
