#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# End to end in the lab: wgfind's searches, options, verdicts and errors, on a desk host with two
# adapters, two devices behind each.
# shellcheck source=tests/lab/wgfind_lab.sh
source "$(dirname "$0")/wgfind_lab.sh"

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

checks_summary
