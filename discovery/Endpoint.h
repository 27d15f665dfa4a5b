// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wg {

// An IPv4 address, bytes in network order.
using TAddress = std::array<std::uint8_t, 4>;

// An IPv4 address and UDP port.
struct TEndpoint {
    TAddress Address{};
    std::uint16_t Port = 0;

    friend bool operator==(const TEndpoint&, const TEndpoint&) = default;
};

// Dotted decimal, without leading zeros.
std::string FormatAddress(const TAddress& address);

// The address as one number, for counting through a range of them, and back.
std::uint32_t AddressNumber(const TAddress& address);
TAddress AddressOfNumber(std::uint32_t number);

// "ADDRESS:PORT".
std::string FormatEndpoint(const TEndpoint& endpoint);

// Four numbers from 0 to 255 joined by dots, as FormatAddress writes them; nothing for any other
// text.
std::optional<TAddress> ParseAddress(std::string_view text);

} // namespace wg
