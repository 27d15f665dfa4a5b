#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
# wgfind --check under a real Icinga 2 and a real Nagios 4, on a desk host in the lab: the README's
# definitions as written there, run by the engines' own user, whose results they record with their
# status, text and performance data split as the monitoring plugins' format says. Then wgfind's
# reports as Prometheus' node exporter and Zabbix's agent take them, with the README's lines.
set -u
wgsim=$1 wgfind=$2 readme=$3
here=$(dirname "$0")
# shellcheck source=tests/lab/lab.sh
source "$here/lab.sh"
# shellcheck source=tests/lab/checks.sh
source "$here/checks.sh"
lab_skip_unless_possible
if ! command -v icinga2 >/dev/null || ! command -v nagios4 >/dev/null || ! id nagios >/dev/null 2>&1 ||
    ! command -v prometheus-node-exporter >/dev/null || ! command -v zabbix_agentd >/dev/null; then
    echo "SKIP: Icinga 2, Nagios 4, node exporter or Zabbix's agent is not installed" \
        "(scripts/setup.sh --tests installs them)"
    exit 77
fi

work=$(mktemp -d)
trap 'lab_down; rm -rf "$work"' EXIT
lab_up 2 2
LAB_WGSIM=$wgsim
lab_devices "$work" 1.0.0.1 2.5.10.0 3.0.0.3 4.4.4.4 || exit 1

# Icinga runs as its own user, which must reach wgfind whatever the build tree's permissions;
# the README's path to it is the installed one.
chmod 755 "$work"
install -m 755 "$wgfind" "$work/wgfind"
# readme_block START: the README's code block whose first line starts with START.
readme_block() {
    awk -v start="$1" '/^```/ { inside = !inside; next } inside && index($0, start) == 1 { on = 1 }
        on && !inside { exit } on { print }' "$readme"
}
command_and_service=$(readme_block 'object CheckCommand "wrengate"')
check "the README has the CheckCommand and its service" \
    grep -q 'apply Service "wrengate"' <<<"$command_and_service"
# Results at once rather than once a minute, and written where the test reads them.
mkdir -p "$work/icinga"/{data,log,cache,spool,run}
cat >"$work/icinga/icinga2.conf" <<EOF
include <itl>
const NodeName = "desk"
object Host NodeName { check_command = "dummy" }
object CheckerComponent "checker" { }
object PerfdataWriter "results" {
  service_perfdata_path = "$work/icinga/results"
  service_temp_path = "$work/icinga/results.tmp"
  host_perfdata_path = "$work/icinga/hosts"
  host_temp_path = "$work/icinga/hosts.tmp"
  service_format_template = "@@\$service.name\$|\$service.state\$|\$service.output\$|\$service.perfdata\$"
  rotation_interval = 1s
}
$(sed -e "s|/usr/bin/wgfind|$work/wgfind|" \
    -e 's|^\( *check_command = "wrengate"\)$|\1\n  check_interval = 1s|' <<<"$command_and_service")
# The edges, with the README's CheckCommand: a minimum that is no version, devices that are all
# too old, and an adapter behind which nothing answers.
template Service "edge" {
  check_command = "wrengate"
  check_interval = 1s
  host_name = NodeName
}
object Service "unknown" { import "edge"; vars.wrengate_min_version = "1.2" }
object Service "long" { import "edge"; vars.wrengate_devices = 4; vars.wrengate_min_version = "9.0.0.0" }
object Service "none" { import "edge"; vars.wrengate_interface = "empty0" }
EOF
chown -R nagios:nagios "$work/icinga"
icinga=(env ICINGA2_USER=nagios ICINGA2_GROUP=nagios icinga2 daemon
    -c "$work/icinga/icinga2.conf" -DDataDir="$work/icinga/data" -DLogDir="$work/icinga/log"
    -DCacheDir="$work/icinga/cache" -DSpoolDir="$work/icinga/spool" -DInitRunDir="$work/icinga/run")
lab_on desk "${icinga[@]}" -C >"$work/validate.log" 2>&1
check_status "Icinga 2 takes the README's definitions" $? 0 true ||
    grep -E 'critical|warning' "$work/validate.log"

