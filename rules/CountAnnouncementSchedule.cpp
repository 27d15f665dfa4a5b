// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "CountAnnouncementSchedule.h"

#include <algorithm>

namespace wg {

// Words the device count and works out when it is due, later with each arrival up to a limit.
std::string CountText(std::size_t rows, bool answersLost) {
    const std::string count =
        rows == 0 ? "No devices" : std::to_string(rows) + (rows == 1 ? " device" : " devices");
    return answersLost ? count + "; some answers were lost" : count;
}

TCountAnnouncementSchedule::TClock::time_point
TCountAnnouncementSchedule::Grew(TClock::time_point now) {
    if (!DueAt)
        FirstPending = now;
    // Growth at 0, 300 and 650 ms makes it due at 400, 700 and then 1000, not 1050.
    DueAt = std::min(now + Settle, FirstPending + MostWaiting);
    return *DueAt;
}

void TCountAnnouncementSchedule::Said() {
    DueAt.reset();
}

} // namespace wg
