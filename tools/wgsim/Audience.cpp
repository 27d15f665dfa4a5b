// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Audience.h"

#include "discovery/DiscoveryDatagram.h"
#include "discovery/SocketError.h"

TAudience::TAudience(const wg::TAddress& address,
                     const std::vector<wg::TNetworkInterface>& interfaces)
    : Address(address) {
    // Interface stays 0 here, which does no harm because Hears accepts everything for this address
    // before it compares interfaces.
    if (Address == wg::TAddress{})
        return;
    for (const wg::TNetworkInterface& found : interfaces) {
        if (found.Address != Address)
            continue;
        Interface = found.Index;
        // An interface without a broadcast address leaves SubnetBroadcast empty, so only the
        // limited broadcast can then count.
        if (found.Broadcast)
            SubnetBroadcast = *found.Broadcast;
        return;
    }
    throw wg::ESocketError("No network interface has the address " + wg::FormatAddress(Address) +
                           ".");
}

bool TAudience::Hears(const wg::TAddress& destination, unsigned arrivalInterface) const {
    if (Address == wg::TAddress{} || destination == Address)
        return true;
    const bool broadcast = destination == wg::BroadcastDestination.Address ||
                           (SubnetBroadcast && destination == *SubnetBroadcast);
    // The limited broadcast names no subnet, so the arrival interface has to decide. A request
    // sent to the device's own address was accepted above, whichever interface it came in on.
    return broadcast && arrivalInterface == Interface;
}