# An adapter with a link and nothing at its other end.
lab_ip -n "$(lab_ns desk)" link add empty0 type veth peer name empty1
lab_ip -n "$(lab_ns desk)" addr add 10.239.0.1/24 brd + dev empty0
lab_ip -n "$(lab_ns desk)" link set empty0 up
lab_ip -n "$(lab_ns desk)" link set empty1 up
lab_run desk "$work/icinga.log" "${icinga[@]}"
# result SERVICE: the first result Icinga recorded for the service, as its writer rotates them
# out: "STATE|OUTPUT|PERFDATA", the output's long text on the lines after the first.
result() {
    cat "$work/icinga/results".[0-9]* 2>/dev/null |
        awk -v name="$1" '/^@@/ { if (found) exit; on = index($0, "@@" name "|") == 1
                                  if (on) { found = 1; sub(/^@@[^|]*\|/, "") } }
                          on { print }'
}
for service in wrengate unknown long none; do
    for ((i = 0; i < 200; i++)); do
        [ -n "$(result "$service")" ] && break
        sleep 0.1
    done
done
result=$(result wrengate)
IFS='|' read -r state output perfdata <<<"$result"
check "Icinga ran the check ($result)" test -n "$result"
check "its state is WARNING, for the device older than the service's minimum version" \
    test "$state" = WARNING
# Icinga keeps the space before the bar.
check "its text is the status line's, without the performance data" test "$output" = \
    "WRENGATE WARNING - 4 devices; $(lab_device_address 1) runs WrenGate v1.0.0.1, older than WrenGate v1.3.0.0 "
check "and it took the performance data apart from the text: devices and the longest round trip" \
    grep -qP '^devices=4;;4:;0 rtt_max=[0-9]+\.[0-9]{3}ms;;;0 dropped=0;;;0$' <<<"$perfdata"

IFS='|' read -r state output perfdata <<<"$(result unknown)"
check "a minimum that is no version: Icinga recorded UNKNOWN ($state)" test "$state" = UNKNOWN
check "with the reason as the text" grep -q '^WRENGATE UNKNOWN - .*--min-version' <<<"$output"

long=$(result long)
echo "--- what Icinga recorded for the long list:"
echo "$long"
IFS='|' read -r state output perfdata < <(head -n 1 <<<"$long")
check "every device too old: Icinga recorded WARNING ($state)" test "$state" = WARNING
check "its first line counts them ($output)" \
    test "$output" = "WRENGATE WARNING - 4 devices; 4 older than WrenGate v9.0.0.0 "
check "and Icinga kept each device on a line of its own below it" \
    test "$(grep -c ' runs WrenGate v.*, older than WrenGate v9\.0\.0\.0' <<<"$long")" = 4
check "the performance data stayed whole" grep -q 'devices=4;;4:;0 rtt_max=' <<<"$long"

IFS='|' read -r state output perfdata <<<"$(result none)"
check "nothing behind the adapter: Icinga recorded CRITICAL ($state)" test "$state" = CRITICAL
check "with the round trip unknown, not left out ($perfdata)" \
    grep -qP '^devices=0;;1:;0 rtt_max=U;;;0 dropped=0;;;0$' <<<"$perfdata"
check "Icinga found nothing to warn of in its log" \
    bash -c "! grep -E '^\[[^]]*\] (warning|critical)/' '$work/icinga.log'"
lab_stop icinga

