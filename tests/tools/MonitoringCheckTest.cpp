// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "MonitoringCheck.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using wgtest::PrintTo;

TAnswer AnswerOf(const std::string& host, std::uint8_t major, double rtt) {
    const wg::TVersion version{major, 0, 0, 1};
    return {{host, wg::VersionText(version)}, version, "eth0", TMilliseconds(rtt)};
}

// Three devices, one of them answering twice, one on an old version.
const std::vector<TAnswer> ThreeDevices = {
    AnswerOf("10.0.0.11", 2, 0.25), AnswerOf("10.0.0.12", 2, 0.412), AnswerOf("10.0.0.11", 2, 0.3),
    AnswerOf("10.0.0.13", 1, 0.2)};

// One search to be judged: the thresholds, the answers in the order they came, and the exact
// status and text expected. Empty thresholds expect at least one device, as the cases "ok" and
// "none is critical" show.
struct CheckCase {
    const char* Name;
    TCheckThresholds Thresholds;
    std::vector<TAnswer> Answers;
    TCheckVerdict::TStatus Status;
    std::string Output;
    // What the system dropped, where it counts.
    std::optional<std::uint64_t> Dropped = std::nullopt;
};

class MonitoringCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(MonitoringCheck, JudgesTheAnswers) {
    // A bound of 10 is above the number of devices in each case of the table, so it never affects
    // these verdicts; the bounds have tests of their own below.
    TMonitoringCheck check(GetParam().Thresholds, 10);
    for (const TAnswer& answer : GetParam().Answers)
        check.Answered(answer);
    // Tests whether a count is present, not whether it is above zero. With 0 the check is still
    // told, and the output gains dropped=0; with nullopt it is not told, and the field is left
    // out.
    if (GetParam().Dropped)
        check.Dropped(*GetParam().Dropped);
    const TCheckVerdict verdict = check.Verdict();
    EXPECT_EQ(verdict.Status, GetParam().Status);
    EXPECT_EQ(verdict.Output, GetParam().Output);
}

const CheckCase Checks[] = {
    {"ok",
     {},
     ThreeDevices,
     TCheckVerdict::Ok,
     "WRENGATE OK - 3 devices | devices=3;;1:;0 rtt_max=0.412ms;;;0"},
    {"none is critical",
     {},
     {},
     TCheckVerdict::Critical,
     "WRENGATE CRITICAL - 0 devices; 1 expected | devices=0;;1:;0 rtt_max=U;;;0"},
    {"none expected",
     {0, {}, {}},
     {},
     TCheckVerdict::Ok,
     "WRENGATE OK - 0 devices | devices=0;;0:;0 rtt_max=U;;;0"},
    {"too few",
     {4, {}, {}},
     ThreeDevices,
     TCheckVerdict::Critical,
     "WRENGATE CRITICAL - 3 devices; 4 expected | devices=3;;4:;0 rtt_max=0.412ms;;;0"},
    {"a host missing",
     {1, {"10.0.0.12", "10.0.0.14"}, {}},
     ThreeDevices,
     TCheckVerdict::Critical,
     "WRENGATE CRITICAL - 3 devices; 10.0.0.14 did not answer | devices=3;;1:;0 "
     "rtt_max=0.412ms;;;0"},
    {"an old version",
     {1, {}, wg::TVersion{2, 0, 0, 0}},
     ThreeDevices,
     TCheckVerdict::Warning,
     "WRENGATE WARNING - 3 devices; 10.0.0.13 runs WrenGate v1.0.0.1, older than WrenGate "
     "v2.0.0.0 | devices=3;;1:;0 rtt_max=0.412ms;;;0"},
    {"critical outweighs warning",
     {1, {"10.0.0.14"}, wg::TVersion{2, 0, 0, 0}},
     ThreeDevices,
     TCheckVerdict::Critical,
     "WRENGATE CRITICAL - 3 devices; 10.0.0.14 did not answer; 10.0.0.13 runs WrenGate v1.0.0.1, "
     "older than WrenGate v2.0.0.0 | devices=3;;1:;0 rtt_max=0.412ms;;;0"},
    {"nothing dropped",
     {},
     ThreeDevices,
     TCheckVerdict::Ok,
     "WRENGATE OK - 3 devices | devices=3;;1:;0 rtt_max=0.412ms;;;0 dropped=0;;;0",
     0},
    {"answers dropped: the count is a lower bound",
     {},
     ThreeDevices,
     TCheckVerdict::Warning,
     "WRENGATE WARNING - 3 devices; the system dropped 3412 answers, so there may be more "
     "devices | devices=3;;1:;0 rtt_max=0.412ms;;;0 dropped=3412;;;0",
     3412},
    {"several older devices: counted on the first line, one a line below",
     {1, {}, wg::TVersion{3, 0, 0, 0}},
     ThreeDevices,
     TCheckVerdict::Warning,
     "WRENGATE WARNING - 3 devices; 3 older than WrenGate v3.0.0.0 | devices=3;;1:;0 "
     "rtt_max=0.412ms;;;0\n"
     "10.0.0.11 runs WrenGate v2.0.0.1, older than WrenGate v3.0.0.0\n"
     "10.0.0.12 runs WrenGate v2.0.0.1, older than WrenGate v3.0.0.0\n"
     "10.0.0.13 runs WrenGate v1.0.0.1, older than WrenGate v3.0.0.0"},
    {"several expected devices missing: the same",
     {1, {"10.0.0.14", "10.0.0.15"}, {}},
     ThreeDevices,
     TCheckVerdict::Critical,
     "WRENGATE CRITICAL - 3 devices; 2 expected devices did not answer | devices=3;;1:;0 "
     "rtt_max=0.412ms;;;0\n"
     "10.0.0.14 did not answer\n"
     "10.0.0.15 did not answer"},
    {"version parts compared as numbers, not as text",
     {1, {}, wg::TVersion{9, 0, 0, 0}},
     {AnswerOf("10.0.0.11", 10, 1)},
     TCheckVerdict::Ok,
     "WRENGATE OK - 1 device | devices=1;;1:;0 rtt_max=1.000ms;;;0"},
    {"the version it answers with last",
     {1, {}, wg::TVersion{2, 0, 0, 0}},
     {AnswerOf("10.0.0.11", 1, 1), AnswerOf("10.0.0.11", 2, 1)},
     TCheckVerdict::Ok,
     "WRENGATE OK - 1 device | devices=1;;1:;0 rtt_max=1.000ms;;;0"},
};

