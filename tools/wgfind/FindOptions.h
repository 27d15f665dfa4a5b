// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "MonitoringCheck.h"
#include "MonitoringReport.h"
#include "Targets.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TFindOptions {
    std::chrono::milliseconds Timeout{2000};
    // 0 with Watch: until interrupted.
    unsigned Repeat = 1;
    std::chrono::milliseconds Interval{1000};
    // Empty: every adapter that can broadcast.
    std::string Interface;
    // 0: a port the system picks, anew at each start.
    std::uint16_t SourcePort = 0;
    // 0: no limit.
    std::size_t Count = 0;
    bool Json = false;
    bool Unique = false;
    bool Quiet = false;
    bool Rtt = false;
    bool Diagnose = false;
    // Prints the changes between searches instead of the answers.
    bool Watch = false;
    // Searches in a row a device may miss before it is gone.
    unsigned GoneAfter = 3;
    // Devices past the broadcast domain, each asked on its own; empty: the broadcast search.
    std::vector<TTarget> Targets;
    // Requests to the targets a second, at most.
    unsigned Rate = 100;
    // Prints one status line for a monitoring system instead of the answers.
    bool Check = false;
    // Prints the whole search, once over, in a monitoring engine's format instead.
    std::optional<TReportFormat> Report;
    // Where the report goes, whole or not at all; empty: standard output.
    std::string Output;
    TCheckThresholds Thresholds;
};

// Fills the options from the command line. Gives the exit status when the program ends there:
// after its help or version, or on a command line it cannot understand.
std::optional<int> ParseFindOptions(int argc, char** argv, TFindOptions& options);
