// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/CountAnnouncementSchedule.h"

#include "rules/Texts.h"

#include <algorithm>
#include <climits>

namespace wg {

std::string CountText(std::size_t rows, bool answersLost, const TTranslator& translate) {
    // A count past what a form can be picked for is said with the largest; no list gets there.
    const int n = static_cast<int>(std::min<std::size_t>(rows, INT_MAX));
    const std::string count =
        rows == 0 ? translate(Texts::NoDevices, -1) : translate(Texts::DeviceCount, n);
    return answersLost ? Filled(translate(Texts::AnswersLost, -1), count) : count;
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
