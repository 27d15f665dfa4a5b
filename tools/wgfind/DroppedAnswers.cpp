// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DroppedAnswers.h"

// Words two counts for a person, with the singular for exactly 1, so that 0 and 2 both read
// "answers"; neither text ends in a newline, so the caller adds what it needs.
std::string DroppedAnswersText(std::uint64_t count) {
    return "the system dropped " + std::to_string(count) + (count == 1 ? " answer" : " answers") +
           ": its receive queue was full; see Troubleshooting in the README";
}

std::string OtherSubnetAnswersText(std::uint64_t count) {
    return "left out " + std::to_string(count) + (count == 1 ? " answer" : " answers") +
           " that devices gave to another subnet's request than their own; each device is listed "
           "once, as it answered its own subnet";
}
