#!/usr/bin/env bash
# Installs the Debian packages that building, packaging and running the program need; with
# --tests, also what the tests, the labs and the benchmarks need. Quick when all are there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config libcli11-dev
    qt6-base-dev libgl-dev libxcb1-dev libqt6svg6 qt6-tools-dev qt6-l10n-tools
    fonts-dejavu-core
    dpkg-dev file iproute2
)
if [ "${1:-}" = --tests ]; then
    packages+=(
        libgtest-dev googletest libbenchmark-dev
        jq nftables ufw
        xvfb x11-apps x11-utils x11-xserver-utils xclip openbox imagemagick xdotool
        qt6ct at-spi2-core python3-pyatspi dbus-bin
        desktop-file-utils appstream lintian man-db shellcheck
        clang libclang-rt-14-dev
        g++-mingw-w64-x86-64-posix wine64
    )
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
