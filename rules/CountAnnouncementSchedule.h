// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "rules/Texts.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace wg {

// "No devices", "1 device", "3 devices": how many devices the list holds, as the window shows
// it and a screen reader is told; "...; some answers were lost" when the rows are fewer than the
// devices that answered.
std::string CountText(std::size_t rows, bool answersLost, const TTranslator& translate = English);

// When the list's count is said to a screen reader: an emptied list at once, for the user who
// asked for it; arrivals once the count has settled, and under a flood at most once a MostWaiting.
class TCountAnnouncementSchedule {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Settle{400};
    static constexpr std::chrono::milliseconds MostWaiting{1000};

    // The list grew at `now`: when the count is due to be said.
    TClock::time_point Grew(TClock::time_point now);
    // The count was said, the due one or, for an emptied list, at once: nothing is due any more.
    void Said();
    std::optional<TClock::time_point> Due() const { return DueAt; }

private:
    std::optional<TClock::time_point> DueAt;
    TClock::time_point FirstPending;
};

} // namespace wg
