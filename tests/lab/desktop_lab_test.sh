#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The window as a citizen of the user's desktop, in the lab under a real X server with a window
# manager: a light and a dark colour scheme, scales of 1, 1.5 and 2, the icon it offers, the
# desktop entry it belongs to, and what a screen reader learns of it.
set -u
wgsim=$1 program=$2 shots=$3 desktop_entry=$4
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program" "$shots"
themes=$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platformthemes
[ -e "$themes/libqt6ct.so" ] || { echo "SKIP: qt6ct is not installed"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: pyatspi is not installed"; exit 77; }
command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }

# The dark scheme a user picks in qt6ct; its Base, Window and Text colours are checked below.
mkdir -p "$work/dark/qt6ct"
cat >"$work/dark/qt6ct/qt6ct.conf" <<CONF
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF
dark=(QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/dark")
dark_base='#3D3D3D' dark_window='#222020'

lab_up_wide "$wgsim" "$work" || exit 1
XLAB_SCREEN=1280x800x24 xlab_up managed

# pixel X Y: the colour of one pixel of the window, as #RRGGBB.
pixel() {
    desk import -window "$window" png:- | convert - -crop "1x1+$1+$2" txt:- |
        grep -o -m1 '#[0-9A-F]\{6\}'
}
# The places of the house's own colours in row N, relative to the house.
house_pixels() {
    local left top bottom
    read -r left top bottom < <(house "$1")
    desk import -window "$window" png:- | convert - -crop "32x32+$left+$top" txt:- |
        grep -i -E '#(1F5FBF|0D3A80|CFE3FF|2F7DE0) ' | cut -d: -f1
}
# contrast COLOUR COLOUR: the contrast ratio of two #RRGGBB colours, as the accessibility
# guidelines define it, from 1 to 21.
contrast() {
    python3 - "$@" <<'EOF'
import sys
def luminance(hex_colour):
    linear = []
    for i in (1, 3, 5):
        c = int(hex_colour[i:i + 2], 16) / 255
        linear.append(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4)
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
darker, lighter = sorted(luminance(c) for c in sys.argv[1:3])
print(f"{(lighter + 0.05) / (darker + 0.05):.2f}")
EOF
}
# focus_at_start SCHEME: as the window opens, with the focus in the list and no row selected,
# the list's focus frame stands out from its background at least 3:1; keeps a screenshot.
focus_at_start() {
    local y=$((17 + 40 * 3 + 30)) frame base ratio
    rows_shown 3
    shot "focus-$1-1x" "$window"
    frame=$(pixel 1 "$y") base=$(pixel 200 "$y")
    ratio=$(contrast "$frame" "$base")
    check "$1 scheme: at start the list's focus frame stands out ($frame on $base, $ratio:1)" \
        awk -v ratio="$ratio" 'BEGIN { exit !(ratio >= 3) }'
}
# button_focus SCHEME: Tab from the list to Refresh; its focus frame, down its left edge, stands
# out at least 3:1 from the window around it and from the button's face; keeps a screenshot and
# gives the focus back to the list.
button_focus() {
    local height y frame around face
    height=$(desk xwininfo -id "$window" | sed -n 's/^ *Height: //p')
    # Refresh is 8 px from the left, 25 px high, 5 px above the bottom edge.
    y=$((height - 5 - 25 + 12))
    keys_to "$window" Tab
    sleep 0.3
    shot "button-focus-$1-1x" "$window"
    frame=$(pixel 8 "$y") around=$(pixel 5 "$y") face=$(pixel 13 "$y")
    check "$1 scheme: the focused button's frame stands out from the window ($frame on $around, $(contrast "$frame" "$around"):1)" \
        awk -v ratio="$(contrast "$frame" "$around")" 'BEGIN { exit !(ratio >= 3) }'
    check "$1 scheme: and from the button's face ($frame on $face, $(contrast "$frame" "$face"):1)" \
        awk -v ratio="$(contrast "$frame" "$face")" 'BEGIN { exit !(ratio >= 3) }'
    keys_to "$window" shift+Tab
}
# shoot_selected NAME: waits for the three rows, selects the second by keyboard, which is when a
# focus frame is drawn too, and keeps a screenshot called NAME.
shoot_selected() {
    rows_shown 3
    keys_to "$window" shift+Tab Tab Down Down
    shot "$1" "$window"
}

start_program /usr/bin:/bin
pid=$!
window=$(program_window "$pid") || exit 1
focus_at_start light
button_focus light
shoot_selected look-light-1x
check "the house is drawn the same in a selected and an unselected row" \
    test -n "$(house_pixels 0)" -a "$(house_pixels 0)" = "$(house_pixels 1)"
icons=$(desk xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -d 'Icon ()')
check "the window offers its 16x16 icon first" test "$(echo "$icons" | head -n 1)" = 16x16
check "and larger ones for title bars and task bars that ask for more (${icons//$'\n'/ })" \
    test "$(echo "$icons" | grep -c -v 16x16)" -ge 3
desk xclip -selection clipboard -i </dev/null
keys_to "$window" ctrl+c
check "Ctrl+C puts the selected row's address on the clipboard" \
    test "$(desk xclip -o -selection clipboard)" = 192.168.100.199
check "and in the primary selection" test "$(desk xclip -o -selection primary)" = 192.168.100.199
# Motif hints: flags, functions, decorations. Maximise is neither a function nor a button of
# the window; openbox offers it for every resizable window whatever the hints say.
read -r _ functions decorations _ < <(desk xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
check "the window tells the window manager it has no Maximize ($functions, $decorations)" \
    test $((functions & 0x10)) = 0 -a $((decorations & 0x40)) = 0 -a $((functions & 0x2e)) = $((0x2e))
wm_class=$(desk xprop -id "$window" WM_CLASS | sed -n 's/.*= "\(.*\)", "\(.*\)"/\2/p')
check "the window's class ($wm_class) is the desktop entry's StartupWMClass" \
    grep -qxF "StartupWMClass=$wm_class" "$desktop_entry"
check "light scheme: the program ends cleanly" closes_cleanly "$pid" "$window"

start_program /usr/bin:/bin "${dark[@]}"
pid=$!
window=$(program_window "$pid") || exit 1
focus_at_start dark
button_focus dark
shoot_selected look-dark-1x
check "dark scheme: the list's empty part is the scheme's base colour" \
    test "$(pixel 200 $((17 + 40 * 3 + 30)))" = "$dark_base"
check "dark scheme: the button band is the scheme's window colour" \
    test "$(pixel 150 $((300 - 40)))" = "$dark_window"
# Small text is anti-aliased: its brightest pixels come near the scheme's white text colour.
check "dark scheme: the rows' text is drawn in the scheme's light text colour" \
    test "$(desk import -window "$window" png:- | convert - -crop "250x30+140+$((17 + 5))" \
        -colorspace gray -format '%[fx:int(maxima * 100)]' info:)" -ge 75
check "dark scheme: the program ends cleanly" closes_cleanly "$pid" "$window"

lab_unplug
start_program "$PATH" "${dark[@]}"
pid=$!
box=$(wait_visible 'WrenGate Discovery')
shot look-dark-error-box
check "dark scheme: the error box is dark too" \
    test "$(desk import -window "$box" png:- | convert - -crop 1x1+2+2 txt:- |
        grep -o -m1 '#[0-9A-F]\{6\}')" = "$dark_window"
keys_to "$box" Return
window=$(wait_visible 'WrenGate Discovery')
check "after the error box: the program ends cleanly" closes_cleanly "$pid" "$window"
lab_plug

# about SIZE WIDTH HEIGHT: the width and height are SIZE's, give or take 2 pixels; the frame is
# in whole pixels of the screen, the client area in whole scaled pixels.
about() {
    local want_width=${1%x*} want_height=${1#*x}
    test $((want_width - $2)) -le 2 -a $(($2 - want_width)) -le 2 -a \
        $((want_height - $3)) -le 2 -a $(($3 - want_height)) -le 2
}
# scaled_window WHAT SHOT SIZE [NAME=VALUE...]: starts the program with that environment, keeps
# a screenshot called SHOT with the second row selected, and checks the window's outer size;
# sets pid and window.
scaled_window() {
    local what=$1 name=$2 size=$3 width height
    start_program /usr/bin:/bin "${@:4}"
    pid=$!
    window=$(program_window "$pid") || exit 1
    shoot_selected "$name"
    read -r _ _ width height < <(outer_geometry "$window")
    check "$what: the window is ${width}x$height, $size give or take 2" \
        about "$size" "$width" "$height"
}

# scale:outer size of the window at that scale
for scaled in 1.5:675x450 2:900x600; do
    scale=${scaled%%:*} size=${scaled#*:}
    for scheme in light dark; do
        [ "$scheme" = dark ] && env=("${dark[@]}") || env=()
        scaled_window "$scheme at ${scale}x" "look-$scheme-${scale}x" "$size" \
            QT_SCALE_FACTOR="$scale" "${env[@]}"
        check "$scheme at ${scale}x: the program ends cleanly" closes_cleanly "$pid" "$window"
    done
done

# Larger text as desktops set it: the X resource Xft.dpi, which Qt turns into a scale.
for scaled in 120:562x375 144:675x450; do
    dpi=${scaled%%:*} size=${scaled#*:}
    echo "Xft.dpi: $dpi" | desk xrdb -merge
    scaled_window "Xft.dpi $dpi" "look-light-xft$dpi" "$size"
    mapfile -t tops < <(houses | cut -d' ' -f2)
    check "Xft.dpi $dpi: the rows grow with it, $((tops[1] - tops[0])) pixels apart" \
        test $((tops[1] - tops[0])) = $((40 * dpi / 96))
    check "Xft.dpi $dpi: the program ends cleanly" closes_cleanly "$pid" "$window"
done
desk xrdb -remove

report=$(desk dbus-run-session -- /usr/bin/python3 "$here/screen_reader_check.py" "$program" 2>"$work/atspi.log")
echo "$report"
check "a screen reader learns what a sighted user sees" test "$(echo "$report" | grep -c FAILED)" = 0 -a -n "$report"

echo "screenshots: $shots"
[ "$failures" = 0 ] || { echo "--- last program output"; cat "$work/program.log"; cat "$work/atspi.log"; }
checks_summary
