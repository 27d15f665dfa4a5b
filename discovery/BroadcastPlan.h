// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/Endpoint.h"
#include "discovery/NetworkInterfaces.h"

#include <compare>
#include <string>
#include <vector>

namespace wg {

struct TSubnet {
    TAddress Network{};
    unsigned PrefixLength = 0;

    friend auto operator<=>(const TSubnet&, const TSubnet&) = default;
};

TSubnet SubnetOf(const TNetworkInterface& address);
bool InSubnet(const TAddress& address, const TSubnet& subnet);

// "10.0.0.0/24".
std::string FormatSubnet(const TSubnet& subnet);

// One request of a search: through this adapter and from its address in this subnet, so that the
// devices in the subnet can answer.
struct TBroadcastSend {
    // The adapter, and as its address the request's source.
    TNetworkInterface Adapter;
    TSubnet Subnet;
    // Other adapters' addresses in the same subnet, which send nothing there.
    std::vector<TNetworkInterface> Merged;
    // Host addresses (a /32) inside the subnet on the same adapter, as virtual addresses are:
    // this request reaches every device they could, so they send nothing of their own.
    std::vector<TNetworkInterface> Covered;
};

// An adapter that sends nothing, and why.
struct TLeftOut {
    enum class TReason { Loopback, Down, NoCarrier, CannotBroadcast };

    unsigned Index = 0;
    std::string Name;
    TReason Reason = TReason::CannotBroadcast;
};

struct TBroadcastPlan {
    // In adapter order; empty when no adapter can carry the request.
    std::vector<TBroadcastSend> Sends;
    std::vector<TLeftOut> LeftOut;
    // Subnets not asked where the system sends an adapter's requests from its first address:
    // their devices could not answer that, and the first subnet's would answer twice.
    std::vector<TBroadcastSend> NotAsked;
};

// One send per distinct subnet of the adapters that are up, can broadcast and are not loopback.
// Of adapters that share a subnet, `routeInterface` sends when it is one of them, else the one
// with the lowest index; an adapter with two addresses in one subnet sends from its first. A host
// address inside a wider subnet of its own adapter is covered by that subnet's send.
TBroadcastPlan PlanBroadcast(const std::vector<TNetworkInterface>& interfaces,
                             unsigned routeInterface);

// The plan for a system that sends from each adapter's first address: an adapter's later subnets
// move to NotAsked.
void AskFirstSubnetsOnly(TBroadcastPlan& plan);

} // namespace wg
