// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <chrono>
#include <functional>

// When the requests go out: `rounds` of them (0: without end), `gap` apart but never more than
// one a millisecond, so the answers to one do not crowd out those to the next in the receive
// queue; listening ends `listenAfter` after the last.
class TRequestSchedule {
public:
    using TClock = std::chrono::steady_clock;

    TRequestSchedule(unsigned rounds, std::chrono::milliseconds gap,
                     std::chrono::milliseconds listenAfter);

    // Sends the rounds that are due; returns when something is due next, the next round or the
    // end of listening.
    TClock::time_point SendDue(const std::function<void()>& sendRound);

    bool Over() const;

private:
    const unsigned Rounds;
    const std::chrono::milliseconds Gap;
    const std::chrono::milliseconds ListenAfter;
    const TClock::time_point Start;
    unsigned Sent = 0;
    TClock::time_point ListenUntil = TClock::time_point::max();
};
