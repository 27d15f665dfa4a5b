// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DroppedAnswers.h"

namespace {

// "3,412": counts of this size are read, not parsed.
std::string Grouped(std::uint64_t count) {
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

} // namespace

std::string DroppedAnswersText(std::uint64_t count) {
    return "the system dropped " + Grouped(count) + (count == 1 ? " answer" : " answers") +
           ": its receive queue was full; see Troubleshooting in the README";
}