# Nagios 4, with the README's command and service as written there, on the templates Debian ships.
mkdir -p "$work/nagios/results"
cat >"$work/nagios/nagios.cfg" <<EOF
cfg_file=/etc/nagios4/objects/templates.cfg
cfg_file=/etc/nagios4/objects/timeperiods.cfg
cfg_file=/etc/nagios4/objects/contacts.cfg
cfg_file=/etc/nagios4/objects/commands.cfg
cfg_file=$work/nagios/objects.cfg
resource_file=/etc/nagios4/resource.cfg
log_file=$work/nagios/nagios.log
status_file=$work/nagios/status.dat
status_update_interval=1
object_cache_file=$work/nagios/objects.cache
precached_object_file=$work/nagios/objects.precache
temp_file=$work/nagios/nagios.tmp
temp_path=$work/nagios
lock_file=$work/nagios/nagios.lock
check_result_path=$work/nagios/results
nagios_user=nagios
nagios_group=nagios
check_external_commands=0
retain_state_information=0
enable_notifications=0
interval_length=1
service_inter_check_delay_method=n
check_result_reaper_frequency=1
EOF
# The README's service asks the host Debian's example configuration has; an empty minimum is
# the second argument left empty.
cat >"$work/nagios/objects.cfg" <<EOF
define host {
    use                 generic-host
    host_name           localhost
    address             127.0.0.1
    max_check_attempts  1
}
$(readme_block 'define command {' | sed -e "s|/usr/bin/wgfind|$work/wgfind|")
define service {
    use                     generic-service
    host_name               localhost
    service_description     no minimum
    check_command           check_wrengate!4!
}
EOF
chown -R nagios:nagios "$work/nagios"
lab_on desk nagios4 -v "$work/nagios/nagios.cfg" >"$work/nagios-verify.log" 2>&1
check_status "Nagios 4 takes the README's definitions" $? 0 true || cat "$work/nagios-verify.log"
# Started as root, it runs as its own user.
lab_run desk "$work/nagios-daemon.log" nagios4 "$work/nagios/nagios.cfg"
# recorded SERVICE FIELD: what Nagios's status file says of the service's last check.
recorded() {
    awk -v name="$1" -v field="$2" '/^servicestatus \{/ { on = 0 }
        $0 == "\tservice_description=" name { on = 1 }
        on && index($0, "\t" field "=") == 1 { print substr($0, length(field) + 3); exit }' \
        "$work/nagios/status.dat" 2>/dev/null
}
for service in "WrenGate devices" "no minimum"; do
    for ((i = 0; i < 200; i++)); do
        [ "$(recorded "$service" has_been_checked)" = 1 ] && break
        sleep 0.1
    done
done
check "Nagios ran the README's service: WARNING, for the device older than its minimum" \
    test "$(recorded "WrenGate devices" current_state)" = 1
# Nagios writes a plugin's semicolons as colons, for its logs use them to part fields.
check "its text is the status line's ($(recorded "WrenGate devices" plugin_output))" test \
    "$(recorded "WrenGate devices" plugin_output)" = \
    "WRENGATE WARNING - 4 devices: $(lab_device_address 1) runs WrenGate v1.0.0.1, older than WrenGate v1.3.0.0"
check "and its performance data apart from it" grep -qP \
    '^devices=4;;4:;0 rtt_max=[0-9]+\.[0-9]{3}ms;;;0 dropped=0;;;0$' \
    <<<"$(recorded "WrenGate devices" performance_data)"
check "the second argument left empty is no minimum: OK ($(recorded "no minimum" plugin_output))" \
    test "$(recorded "no minimum" current_state)" = 0
lab_stop nagios-daemon

# Prometheus: the README's cron line, as its user, into a folder node exporter's textfile
# collector reads; the collector scraped over the desk host's own loopback.
textfile=$work/textfile
mkdir -p "$textfile"
read -r -a cron < <(readme_block '# /etc/cron.d/wrengate-discovery' | grep -v '^#' |
    sed -e "s|/usr/bin/wgfind|$work/wgfind|" -e "s|/var/lib/prometheus/node-exporter|$textfile|")
chown "${cron[5]}" "$textfile"
report() {
    lab_on desk setpriv --reuid="${cron[5]}" --regid="${cron[5]}" --clear-groups "${cron[@]:6}"
}
report
check_status "the README's cron line writes the report, as ${cron[5]}" $? 0 \
    test -s "$textfile/wrengate.prom"
check "and leaves nothing else beside it" test "$(ls "$textfile")" = wrengate.prom
lab_run desk "$work/node-exporter.log" prometheus-node-exporter --collector.disable-defaults \
    --collector.textfile --collector.textfile.directory="$textfile" \
    --web.listen-address=127.0.0.1:9100
