#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# End to end in the lab: wgfind on a desk host with two adapters, two devices behind each.
set -u
here=$(dirname "$0")
# shellcheck source=tests/lab/lab.sh
source "$here/lab.sh"
# shellcheck source=tests/lab/checks.sh
source "$here/checks.sh"
# First, so that a testbed that cannot make namespaces skips the lab whatever else it lacks.
lab_skip_unless_possible
# `ip netns exec` binds the desk's own name table over /etc/hosts, which a testbed may not have
# (some container images): the lab then runs in a mount namespace of its own, over a copy of /etc
# that has one, gone with the namespace.
if [ ! -e /etc/hosts ] && [ -z "${LAB_OWN_ETC:-}" ]; then
    # shellcheck disable=SC2016 # the inner shell expands them
    exec unshare --mount --propagation private bash -c '
        copy=$(mktemp -d) && mount -t tmpfs lab-etc "$copy" && cp -a /etc/. "$copy" &&
            : >"$copy/hosts" && mount --bind "$copy" /etc && umount -l "$copy" && rmdir "$copy" &&
            LAB_OWN_ETC=1 exec bash "$@"' bash "$0" "$@"
fi
wgsim=$1 wgfind=$2

work=$(mktemp -d)
monitor_bin=$(mktemp -d)
# The desk host's own name table: `ip netns exec` puts the files here over /etc.
desk_etc="/etc/netns/$(lab_ns desk)"
trap 'lab_down; rm -rf "$work" "$monitor_bin" "$desk_etc"' EXIT
lab_up 2 2
LAB_WGSIM=$wgsim
# The first device answers 300 ms late, as a busy one does.
LAB_WGSIM_ARGS=("" "--delay 300ms" "--answers 2" "" "")
versions=(0 1.0.0.1 2.5.10.0 3.0.0.3 4.4.4.4)
lab_devices "$work" "${versions[@]:1}" || exit 1

wgfind_on_desk() { lab_on desk "$wgfind" "$@"; }
line() { printf '%s\tWrenGate v%s\t%s' "$(lab_device_address "$1")" "${versions[$1]}" "$2"; }

requests() { grep -c '^request from ' "$work/dev$1.log"; }
all_four() { printf '%s\n' "$(line 1 eth0)" "$(line 2 eth0)" "$(line 3 eth1)" "$(line 4 eth1)" | sort; }
# Ctrl+C's signal to a running wgfind (PID), which must end with status 130: CHECK "(status, ms)".
interrupt_ends() {
    local started status took
    started=$(date +%s%N)
    kill -INT "$1"
    lab_wait_exit "$1"
    status=$?
    took=$((($(date +%s%N) - started) / 1000000))
    check "$2 (status $status, ${took} ms)" test "$status" = 130
}

wgfind_on_desk --timeout 1 >"$work/plain.out"
check "a plain search succeeds" test $? = 0
check "it finds the devices behind both adapters, each with its interface" \
    test "$(sort "$work/plain.out")" = "$(printf '%s\n' "$(all_four)" "$(line 2 eth0)" | sort)"
check "each device saw one request" test "$(requests 1) $(requests 3)" = "1 1"

wgfind_on_desk --timeout 1 --each-interface --unique >"$work/each.out"
check "--each-interface is still accepted and does the same, --unique lists each once" \
    test "$(sort "$work/each.out")" = "$(all_four)"

ip -n "$(lab_ns desk)" link set eth1 down
wgfind_on_desk --timeout 1 --unique >"$work/onedown.out"
check "a search with one adapter down still succeeds" test $? = 0
check "and lists the devices behind the adapter that is up" \
    test "$(sort "$work/onedown.out")" = "$(printf '%s\n' "$(line 1 eth0)" "$(line 2 eth0)" | sort)"
wgfind_on_desk --interface eth1 -t 1 2>"$work/down.err"
check_status "an adapter that is down is named as such" $? 2 \
    grep -qx "wgfind: the network interface 'eth1' is down or has no link" "$work/down.err"
ip -n "$(lab_ns desk)" link set eth1 up

before=$(grep -c '^request from ' "$work/dev1.log")
wgfind_on_desk --repeat 2 --interval 800 --timeout 1 >"$work/repeat.out"
check "--repeat 2 sends exactly two requests" \
    test "$(grep -c '^request from ' "$work/dev1.log")" = $((before + 2))
check "and listens a full timeout after the last, so the late answer to each is printed" \
    test "$(grep -c "^$(lab_device_address 1)"$'\t' "$work/repeat.out")" = 2

wgfind_on_desk --timeout 1 --json --unique >"$work/json.out"
check "--json prints one object per answer with the same values" \
    test "$(jq -r '[.host, .version, .interface] | @tsv' "$work/json.out" | sort)" = "$(all_four)"
check "--json splits the version into numbers" \
    jq -s -e 'map(select(.host == "'"$(lab_device_address 2)"'"))
              | length == 1 and (.[0] | .major == 2 and .minor == 5 and .patch == 10 and .build == 0)' \
        "$work/json.out"

