#!/usr/bin/env bash
# Installs the build into a temporary root and builds the Debian package, then checks both.
set -u
build=$1
source "$(dirname "$0")/../lab/checks.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
expected="usr/bin/WGDiscover
usr/bin/wgfind
usr/bin/wgsim
usr/share/applications/org.wrengate.Discovery.desktop
usr/share/icons/hicolor/128x128/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/16x16/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/256x256/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/32x32/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/48x48/apps/org.wrengate.Discovery.png
usr/share/icons/hicolor/64x64/apps/org.wrengate.Discovery.png
usr/share/metainfo/org.wrengate.Discovery.metainfo.xml"
check "the installed tree holds the programs, the menu entry, the icons and the metadata" \
    test "$(cd "$root" && find . -type f | sed 's|^\./||' | sort)" = "$expected"
desktop=$root/usr/share/applications/org.wrengate.Discovery.desktop
check "the menu entry is valid" desktop-file-validate "$desktop"
check "the menu entry starts an installed program" \
    test -x "$root/usr/bin/$(sed -n 's/^Exec=//p' "$desktop")"
check "the metadata is valid" \
    appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.wrengate.Discovery.metainfo.xml"
check "every library the programs need is there" \
    bash -c "! ldd '$root/usr/bin/WGDiscover' '$root/usr/bin/wgfind' '$root/usr/bin/wgsim' | grep -q 'not found'"

(cd "$build" && cpack -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/*.deb)
check "a Debian package is built" test -f "$deb"
check "it is called wrengate-discovery" test "$(dpkg-deb -f "$deb" Package)" = wrengate-discovery
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 qt6-qpa-plugins libqt6svg6 libc6; do
    check "it depends on $library" grep -q "$library" <<<"$depends"
done
check "it holds what the install holds" \
    test "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | sort)" = "$expected"

checks_summary
