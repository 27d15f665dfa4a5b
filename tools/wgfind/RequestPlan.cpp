// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestPlan.h"

#include "discovery/LimitedBroadcast.h"
#include "discovery/NetworkInterfaces.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

// Chooses between the machine's whole search plan and one built from a single named adapter. For a
// named one, the interfaces are listed anew on each call, cut down to that name and checked in
// turn, so that the user learns which condition failed.
wg::TBroadcastPlan RequestPlan(const TFindOptions& options) {
    if (options.Interface.empty())
        return wg::SearchPlan();
    std::vector<wg::TNetworkInterface> interfaces = wg::ListIPv4Interfaces();
    std::erase_if(interfaces, [&](const wg::TNetworkInterface& found) {
        return found.Name != options.Interface;
    });
    const std::string named = "the network interface '" + options.Interface + "'";
    if (interfaces.empty()) {
        // A bridge's or a bond's port carries its master's addresses.
        if (const std::optional<std::string> master = wg::MasterOf(options.Interface))
            throw std::runtime_error(named + " is a port of " + *master +
                                     ", which holds its addresses: search with -I " + *master);
        throw std::runtime_error("there is no network interface called '" + options.Interface +
                                 "' with an IPv4 address; see wgfind --diagnose");
    }
    // One entry that is up is enough. The empty list has to be handled before this, as none_of is
    // true for it and would report a missing interface as down.
    if (std::none_of(interfaces.begin(), interfaces.end(),
                     [](const wg::TNetworkInterface& found) { return found.Up; }))
        throw std::runtime_error(named + " is down or has no link");
    wg::TBroadcastPlan plan = wg::PlanForThisSystem(interfaces, 0);
    // An empty plan must not be returned here: the sender takes one as a request that follows the
    // routes, which could leave through another interface than the one named.
    if (plan.Sends.empty())
        throw std::runtime_error(named + " cannot broadcast");
    return plan;
}