late=$(lab_device_address 1)
started=$(date +%s%N)
wgfind_on_desk --timeout 1 --json --interface eth0 >"$work/rtt.out"
# A busy machine may add any delay, but never more than the whole run took.
took=$((($(date +%s%N) - started) / 1000000))
check "rtt_ms of the device that answers 300 ms late is from 300 to the run's ${took} ms ($(jq -r "select(.host == \"$late\") | .rtt_ms" "$work/rtt.out"))" \
    jq -s -e "map(select(.host == \"$late\")) | length == 1 and (.[0].rtt_ms | . >= 300 and . < $took)" \
        "$work/rtt.out"
wgfind_on_desk --timeout 1 --rtt --unique >"$work/rtt.txt"
check "--rtt adds a fourth column, milliseconds with three decimals" bash -c "test -s '$work/rtt.txt' &&
    ! grep -qvP '^10\.23[12]\.0\.1[1-4]\tWrenGate v[0-9.]+\teth[01]\t[0-9]+\.[0-9]{3}\$' '$work/rtt.txt'"

wgfind_on_desk --diagnose >"$work/diagnose.out"
check "--diagnose names both adapters" \
    bash -c "grep -q '^  eth0  $(lab_desk_address)' '$work/diagnose.out' && grep -q '^  eth1  10.232.0.1' '$work/diagnose.out'"
check "--diagnose shows the request into each subnet, through its adapter, from its address" \
    bash -c "grep -qx '  10.231.0.0/24 through eth0 from $(lab_desk_address)' '$work/diagnose.out' &&
             grep -qx '  10.232.0.0/24 through eth1 from 10.232.0.1' '$work/diagnose.out'"
check "and where the default route leads" \
    grep -qx "The default route leads into eth0 ($(lab_desk_address))." "$work/diagnose.out"

# A watch's text line: the sign, the local time with its offset, then the answer's columns.
export WATCH_LINE='^\+\t\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d\t10\.232\.0\.1[34]\tWrenGate v[0-9.]+\teth1$'
# Options and their exit status, one row a case: the arguments, the status, and a check of what
# it printed (standard output in out, standard error in err).
cases=(
    "a fractional timeout, long enough for the late device|-t 0.9 -u|0|test \$(wc -l <out) = 4"
    "--timeout 0 stops once the requests are out|--timeout 0|1|test ! -s out"
    "--count 1 stops after the first answer|--count 1 --timeout 5|0|test \$(wc -l <out) = 1"
    "--quiet prints nothing|-q -t 1|0|test ! -s out -a ! -s err"
    "--quiet prints nothing with --json either|-q -j -t 1|0|test ! -s out -a ! -s err"
    "--interface sends through that adapter only|--interface eth1 -t 1 -u|0|test \"\$(cut -f3 out | sort -u)\" = eth1"
    "an unknown interface is an error|--interface nosuch|2|grep -qx \"wgfind: there is no network interface called 'nosuch' with an IPv4 address; see wgfind --diagnose\" err"
    "--repeat 0 is refused with the range|--repeat 0|2|grep -qx \"wgfind: --repeat takes a whole number from 1 to 1000, not '0'\" err"
    "a bad option: one line, then a pointer to --help|--bogus|2|test \$(wc -l <err) = 2 && grep -q -- --bogus err && grep -q \"Try 'wgfind --help'\" err"
    "--opt=value and short options|--timeout=1 -j -u|0|test \$(jq -s length out) = 4"
    "--version|--version|0|grep -qx 'wgfind [0-9.]*' out"
    "durations take a unit|-t 900ms --interval 1s -r 2 -u|0|test \$(wc -l <out) = 4"
    "-I is --interface|-I eth1 -t 1 -u|0|test \"\$(cut -f3 out | sort -u)\" = eth1"
    "an option given twice is refused plainly|-t 1 -t 2|2|grep -qx 'wgfind: --timeout is given 2 times; give it once' err"
    "--watch with --repeat ends after those searches: a + line each|-w --interval 100 -r 5 -I eth1|0|test \$(grep -cP \"\$WATCH_LINE\" out) = 2 -a \$(wc -l <out) = 2"
    "--watch refuses searches less than 100 ms apart|-w --interval 50ms|2|grep -qx 'wgfind: --interval takes at least 100 milliseconds with --watch' err"
    "--gone-after needs --watch|--gone-after 2|2|grep -q 'gone-after requires --watch' err"
    "--diagnose is not a JSON report|--diagnose -j|2|grep -qx 'wgfind: --json excludes --diagnose' err"
    "nor a watch|--diagnose --watch|2|grep -qx 'wgfind: --watch excludes --diagnose' err"
    "--format json is --json|--format json -t 1 -u|0|test \$(jq -s length out) = 4"
    "--format prometheus reports the search whole, each device once|--format prometheus -t 1 -r 2|0|grep -qx 'wrengate_devices 4' out && test \$(grep -c '^wrengate_device_info{' out) = 4"
    "--format zabbix lists the devices as discovery macros|--format zabbix -t 1|0|test \"\$(jq -r '.[][\"{#HOST}\"]' out | sort | xargs)\" = '10.231.0.11 10.231.0.12 10.232.0.13 10.232.0.14'"
    "an unknown format is refused|--format xml|2|grep -qx \"wgfind: --format takes text, json, prometheus or zabbix, not 'xml'\" err"
    "a report is of a whole search, not a watch|--format zabbix -w|2|grep -qx 'wgfind: --format prometheus and --format zabbix report a whole search: not with --watch, --check, --json, --quiet, --count or --diagnose' err"
    "--output takes a report|--format json --output report|2|grep -qx 'wgfind: --output takes a report: --format prometheus or --format zabbix' err"
)
for row in "${cases[@]}"; do
    IFS='|' read -r what arguments expected verify <<<"$row"
    read -ra words <<<"$arguments"
    wgfind_on_desk "${words[@]}" >"$work/out" 2>"$work/err"
    status=$?
    before_failures=$failures
    check "$what (status $status)" test "$status" = "$expected"
    check "$what: output" bash -c "cd '$work' && $verify"
    [ "$failures" = "$before_failures" ] || shown "$work/out" "$work/err"
done

# --check for monitoring systems: one status line in the monitoring plugins' format (the status,
# a text, then performance data: label=value[unit];warning;critical;min[;max]) and their status.
perf='[a-z_]+=([0-9.]+(ms)?|U);[0-9.:~@]*;[0-9.:~@]*;[0-9.]*(;[0-9.]*)?'
export PLUGIN_LINE="^WRENGATE (OK|WARNING|CRITICAL|UNKNOWN) - [^|]+( \\| $perf( $perf)*)?\$"
# A monitoring system runs its checks as a user of its own, without privileges: here nobody,
# with a copy of wgfind where nobody can run it, whatever the build tree's permissions.
chmod 755 "$monitor_bin"
install -m 755 "$wgfind" "$monitor_bin/wgfind"
# monitored WHAT STATUS PATTERN ARGUMENTS...: a check with these thresholds ends with STATUS, and
# its one line matches the format and PATTERN.
monitored() {
    local what=$1 expected=$2 pattern=$3 status
    shift 3
    lab_on desk setpriv --reuid=nobody --regid=nogroup --clear-groups "$monitor_bin/wgfind" \
        --check "$@" >"$work/check.out" 2>"$work/check.err"
    status=$?
    local before=$failures
    check "--check: $what (status $status)" test "$status" = "$expected"
    check "--check: $what: one line in the plugins' format" \
        bash -c "test \$(wc -l <'$work/check.out') = 1 && grep -qP \"\$PLUGIN_LINE\" '$work/check.out'"
    check "--check: $what: it says so" grep -qP "$pattern" "$work/check.out"
    [ "$failures" = "$before" ] || shown "$work/check.out" "$work/check.err"
}
monitored "OK, run as an unprivileged user, with the devices' number and the late device's round trip" 0 \
    '^WRENGATE OK - 4 devices \| devices=4;;1:;0 rtt_max=[3-9][0-9]{2}\.[0-9]{3}ms;;;0 dropped=0;;;0$' -t 1
monitored "WARNING for a device older than --min-version" 1 \
    "^WRENGATE WARNING - 4 devices; $(lab_device_address 1) runs WrenGate v1\.0\.0\.1, older than WrenGate v2\.0\.0\.0 \|" \
    -t 1 --min-version 2.0.0.0
monitored "CRITICAL for a missing --expect-host" 2 \
    "^WRENGATE CRITICAL - 4 devices; 10\.231\.0\.99 did not answer \|" \
    -t 1 --expect-host "$(lab_device_address 3)" --expect-host 10.231.0.99 --min-version 1.0.0.0
monitored "CRITICAL for fewer than --expect-devices" 2 \
    '^WRENGATE CRITICAL - 4 devices; 5 expected \| devices=4;;5:;0 ' -t 1 --expect-devices 5
monitored "UNKNOWN when the search cannot be made" 3 \
    "^WRENGATE UNKNOWN - there is no network interface called 'nosuch' with an IPv4 address; see wgfind --diagnose\$" \
    --interface nosuch
monitored "CRITICAL with no device, its round trip unknown, so that graphs keep the series" 2 \
    '^WRENGATE CRITICAL - 0 devices; 1 expected \| devices=0;;1:;0 rtt_max=U;;;0 dropped=0;;;0$' -t 0
# A usage error is UNKNOWN too, in the same one line: a monitoring engine records what the
# plugin printed and its status as the service's state.
monitored "UNKNOWN for a value that is no number" 3 \
    "^WRENGATE UNKNOWN - --expect-devices takes a whole number from 0 to 1000000, not 'abc'\$" \
    --expect-devices abc
monitored "UNKNOWN for an option it does not know" 3 '^WRENGATE UNKNOWN - .*--bogus' --bogus
monitored "an empty --min-version, as a definition leaves an argument not given, is no minimum" 0 \
    '^WRENGATE OK - 4 devices \|' -t 1 --min-version ''
wgfind_on_desk --expect-host 10.231.0.11 >/dev/null 2>"$work/check.err"
check_status "--expect-host without --check is refused" $? 2 \
    grep -q 'expect-host requires --check' "$work/check.err"

# Values refused, one row an option: its range in its own unit, then the values.
refusals=(
    "--timeout|a duration from 0 to 3600 seconds, such as 2, 500ms, 2s, 1m or 1h;|nan inf 0x10 1e3 2h -1 ''"
    "--interval|a duration from 0 to 3600000 milliseconds, such as 1000, 500ms, 2s, 1m or 1h;|nan 0x10 1.5h ''"
    "--repeat|a whole number from 1 to 1000,|0 1001 0x10 1e3 1.5 ''"
    "--source-port|a whole number from 1 to 65535,|0 65536 0x50"
)
for row in "${refusals[@]}"; do
    IFS='|' read -r option range values <<<"$row"
    eval "values=($values)"
    for value in "${values[@]}"; do
        wgfind_on_desk "$option" "$value" >/dev/null 2>"$work/refused.err"
        check_status "$option '$value' is refused with its range" $? 2 \
            grep -qxF "wgfind: $option takes $range not '$value'" "$work/refused.err"
    done
done
wgfind_on_desk --interface "" 2>"$work/refused.err"
check_status "an empty --interface is refused" $? 2 \
    grep -qx "wgfind: --interface takes the name of a network interface, not ''" "$work/refused.err"

# What cannot be written is an error, whatever is printed.
for row in "--help|the help" "--version|the version" "--diagnose|the diagnosis"; do
    IFS='|' read -r option what <<<"$row"
    wgfind_on_desk "$option" >/dev/full 2>"$work/full.err"
    check_status "$option to a full output is an error" $? 2 \
        grep -qx "wgfind: cannot write $what: No space left on device" "$work/full.err"
done

# Started with standard output closed, the socket must not take its descriptor and get the answers.
wgfind_on_desk --timeout 1 >&- 2>"$work/closed.err"
check "with standard output closed it succeeds quietly (status $?, $(cat "$work/closed.err"))" \
    test ! -s "$work/closed.err"

# A shell starts a background job with SIGINT ignored; wgfind leaves it so.
before=$(grep -c '^request from ' "$work/dev2.log")
ip netns exec "$(lab_ns desk)" "$wgfind" --watch --interval 100 --repeat 10 --quiet &
finder=$!
lab_wait_lines "$work/dev2.log" '^request from ' $((before + 1))
kill -INT "$finder"
lab_wait_exit "$finder"
check "an ignored SIGINT stays ignored: all ten searches, status $?" \
    lab_wait_lines "$work/dev2.log" '^request from ' $((before + 10)) 2

before=$(grep -c '^request from ' "$work/dev1.log")
wgfind_on_desk --timeout 0 --repeat 3 --interval 200 >/dev/null
check "--timeout 0 --repeat 3 still sends all three requests" \
    lab_wait_lines "$work/dev1.log" '^request from ' $((before + 3)) 2

wgfind_on_desk -t 1 >/dev/full 2>"$work/full.err"
check_status "a full output is an error" $? 2 true
check "and says so" grep -q 'wgfind: cannot write the answers: No space left on device' "$work/full.err"
# A monitoring engine reads a verdict it never got as UNKNOWN, whatever the devices did.
wgfind_on_desk -t 1 --check >/dev/full 2>"$work/full.err"
check_status "a --check verdict that cannot be written is UNKNOWN" $? 3 \
    grep -qx 'wgfind: cannot write the status: No space left on device' "$work/full.err"
# A pipe whose reader is gone before wgfind writes, however busy the machine.
lab_on desk python3 -c 'import os, signal, subprocess, sys
read, write = os.pipe()
os.close(read)
signal.signal(signal.SIGPIPE, signal.SIG_IGN)
sys.exit(subprocess.run(sys.argv[1:], stdout=write, restore_signals=False).returncode)' \
    "$wgfind" -t 1 2>"$work/pipe.err"
check "a closed pipe with SIGPIPE ignored is an error" grep -q 'wgfind: cannot write the answers: Broken pipe' "$work/pipe.err"

# Two addresses on one adapter: one request, and each answer once.
ip -n "$(lab_ns desk)" addr add 10.231.0.2/24 brd + dev eth0
before=$(grep -c '^request from ' "$work/dev2.log")
wgfind_on_desk -t 1 >"$work/twoaddresses.out"
check "a search sends once into a subnet where its adapter has two addresses" \
    test "$(grep -c '^request from ' "$work/dev2.log")" = $((before + 1))
check "and prints each answer once" \
    test "$(grep -c "^$(lab_device_address 2)"$'\t' "$work/twoaddresses.out")" = 2
ip -n "$(lab_ns desk)" addr del 10.231.0.2/24 dev eth0

# An address added without a broadcast address still shows its subnet's.
ip -n "$(lab_ns desk)" addr add 10.233.0.1/24 dev eth1
wgfind_on_desk --diagnose >"$work/nobrd.out"
check "--diagnose shows the subnet's broadcast address where none was set" \
    grep -q '^  eth1  10.233.0.1/24  broadcast 10.233.0.255' "$work/nobrd.out"
ip -n "$(lab_ns desk)" addr del 10.233.0.1/24 dev eth1

# A cable pulled out: the adapter stays up, but with no carrier it carries nothing.
lab_carrier desk eth1 down
wgfind_on_desk --diagnose >"$work/nocarrier.out"
check "an adapter without carrier is left out as such" grep -qx \
    'Left out: eth1, which is up but has no carrier: no cable, or nothing at the other end.' \
    "$work/nocarrier.out"
check "and listed as such" grep -qE '^  eth1  10\.232\.0\.1/24 .* no carrier$' "$work/nocarrier.out"
lab_carrier desk eth1 up

# A cable in, but no address yet (no DHCP server answered): the adapter is named, with what to do.
ip -n "$(lab_ns desk)" addr flush dev eth1
wgfind_on_desk --diagnose >"$work/bare.out"
check "an adapter up without an IPv4 address is left out as such" grep -qx \
    "Left out: eth1, which is up but has no IPv4 address; its DHCP client or the network settings give it one." \
    "$work/bare.out"
check "and listed" grep -qx '  eth1  no IPv4 address  up' "$work/bare.out"
ip -n "$(lab_ns desk)" link set eth0 down
wgfind_on_desk --diagnose >"$work/bare.out"
check "when it is the only one up, the hint is to address it" \
    grep -qx "Hint: give eth1 an IPv4 address in the devices' subnet." "$work/bare.out"
ip -n "$(lab_ns desk)" addr add 10.232.0.1/24 brd + dev eth1
lab_plug

# JSON stays valid for an interface name that is not UTF-8.
ip -n "$(lab_ns desk)" link set eth1 down
ip -n "$(lab_ns desk)" link set eth1 name $'e\xff1'
ip -n "$(lab_ns desk)" link set $'e\xff1' up
wgfind_on_desk -t 1 -j --interface $'e\xff1' >"$work/bytes.out"
check "JSON lines stay valid for an interface name that is not UTF-8" \
    test "$(jq -r .interface "$work/bytes.out" | sort -u)" = $'e\uFFFD1'
check "and their bytes are UTF-8 as written, not only as jq reads them" \
    iconv -f UTF-8 -t UTF-8 -o /dev/null "$work/bytes.out"
ip -n "$(lab_ns desk)" link set $'e\xff1' down
ip -n "$(lab_ns desk)" link set $'e\xff1' name eth1
ip -n "$(lab_ns desk)" link set eth1 up

lab_on desk "$wgsim" --port 0 2>"$work/port0.err"
check_status "wgsim refuses port 0" $? 2 grep -q "takes a whole number from 1 to 65535, not '0'" "$work/port0.err"
for version in 1.2.3 1.2.3.256 1..2.3 1.2.3.4. +1.2.3.4; do
    lab_on desk "$wgsim" --device-version "$version" 2>"$work/version.err"
    check_status "wgsim refuses the version $version" $? 2 \
        grep -qF "takes four numbers from 0 to 255 joined by dots, not '$version'" "$work/version.err"
done

# A simulator answers the request and nothing else, one row a payload (printf's escapes): what
# it hears from each is in its log only when it would answer.
forged=(
    "eight bytes that are not the request|\x00\x00\x00\x00\x57\x47\x00\x01"
    "a device's sixteen-byte reply|\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x02\x03\x04"
    "the request and one byte more|\x00\x00\x00\x00\x57\x47\x00\x00\x00"
    "text|not a request"
)
for row in "${forged[@]}"; do
    IFS='|' read -r what payload <<<"$row"
    before=$(grep -c '^request from ' "$work/dev3.log")
    lab_on desk bash -c "printf '$payload' >/dev/udp/$(lab_device_address 3)/30718"
    wgfind_on_desk -t 1 --interface eth1 >/dev/null
    check "a simulator does not answer $what, only the request after it" \
        test "$(grep -c '^request from ' "$work/dev3.log")" = $((before + 1))
done

# Ctrl+C once the request is out (a background job gets SIGINT back, as at a terminal): the device's log shows it.
before=$(grep -c '^request from ' "$work/dev2.log")
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --timeout 30 >/dev/null &
finder=$!
lab_wait_lines "$work/dev2.log" '^request from ' $((before + 1))
# Well before its 30 s timeout, however busy the machine.
interrupt_ends "$finder" "Ctrl+C ends it with status 130, not its timeout"

# Watch mode, a search every 300 ms: each device appears once; one whose link goes down is gone
# after three missed searches; one that comes back with another version (in less than three) has
# changed.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 300ms \
    --json >"$work/watch.out" 2>"$work/watch.err" &
watcher=$!
lab_wait_lines "$work/watch.out" '"event": "new"' 4
check "--watch: a new event for each device, once" \
    test "$(jq -r 'select(.event == "new") | .host' "$work/watch.out" | sort | xargs)" = \
    "$(for i in 1 2 3 4; do lab_device_address $i; done | sort | xargs)"
down_at=$(date +%s.%N)
ip -n "$(lab_ns dev3)" link set eth0 down
lab_wait_lines "$work/watch.out" '"event": "gone"' 1 5
gone_after=$(jq -r --arg at "$down_at" 'select(.event == "gone") | .time' "$work/watch.out" |
    python3 -c 'import sys, datetime; print(round(datetime.datetime.fromisoformat(sys.stdin.read().strip()).timestamp() - float(sys.argv[1]), 2))' "$down_at")
# The link may go down between a search and its answer, so that search counts as missed too.
check "the device whose link went down is gone ($gone_after s later: three searches missed)" \
    bash -c "jq -e -s 'map(select(.event == \"gone\")) | length == 1 and .[0].host == \"$(lab_device_address 3)\" and .[0].rtt_ms == null' '$work/watch.out' >/dev/null &&
        python3 -c 'import sys; sys.exit(not 0.6 <= float(sys.argv[1]) < 2.0)' $gone_after"
ip -n "$(lab_ns dev3)" link set eth0 up
lab_stop dev4
lab_simulator dev4 "$work/dev4.log" --device-version 4.5.6.7
lab_wait_lines "$work/watch.out" '"event": "changed"' 1 5
check "a device back with another version has changed" \
    jq -e -s 'map(select(.event == "changed")) | length == 1 and .[0].host == "'"$(lab_device_address 4)"'"
              and .[0].version == "WrenGate v4.5.6.7" and .[0].build == 7' "$work/watch.out"
interrupt_ends "$watcher" "Ctrl+C ends the watch"

# A watch through a drop of both the desk's links for 3 s, shorter than the gone-after span: it
# goes on, tells once that each adapter stopped carrying the requests and once that it carries
# them again, and reports no device gone or new again.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 1s \
    --gone-after 6 >"$work/drop.out" 2>"$work/drop.err" &
watcher=$!
lab_wait_lines "$work/drop.out" '^\+' 4
for adapter in eth0 eth1; do ip -n "$(lab_ns desk)" link set "$adapter" down; done
sleep 3
for adapter in eth0 eth1; do ip -n "$(lab_ns desk)" link set "$adapter" up; done
lab_route_up
lab_wait_lines "$work/drop.err" ' carries the requests again\.$' 2
check "a watch goes on through a 3 s drop of every link" kill -0 "$watcher"
# Each message begins with the local time, as the watch's lines do.
stamp='[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:]{8}\.[0-9]{3}[+-][0-9]{2}:[0-9]{2}'$'\t'
check "it says once that each adapter stopped carrying the requests, at what time" test "$(grep -cE \
    "^${stamp}wgfind: eth[01] is down or has no link; the devices behind it are not searched until it is back\.\$" \
    "$work/drop.err")" = 2 || sed 's/^/   /' "$work/drop.err"
check "and once that each carries them again" \
    test "$(grep -cE "^${stamp}wgfind: eth[01] carries the requests again\.\$" "$work/drop.err")" = 2
check "and says nothing else ($(wc -l <"$work/drop.err") lines)" test "$(wc -l <"$work/drop.err")" = 4
check "no device was reported gone, nor new again" \
    test "$(grep -c '^-' "$work/drop.out") $(grep -c '^+' "$work/drop.out")" = "0 4"
interrupt_ends "$watcher" "Ctrl+C ends that watch"

# A cable pulled out of eth1 during a watch: the adapter stays up without carrier, which is a link
# that is down, not an adapter that is gone; plugged in again, it carries the requests again.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 500ms \
    --gone-after 20 >"$work/carrier.out" 2>"$work/carrier.err" &
watcher=$!
lab_wait_lines "$work/carrier.out" '^\+' 4
lab_carrier desk eth1 down
lab_wait_lines "$work/carrier.err" 'wgfind: eth1 ' 1 5
check "a watch tells a pulled cable as a link that is down" grep -qE \
    "^${stamp}wgfind: eth1 is down or has no link; the devices behind it are not searched until it is back\.\$" \
    "$work/carrier.err" || sed 's/^/   /' "$work/carrier.err"
lab_carrier desk eth1 up
check "and plugged in, that it carries the requests again" \
    lab_wait_lines "$work/carrier.err" 'wgfind: eth1 carries the requests again\.$' 1 5
check "no device was reported gone" test "$(grep -c '^-' "$work/carrier.out")" = 0
interrupt_ends "$watcher" "Ctrl+C ends the watch whose cable was pulled"

# A watch stopped for 3 s (Ctrl+Z and fg, a suspended laptop) sends one search when it goes on,
# not the ones it missed, and reports no device gone or new again.
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 1s \
    >"$work/stall.out" 2>"$work/stall.err" &
watcher=$!
lab_wait_lines "$work/stall.out" '^\+' 4
kill -STOP "$watcher"
sleep 3
before=$(grep -c '^request from ' "$work/dev1.log")
kill -CONT "$watcher"
lab_wait_lines "$work/dev1.log" '^request from ' $((before + 1))
# The next search is due a second after that one; missed ones would come within it.
sleep 0.5
check "after 3 s stopped, a watch sends one search at once, not the missed ones" \
    test "$(grep -c '^request from ' "$work/dev1.log")" = $((before + 1))
lab_wait_lines "$work/dev1.log" '^request from ' $((before + 3))
check "and reports no device gone, nor new again" \
    test "$(grep -c '^-' "$work/stall.out") $(grep -c '^+' "$work/stall.out")" = "0 4"
interrupt_ends "$watcher" "Ctrl+C ends the watch that was stopped"

# Adapters that come and go during a watch: one plugged in (a dock, a USB adapter) is searched
# from the next search on, and its device appears; removed, the watch goes on, says so once,
# and the device is gone after the gone-after span.
lab_link 3
lab_add_device 8 3 10.79.0.18/24
lab_simulator dev8 "$work/dev8.log" --device-version 8.0.0.8
ip netns exec "$(lab_ns desk)" env --default-signal=INT "$wgfind" --watch --interval 500ms \
    --gone-after 2 >"$work/adapters.out" 2>"$work/adapters.err" &
watcher=$!
lab_wait_lines "$work/adapters.out" '^\+' 4
lab_attach_address desk 3 10.79.0.1/24 eth2
check "an adapter plugged in during a watch: its device appears" \
    lab_wait_lines "$work/adapters.out" $'^\\+\t.*\t10\\.79\\.0\\.18\tWrenGate v8\\.0\\.0\\.8\teth2$' 1 5
ip -n "$(lab_ns desk)" link del eth2
check "removed, the device is gone after the gone-after span" \
    lab_wait_lines "$work/adapters.out" $'^-\t.*\t10\\.79\\.0\\.18\t' 1 5
check "and the watch goes on" kill -0 "$watcher"
check "it says once that the adapter is gone" test "$(cut -f2- "$work/adapters.err")" = \
    "wgfind: eth2 is gone; the devices behind it are not searched until it is back."
check "the other devices stayed" test "$(grep -c '^-' "$work/adapters.out")" = 1
interrupt_ends "$watcher" "Ctrl+C ends the watch whose adapter was removed"
lab_stop dev8

# SIGTERM while a device answers in a stream, with the output in a file: wgfind ends by its own
# exit with status 143 (the signal's default action would kill it, which a shell's $? cannot tell
# from that, so its parent here says which), after printing whole lines.
lab_stop dev4
lab_simulator dev4 "$work/stream.log" --device-version 4.4.4.4 --answers 1000000 --rate 200
ended_how='import subprocess, sys
with open(sys.argv[1], "w") as out:
    status = subprocess.run(sys.argv[2:], stdout=out).returncode
print(f"signal {-status}" if status < 0 else f"exit {status}")'
ip netns exec "$(lab_ns desk)" python3 -c "$ended_how" "$work/term.out" \
    "$wgfind" --timeout 30 --interface eth1 >"$work/term.how" &
parent=$!
# Each line is written as it is printed, so the file shows how far it got.
lab_wait_lines "$work/term.out" . 10
pkill -TERM -P "$parent"
lab_wait_exit "$parent"
check "SIGTERM during a stream of answers ends it by its own exit, status 143 ($(cat "$work/term.how"))" \
    test "$(cat "$work/term.how")" = "exit 143"
check "after printing the answers that came before it ($(wc -l <"$work/term.out") lines)" \
    test "$(wc -l <"$work/term.out")" -ge 10
check "each of them whole" bash -c "! grep -qvP '^10\.232\.0\.1[34]\tWrenGate v[0-9.]+\teth1\$' '$work/term.out' &&
    test \"\$(tail -c 1 '$work/term.out' | od -An -c | tr -d ' ')\" = '\\n'"
lab_stop stream

lab_unplug
wgfind_on_desk --timeout 1 2>"$work/noroute.err"
check "with loopback only it fails with status 2" test $? = 2
check "and says so in one line" \
    grep -qx "wgfind: send to 255.255.255.255:30718: Socket Error # 101 Network is unreachable." "$work/noroute.err"
wgfind_on_desk --diagnose >/dev/null
check "--diagnose with loopback only ends with status 1" test $? = 1
lab_plug

# Devices past a router: a router host joins the desk's first link at .254 and a third link,
# 10.77.0.0/24, where devices 5, 6 and 7 answer at .5 and .9, inside 10.77.0.0/28, and at .20,
# outside it; the desk routes the subnet through the router, as a site's network does.
lab_link 2
lab_add_ns "$(lab_ns router)"
lab_attach router 0 254 eth0
lab_attach_address router 2 10.77.0.1/24 eth1
ip netns exec "$(lab_ns router)" sysctl -qw net.ipv4.ip_forward=1 || lab_fail "no forwarding"
lab_ip -n "$(lab_ns desk)" route add 10.77.0.0/24 via "${LAB_SUBNETS[0]}.254"
routed=(0 0 0 0 0 10.77.0.5 10.77.0.9 10.77.0.20)
for i in 5 6 7; do
    lab_add_device "$i" 2 "${routed[i]}/24"
    lab_ip -n "$(lab_ns "dev$i")" route add default via 10.77.0.1
    versions[i]=5.0.0.$i
    lab_simulator "dev$i" "$work/dev$i.log" --device-version "${versions[i]}"
done
routed_line() { printf '%s\tWrenGate v%s\teth0' "${routed[$1]}" "${versions[$1]}"; }
before=$(requests 1)

wgfind_on_desk -t 1 10.77.0.5 >"$work/unicast.out" 2>"$work/unicast.err"
check_status "one address past the router: its device answers" $? 0 \
    test "$(cat "$work/unicast.out")" = "$(routed_line 5)"
wgfind_on_desk -t 1 --rtt 10.77.0.0/28 >"$work/block.out" 2>"$work/block.err"
check_status "a /28 past the router: the devices in it, each once, with their versions" $? 0 \
    test "$(cut -f1-3 "$work/block.out" | sort)" = "$(printf '%s\n' "$(routed_line 5)" "$(routed_line 6)")"
check "each device in the block saw one request a search, the one outside it none" \
    test "$(requests 5) $(requests 6) $(requests 7)" = "2 1 0"
check "and the broadcast's devices none" test "$(requests 1)" = "$before"
check "round trips are printed for unicast answers too" \
    bash -c "! cut -f4 '$work/block.out' | grep -qvE '^[0-9]+\.[0-9]{3}\$'"
started=$(date +%s%N)
wgfind_on_desk --timeout 0 10.77.0.0/24 >/dev/null 2>&1
took=$((($(date +%s%N) - started) / 1000000))
check "the requests to a /24 are paced, at most 100 a second: 254 take at least 2.53 s ($took ms)" \
    test "$took" -ge 2530
check "and reach the device outside the /28 once" test "$(requests 7)" = 1
wgfind_on_desk --timeout 0 --rate 1000 10.77.0.0/24 >/dev/null 2>&1
check "--rate changes the pace, and every request still goes out" test "$(requests 7)" = 2
# An answer from an address that was not asked, to the port the desk asks from, is not a
# target's: a host on the desk's own link (the router) that answers unbidden is left out.
lab_run router "$work/unbidden.log" python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 30718))
print("sending", flush=True)
while True:
    s.sendto(bytes(8) + bytes([9, 9, 9, 9]) + bytes(4), (sys.argv[1], 40000))
    time.sleep(0.05)' "$(lab_desk_address)"
