// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/Endpoint.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wg {

// One IPv4 address of one of this machine's network interfaces.
struct TNetworkInterface {
    // The interface's own name, also for an address that carries a label of its own.
    std::string Name;
    unsigned Index = 0;
    TAddress Address{};
    // Set when the interface can broadcast.
    std::optional<TAddress> Broadcast;
    // Of the address's subnet.
    unsigned PrefixLength = 32;
    // Up and linked: it can carry a datagram.
    bool Up = false;
    // Switched on but without a link (no cable, nothing at the other end), where the system tells
    // that apart from switched off.
    bool NoCarrier = false;
    bool Loopback = false;
    // The address's label where it differs from the name, as "eth0:avahi" or "eth0:1": only
    // information, for the address belongs to its interface.
    std::string Label{};

    // A request sent through it reaches the devices on its link.
    bool CanBroadcast() const { return Up && Broadcast && !Loopback; }
};

std::vector<TNetworkInterface> ListIPv4Interfaces();

// The adapters that are up and linked but have no IPv4 address, loopback and the members of a
// bridge or bond aside: the devices on their links cannot be searched until they get one.
std::vector<std::string> AdaptersWithoutIPv4();

// Where the routes, policy rules included, send a destination: the limited broadcast
// 255.255.255.255, or a device's address.
struct TBroadcastRoute {
    enum class TState {
        // Through Interface.
        Routed,
        // There is no route for it.
        NoRoute,
        // The system does not say.
        Unknown,
    };
    TState State = TState::Unknown;
    unsigned Interface = 0;

    // The interface when routed, else 0.
    unsigned Through() const { return State == TState::Routed ? Interface : 0; }
};

TBroadcastRoute RouteOfLimitedBroadcast();
TBroadcastRoute RouteTo(const TAddress& destination);

// Whether the system drops what arrives through the interface from an address its routes would
// not reach through that interface (Linux's strict reverse-path filtering, rp_filter=1); nothing
// where the system does not say.
std::optional<bool> StrictReversePath(const std::string& interfaceName);

// The interface's name, or its number as text when it has none that is known.
std::string InterfaceName(unsigned index);

// Whether the interface is a bridge, whose carrier comes from its ports, not from a cable.
bool IsBridge(const std::string& name);
// The bridge or bond the interface is a port of, which holds the addresses; nothing when it is
// none's, or where the system does not say.
std::optional<std::string> MasterOf(const std::string& name);

} // namespace wg
