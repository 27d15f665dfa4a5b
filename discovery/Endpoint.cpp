// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/Endpoint.h"

#include <charconv>

namespace wg {

// Converts IPv4 addresses and endpoints to text and 32-bit numbers, and addresses back again. The
// first byte is the leftmost in text and the highest in the number.
std::string FormatAddress(const TAddress& address) {
    std::string text;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(address[i]);
    }
    return text;
}

std::uint32_t AddressNumber(const TAddress& address) {
    return std::uint32_t{address[0]} << 24 | std::uint32_t{address[1]} << 16 |
           std::uint32_t{address[2]} << 8 | address[3];
}

TAddress AddressOfNumber(std::uint32_t number) {
    return {static_cast<std::uint8_t>(number >> 24), static_cast<std::uint8_t>(number >> 16),
            static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number)};
}

std::string FormatEndpoint(const TEndpoint& endpoint) {
    return FormatAddress(endpoint.Address) + ":" + std::to_string(endpoint.Port);
}

std::optional<TAddress> ParseAddress(std::string_view text) {
    TAddress address{};
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (i > 0) {
            if (!text.starts_with('.'))
                return std::nullopt;
            text.remove_prefix(1);
        }
        unsigned number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Having no digits, a sign, a space or a number too large for unsigned is an error here;
        // 256 parses and fails the range test.
        if (error != std::errc() || number > 255)
            return std::nullopt;
        address[i] = static_cast<std::uint8_t>(number);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    // Text left after the fourth number refuses the whole, as ".5" does in "1.2.3.4.5".
    if (!text.empty())
        return std::nullopt;
    return address;
}

} // namespace wg