INSTANTIATE_TEST_SUITE_P(Thresholds, MonitoringCheck, testing::ValuesIn(Checks));

TEST(MonitoringCheckBounds, RemembersAtMostSoManyDevices) {
    TMonitoringCheck check({}, 2);
    for (const TAnswer& answer : ThreeDevices)
        check.Answered(answer);
    EXPECT_EQ(check.Verdict().Output,
              "WRENGATE OK - 2 devices | devices=2;;1:;0 rtt_max=0.412ms;;;0");
}

// Engines cut a plugin's output past a few KiB, wherever that falls.
TEST(MonitoringCheckBounds, ThousandsOfFindingsKeepTheOutputWithin4KiB) {
    // The bound of 10'000 is above the 3000 devices, so what gets shortened is the output and not
    // the set of devices.
    TMonitoringCheck check({1, {}, wg::TVersion{2, 0, 0, 0}}, 10'000);
    for (int i = 0; i < 3000; ++i)
        check.Answered(
            AnswerOf("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250), 1, 0.5));
    std::ostringstream written;
    // The size is measured on what TellVerdict writes, its closing newline included, as that is
    // what an engine reads.
    TellVerdict(check.Verdict(), written);
    const std::string output = written.str();
    EXPECT_LE(output.size(), 4096u);
    std::istringstream lines(output);
    std::string line;
    std::getline(lines, line);
    // The first line must still count all 3000 although most of their own lines are cut, because
    // the status and the performance data are read from it.
    EXPECT_EQ(line, "WRENGATE WARNING - 3000 devices; 3000 older than WrenGate v2.0.0.0 | "
                    "devices=3000;;1:;0 rtt_max=0.500ms;;;0");
    std::size_t told = 0;
    std::string last;
    while (std::getline(lines, line)) {
        if (line.starts_with("10.1.")) {
            // Checking the end of the line as well as its start shows that a finding is told whole
            // or not at all, never cut in the middle.
            EXPECT_TRUE(line.ends_with(" runs WrenGate v1.0.0.1, older than WrenGate v2.0.0.0"))
                << line;
            ++told;
        }
        // Kept for lines that name no device too, so that after the loop it holds the closing "and
        // ... more" line.
        last = line;
    }
    // Without a lower bound, an output that told almost nothing would pass the size check.
    EXPECT_GT(told, 40u);
    // The told and the untold add up to 3000: with 60 lines told, the last one must be "and 2940
    // more".
    EXPECT_EQ(last, "and " + std::to_string(3000 - told) + " more");
}

// In a plugin's output the first '|' begins the performance data, so one inside a message would
// cut the text short there. It is expected to come out as '/', turning a|b into a/b.
TEST(MonitoringCheckBounds, AnErrorIsUnknownAndStartsNoPerformanceData) {
    const TCheckVerdict verdict =
        TMonitoringCheck::Unknown("there is no network interface called 'a|b'");
    EXPECT_EQ(verdict.Status, TCheckVerdict::Unknown);
    EXPECT_EQ(verdict.Output, "WRENGATE UNKNOWN - there is no network interface called 'a/b'");
}

} // namespace

// An engine that gets no verdict must not record the status as if it had read one
// (`wgfind --check >/dev/full`): the status is then UNKNOWN, and the verdict's own otherwise.
TEST(MonitoringCheckOutput, AVerdictThatCannotBeWrittenIsUnknown) {
    TMonitoringCheck check({}, 10);
    check.Answered(ThreeDevices[3]);
    // One answer where five devices are expected gives CRITICAL, beside the OK of the check above,
    // so the loop covers a verdict milder than UNKNOWN and a severe one.
    TMonitoringCheck critical({5, {}, std::nullopt}, 10);
    critical.Answered(ThreeDevices[0]);
    for (const TCheckVerdict& verdict : {check.Verdict(), critical.Verdict()}) {
        std::ostringstream written;
        EXPECT_EQ(TellVerdict(verdict, written), verdict.Status);
        EXPECT_EQ(written.str(), verdict.Output + "\n");
        std::ostringstream full;
        // A stream with badbit set refuses each insertion, which stands in for a full device
        // without needing one.
        full.setstate(std::ios::badbit);
        // Capturing has to start before TellVerdict runs and be ended by GetCapturedStderr in each
        // pass, because GoogleTest allows one capture of stderr at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(TellVerdict(verdict, full), TCheckVerdict::Unknown) << verdict.Output;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the status"),
                  std::string::npos);
    }
}
