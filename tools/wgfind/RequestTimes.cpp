// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestTimes.h"

#include <algorithm>
#include <utility>

void TRequestTimes::Sent(unsigned throughInterface, const wg::TAddress& source,
                         TClock::time_point at) {
    Times[{throughInterface, throughInterface == 0 ? wg::TAddress{} : source}].push_back(at);
}

void TRequestTimes::SentTo(const wg::TAddress& device, TClock::time_point at) {
    Times[{0, device}].push_back(at);
}

std::optional<TMilliseconds> TRequestTimes::RoundTrip(const wg::TAddress& sender,
                                                      unsigned arrivalInterface,
                                                      const wg::TAddress& destination,
                                                      TClock::time_point arrival) const {
    // Which requests it may answer, best first: the one to the device, the one from the address
    // it came to, any through the interface it came in on, the one that followed the routes.
    const wg::TAddress none{};
    const auto rank = [&](const TPath& path) -> std::optional<int> {
        if (path == TPath{0, sender})
            return 0;
        if (path.first != 0 && destination != none && path.second == destination)
            return 1;
        if (path.first != 0 && path.first == arrivalInterface)
            return 2;
        if (path == TPath{0, none})
            return 3;
        return std::nullopt;
    };
    // Of the best kind, the last request before the arrival; one pass, for a flood brings many.
    std::optional<std::pair<int, TClock::time_point>> best;
    for (const auto& [path, sent] : Times) {
        const std::optional<int> kind = rank(path);
        const auto after = std::upper_bound(sent.begin(), sent.end(), arrival);
        if (!kind || after == sent.begin())
            continue;
        const TClock::time_point last = *std::prev(after);
        if (!best || *kind < best->first || (*kind == best->first && last > best->second))
            best = {*kind, last};
    }
    if (!best)
        return std::nullopt;
    return arrival - best->second;
}

void TRequestTimes::ForgetBefore(TClock::time_point from) {
    // Keeps the last request at or before `from`, which a later answer may still belong to.
    for (auto& [through, sent] : Times)
        while (sent.size() > 1 && sent[1] <= from)
            sent.pop_front();
}