# It answers until stopped, so that however busy the machine, wgfind hears it.
lab_wait_lines "$work/unbidden.log" '^sending$' 1
wgfind_on_desk -t 1 -P 40000 10.77.0.5 >"$work/unbidden.out" 2>"$work/unbidden.err"
check_status "answers from addresses that were not asked are left out" $? 0 \
    test "$(cat "$work/unbidden.out")" = "$(routed_line 5)"
check "and the address they came from is told once, however often it answers" \
    test "$(grep -c "^wgfind: ${LAB_SUBNETS[0]}.254 answered, which was not asked" "$work/unbidden.err")" = 1
lab_stop unbidden
# A device asked at another of its addresses, one its routes do not answer from, as a device
# with two adapters: its answer comes from 10.77.0.5, which was not asked.
lab_ip -n "$(lab_ns dev5)" addr add 10.80.0.5/32 dev lo
lab_ip -n "$(lab_ns router)" route add 10.80.0.5/32 via 10.77.0.5
lab_ip -n "$(lab_ns desk)" route add 10.80.0.5/32 via "${LAB_SUBNETS[0]}.254"
wgfind_on_desk -t 1 10.80.0.5 >"$work/multihomed.out" 2>"$work/multihomed.err"
check_status "a device asked at another of its addresses: its answer is not printed for the target" \
    $? 1 test ! -s "$work/multihomed.out"
