// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/Endpoint.h"
#include "discovery/NetworkInterfaces.h"

#include <optional>
#include <vector>

// Which requests a device bound to one address hears: those sent to that address, and those
// broadcast on its interface. A socket bound to a unicast address hears no broadcast at all, so
// the socket listens on every address and this decides.
class TAudience {
public:
    // A device bound to `address`, one of the interfaces'; one bound to 0.0.0.0 hears everything.
    // Throws ESocketError when no interface has the address.
    TAudience(const wg::TAddress& address, const std::vector<wg::TNetworkInterface>& interfaces);

    bool Hears(const wg::TAddress& destination, unsigned arrivalInterface) const;

private:
    wg::TAddress Address;
    unsigned Interface = 0;
    std::optional<wg::TAddress> SubnetBroadcast;
};
