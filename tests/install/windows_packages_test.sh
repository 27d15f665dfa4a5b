#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The Windows installer and zip as a user gets them, under Wine: made again to the same bytes,
# installed silently for the user and for all users, the programs run from where they went, and
# uninstalled silently without a trace. The programs run in a network namespace of the test's
# own, with nothing but a loopback adapter, so that nothing they might send leaves.
# Usage: windows_packages_test.sh SOURCE_DIR PACKAGES_DIR VERSION RELEASE_DATE VERSION_PROBE.exe
#        PROGRAM.exe...
set -u
top=$1 packages=$2 version=$3 release_date=$4 probe=$5
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "SKIP: Wine is not installed"; exit 77; }
if [ -z "${WG_OWN_NETWORK:-}" ]; then
    unshare --net true 2>/dev/null || { echo "SKIP: no network namespace can be made here"; exit 77; }
    exec unshare --net env WG_OWN_NETWORK=1 bash "$0" "$@"
fi
# shellcheck source=tests/lab/checks.sh
source "$top/tests/lab/checks.sh"
name=WrenGateDiscovery-$version-windows-x64
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all
trap '/usr/lib/wine/wineserver64 -k 2>/dev/null; rm -rf "$work"' EXIT

bash "$top/packaging/windows/build_packages.sh" "$top" "$version" "$release_date" "$work/again" "${@:6}"
check "the installer is made again to the same bytes" cmp "$packages/$name-setup.exe" "$work/again/$name-setup.exe"
check "and so is the zip" cmp "$packages/$name.zip" "$work/again/$name.zip"
check "the zip holds the programs, the licence and the README" test "$(unzip -Z1 "$packages/$name.zip")" = \
    "$(printf "$name/%s\n" LICENSE.txt README.txt WGDiscover.exe wgfind.exe wgsim.exe)"