scrape() { lab_on desk curl -sf http://127.0.0.1:9100/metrics | grep -E '^(wrengate|node_textfile)'; }
for ((i = 0; i < $(lab_deadline 10) * 10; i++)); do scrape >/dev/null && break; sleep 0.1; done
scrape >"$work/scrape"
echo "--- what node exporter serves of the report:"
cat "$work/scrape"
check "node exporter reads the report without an error" \
    grep -qx 'node_textfile_scrape_error 0' "$work/scrape"
check "and serves the number of devices" grep -qx 'wrengate_devices 4' "$work/scrape"
versions=(1.0.0.1 2.5.10.0 3.0.0.3 4.4.4.4)
for i in 1 2 3 4; do
    host=$(lab_device_address "$i")
    interface=eth$(((i - 1) / 2))
    check "each device with its version and interface ($host)" grep -qx \
        "wrengate_device_info{host=\"$host\",interface=\"$interface\",version=\"${versions[i - 1]}\"} 1" \
        "$work/scrape"
done
check "each device's round trip in seconds" \
    test "$(grep -cE '^wrengate_device_rtt_seconds\{host="[0-9.]+"\} 0\.[0-9]+(e-0[0-9])?$' "$work/scrape")" = 4
check "the answers the system dropped" grep -qx 'wrengate_dropped_answers 0' "$work/scrape"
searched=$(sed -n 's/^wrengate_search_timestamp_seconds //p' "$work/scrape")
check "and when the search was made ($searched, now $(date +%s))" \
    awk -v t="${searched:-0}" -v now="$(date +%s)" 'BEGIN { exit !(t > now - 120 && t <= now + 1) }'
lab_stop dev2
report
scrape >"$work/scrape"
gone=$(lab_device_address 2)
check "a device gone is no longer served after the next search" \
    grep -qx 'wrengate_devices 3' "$work/scrape"
check "nor its round trip and version" test "$(grep -c "host=\"$gone\"" "$work/scrape")" = 0
lab_stop node-exporter

# Zabbix: the README's agent configuration, its items as the agent runs them for a test, as its
# own user.
mkdir -p "$work/zabbix"
readme_block '# /etc/zabbix/zabbix_agentd.conf.d/wrengate.conf' |
    sed -e "s|/usr/bin/wgfind|$work/wgfind|" >"$work/zabbix/wrengate.conf"
cat >"$work/zabbix/zabbix_agentd.conf" <<EOF
LogType=console
PidFile=$work/zabbix/zabbix_agentd.pid
Include=$work/zabbix/wrengate.conf
EOF
chown -R zabbix "$work/zabbix"
# item KEY: the value the agent gets for the key, or its error.
item() {
    lab_on desk setpriv --reuid=zabbix --regid=zabbix --clear-groups zabbix_agentd \
        -c "$work/zabbix/zabbix_agentd.conf" -t "$1" 2>&1 | sed -n -E 's/^[^ ]+ +\[[a-z]\|(.*)\]$/\1/p'
}
discovered=$(item wrengate.discovery)
echo "--- the agent's discovery: $discovered"
check "the agent's discovery lists the three devices as macros" test "$(jq -c 'sort_by(."{#HOST}")' \
    <<<"$discovered" 2>/dev/null)" = "$(jq -nc --arg a "$(lab_device_address 1)" \
    --arg b "$(lab_device_address 3)" --arg c "$(lab_device_address 4)" '[
        {"{#HOST}": $a, "{#VERSION}": "1.0.0.1", "{#INTERFACE}": "eth0"},
        {"{#HOST}": $b, "{#VERSION}": "3.0.0.3", "{#INTERFACE}": "eth1"},
        {"{#HOST}": $c, "{#VERSION}": "4.4.4.4", "{#INTERFACE}": "eth1"}] | sort_by(."{#HOST}")')"
check "the verdict the agent keeps: OK for three devices of three" test "$(item 'wrengate.status[3]')" = 0
check "and CRITICAL for three of four ($(item 'wrengate.status[4]'))" test "$(item 'wrengate.status[4]')" = 2
checks_summary
