#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# Checks the packages that dpkg-buildpackage made in FOLDER as lintian and a user see them:
# installs them on this machine, tries what they ship, then purges them and finds nothing left.
#   install_test.sh FOLDER PACKAGE_VERSION UPSTREAM_VERSION
set -u
folder=$1 version=$2 upstream=$3
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"
# shellcheck source=tests/lab/firewalld.sh
source "$(dirname "$0")/../lab/firewalld.sh"

if [ "$(id -u)" != 0 ]; then
    echo "installing packages needs root"
    exit 77
fi
packages=(wrengate-discovery-common wrengate-discovery-tools wrengate-discovery)
installed() { dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qvx 'not-installed'; }
for package in "${packages[@]}"; do
    if installed "$package"; then
        echo "$package is already on this machine; remove it first, the test installs and purges it"
        exit 77
    fi
done

common="usr/lib/firewalld/services/wrengate-discovery.xml
usr/share/doc/wrengate-discovery-common/README.md.gz
usr/share/doc/wrengate-discovery-common/SECURITY.md
usr/share/doc/wrengate-discovery-common/changelog.Debian.gz
usr/share/doc/wrengate-discovery-common/copyright
usr/share/lintian/overrides/wrengate-discovery-common"
tools="usr/bin/wgfind
usr/bin/wgsim
usr/share/bash-completion/completions/wgfind
usr/share/bash-completion/completions/wgsim
usr/share/doc/wrengate-discovery-tools/changelog.Debian.gz
usr/share/doc/wrengate-discovery-tools/copyright
usr/share/lintian/overrides/wrengate-discovery-tools
usr/share/man/man1/wgfind.1.gz
usr/share/man/man1/wgsim.1.gz
usr/share/metainfo/org.wrengate.Discovery.Tools.metainfo.xml"
window="usr/bin/WGDiscover
usr/share/applications/org.wrengate.Discovery.desktop
usr/share/doc/wrengate-discovery/changelog.Debian.gz
usr/share/doc/wrengate-discovery/copyright
usr/share/icons/hicolor/128x128/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/16x16/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/256x256/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/32x32/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/48x48/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/64x64/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/scalable/apps/org.wrengate.Discovery.svg
usr/share/lintian/overrides/wrengate-discovery
usr/share/man/man1/WGDiscover.1.gz
usr/share/metainfo/org.wrengate.Discovery.metainfo.xml"
deb() { local matches=("$folder/$1_${version#*:}_"*.deb); echo "${matches[0]}"; }
files_of() { dpkg-deb -c "$(deb "$1")" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort; }
check "the shared package holds the firewall service and the documentation" test "$(files_of wrengate-discovery-common)" = "$common"
check "the tools' package holds the tools, their pages and completions" \
    test "$(files_of wrengate-discovery-tools)" = "$tools"
check "the window's package holds the window, its menu entry, icons and metadata" \
    test "$(files_of wrengate-discovery)" = "$window"
for package in wrengate-discovery wrengate-discovery-tools; do
    check "$package has its debugging symbols in a package of their own" test -f "$(deb "$package-dbgsym")"
done

