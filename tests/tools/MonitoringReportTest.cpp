// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "MonitoringReport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

namespace {

// rtt is in milliseconds. An empty interface or rtt stays empty in the answer, which is how a
// device with no known interface or round trip is made.
TAnswer AnswerOf(const std::string& host, const wg::TVersion& version,
                 std::optional<std::string> interface, std::optional<double> rtt) {
    TAnswer answer{{host, wg::VersionText(version)}, version, std::move(interface), std::nullopt};
    if (rtt)
        answer.RoundTrip = TMilliseconds(*rtt);
    return answer;
}

// A device that answers twice, one whose interface is not told, and an interface name that the
// formats must quote.
TMonitoringReport ThreeAnswers() {
    TMonitoringReport report(10);
    report.Answered(AnswerOf("10.0.0.12", {1, 0, 0, 0}, "eth0", 2.0));
    report.Answered(AnswerOf("10.0.0.11", {1, 2, 10, 0}, "a\"b\\c", 0.25));
    report.Answered(AnswerOf("10.0.0.12", {1, 3, 0, 0}, "eth0", 1.5));
    report.Answered(AnswerOf("10.0.0.13", {2, 0, 0, 1}, std::nullopt, std::nullopt));
    return report;
}

// Ends in 250 ms so that the fraction shows: the timestamp is expected as 1799000000.250, with
// three decimals and its last zero kept.
const std::chrono::system_clock::time_point Searched{std::chrono::milliseconds(1'799'000'000'250)};

TEST(MonitoringReport, PrometheusTextHasEachDeviceOnceWithItsLatestAnswer) {
    TMonitoringReport report = ThreeAnswers();
    // Two calls, because drops add up: 3 and 4 must be reported as 7, not as the last value.
    report.Dropped(3);
    report.Dropped(4);
    EXPECT_EQ(
        report.Prometheus(Searched),
        "# HELP wrengate_devices WrenGate devices that answered the search.\n"
        "# TYPE wrengate_devices gauge\n"
        "wrengate_devices 3\n"
        "# HELP wrengate_device_info A device that answered, with its version and the "
        "interface its answer came in on.\n"
        "# TYPE wrengate_device_info gauge\n"
        "wrengate_device_info{host=\"10.0.0.11\",version=\"1.2.10.0\",interface=\"a\\\"b\\\\c\"} "
        "1\n"
        "wrengate_device_info{host=\"10.0.0.12\",version=\"1.3.0.0\",interface=\"eth0\"} 1\n"
        "wrengate_device_info{host=\"10.0.0.13\",version=\"2.0.0.1\",interface=\"\"} 1\n"
        "# HELP wrengate_device_rtt_seconds The time from the request to the device's answer.\n"
        "# TYPE wrengate_device_rtt_seconds gauge\n"
        "wrengate_device_rtt_seconds{host=\"10.0.0.11\"} 0.00025\n"
        "wrengate_device_rtt_seconds{host=\"10.0.0.12\"} 0.0015\n"
        "# HELP wrengate_dropped_answers Answers the system dropped in the search, its "
        "receive queue full.\n"
        "# TYPE wrengate_dropped_answers gauge\n"
        "wrengate_dropped_answers 7\n"
        "# HELP wrengate_search_timestamp_seconds When the search was made, in seconds "
        "since 1970.\n"
        "# TYPE wrengate_search_timestamp_seconds gauge\n"
        "wrengate_search_timestamp_seconds 1799000000.250\n");
}

// Round trips as the clock measured them, to the nanosecond: no digits of floating-point error.
TEST(MonitoringReport, RoundTripsArePrintedAsMeasured) {
    // Milliseconds in, seconds out. 0.000001 ms is one nanosecond and must be written out as
    // 0.000000001, not with an exponent; 1000 ms is plain "1", with no trailing zeros.
    const std::pair<double, const char*> cases[] = {
        {2.155546, "0.002155546"}, {0.000001, "0.000000001"}, {1000.0, "1"}, {1234.5, "1.2345"}};
    for (const auto& [milliseconds, seconds] : cases) {
        TMonitoringReport report(1);
        report.Answered(AnswerOf("10.0.0.11", {1, 0, 0, 0}, "eth0", milliseconds));
        // The newline belongs to the text searched for: without it, "1" would also be found at the
        // start of a value such as 1.000000001.
        const std::string line =
            std::string("wrengate_device_rtt_seconds{host=\"10.0.0.11\"} ") + seconds + "\n";
        EXPECT_NE(report.Prometheus(Searched).find(line), std::string::npos) << line;
    }
}

// ThreeAnswers never calls Dropped, and the whole metric must then be missing, its HELP and TYPE
// lines included. A 0 would claim that nothing was dropped.
TEST(MonitoringReport, DropsAreLeftOutWhereTheSystemDoesNotCountThem) {
    EXPECT_EQ(ThreeAnswers().Prometheus(Searched).find("wrengate_dropped_answers"),
              std::string::npos);
}

// The same devices, order and latest versions as in the Prometheus text, with quotes and
// backslashes escaped for JSON. A report without devices is still a valid document, the empty
// array.
TEST(MonitoringReport, ZabbixDiscoveryHasAMacroObjectForEachDevice) {
    EXPECT_EQ(
        ThreeAnswers().Zabbix(),
        "[{\"{#HOST}\":\"10.0.0.11\",\"{#VERSION}\":\"1.2.10.0\",\"{#INTERFACE}\":\"a\\\"b\\\\c\"},"
        "{\"{#HOST}\":\"10.0.0.12\",\"{#VERSION}\":\"1.3.0.0\",\"{#INTERFACE}\":\"eth0\"},"
        "{\"{#HOST}\":\"10.0.0.13\",\"{#VERSION}\":\"2.0.0.1\",\"{#INTERFACE}\":\"\"}]\n");
    EXPECT_EQ(TMonitoringReport(10).Zabbix(), "[]\n");
}

// The third host comes when both places are taken and is not counted.
TEST(MonitoringReport, RemembersAtMostSoManyDevices) {
    TMonitoringReport report(2);
    for (const char* host : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        report.Answered(AnswerOf(host, {1, 0, 0, 0}, "eth0", 1.0));
    EXPECT_EQ(report.Devices(), 2u);
}

} // namespace