check "and one line says which address answered" test "$(cat "$work/multihomed.err")" = \
    "wgfind: 10.77.0.5 answered, which was not asked; a device with several addresses answers from the one its routes pick."
wgfind_on_desk -t 1 --json 10.80.0.5 >"$work/multihomed.json" 2>/dev/null
check "--json counts such answers in a line of their own" \
    test "$(cat "$work/multihomed.json")" = '{"kind": "count", "unasked_answers": 1}'
wgfind_on_desk -t 1 -j -u 10.77.0.9 >"$work/unicast.json"
check "--json prints unicast answers as broadcast ones" \
    test "$(jq -r '[.host, .version, .interface, (.rtt_ms > 0)] | @tsv' "$work/unicast.json")" = \
    "$(printf '10.77.0.9\tWrenGate v5.0.0.6\teth0\ttrue')"
mkdir -p "$desk_etc"
printf '10.77.0.9 lobby-panel\n' >"$desk_etc/hosts"
printf 'hosts: files\n' >"$desk_etc/nsswitch.conf"
wgfind_on_desk -t 1 lobby-panel >"$work/named.out"
check_status "a host name is resolved and asked" $? 0 test "$(cat "$work/named.out")" = "$(routed_line 6)"
wgfind_on_desk -t 1 no-such-panel >/dev/null 2>"$work/named.err"
check_status "a name that cannot be resolved is an error" $? 2 \
    grep -qx "wgfind: cannot resolve 'no-such-panel': Name or service not known" "$work/named.err"
