#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quick when all are there.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config libcli11-dev
    qt6-base-dev libgl-dev libxcb1-dev libqt6svg6 qt6-tools-dev qt6-l10n-tools
    libgtest-dev libbenchmark-dev
    iproute2
    xvfb x11-apps x11-utils openbox imagemagick xdotool jq
    qt6ct at-spi2-core python3-pyatspi dbus-bin
    dpkg-dev desktop-file-utils appstream
    clang libclang-rt-14-dev
    g++-mingw-w64-x86-64-posix wine64 googletest
    fonts-dejavu-core
)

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
