// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "Answer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The formats a monitoring engine reads a whole search in.
enum class TReportFormat { Prometheus, Zabbix };

// A search's devices, each once with its latest answer, for a monitoring engine. At most `most`
// devices are remembered, so that a flood of made-up ones cannot exhaust memory.
class TMonitoringReport {
public:
    explicit TMonitoringReport(std::size_t most);

    void Answered(const TAnswer& answer);
    // How many more answers the system dropped, where it counts them.
    void Dropped(std::uint64_t count) { DroppedAnswers = DroppedAnswers.value_or(0) + count; }
    std::size_t Devices() const { return Latest.size(); }

    // Prometheus' text exposition format, for node exporter's textfile collector: the devices,
    // each one's version, interface and round trip, the drops, and when the search was made.
    std::string Prometheus(std::chrono::system_clock::time_point searched) const;
    // Zabbix's low-level discovery: one object of macros per device.
    std::string Zabbix() const;

private:
    const std::size_t Most;
    std::map<std::string, TAnswer> Latest;
    std::optional<std::uint64_t> DroppedAnswers;
};
