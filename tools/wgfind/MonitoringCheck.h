// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Answer.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What a monitoring system is told to expect.
struct TCheckThresholds {
    // Fewer devices than this is critical.
    std::size_t Devices = 1;
    // Each of these must answer, or it is critical; dotted decimal as FormatAddress writes it.
    std::vector<std::string> Hosts;
    // A device with an older version is a warning.
    std::optional<wg::TVersion> MinVersion;
};

// A status for monitoring systems, as their plugins give it: an exit status and one line with
// performance data, then, where findings concern several devices, one line for each, as many as
// keep the whole output within 4 KiB, and how many more there are.
struct TCheckVerdict {
    enum TStatus { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

    TStatus Status;
    std::string Output;
};

// Judges one search's answers against the thresholds. At most `most` devices are remembered, so
// that a flood of made-up ones cannot exhaust memory; those beyond are not judged.
class TMonitoringCheck {
public:
    TMonitoringCheck(TCheckThresholds thresholds, std::size_t most);

    void Answered(const TAnswer& answer);
    // How many answers the system dropped, where it counts them: then the devices are at least
    // as many as answered, and the count is performance data.
    void Dropped(std::uint64_t count) { DroppedAnswers = count; }
    TCheckVerdict Verdict() const;

    // The search could not be made: nothing is known of the devices.
    static TCheckVerdict Unknown(const std::string& error);

private:
    const TCheckThresholds Thresholds;
    const std::size_t Most;
    // Each device's latest version, by address.
    std::map<std::string, wg::TVersion> Devices;
    std::optional<TMilliseconds> LongestRoundTrip;
    std::optional<std::uint64_t> DroppedAnswers;
};

// Prints the verdict; its status, or UNKNOWN when it could not be written.
int TellVerdict(const TCheckVerdict& verdict, std::ostream& out);
