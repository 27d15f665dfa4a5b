// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Targets.h"

#include "discovery/SocketPlatform.h"

#ifndef _WIN32
#include <netdb.h>
#endif

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>

namespace {

// Letters, digits, hyphens and dots, as host names are written; at least one letter, for the
// resolver reads "10.1" as an address, 10.0.0.1, which a user who meant one would not expect.
bool IsHostName(std::string_view text) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    };
    const auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    };
    return !text.empty() && text.size() <= 253 && !text.starts_with('-') &&
           !text.starts_with('.') && std::ranges::all_of(text, allowed) &&
           std::ranges::any_of(text, letter);
}

} // namespace

TTarget ParseTarget(std::string_view text) {
    const std::string word(text);
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        if (const std::optional<wg::TAddress> address = wg::ParseAddress(text))
            return TAddressBlock{*address, 32};
        if (IsHostName(text))
            return word;
        throw std::invalid_argument("'" + word +
                                    "' is not an IPv4 address, a block such as "
                                    "10.0.0.0/24, or a host name");
    }
    const std::optional<wg::TAddress> address = wg::ParseAddress(text.substr(0, slash));
    const std::string_view prefix = text.substr(slash + 1);
    unsigned length = 0;
    const auto [end, error] = std::from_chars(prefix.data(), prefix.data() + prefix.size(), length);
    if (!address || prefix.empty() || error != std::errc() ||
        end != prefix.data() + prefix.size() || length > 32)
        throw std::invalid_argument("'" + word +
                                    "' is not a block of addresses such as "
                                    "10.0.0.0/24: an IPv4 address, a slash and a prefix length "
                                    "from 16 to 32");
    if (length < WidestBlock)
        throw std::invalid_argument("'" + word +
                                    "' is wider than a /16; name at most 65,536 "
                                    "addresses a block");
    const std::uint32_t mask = ~std::uint32_t{0} << (32 - length);
    return TAddressBlock{wg::AddressOfNumber(wg::AddressNumber(*address) & mask), length};
}

std::vector<wg::TAddress> AddressesOf(const TAddressBlock& block) {
    const std::uint32_t first = wg::AddressNumber(block.Network);
    const std::uint64_t size = std::uint64_t{1} << (32 - block.PrefixLength);
    // A /31 or /32 has no network or broadcast address to leave out.
    const std::uint64_t ends = size >= 4 ? 1 : 0;
    std::vector<wg::TAddress> addresses;
    addresses.reserve(static_cast<std::size_t>(size - 2 * ends));
    for (std::uint64_t i = ends; i < size - ends; ++i)
        addresses.push_back(wg::AddressOfNumber(first + static_cast<std::uint32_t>(i)));
    return addresses;
}

std::vector<wg::TAddress> TargetAddresses(const std::vector<TTarget>& targets, std::ostream& err) {
    std::vector<wg::TAddress> addresses;
    std::set<wg::TAddress> named;
    const auto add = [&](const std::vector<wg::TAddress>& more) {
        for (const wg::TAddress& address : more)
            if (named.insert(address).second)
                addresses.push_back(address);
    };
    std::vector<std::string> unresolved;
    for (const TTarget& target : targets) {
        if (const auto* block = std::get_if<TAddressBlock>(&target)) {
            add(AddressesOf(*block));
            continue;
        }
        try {
            add(ResolveIPv4(std::get<std::string>(target)));
        } catch (const std::runtime_error& error) {
            unresolved.emplace_back(error.what());
        }
    }
    if (addresses.empty() && !unresolved.empty())
        throw std::runtime_error(unresolved.front());
    for (const std::string& failure : unresolved)
        err << "wgfind: " << failure << "; the other targets are searched.\n";
    return addresses;
}

std::vector<wg::TAddress> ResolveIPv4(const std::string& name) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Naming one socket type keeps the resolver from listing the same address once for each type.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found); error != 0)
        throw std::runtime_error("cannot resolve '" + name + "': " + ::gai_strerror(error));
    // Takes ownership only after the error check, as a failed look-up leaves no list to free. From
    // here the list is freed even if growing the vector throws.
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned(found, &::freeaddrinfo);
    std::vector<wg::TAddress> addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        wg::TAddress address{};
        // The address is already in network byte order, first byte first, as Number expects, so it
        // is copied without swapping. The cast relies on the hints asking for AF_INET alone.
        std::memcpy(address.data(), &reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr,
                    address.size());
        addresses.push_back(address);
    }
    return addresses;
}
