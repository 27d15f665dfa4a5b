// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "RequestTimes.h"
#include "discovery/DiscoverySocket.h"

#include <chrono>
#include <functional>
#include <iosfwd>

// Where a search writes, what time it is, and where its requests go: the program gives its
// standard streams, the system's clock and the limited broadcast; a test its own.
struct TSearchSetup {
    using TClock = std::chrono::steady_clock;

    std::ostream& Out;
    std::ostream& Err;
    // Read from the listener thread too.
    std::function<TClock::time_point()> Now = TClock::now;
    wg::TEndpoint RequestDestination = wg::BroadcastDestination;
};

// What the parts of one search share while it runs.
struct TSearchContext {
    wg::TDiscoverySocket& Socket;
    TRequestTimes& RequestTimes;
    std::ostream& Err;
    // The time a request goes out; each of a search's sends takes its own.
    const std::function<TSearchSetup::TClock::time_point()>& Now;
};
