// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestTimes.h"

#include <algorithm>

void TRequestTimes::Sent(unsigned throughInterface, TClock::time_point at) {
    // Times are appended unsorted, and RoundTrip searches them by halves, so calls must come in
    // time order.
    Times[{throughInterface, {}}].push_back(at);
}

void TRequestTimes::SentTo(const wg::TAddress& device, TClock::time_point at) {
    Times[{0, device}].push_back(at);
}

std::optional<TMilliseconds> TRequestTimes::RoundTrip(const wg::TAddress& sender,
                                                      unsigned arrivalInterface,
                                                      TClock::time_point arrival) const {
    // A path without a request at or before the arrival falls through to the next.
    for (const TPath& path : {TPath{0, sender}, TPath{arrivalInterface, {}}, TPath{0, {}}}) {
        const auto sent = Times.find(path);
        if (sent == Times.end())
            continue;
        // Finds the first request after the arrival; the one before it counts. Sent at 0, 100 and
        // 200 ms, an arrival at 150 gives 50.
        const auto after = std::upper_bound(sent->second.begin(), sent->second.end(), arrival);
        if (after != sent->second.begin())
            return arrival - *std::prev(after);
    }
    return std::nullopt;
}

void TRequestTimes::ForgetBefore(TClock::time_point from) {
    // Keeps the last request at or before `from`, which a later answer may still belong to.
    for (auto& [through, sent] : Times)
        while (sent.size() > 1 && sent[1] <= from)
            sent.pop_front();
}