# The .changes holds the source package too. Debian 12's lintian predates the Standards-Version,
# the Static-Built-Using field and debian/watch's format; unstable's, which an upload is checked
# with, knows them and would call an override of them unused (debian/README.source).
lintian=$(lintian --pedantic -I -E --tag-display-limit 0 "$folder"/*.changes 2>&1 |
    grep -v -e 'root privileges' \
        -e '^W: wrengate-discovery-tools\(-dbgsym\)\?: unknown-field Static-Built-Using$' \
        -e '^W: wrengate-discovery source: newer-standards-version 4\.7\.4 (current is 4\.6\.2)$' \
        -e '^W: wrengate-discovery source: missing-debian-watch-file-standard \[debian/watch\]$')
echo "lintian: ${lintian:-nothing}"
check "lintian finds no error, warning or pedantic tag" bash -c "! grep -q '^[EWP]:' <<<'$lintian'"

field() { dpkg-deb -f "$(deb "$1")" "$2"; }
check "the tools are Multi-Arch: foreign" test "$(field wrengate-discovery-tools Multi-Arch)" = foreign
check "the tools need no Qt" bash -c "! grep -qi qt <<<'$(field wrengate-discovery-tools Depends)'"
for library in libqt6widgets6 qt6-qpa-plugins libqt6svg6 libc6; do
    check "the window needs $library" grep -q "$library" <<<"$(field wrengate-discovery Depends)"
done
check "the window is not tied to one exact Qt build" \
    bash -c "! grep -q qt6-base-abi <<<'$(field wrengate-discovery Depends)'"
for package in wrengate-discovery wrengate-discovery-tools; do
    check "$package needs the shared package of the same version" \
        grep -qF "wrengate-discovery-common (= $version)" <<<"$(field "$package" Depends)"
    echo "$package: $(stat -c %s "$(deb "$package")") bytes, depends on: $(field "$package" Depends)"
done

# firewalld running as on a desktop, in a network namespace and on a bus of its own, which the
# packages' maintainer scripts are pointed at.
firewalld_folder=$(mktemp -d)
purge() { apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1; }
trap 'purge; firewalld_down; rm -rf "$firewalld_folder"' EXIT
check "firewalld runs beside the test" firewalld_up "$firewalld_folder" unshare --net
export DBUS_SYSTEM_BUS_ADDRESS=$FIREWALLD_BUS
install_log=$(mktemp)
check "the packages install" bash -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    --no-install-recommends '$(deb wrengate-discovery-common)' '$(deb wrengate-discovery-tools)' \
    '$(deb wrengate-discovery)' >'$install_log' 2>&1 || { cat '$install_log'; false; }"
rm -f "$install_log"
check "a running firewalld takes the service at once" \
    firewall_cmd --add-service=wrengate-discovery
check "wgfind gives the release's version" \
    test "$(unshare --net wgfind --version)" = "wgfind $upstream"
check "man wgfind shows its page" bash -c "man -P cat wgfind 2>/dev/null | grep -q 'find the WrenGate devices'"
check "man WGDiscover shows its page" bash -c "man -P cat WGDiscover 2>/dev/null | grep -q 'WrenGate'"
# shellcheck disable=SC2016 # the inner shell expands them
check "the completion offers wgfind's options" bash -c '
    source /usr/share/bash-completion/bash_completion
    source /usr/share/bash-completion/completions/wgfind
    COMP_WORDS=(wgfind --ea); COMP_CWORD=1; COMP_LINE="wgfind --ea"; COMP_POINT=11
    _wgfind; [ "${COMPREPLY[*]}" = --each-interface ]'
desktop=/usr/share/applications/org.wrengate.Discovery.desktop
check "the menu entry is valid" desktop-file-validate "$desktop"
check "the menu entry starts an installed program" test -x "/usr/bin/$(sed -n 's/^Exec=//p' "$desktop")"
for component in org.wrengate.Discovery org.wrengate.Discovery.Tools; do
    metainfo=/usr/share/metainfo/$component.metainfo.xml
    validation=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1)
    check "the AppStream component $component is valid" test $? = 0
    echo "$validation" | grep '^[A-Z]:'
    check "$component draws no error or warning, pedantic included" bash -c "! grep -q '^[EW]:' <<<'$validation'"
    check "$component names the release" grep -qF "<release version=\"$upstream\"" "$metainfo"
    check "$component's metadata is under the licence its file names, MIT" \
        grep -qF '<metadata_license>MIT</metadata_license>' "$metainfo"
done
check "the window's component describes the window only, with its screenshot" python3 -c "
import sys, xml.etree.ElementTree as t
root = t.parse(sys.argv[1]).getroot()
binaries = [b.text for b in root.iter('binary')]
sys.exit(binaries != ['WGDiscover'] or root.find('screenshots/screenshot/image') is None)" \
    /usr/share/metainfo/org.wrengate.Discovery.metainfo.xml
check "the tools' component is a console application with wgfind and wgsim" python3 -c "
import sys, xml.etree.ElementTree as t
root = t.parse(sys.argv[1]).getroot()
sys.exit(root.get('type') != 'console-application' or
         sorted(b.text for b in root.iter('binary')) != ['wgfind', 'wgsim'])" \
    /usr/share/metainfo/org.wrengate.Discovery.Tools.metainfo.xml
check "the firewall service lets in UDP from the devices' port" python3 -c "
import sys, xml.etree.ElementTree as t
port = t.parse(sys.argv[1]).getroot().find('source-port')
sys.exit(port is None or port.attrib != {'protocol': 'udp', 'port': '30718'})" \
    /usr/lib/firewalld/services/wrengate-discovery.xml
check "the tools name CLI11 as built into them" \
    grep -q '^cli11 (= ' <<<"$(field wrengate-discovery-tools Static-Built-Using)"
check "the tools' copyright file carries CLI11's licence" \
    grep -q 'Redistributions in binary form must reproduce' /usr/share/doc/wrengate-discovery-tools/copyright
check "every library the programs need is there" \
    bash -c "! ldd /usr/bin/WGDiscover /usr/bin/wgfind /usr/bin/wgsim | grep -q 'not found'"

# Removed while a zone still allows the service: firewalld keeps a copy of its definition and
# still loads its configuration, and the removal names the zone with what drops it; installed
# again, the package's own definition is firewalld's again.
firewall_cmd --permanent --zone=public --add-service=wrengate-discovery >/dev/null
# apt-get passes on what the maintainer scripts say with its own output.
removal=$(apt-get remove -y -qq "${packages[@]}" 2>&1)
check "removed while zone public allows the service, the removal says so, with the commands" \
    grep -qF "wrengate-discovery-common: firewalld's zone public allows wrengate-discovery, which firewalld keeps until you run: firewall-cmd --permanent --zone=public --remove-service=wrengate-discovery && firewall-cmd --permanent --delete-service=wrengate-discovery" <<<"$removal" ||
    echo "    the removal said: $(grep -v "Reading database" <<<"$removal")"
check "and firewalld still loads its configuration" firewall_cmd --reload
check "with the service still allowed in the zone" \
    firewall_cmd --zone=public --query-service=wrengate-discovery
kept() { firewall_cmd --permanent --service=wrengate-discovery --get-description | grep -q '^Kept when'; }
check "installed again, the package's own definition is firewalld's again" bash -c \
    "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
         '$(deb wrengate-discovery-common)' '$(deb wrengate-discovery-tools)' \
         '$(deb wrengate-discovery)' >/dev/null 2>&1 &&
     $(declare -f kept firewall_cmd); FIREWALLD_BUS='$FIREWALLD_BUS'; ! kept"
firewall_cmd --permanent --zone=public --remove-service=wrengate-discovery >/dev/null
firewall_cmd --reload

check "the packages purge" purge
check "and the running firewalld no longer knows the service" \
    bash -c "! DBUS_SYSTEM_BUS_ADDRESS='$FIREWALLD_BUS' firewall-cmd --get-services | grep -qw wrengate-discovery"
for package in "${packages[@]}"; do
    check "$package is gone" bash -c "$(declare -f installed); ! installed $package"
done
left=$(printf '%s\n%s\n%s\n' "$common" "$tools" "$window" | while read -r file; do
    [ -e "/$file" ] && echo "/$file"; done)
check "nothing the packages held is left${left:+: $left}" test -z "$left"
check "no folder of theirs is left" bash -c "! ls -d /usr/share/doc/wrengate-discovery* 2>/dev/null"
checks_summary
