// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "BroadcastPlan.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace wg {

TSubnet SubnetOf(const TNetworkInterface& address) {
    const unsigned prefix = std::min(address.PrefixLength, 32u);
    const std::uint32_t mask = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
    TSubnet subnet{address.Address, prefix};
    for (std::size_t i = 0; i < subnet.Network.size(); ++i)
        subnet.Network[i] &= static_cast<std::uint8_t>(mask >> (24 - 8 * i));
    return subnet;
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
    const auto leaveOut = [&](const TNetworkInterface& found, TLeftOut::TReason reason) {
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
        const TSubnet subnet = SubnetOf(found);
        const auto [known, added] = sendOf.try_emplace(subnet, plan.Sends.size());
        if (added) {
            plan.Sends.push_back({found, subnet, {}});
            continue;
        }
        TBroadcastSend& send = plan.Sends[known->second];
        if (found.Index == send.Adapter.Index)
            continue;
        if (found.Index == routeInterface) {
            // The route's adapter takes the subnet over from the one that had it.
            send.Merged.push_back(std::exchange(send.Adapter, found));
        } else {
            send.Merged.push_back(found);
        }
    }
    std::ranges::stable_sort(plan.Sends, {},
                             [](const TBroadcastSend& send) { return send.Adapter.Index; });
    return plan;
}

} // namespace wg
