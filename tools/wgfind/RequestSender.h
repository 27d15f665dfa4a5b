// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Answer.h"
#include "FindOptions.h"
#include "SearchContext.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>

// What sends a search's requests, round after round: the broadcast along the plan, or a request
// to each target in turn.
class TRequestSender {
public:
    using TClock = std::chrono::steady_clock;

    virtual ~TRequestSender() = default;

    // Sends what is due at `now`, calling `searchStarts` before each search's first request;
    // returns when something is due next.
    virtual TClock::time_point SendDue(TClock::time_point now, TSearchContext& search,
                                       const std::function<void()>& searchStarts) = 0;
    // Whether the requests are over and listening has ended.
    virtual bool Over(TClock::time_point now) const = 0;
    // Whether an answer from this address was asked for.
    virtual bool Asks(const wg::TAddress&) const { return true; }
    // An answer came in.
    virtual void Heard(const TAnswer&) {}
};

// The sender the options ask for, its first request due at `start`; targets it cannot ask are
// told on `err`.
std::unique_ptr<TRequestSender> RequestSenderFor(const TFindOptions& options,
                                                 TRequestSender::TClock::time_point start,
                                                 std::ostream& err);