wgfind_on_desk -t 1 no-such-panel lobby-panel >"$work/named.out" 2>"$work/named.err"
check_status "among other targets it is told and the others are asked" $? 0 \
    test "$(cat "$work/named.out")" = "$(routed_line 6)" -a "$(cat "$work/named.err")" = \
    "wgfind: cannot resolve 'no-such-panel': Name or service not known; the other targets are searched."
wgfind_on_desk 10.0.0.0/15 >/dev/null 2>"$work/wide.err"
check_status "a block wider than a /16 is refused" $? 2 \
    grep -qx "wgfind: '10.0.0.0/15' is wider than a /16; name at most 65,536 addresses a block" "$work/wide.err"
wgfind_on_desk 10.77.0.0/33 >/dev/null 2>"$work/wide.err"
check_status "a prefix beyond /32 is refused" $? 2 grep -q "'10.77.0.0/33' is not a block of addresses" "$work/wide.err"
lab_route_down
wgfind_on_desk -t 1 10.78.0.1 >/dev/null 2>"$work/noroute.err"
check_status "a target no route leads to is an error" $? 2 \
    grep -qx "wgfind: send to 10.78.0.1:30718: Socket Error # 101 Network is unreachable." "$work/noroute.err"
wgfind_on_desk -t 1 10.78.0.0/30 10.77.0.5 >"$work/partly.out" 2>"$work/partly.err"
check_status "targets some of which no route leads to: the others are asked" $? 0 \
    test "$(cat "$work/partly.out")" = "$(routed_line 5)"
