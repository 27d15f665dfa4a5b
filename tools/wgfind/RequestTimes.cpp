// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestTimes.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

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
    // The last of the paths' requests before the arrival.
    const auto lastBefore = [&](auto&& takes) -> std::optional<TClock::time_point> {
        std::optional<TClock::time_point> last;
        for (const auto& [path, sent] : Times) {
            if (!takes(path))
                continue;
            const auto after = std::upper_bound(sent.begin(), sent.end(), arrival);
            if (after != sent.begin() && (!last || *std::prev(after) > *last))
                last = *std::prev(after);
        }
        return last;
    };
    const wg::TAddress none{};
    for (const auto& takes : std::initializer_list<std::function<bool(const TPath&)>>{
             [&](const TPath& path) {
                 return path == TPath{0, sender};
             },
             [&](const TPath& path) {
                 return destination != none && path.first != 0 && path.second == destination;
             },
             [&](const TPath& path) { return path.first != 0 && path.first == arrivalInterface; },
             [&](const TPath& path) {
                 return path == TPath{0, none};
             }})
        if (const std::optional<TClock::time_point> sent = lastBefore(takes))
            return arrival - *sent;
    return std::nullopt;
}

void TRequestTimes::ForgetBefore(TClock::time_point from) {
    for (auto& [through, sent] : Times)
        while (sent.size() > 1 && sent[1] <= from)
            sent.pop_front();
}
