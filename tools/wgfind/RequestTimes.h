// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Answer.h"
#include "discovery/Endpoint.h"

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <utility>

// When the requests went out, through each interface or to each device, to tell how long each
// answer took.
class TRequestTimes {
public:
    using TClock = std::chrono::steady_clock;

    // A broadcast through an interface from its address; interface 0: the request followed the
    // routes.
    void Sent(unsigned throughInterface, const wg::TAddress& source, TClock::time_point at);
    // A request to one device.
    void SentTo(const wg::TAddress& device, TClock::time_point at);

    // From the last request before `arrival` to the device that answered; or else from the one
    // sent from the address the answer came to (`destination`, 0.0.0.0 when unknown); or else
    // from the last one through the interface it came in on; or else through the routes.
    std::optional<TMilliseconds> RoundTrip(const wg::TAddress& sender, unsigned arrivalInterface,
                                           const wg::TAddress& destination,
                                           TClock::time_point arrival) const;

    // Forgets the requests that no answer arriving from `from` on can belong to.
    void ForgetBefore(TClock::time_point from);

private:
    // By where the request went: the interface and the source, or the device (with interface 0).
    using TPath = std::pair<unsigned, wg::TAddress>;

    std::map<TPath, std::deque<TClock::time_point>> Times;
};
