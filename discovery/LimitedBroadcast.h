// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/BroadcastPlan.h"
#include "discovery/Endpoint.h"
#include "discovery/SocketError.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace wg {

class TUDPSocket;

// Where a search's requests go: the plan for this machine's adapters as they are now, where a send
// can choose its adapter; elsewhere an empty plan, so that the request goes once where the routes
// lead. The route of the limited broadcast only decides which of two
// adapters on one subnet sends there.
TBroadcastPlan SearchPlan();

// The plan for these adapters as this system can send it: where it sends an adapter's requests
// from its first address only, only each adapter's first subnet is asked.
TBroadcastPlan PlanForThisSystem(const std::vector<TNetworkInterface>& interfaces,
                                 unsigned routeInterface);

// A send of the plan that failed while others went out.
struct TSendFailure {
    TBroadcastSend Send;
    ESocketError Error;
};

// Sends a datagram to the limited broadcast as the plan says: each send through its adapter and
// from its address. One that fails does not keep it from the others; the failures are returned.
// An empty plan sends once where the routes lead, and its failure is thrown, so that the system's
// error tells the user why nothing can carry it.
// `sending`, where given, is told of each send just before it goes out; the one where the routes
// lead as a send of no adapter.
std::vector<TSendFailure>
SendAlongPlan(TUDPSocket& socket, std::span<const std::byte> payload, const TEndpoint& destination,
              const TBroadcastPlan& plan,
              const std::function<void(const TBroadcastSend&)>& sending = {});

} // namespace wg
