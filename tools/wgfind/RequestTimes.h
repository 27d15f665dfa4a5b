// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Answer.h"

#include <chrono>
#include <deque>
#include <map>
#include <optional>

// When the requests went out through each interface, to tell how long each answer took.
class TRequestTimes {
public:
    using TClock = std::chrono::steady_clock;

    // Interface 0: the request followed the routes.
    void Sent(unsigned throughInterface, TClock::time_point at);

    // From the last request before `arrival` through the interface the answer came in on, or
    // else through the routes.
    std::optional<TMilliseconds> RoundTrip(unsigned arrivalInterface,
                                           TClock::time_point arrival) const;

    // Forgets the requests that no answer arriving from `from` on can belong to.
    void ForgetBefore(TClock::time_point from);

private:
    std::map<unsigned, std::deque<TClock::time_point>> Times;
};
