// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/Endpoint.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One search of targets past the broadcast domain: a request to each address in turn, at most
// `rate` a second, so that a block of addresses does not flood the routers on the way. The time is
// always given, never read, as for the request schedule.
class TUnicastSweep {
public:
    using TClock = std::chrono::steady_clock;
    // Sends the request to one address; the line that tells why it failed, if it did.
    using TSend = std::function<std::optional<std::string>(const wg::TAddress&)>;

    TUnicastSweep(std::vector<wg::TAddress> targets, unsigned rate);

    // Whether the address is one of the targets: an answer from any other was asked by no one.
    bool Asks(const wg::TAddress& address) const;

    // Starts a search: each target is asked once more, the first at once.
    void Start(TClock::time_point now);
    bool Sending() const { return Next < Targets.size(); }

    // Sends the requests due at `now`; returns when the next one is due. After a stall the missed
    // requests are not made up in a burst: the pace starts again from now.
    TClock::time_point SendDue(TClock::time_point now, const TSend& send);

    // How the search that ended went out: how many requests failed, and the first failure.
    std::size_t Failures() const { return FailureCount; }
    std::size_t Size() const { return Targets.size(); }
    const std::optional<std::string>& FirstFailure() const { return First; }

private:
    const std::vector<wg::TAddress> Targets;
    // The same, in order, to look answers up in.
    const std::vector<wg::TAddress> Sorted;
    const std::chrono::nanoseconds Period;
    std::size_t Next;
    TClock::time_point Due;
    std::size_t FailureCount = 0;
    std::optional<std::string> First;
};
