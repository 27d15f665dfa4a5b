// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Presence.h"

TPresence::TPresence(unsigned goneAfter, std::size_t most)
    : GoneAfter(goneAfter)
    , Most(most) {}

// Dropped answers are counted, not devices: one unfollowed device that answers five times adds
// five.
std::optional<TChange> TPresence::Answered(const TAnswer& answer) {
    const auto known = Devices.find(answer.Entry.Host);
    if (known == Devices.end()) {
        if (Devices.size() >= Most) {
            ++DroppedCount;
            return std::nullopt;
        }
        Devices.emplace(answer.Entry.Host, TDevice{answer});
        Seen = true;
        return TChange::New;
    }
    TDevice& device = known->second;
    device.Answered = true;
    device.Missed = 0;
    // Compared before Last is overwritten, or no change would ever show.
    const bool changed = device.Last.Version != answer.Version;
    device.Last = answer;
    return changed ? std::optional(TChange::Changed) : std::nullopt;
}

std::vector<TAnswer> TPresence::EndSearch() {
    std::vector<TAnswer> gone;
    for (auto device = Devices.begin(); device != Devices.end();) {
        TDevice& state = device->second;
        // With GoneAfter 2, one silent search gives Missed 1 and the device stays; a second in a
        // row makes it gone, while an answer in between starts again from 0.
        state.Missed = state.Answered ? 0 : state.Missed + 1;
        state.Answered = false;
        if (state.Missed < GoneAfter) {
            ++device;
            continue;
        }
        // Moved out before the erase destroys it; a device that answers later is new again.
        gone.push_back(std::move(state.Last));
        device = Devices.erase(device);
    }
    return gone;
}
