#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Installs the Debian packages that building, packaging and running the program need; with
# --tests, also what the tests, the labs and the benchmarks need. Quick when all are there.
# What building needs has one home: the Build-Depends of debian/control.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    dpkg-dev
    libqt6svg6 qt6-qpa-plugins fonts-dejavu-core iproute2
)
if [ "${1:-}" = --tests ]; then
    packages+=(
        googletest libbenchmark-dev libxcb1-dev pkg-config
        jq nftables iptables ufw firewalld icinga2-bin nagios4-core
        prometheus-node-exporter zabbix-agent
        xvfb x11-apps x11-utils x11-xserver-utils xclip openbox imagemagick xdotool
        weston qt6-wayland
        qt6ct at-spi2-core python3-pyatspi dbus-bin orca speech-dispatcher
        desktop-file-utils appstream lintian man-db shellcheck bash-completion reuse licensecheck
        librsvg2-bin icoutils
        autopkgtest mmdebstrap clang-tidy clang-format
        clang libclang-rt-dev zip
        g++-mingw-w64-x86-64-posix wine64 fonts-wine nsis wixl msitools uuid-runtime
    )
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done

export DEBIAN_FRONTEND=noninteractive
updated=
update_once() {
    [ -n "$updated" ] || apt-get update -qq
    updated=yes
}
# firewalld starts guarding this machine, and Icinga, Nagios, node exporter and Zabbix's agent
# monitoring it, as soon as they are installed, and again at each boot; the labs run their own, in namespaces of their own. So they
# come in stopped and off: the package and its service.
daemons=(firewalld:firewalld icinga2-bin:icinga2 nagios4-core:nagios4
    prometheus-node-exporter:prometheus-node-exporter zabbix-agent:zabbix-agent)
quiet=()
for daemon in "${daemons[@]}"; do
    [[ " ${missing[*]} " = *" ${daemon%%:*} "* ]] && quiet+=("${daemon#*:}")
done
if [ "${#quiet[@]}" -gt 0 ] && [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
    chmod +x /usr/sbin/policy-rc.d
    trap 'rm -f /usr/sbin/policy-rc.d' EXIT
else
    quiet=()
fi
if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    update_once
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ "${#quiet[@]}" -gt 0 ]; then
    rm -f /usr/sbin/policy-rc.d
    if command -v systemctl >/dev/null; then
        for service in "${quiet[@]}"; do
            systemctl disable --quiet "$service.service" ||
                echo "setup: $service could not be disabled; it may start at the next boot" >&2
        done
    fi
fi
if ! dpkg-checkbuilddeps 2>/dev/null; then
    echo "Installing the Build-Depends of debian/control"
    update_once
    apt-get build-dep -y -qq --no-install-recommends ./
fi
