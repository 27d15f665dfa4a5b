#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# The window with a real screen reader: Orca, with speech-dispatcher, on the lab's desktop with
# the accessibility bus a desktop starts. What Orca says is read from its debug log, where each
# utterance is a "SPEECH OUTPUT" line. Devices answer a second late, as on a real network, a
# fourth one while the user sits on a row, and a fifth floods.
set -u
wgsim=$1 program=$2 shots=$3
here=$(dirname "$0")
# shellcheck source=tests/lab/xlab.sh
source "$here/xlab.sh"
xlab_prepare "$program" "$shots"
launcher=/usr/libexec/at-spi-bus-launcher
for tool in orca speech-dispatcher dbus-daemon "$launcher"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

mkdir -p "$work/browser"
cat >"$work/browser/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >> "$work/opened.log"
EOF
chmod +x "$work/browser/xdg-open"

LAB_SUBNETS=(192.168.100 192.168.101)
LAB_DEVICE_BASE=197
lab_up 5
LAB_WGSIM=$wgsim
LAB_WGSIM_ARGS=("" "--delay 1000" "--delay 1150" "--delay 1300" "--delay 8000")
lab_devices "$work" 1.4.2.0 2.0.7.13 3.1.0.250 4.0.0.4 || exit 1
xlab_up managed

# The user's session: a session bus with the accessibility bus on it, Orca, and speech-dispatcher
# started by Orca as on a desktop, speaking through its dummy module: nothing is heard, and Orca
# logs every utterance all the same.
home=$work/home
mkdir -p "$home/.config/speech-dispatcher" "$home/run"
chmod 700 "$home/run"
printf 'AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\n' \
    >"$home/.config/speech-dispatcher/speechd.conf"
bus="unix:path=$work/session-bus"
session=(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    XDG_RUNTIME_DIR="$home/run" DBUS_SESSION_BUS_ADDRESS="$bus" DISPLAY=":$display")
lab_run desk "$work/bus.log" dbus-daemon --session --nofork --address="$bus"
for ((i = 0; i < 100; i++)); do [ -S "$work/session-bus" ] && break; sleep 0.05; done
lab_run desk "$work/a11y.log" env "${session[@]}" "$launcher" --launch-immediately
log=$work/orca.log
# Orca writes its debug file through a buffer unless the file is a terminal: a pseudo-terminal
# from script(1), which writes each line to the log as it comes.
lab_run desk "$work/orca.out" env "${session[@]}" \
    script -qfec "orca --replace --debug-file /dev/stdout" "$log"
lab_wait_lines "$log" "SPEECH OUTPUT: 'Screen reader on\.'" 1 30 || lab_fail "Orca did not start: $(cat "$work/orca.out")"

# mark: where the log stands now; what Orca says after an action is read from there on.
mark() { wc -l <"$log"; }
# heard [MARK]: Orca's utterances since MARK (the start), one a line, each after the time Orca
# said it; an utterance over several lines is joined into one, its trailing full stop left out.
heard() {
    tail -n +"$((${1:-0} + 1))" "$log" | python3 -c '
import re, sys
log = sys.stdin.read().replace("\r", "")
for time, said in re.findall(r"^(\S+) - SPEECH OUTPUT: \x27(.*?)\x27\s*(?:\{|$)", log, re.M | re.S):
    print(time, " ".join(said.split()).rstrip(". "))'
}
# spoken_since MARK: the utterances alone.
spoken_since() { heard "$1" | cut -d' ' -f2-; }
# says MARK TEXT [SECONDS]: waits until Orca has said TEXT since MARK, at most SECONDS (10).
says() {
    local until=$((SECONDS + $(lab_deadline "${3:-10}")))
    until spoken_since "$1" | grep -qxF "$2"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}
# says_matching MARK PATTERN: as says, for an utterance that matches an extended PATTERN.
says_matching() {
    local until=$((SECONDS + $(lab_deadline 10)))
    until spoken_since "$1" | grep -qE "$2"; do
        [ "$SECONDS" -lt "$until" ] || return 1
        sleep 0.1
    done
}
# not_said MARK TEXT: Orca has not said TEXT since MARK.
not_said() { ! spoken_since "$1" | grep -qF "$2"; }
# times MARK TEXT: how often Orca said TEXT since MARK.
times() { spoken_since "$1" | grep -cxF "$2"; }
# press KEYS...: keys to the window, as a user types them; the mark before them is in $before.
press() {
    before=$(mark)
    desk xdotool key "$@"
}
address() { lab_device_address "$1"; }
# where_am_i_after_refresh HOW: once the new answers have come, Orca's where-am-I tells of the
# list itself, as at start, not of a cell that went with the old rows; and the first Down reads
# the whole first row.
where_am_i_after_refresh() {
    press KP_Enter
    check "where-am-I after Refresh $1 tells of the list and its rows, as many as devices" \
        says_matching "$before" '^table with ([0-9]+) rows 2 columns \1 devices$' ||
        echo "    (Orca said: $(spoken_since "$before" | tr '\n' '|'))"
    press Down
    check "and the first Down reads the first row's address" says "$before" "$(address 1)"
    check "and its version" says "$before" "WrenGate v1.4.2.0"
}

before=$(mark)
start_program "$work/browser:/usr/bin:/bin" "${session[@]}"
pid=$!
window=$(program_window "$pid") || exit 1
check "at start Orca names the window and the list" says "$before" "Devices"
check "and says the count once the answers came, a second late" says "$before" "notification 3 devices"
shot screen-reader-start "$window"

