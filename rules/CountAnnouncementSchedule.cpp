// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "CountAnnouncementSchedule.h"

#include "Texts.h"

#include <algorithm>

namespace wg {

std::string CountText(std::size_t rows, bool answersLost) {
    const std::string count =
        rows == 0 ? std::string(Texts::NoDevices.Source) : EnglishCount(Texts::DeviceCount, rows);
    return answersLost ? Filled(Texts::AnswersLost.Source, count) : count;
}

TCountAnnouncementSchedule::TClock::time_point
TCountAnnouncementSchedule::Grew(TClock::time_point now) {
    if (!DueAt)
        FirstPending = now;
    DueAt = std::min(now + Settle, FirstPending + MostWaiting);
    return *DueAt;
}

void TCountAnnouncementSchedule::Said() {
    DueAt.reset();
}

} // namespace wg
