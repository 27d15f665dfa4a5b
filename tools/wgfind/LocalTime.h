// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <chrono>
#include <ctime>
#include <string>

// The calendar time in the system's time zone.
std::tm LocalCalendarTime(std::time_t time);

// "2026-12-15T23:04:44.123+01:00": the local time to the millisecond (ISO 8601), with its offset
// from UTC.
std::string LocalTimestamp(std::chrono::system_clock::time_point time);
