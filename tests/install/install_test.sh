#!/usr/bin/env bash
# Installs the build into a temporary root and builds the Debian packages, then checks them.
set -u
build=$1
# shellcheck source=tests/lab/checks.sh
source "$(dirname "$0")/../lab/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
common="usr/lib/firewalld/services/wrengate-discovery.xml
usr/share/doc/wrengate-discovery-common/changelog.gz
usr/share/doc/wrengate-discovery-common/copyright"
tools="usr/bin/wgfind
usr/bin/wgsim
usr/share/bash-completion/completions/wgfind
usr/share/bash-completion/completions/wgsim
usr/share/doc/wrengate-discovery-tools/changelog.gz
usr/share/doc/wrengate-discovery-tools/copyright
usr/share/man/man1/wgfind.1.gz
usr/share/man/man1/wgsim.1.gz"
window="usr/bin/WGDiscover
usr/share/applications/org.wrengate.Discovery.desktop
usr/share/doc/wrengate-discovery/changelog.gz
usr/share/doc/wrengate-discovery/copyright
usr/share/icons/hicolor/128x128/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/16x16/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/256x256/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/32x32/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/48x48/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/64x64/apps/org.wrengate.Discovery.png
usr/share/man/man1/WGDiscover.1.gz
usr/share/metainfo/org.wrengate.Discovery.metainfo.xml"
files_in() { find "$@" -type f | sed 's|^\./||' | sort; }
check "the installed tree holds the programs, their pages, the menu entry, the icons, the metadata and the firewall service" \
    test "$(cd "$root" && files_in .)" = "$(printf '%s\n%s\n%s\n' "$common" "$tools" "$window" | sort)"
service=$root/usr/lib/firewalld/services/wrengate-discovery.xml
check "the firewall service lets in UDP from the devices' port" \
    python3 -c "import sys, xml.etree.ElementTree as t
port = t.parse(sys.argv[1]).getroot().find('source-port')
sys.exit(port is None or port.attrib != {'protocol': 'udp', 'port': '30718'})" "$service"
desktop=$root/usr/share/applications/org.wrengate.Discovery.desktop
check "the menu entry is valid" desktop-file-validate "$desktop"
check "the menu entry starts an installed program" \
    test -x "$root/usr/bin/$(sed -n 's/^Exec=//p' "$desktop")"
check "the metadata is valid" \
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.wrengate.Discovery.metainfo.xml"
check "every library the programs need is there" \
    bash -c "! ldd '$root/usr/bin/WGDiscover' '$root/usr/bin/wgfind' '$root/usr/bin/wgsim' | grep -q 'not found'"
check "man wgfind shows its page" \
    bash -c "MANPATH='$root/usr/share/man' man -P cat wgfind 2>/dev/null | grep -q 'find the WrenGate devices'"
check "the completion offers wgfind's options" \
    bash -c "source /usr/share/bash-completion/bash_completion 2>/dev/null || _init_completion() { cur=\${COMP_WORDS[COMP_CWORD]}; prev=\${COMP_WORDS[COMP_CWORD-1]}; }
             source '$root/usr/share/bash-completion/completions/wgfind'
             COMP_WORDS=(wgfind --ea); COMP_CWORD=1; COMP_LINE='wgfind --ea'; COMP_POINT=11
             _wgfind; [ \"\${COMPREPLY[*]}\" = --each-interface ]"

(cd "$build" && cpack -B "$work/package" >/dev/null)
# package NAME CONTENTS: checks one package.
package() {
    local matches=("$work"/package/"$1"_*.deb) depends
    local deb=${matches[0]}
    check "$1 is built" test -f "$deb"
    check "$1 holds what the install gave it" \
        test "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)" = "$2"
    check "lintian finds nothing in $1, pedantic included" \
        test -z "$(lintian --pedantic --tag-display-limit 0 "$deb" 2>&1 | grep -v 'root privileges')"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "$1: $(stat -c %s "$deb") bytes, depends on: $depends"
}
package wrengate-discovery-common "$common"
package wrengate-discovery-tools "$tools"
check "the tools' package needs no Qt" bash -c "! dpkg-deb -f $work/package/wrengate-discovery-tools_*.deb Depends | grep -qi qt"
package wrengate-discovery "$window"
for deb in "$work"/package/wrengate-discovery{,-tools}_*.deb; do
    check "$(dpkg-deb -f "$deb" Package) needs the shared package with the firewall service" \
        bash -c "dpkg-deb -f '$deb' Depends | grep -qF 'wrengate-discovery-common (= '"
done
for library in libqt6widgets6 qt6-qpa-plugins libqt6svg6 libc6; do
    check "the window's package depends on $library" \
        bash -c "dpkg-deb -f $work/package/wrengate-discovery_*.deb Depends | grep -q $library"
done
check "the window's package is not tied to one exact Qt build" \
    bash -c "! dpkg-deb -f $work/package/wrengate-discovery_*.deb Depends | grep -q qt6-base-abi"

checks_summary
