#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace wg {

// An IPv4 address and UDP port, address bytes in network order.
struct TEndpoint {
    std::array<std::uint8_t, 4> Address{};
    std::uint16_t Port = 0;

    friend bool operator==(const TEndpoint&, const TEndpoint&) = default;
};

// Dotted decimal, without leading zeros.
std::string FormatAddress(const std::array<std::uint8_t, 4>& address);

} // namespace wg
