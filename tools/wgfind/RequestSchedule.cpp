// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestSchedule.h"

#include <algorithm>

using namespace std::chrono_literals;

TRequestSchedule::TRequestSchedule(unsigned rounds, std::chrono::milliseconds gap,
                                   std::chrono::milliseconds listenAfter, TClock::time_point start)
    : Rounds(rounds)
    , Gap(std::max(gap, 1ms))
    , ListenAfter(listenAfter)
    , NextRound(start) {}

bool TRequestSchedule::More() const {
    return Rounds == 0 || Sent < Rounds;
}

TRequestSchedule::TClock::time_point
TRequestSchedule::SendDue(TClock::time_point now, const std::function<void()>& sendRound) {
    if (More() && now >= NextRound) {
        sendRound();
        if (++Sent == Rounds)
            ListenUntil = now + ListenAfter;
        // A round a little late keeps the cadence; one that is a whole gap late starts it again.
        NextRound = now >= NextRound + Gap ? now + Gap : NextRound + Gap;
    }
    return More() ? NextRound : ListenUntil;
}

void TRequestSchedule::RoundLasted(TClock::time_point end) {
    if (!More())
        ListenUntil = end + ListenAfter;
    NextRound = std::max(NextRound, end);
}

bool TRequestSchedule::Over(TClock::time_point now) const {
    return !More() && now >= ListenUntil;
}
