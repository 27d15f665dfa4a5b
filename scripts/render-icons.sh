#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Makes the program icon's renderings from its drawings: the hicolor PNGs and the Windows ICO in
# resources/icons. Run it after changing a drawing, and commit what it makes; lint.icons checks
# that they match.
#   render-icons.sh [FOLDER]   (FOLDER: resources/icons)
set -euo pipefail
resources=$(cd "$(dirname "$0")/../resources" && pwd)
folder=${1:-$resources/icons}
mkdir -p "$folder"
# 16 pixels have a drawing of their own, on that grid; the large drawing blurs there.
rsvg-convert -w 16 -h 16 "$resources/org.wrengate.Discovery-16.svg" -o "$folder/wrengate-discovery-16.png"
for size in 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$resources/org.wrengate.Discovery.svg" \
        -o "$folder/wrengate-discovery-$size.png"
done
# Windows draws 256 pixels from PNG data in the icon, smaller sizes from bitmaps.
icotool --create --output="$folder/wrengate-discovery.ico" \
    "$folder"/wrengate-discovery-{16,32,48}.png --raw="$folder/wrengate-discovery-256.png"