check "and one line tells of the others" grep -qx \
    "wgfind: 2 of 3 requests could not be sent; the first: send to 10.78.0.1:30718: Socket Error # 101 Network is unreachable." \
    "$work/partly.err"
wgfind_on_desk -w --interval 200ms -r 3 10.78.0.1 10.77.0.5 >"$work/partly.out" 2>"$work/partly.err"
check_status "a watch of targets some of which cannot be reached goes on" $? 0 \
    grep -qP '^\+\t.*\t10\.77\.0\.5\tWrenGate v5\.0\.0\.5\teth0$' "$work/partly.out"
check "and tells so once, not at each search" test "$(cut -f2- "$work/partly.err")" = \
    "wgfind: 1 of 2 requests could not be sent; the first: send to 10.78.0.1:30718: Socket Error # 101 Network is unreachable."
lab_route_up
wgfind_on_desk -w --interval 300ms -r 3 10.77.0.0/28 >"$work/watched.out"
check_status "a watch of a block past the router: a + line for each device in it, no other" $? 0 \
    test "$(cut -f1,3 "$work/watched.out" | sort | xargs)" = "+ 10.77.0.5 + 10.77.0.9"
monitored "OK for devices past the router" 0 '^WRENGATE OK - 2 devices \| devices=2;;2:;0 ' \
    -t 1 --expect-devices 2 10.77.0.0/28

