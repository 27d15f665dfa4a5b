// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/BroadcastPlan.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace wg {

namespace {

// Works out which adapter asks which subnet. PlanBroadcast goes through the addresses adapter by
// adapter and makes each one left out, covered, a new send or part of a send already there.
// AskFirstSubnetsOnly then narrows a finished plan in place. Both rest on subnets whose host bits
// are cleared, so that addresses of one subnet yield equal map keys.
TSubnet SubnetOf(const TAddress& address, unsigned prefixLength) {
    const unsigned prefix = std::min(prefixLength, 32u);
    const std::uint32_t mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
    TSubnet subnet{address, prefix};
    for (std::size_t i = 0; i < subnet.Network.size(); ++i)
        subnet.Network[i] &= static_cast<std::uint8_t>(mask >> (24 - 8 * i));
    return subnet;
}

// The wider subnet of the same adapter that holds a host address, where there is one: a /32 is
// the one device it names, while a narrower subnet may hold devices that reach only it.
std::optional<TSubnet> CoveringSubnet(const TNetworkInterface& host,
                                      const std::vector<TNetworkInterface>& interfaces) {
    if (SubnetOf(host).PrefixLength != 32)
        return std::nullopt;
    for (const TNetworkInterface& other : interfaces)
        if (other.Index == host.Index && other.CanBroadcast() && other.PrefixLength < 32 &&
            InSubnet(host.Address, SubnetOf(other)))
            return SubnetOf(other);
    return std::nullopt;
}

} // namespace

bool InSubnet(const TAddress& address, const TSubnet& subnet) {
    // Only the address is masked here: a subnet whose Network still has host bits set would match
    // nothing.
    return SubnetOf(address, subnet.PrefixLength).Network == subnet.Network;
}

TSubnet SubnetOf(const TNetworkInterface& address) {
    return SubnetOf(address.Address, address.PrefixLength);
}

std::string FormatSubnet(const TSubnet& subnet) {
    return FormatAddress(subnet.Network) + "/" + std::to_string(subnet.PrefixLength);
}

TBroadcastPlan PlanBroadcast(const std::vector<TNetworkInterface>& interfaces,
                             unsigned routeInterface) {
    // The system lists an adapter's addresses in its own order, primary first; that order is
    // kept within each adapter.
    std::vector<TNetworkInterface> ordered = interfaces;
    std::ranges::stable_sort(ordered, {}, &TNetworkInterface::Index);

    TBroadcastPlan plan;
    std::map<TSubnet, std::size_t> sendOf;
    std::vector<std::pair<TSubnet, TNetworkInterface>> covered;
    const auto leaveOut = [&](const TNetworkInterface& found, TLeftOut::TReason reason) {
        // An adapter with several addresses is listed once, with the reason found first.
        if (std::ranges::none_of(plan.LeftOut,
                                 [&](const TLeftOut& left) { return left.Index == found.Index; }))
            plan.LeftOut.push_back({found.Index, found.Name, reason});
    };
    for (const TNetworkInterface& found : ordered) {
        if (found.Loopback) {
            leaveOut(found, TLeftOut::TReason::Loopback);
            continue;
        }
        if (!found.Up) {
            leaveOut(found,
                     found.NoCarrier ? TLeftOut::TReason::NoCarrier : TLeftOut::TReason::Down);
            continue;
        }
        if (!found.CanBroadcast()) {
            leaveOut(found, TLeftOut::TReason::CannotBroadcast);
            continue;
        }
        if (const std::optional<TSubnet> wider = CoveringSubnet(found, ordered)) {
            covered.emplace_back(*wider, found);
            continue;
        }
        const TSubnet subnet = SubnetOf(found);
        // The stored position is the one the push_back below fills, so nothing may be added to
        // Sends in between. Positions stay valid while the vector grows, where pointers would not.
        const auto [known, added] = sendOf.try_emplace(subnet, plan.Sends.size());
        if (added) {
            plan.Sends.push_back({found, subnet, {}, {}});
            continue;
        }
        TBroadcastSend& send = plan.Sends[known->second];
        // A second address of the sending adapter in the same subnet is passed over, and is not
        // listed as merged either.
        if (found.Index == send.Adapter.Index)
            continue;
        // With adapters 2 and 5 in one subnet, 2 opens the send. If the route uses 5, then 5
        // replaces it and 2 moves to Merged; otherwise 5 is merged.
        if (found.Index == routeInterface) {
            // The route's adapter takes the subnet over from the one that had it.
            send.Merged.push_back(std::exchange(send.Adapter, found));
        } else {
            send.Merged.push_back(found);
        }
    }
    // Covered hosts wait until here because a host address may be listed before the wider one
    // whose send it joins.
    for (const auto& [subnet, host] : covered)
        plan.Sends[sendOf.at(subnet)].Covered.push_back(host);
    // A takeover can leave a higher index ahead of a lower one. Sorting has to come last, since it
    // makes the positions in sendOf stale.
    std::ranges::stable_sort(plan.Sends, {},
                             [](const TBroadcastSend& send) { return send.Adapter.Index; });
    return plan;
}

void AskFirstSubnetsOnly(TBroadcastPlan& plan) {
    std::vector<TBroadcastSend> first;
    for (TBroadcastSend& send : plan.Sends) {
        // The search runs over the sends already kept, as those moved out of plan.Sends are no
        // longer readable. Sends of adapters 2, 2 and 3 leave the first and third.
        const bool asked = std::ranges::any_of(first, [&](const TBroadcastSend& earlier) {
            return earlier.Adapter.Index == send.Adapter.Index;
        });
        (asked ? plan.NotAsked : first).push_back(std::move(send));
    }
    plan.Sends = std::move(first);
}

} // namespace wg
