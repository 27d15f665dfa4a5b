// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestSchedule.h"

#include <algorithm>

using namespace std::chrono_literals;

TRequestSchedule::TRequestSchedule(unsigned rounds, std::chrono::milliseconds gap,
                                   std::chrono::milliseconds listenAfter)
    : Rounds(rounds)
    , Gap(std::max(gap, 1ms))
    , ListenAfter(listenAfter)
    , Start(TClock::now()) {}

TRequestSchedule::TClock::time_point
TRequestSchedule::SendDue(const std::function<void()>& sendRound) {
    const auto more = [&] {
        return Rounds == 0 || Sent < Rounds;
    };
    while (more() && TClock::now() >= Start + Gap * Sent) {
        sendRound();
        if (++Sent == Rounds)
            ListenUntil = TClock::now() + ListenAfter;
    }
    return more() ? Start + Gap * Sent : ListenUntil;
}

bool TRequestSchedule::Over() const {
    return Rounds != 0 && Sent == Rounds && TClock::now() >= ListenUntil;
}
