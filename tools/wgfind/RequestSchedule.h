// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <chrono>
#include <functional>

// When the requests go out: `rounds` of them (0: without end), `gap` apart but never more than
// one a millisecond, so the answers to one do not crowd out those to the next in the receive
// queue; listening ends `listenAfter` after the last. The time is always given, never read, so
// that the schedule is the same on a busy machine as in a test.
class TRequestSchedule {
public:
    using TClock = std::chrono::steady_clock;

    TRequestSchedule(unsigned rounds, std::chrono::milliseconds gap,
                     std::chrono::milliseconds listenAfter, TClock::time_point start);

    // Sends the round that is due at `now`, if one is; returns when something is due next, the
    // next round or the end of listening. At most one round goes out a call: after a stall (a
    // suspended machine, a stopped process) the missed rounds are not made up in a burst, and
    // the next is a gap from now.
    TClock::time_point SendDue(TClock::time_point now, const std::function<void()>& sendRound);

    // The round sent last went on until `end`, its requests paced one by one: the next round is
    // not due before it, and after the last round listening ends `listenAfter` after it.
    void RoundLasted(TClock::time_point end);

    bool Over(TClock::time_point now) const;

private:
    bool More() const;

    const unsigned Rounds;
    const std::chrono::milliseconds Gap;
    const std::chrono::milliseconds ListenAfter;
    TClock::time_point NextRound;
    unsigned Sent = 0;
    TClock::time_point ListenUntil = TClock::time_point::max();
};
