#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Every file of the tree says under which licence it may be passed on: REUSE's own linter, and
# Debian's licensecheck as a sponsor runs it.
# Usage: licence_test.sh SOURCE_DIR
set -u
support=$(cd "$(dirname "$0")/support" && pwd)
cd "$1" || exit 1
for tool in reuse licensecheck; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
status=0
# REUSE.toml is read since reuse 3.0; an older one (Debian 12's) lints a copy of the tree with the
# same annotations in the .reuse/dep5 it reads.
# "reuse 1.1.2" (Debian 12), "reuse, version 5.0.2" (Debian 13)
major=$(reuse --version | grep -oE '[0-9]+\.[0-9]+' | head -n 1)
if [ "${major%%.*}" -lt 3 ]; then
    copy=$(mktemp -d)
    git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"
    mkdir "$copy/.reuse"
    python3 "$support/reuse_dep5.py" REUSE.toml >"$copy/.reuse/dep5" || status=1
    (cd "$copy" && reuse lint) || status=1
    rm -rf "$copy"
else
    reuse lint || status=1
fi
# The changelog and the source format have no room for a notice; REUSE.toml covers them.
unnamed=$(git ls-files -z --cached --others --exclude-standard |
    xargs -0 licensecheck --shortname-scheme=spdx |
    grep -v -e ': MIT$' -e '^debian/changelog:' -e '^debian/source/format:' -e '^debian/copyright:')
if [ -n "$unnamed" ]; then
    echo "licensecheck names no MIT licence in:"
    echo "$unnamed"
    status=1
fi
# What software centres show comes from the AppStream files: the licence they declare is the
# one LICENSE grants.
# licensecheck passes over a file called LICENSE; a copy by another name is read.
copy=$(mktemp --suffix=.txt)
cp LICENSE "$copy"
granted=$(licensecheck --shortname-scheme=spdx "$copy" | sed 's/^.*: //')
rm -f "$copy"
for metainfo in $(git ls-files '*.metainfo.xml*'); do
    declared=$(sed -n 's#.*<project_license>\(.*\)</project_license>.*#\1#p' "$metainfo")
    if [ "$declared" != "$granted" ]; then
        echo "$metainfo declares the licence '$declared'; LICENSE grants $granted"
        status=1
    fi
done
exit $status