for pid in "${LAB_PIDS[@]}"; do kill "$pid"; done
wgfind_on_desk --timeout 1 >"$work/none.out"
check "with no device answering it ends with status 1" test $? = 1
wgfind_on_desk --watch --interval 100 --repeat 3 >"$work/none.out"
check "a watch that never saw a device ends with status 1" test $? = 1

# A reader that does not read, and a flood: memory stays bounded, and Ctrl+C still ends it.
lab_simulator dev1 "$work/flood.log" --answers 3000000
mkfifo "$work/stuck"
ip netns exec "$(lab_ns desk)" sleep 60 <>"$work/stuck" &
reader=$!
# A sanitized build keeps freed memory aside for a while; a small quarantine keeps that apart
# from what wgfind itself holds.
ip netns exec "$(lab_ns desk)" env --default-signal=INT ASAN_OPTIONS=quarantine_size_mb=16 \
    "$wgfind" --timeout 60 >"$work/stuck" 2>"$work/stuck.err" &
finder=$!
lab_wait_lines "$work/flood.log" '^request from ' 1
for ((i = 1; i <= 10; i++)); do
    sleep 1
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$finder/status")
    [ "$i" = 7 ] && settled=$rss
    echo "wgfind under a flood with a reader that does not read: ${rss} kB after $i s"
done
# Once the answers waiting for the output reach their bound, the memory stops growing (an
# unbounded queue grew by some 40 MB a second here).
check "its memory stays bounded (${settled} kB after 7 s, ${rss} kB after 10 s)" \
    test $((rss - settled)) -lt 8192
interrupt_ends "$finder" "Ctrl+C ends it while its output is blocked"
check "and it says how many answers it dropped" grep -q 'answers were dropped' "$work/stuck.err"
kill "$reader"

checks_summary
