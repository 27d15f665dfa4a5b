// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestTimes.h"

#include <algorithm>

void TRequestTimes::Sent(unsigned throughInterface, TClock::time_point at) {
    Times[throughInterface].push_back(at);
}

std::optional<TMilliseconds> TRequestTimes::RoundTrip(unsigned arrivalInterface,
                                                      TClock::time_point arrival) const {
    for (const unsigned through : {arrivalInterface, 0u}) {
        const auto sent = Times.find(through);
        if (sent == Times.end())
            continue;
        const auto after = std::upper_bound(sent->second.begin(), sent->second.end(), arrival);
        if (after != sent->second.begin())
            return arrival - *std::prev(after);
    }
    return std::nullopt;
}

void TRequestTimes::ForgetBefore(TClock::time_point from) {
    for (auto& [through, sent] : Times)
        while (sent.size() > 1 && sent[1] <= from)
            sent.pop_front();
}