press Down
first_row=$before
check "Down: Orca reads the first row's address" says "$before" "$(address 1)"
check "and its version" says "$before" "WrenGate v1.4.2.0"
press Down
check "Down again: the second row's address" says "$before" "$(address 2)"
check "and version" says "$before" "WrenGate v2.0.7.13"
check "each cell of the first row was said once" test \
    "$(($(times "$first_row" "$(address 1)") - $(times "$before" "$(address 1)"))) $(($(times "$first_row" "WrenGate v1.4.2.0") - $(times "$before" "WrenGate v1.4.2.0")))" = "1 1"
press Up
check "Up: back on the first row" says "$before" "$(address 1)"
press Tab
check "Tab: the focus leaves the list for Refresh" says "$before" "Refresh push button"
press shift+Tab
check "Shift+Tab: back in the list, Orca names the row" says "$before" "$(address 1)"

check "a device that answers while the user moves among the rows: Orca says the new count" \
    says "$first_row" "notification 4 devices" 20
press Return
check "Enter on the row opens it in the browser" \
    lab_wait_lines "$work/opened.log" "^http://$(address 1)/\$" 1

# Refresh from the focused Open button: the emptied list disables the button, and the focus goes
# to the list, never on to Cancel, where the user's next Enter would end the program.
press Tab Tab
check "Tab Tab from the selected row: on the Open button" says "$before" "Open in browser.. push button"
press alt+r
first_refresh=$before
check "Alt+R there: Orca says the emptied list" says "$before" "notification No devices"
check "and the focus goes to the list" says "$before" "Devices"
check "not on to Cancel" not_said "$before" "Cancel push button"
check "the new count comes" says "$before" "notification 3 devices"
where_am_i_after_refresh "from the Open button"
press Down
# The late device answers each request 8 s after it; its answer to this Refresh would otherwise
# land in the middle of the next one's checks.
check "the late device answers this Refresh too" says "$first_refresh" "notification 4 devices" 20

press alt+r
check "Alt+R in the list: Orca says the emptied list" says "$before" "notification No devices"
check "and then the new count" says "$before" "notification 3 devices"
refreshed=$before
where_am_i_after_refresh "in the list"
before=$refreshed
check "the emptied list is said before the new count" bash -c \
    "test \"\$(printf '%s\n' \"\$1\" | grep -n -m1 -xF 'notification No devices' | cut -d: -f1)\" -lt \
          \"\$(printf '%s\n' \"\$1\" | grep -n -m1 -xF 'notification 3 devices' | cut -d: -f1)\"" \
    _ "$(spoken_since "$before")"
check "the program ends cleanly" closes_cleanly "$pid" "$window"

# A device that answers at once and three a second later: what Orca says as the list gets the
# focus agrees with the rows it reads, and no count is said twice.
lab_simulator dev5 "$work/dev5-prompt.log" --device-version 5.0.0.5
before=$(mark)
start_program "$work/browser:/usr/bin:/bin" "${session[@]}"
pid=$!
window=$(program_window "$pid") || exit 1
check "a prompt device and three late ones: Orca says the final count" \
    says "$before" "notification 4 devices"
sleep 1
at_start=$(spoken_since "$before")
echo "--- at start: ${at_start//$'\n'/|}"
rows=$(sed -n -E 's/^table with ([0-9]+) rows? 2 columns$/\1/p' <<<"$at_start" | head -n 1)
described=$(grep -A1 -E '^table with [0-9]+ rows? 2 columns$' <<<"$at_start" | sed -n -E '2s/^([0-9]+) devices?$/\1/p')
check "as the list gets the focus, Orca reads as many devices as rows (${rows:-?} rows, ${described:-no} devices)" \
    test -n "${rows:-}" -a "${described:-0}" = "${rows:-x}"
check "and no count is said twice" \
    test -z "$(grep -E '^(notification )?([0-9]+ devices?|No devices)$' <<<"$at_start" | sed 's/^notification //' | sort | uniq -d)"
check "the program ends cleanly" closes_cleanly "$pid" "$window"
lab_stop dev5-prompt

# A flood: Orca hears the count at most about once a second, not at each delivery.
lab_simulator dev5 "$work/dev5.log" --answers 100000 --rate 20000
before=$(mark)
start_program "$work/browser:/usr/bin:/bin" "${session[@]}"
pid=$!
window=$(program_window "$pid") || exit 1
flood_started=$SECONDS
lab_wait_lines "$work/dev5.log" '^request from ' 1
# What Orca says while the flood lasts (100,000 replies at 20,000/s).
sleep 5
counts=$(spoken_since "$before" | grep -c '^notification [0-9]* devices$')
seconds=$((SECONDS - flood_started))
check "under a flood Orca says the count $counts times in $seconds s: about once a second at most" \
    test "$counts" -ge 2 -a "$counts" -le $((seconds + 1))
check "the flooded program ends cleanly" closes_cleanly "$pid" "$window"
lab_stop dev5

# The error box, with nothing to carry the request.
lab_unplug
before=$(mark)
start_program "$work/browser:/usr/bin:/bin" "${session[@]}"
pid=$!
box=$(wait_visible 'WrenGate Discovery')
check "Orca reads the error box's text" says "$before" "Socket Error # 101 Network is unreachable"
keys_to "$box" Return
window=$(wait_visible 'WrenGate Discovery')
closes_cleanly "$pid" "$window" >/dev/null
lab_plug

echo "--- what Orca said"
heard
[ "$failures" = 0 ] || cat "$work/program.log"
checks_summary
