// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/Endpoint.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A block of addresses asked one by one; a single address is a /32.
struct TAddressBlock {
    wg::TAddress Network{};
    unsigned PrefixLength = 32;

    friend bool operator==(const TAddressBlock&, const TAddressBlock&) = default;
};

// The widest block a target may be: 65,536 addresses, about eleven minutes at the default pace.
inline constexpr unsigned WidestBlock = 16;

// A target named on the command line: addresses, or a host name that is resolved once.
using TTarget = std::variant<TAddressBlock, std::string>;

// The target a command-line word names; throws std::invalid_argument with the reason for a word
// that names none.
TTarget ParseTarget(std::string_view text);

// The block's addresses in order; a block of four or more leaves out its first and last, the
// network's and the broadcast's.
std::vector<wg::TAddress> AddressesOf(const TAddressBlock& block);

// Every address the targets name, each once, in the order they are named. Host names are
// resolved here: one that cannot be is told on `err` and the others are searched, as nmap does;
// when no address is left, the first name's failure is thrown as std::runtime_error.
std::vector<wg::TAddress> TargetAddresses(const std::vector<TTarget>& targets, std::ostream& err);

// The IPv4 addresses of a host name, as the system resolves it; throws std::runtime_error with
// the resolver's reason.
std::vector<wg::TAddress> ResolveIPv4(const std::string& name);
