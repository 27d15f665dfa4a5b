// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "LocalTime.h"

std::tm LocalCalendarTime(std::time_t time) {
    std::tm local{};
    ::localtime_s(&local, &time);
    return local;
}
