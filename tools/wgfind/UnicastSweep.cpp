// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "UnicastSweep.h"

#include <algorithm>
#include <utility>

using namespace std::chrono_literals;

namespace {

// A wake-up this late still catches up; one later, a stall, starts the pace again.
constexpr auto MostBehind = 10ms;

std::vector<wg::TAddress> SortedCopy(std::vector<wg::TAddress> addresses) {
    std::ranges::sort(addresses);
    return addresses;
}

} // namespace

// Sorted is copied from Targets, so Targets must stay declared before it. The rate divides the
// period and must not be zero. Next begins at the end, so nothing is sent until Start.
TUnicastSweep::TUnicastSweep(std::vector<wg::TAddress> targets, unsigned rate)
    : Targets(std::move(targets))
    , Sorted(SortedCopy(Targets))
    , Period(std::chrono::nanoseconds(1s) / rate)
    , Next(Targets.size()) {}

bool TUnicastSweep::Asks(const wg::TAddress& address) const {
    return std::ranges::binary_search(Sorted, address);
}

void TUnicastSweep::Start(TClock::time_point now) {
    Next = 0;
    Due = now;
    FailureCount = 0;
    First.reset();
}

TUnicastSweep::TClock::time_point TUnicastSweep::SendDue(TClock::time_point now,
                                                         const TSend& send) {
    if (now - Due > MostBehind)
        Due = now;
    while (Sending() && Due <= now) {
        // A failed request is counted and passed over, not retried; only the first reason is kept.
        if (std::optional<std::string> failure = send(Targets[Next])) {
            if (FailureCount++ == 0)
                First = std::move(failure);
        }
        ++Next;
        // Due moves on from its own value, not from `now`, so small delays are made up: with a 1
        // ms period, waking 5 ms late sends six requests.
        Due += std::chrono::duration_cast<TClock::duration>(Period);
    }
    return Due;
}
