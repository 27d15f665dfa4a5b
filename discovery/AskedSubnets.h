// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "discovery/BroadcastPlan.h"
#include "discovery/Endpoint.h"

#include <map>

namespace wg {

// The subnets the broadcasts asked, each from its own address. Every device on a wire hears the
// requests of all the wire's subnets, and one that can reach the other subnets' addresses answers
// each of them; its answer to its own subnet's request is the one that counts.
class TAskedSubnets {
public:
    // A request went out: the latest from a subnet replaces the one before.
    void Asked(const TBroadcastSend& send);
    // A request that did not go out after all: its subnet's devices heard none of their own.
    void Failed(const TBroadcastSend& send);
    // Whether an answer from `sender` to `destination` (where it was sent; 0.0.0.0 when the
    // system does not tell) answers another subnet's request than the sender's own, where the
    // sender's own subnet was asked on the same adapter, so that it heard its own request too.
    bool AnswersAnother(const TAddress& sender, const TAddress& destination) const;

private:
    struct TRequest {
        TAddress Source;
        unsigned Adapter = 0;
    };

    std::map<TSubnet, TRequest> Requests;
};

} // namespace wg
