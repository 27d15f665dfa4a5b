// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/LimitedBroadcast.h"

#include "discovery/NetworkInterfaces.h"
#include "discovery/SocketError.h"
#include "discovery/SocketPlatform.h"
#include "discovery/UDPSocket.h"

namespace wg {

// Plans a broadcast for this machine and sends it. SearchPlan gathers the interfaces and the route
// for PlanForThisSystem, and SendAlongPlan carries the plan out. An empty plan is no error: it
// means one send that the system routes.
TBroadcastPlan SearchPlan() {
    if (platform::SendsThroughAdapter())
        return PlanForThisSystem(ListIPv4Interfaces(), RouteOfLimitedBroadcast().Through());
    return {};
}

TBroadcastPlan PlanForThisSystem(const std::vector<TNetworkInterface>& interfaces,
                                 unsigned routeInterface) {
    TBroadcastPlan plan = PlanBroadcast(interfaces, routeInterface);
    // Trimming follows planning, so shared and covered subnets are settled before each adapter's
    // first one is picked.
    if (!platform::SendsFromAddress())
        AskFirstSubnetsOnly(plan);
    return plan;
}

std::vector<TSendFailure> SendAlongPlan(TUDPSocket& socket, std::span<const std::byte> payload,
                                        const TEndpoint& destination, const TBroadcastPlan& plan,
                                        const std::function<void(const TBroadcastSend&)>& sending) {
    if (plan.Sends.empty()) {
        if (sending)
            sending(TBroadcastSend{});
        // With no adapter to blame, an error here goes to the caller instead of into the list.
        socket.SendTo(payload, destination);
        return {};
    }
    std::vector<TSendFailure> failures;
    for (const TBroadcastSend& send : plan.Sends) {
        if (sending)
            sending(send);
        // One adapter's socket error does not stop the others. Even when all fail they are only
        // returned, in plan order.
        try {
            socket.SendTo(payload, destination, send.Adapter.Index, send.Adapter.Address);
        } catch (const ESocketError& error) {
            failures.push_back({send, error});
        }
    }
    return failures;
}

} // namespace wg
