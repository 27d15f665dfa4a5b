// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "LocalTime.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::string LocalTimestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto second = floor<seconds>(time);
    const std::tm local = LocalCalendarTime(system_clock::to_time_t(second));
    // The offset is what the local calendar fields, read as UTC, are ahead of the time itself;
    // that works where %z does not give it (Windows).
    const sys_days day = year{local.tm_year + 1900} / month(local.tm_mon + 1) / local.tm_mday;
    const sys_seconds asUtc =
        day + hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
    const auto offset = duration_cast<minutes>(asUtc - second).count();
    const auto absolute = std::abs(offset);
    // Room for every field at its widest.
    char text[128];
    const int length = std::snprintf(
        text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", local.tm_year + 1900,
        local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
        static_cast<int>(duration_cast<milliseconds>(time - second).count()),
        offset < 0 ? '-' : '+', static_cast<int>(absolute / 60), static_cast<int>(absolute % 60));
    if (length < 0)
        throw std::runtime_error("cannot write the time");
    return text;
}
