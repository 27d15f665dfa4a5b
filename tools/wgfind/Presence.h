// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Answer.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class TChange { New, Gone, Changed };

// Which devices are there from one search to the next: a device is new when its address first
// answers, changed when it answers with another version, gone when it missed some searches in a
// row. At most `most` devices are followed; the answers of those beyond are dropped and counted.
class TPresence {
public:
    TPresence(unsigned goneAfter, std::size_t most);

    // The change this answer makes, if any.
    std::optional<TChange> Answered(const TAnswer& answer);

    // Ends a search: the devices that are gone now, as they last answered.
    std::vector<TAnswer> EndSearch();

    bool EverSeen() const { return Seen; }
    std::size_t Dropped() const { return DroppedCount; }

private:
    struct TDevice {
        TAnswer Last;
        unsigned Missed = 0;
        bool Answered = true;
    };

    const unsigned GoneAfter;
    const std::size_t Most;
    std::map<std::string, TDevice> Devices;
    std::size_t DroppedCount = 0;
    bool Seen = false;
};