"$wine" wineboot --init >/dev/null 2>&1
run() { "$wine" "$@" 2>/dev/null | tr -d '\r'; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\WrenGateDiscovery'
c=$WINEPREFIX/drive_c
user_dir="$c/users/$(id -un)/AppData/Local/Programs/WrenGate Discovery"
user_menu="$c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/WrenGate Discovery.lnk"
all_dir="$c/Program Files/WrenGate Discovery"
all_menu="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/WrenGate Discovery.lnk"
files() { (cd "$1" 2>/dev/null && find . -type f | sort | tr '\n' ' '); }
installed="./LICENSE.txt ./README.txt ./Uninstall.exe ./WGDiscover.exe ./wgfind.exe ./wgsim.exe "
value() { run reg query "$1" /v "$2" | sed -n "s/.*$2 *REG_[A-Z_]* *//p"; }

# An installer started under Wine returns at once; the uninstaller even runs from a copy of
# itself. Wine's server ends once every program it ran has.
wine_quiet() { "$wine" "$@" >/dev/null 2>&1; /usr/lib/wine/wineserver64 -w; }

wine_quiet "$packages/$name-setup.exe" /S
check "/S installs for the user, every file" test "$(files "$user_dir")" = "$installed"
check "with a Start-menu entry" test -f "$user_menu"
check "Apps & features lists it with its name, version and publisher" \
    test "$(value "$key" DisplayName)|$(value "$key" DisplayVersion)|$(value "$key" Publisher)" = \
    "WrenGate Discovery|$version|WrenGate Discovery developers"
check "wgfind.exe runs from where it went" \
    grep -q "^wgfind $version" <(run "$user_dir/wgfind.exe" --version)
check "so does wgsim.exe" grep -q "^wgsim $version" <(run "$user_dir/wgsim.exe" --version)
run "$probe" "$user_dir/WGDiscover.exe" "$user_dir/wgfind.exe" "$user_dir/wgsim.exe" >"$work/versions"
for program in "WGDiscover|WrenGate Discovery" "wgfind|WrenGate Discovery on the command line" \
    "wgsim|WrenGate Discovery's device simulator"; do
    check "${program%%|*}.exe carries its version for Explorer and inventories" \
        grep -qF "${program%%|*}.exe$(printf '\t%s' "WrenGate Discovery" "${program#*|}" "$version" \
            "${program%%|*}.exe")" "$work/versions" || shown "$work/versions"
done
# Apps & features shows the size from the entry, in KiB.
size=$(value "$key" EstimatedSize)
files_kib=$(find "$user_dir" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
check "Apps & features has the size installed ($((size)) KiB, the files $files_kib KiB)" \
    test $((size)) -ge $((files_kib - 8)) -a $((size)) -le $((files_kib + 8))
# uninstall KEY: runs the quiet uninstall that Apps & features has for the entry.
uninstall() {
    local quiet program
    quiet=$(value "$1" QuietUninstallString)
    program=${quiet#\"}
    program=$(run winepath -u "${program%%\"*}")
    # shellcheck disable=SC2086 # the options as Windows splits them: words without quotes
    wine_quiet "$program" ${quiet#\"*\" }
}
uninstall "$key"
check "its quiet uninstall removes every file" test ! -e "$user_dir" ||
    find "$user_dir" -mindepth 1 -printf '    left: %P\n'
check "the Start-menu entry" test ! -e "$user_menu"
check "and the Apps & features entry" test -z "$(value "$key" DisplayName)"
check "the folder was not put on PATH, unless asked" test -z "$(value 'HKCU\Environment' Path)"

# /AddToPath: the folder after what the user's PATH held, and only it taken off again.
run reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\Tools' /f >/dev/null
wine_quiet "$packages/$name-setup.exe" /S /AddToPath
user_windows_dir=$(run winepath -w "$user_dir")
check "/AddToPath puts the folder on the user's PATH, after what it held" \
    test "$(value 'HKCU\Environment' Path)" = "C:\Tools;$user_windows_dir" ||
    echo "   PATH: $(value 'HKCU\Environment' Path), the folder: $user_windows_dir"
uninstall "$key"
check "and the uninstall takes it off again, and nothing else" \
    test "$(value 'HKCU\Environment' Path)" = 'C:\Tools'

wine_quiet "$packages/$name-setup.exe" /S /AllUsers
check "/S /AllUsers installs in Program Files" test "$(files "$all_dir")" = "$installed"
check "with a Start-menu entry for everyone" test -f "$all_menu"
check "listed for all users" test "$(value "${key/HKCU/HKLM}" DisplayVersion)" = "$version"
uninstall "${key/HKCU/HKLM}"
check "and uninstalled without a trace" \
    test ! -e "$all_dir" -a ! -e "$all_menu" -a -z "$(value "${key/HKCU/HKLM}" DisplayName)"
# The Windows Installer package, as software distribution runs it: for every user, silently; an
# older build of the same tree replaced in place; removed without a trace.
msi_properties() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 ~ /^(ProductCode|ProductVersion|UpgradeCode|ALLUSERS)$/'; }
echo "--- the package's properties:"
msi_properties "$packages/$name.msi"
check "the package is for every user, with the product's upgrade code" \
    test "$(msi_properties "$packages/$name.msi" | awk -F'\t' '$1 != "ProductCode" { print $2 }' | xargs)" = \
    "1 $version {2e826757-9420-4c05-b786-3c50753fd91e}"
bash "$top/packaging/windows/build_packages.sh" "$top" 0.9.0 "$release_date" "$work/older" "${@:6}" >/dev/null
product_code() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductCode" { print $2 }'; }
older=$(product_code "$work/older/WrenGateDiscovery-0.9.0-windows-x64.msi") newer=$(product_code "$packages/$name.msi")
check "each version has a product code of its own ($older, $newer)" test -n "$older" -a "$older" != "$newer"
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
wine_quiet msiexec /i "$(run winepath -w "$work/older/WrenGateDiscovery-0.9.0-windows-x64.msi")" /qn
check "msiexec /qn installs the older build in Program Files" test "$(files "$all_dir")" = \
    "./LICENSE.txt ./README.txt ./WGDiscover.exe ./wgfind.exe ./wgsim.exe "
check "listed in Apps & features with its version" test "$(value "$machine_key\\$older" DisplayVersion)" = 0.9.0
wine_quiet msiexec /i "$(run winepath -w "$packages/$name.msi")" /qn
check "the newer package replaces it in place: listed with its version" \
    test "$(value "$machine_key\\$newer" DisplayVersion)" = "$version"
check "and its publisher" test "$(value "$machine_key\\$newer" Publisher)" = "WrenGate Discovery developers"
check "the older one's entry is gone" test -z "$(value "$machine_key\\$older" DisplayVersion)"
check "every file is there" test "$(files "$all_dir")" = "./LICENSE.txt ./README.txt ./WGDiscover.exe ./wgfind.exe ./wgsim.exe "
# Windows puts a package for every user in everyone's Start menu; Wine's msiexec puts it in the
# installing user's.
msi_menu=$all_menu
[ -e "$msi_menu" ] || msi_menu=$user_menu
check "with a Start-menu entry" test -f "$msi_menu"
check "wgfind.exe runs from where it went" grep -q "^wgfind $version" <(run "$all_dir/wgfind.exe" --version)
wine_quiet msiexec /x "$(run winepath -w "$packages/$name.msi")" /qn
check "msiexec /x /qn removes every file" test ! -e "$all_dir/wgfind.exe"
check "the Start-menu entry" test ! -e "$msi_menu"
check "and the Apps & features entry" test -z "$(value "$machine_key\\$newer" DisplayVersion)"
checks_summary
