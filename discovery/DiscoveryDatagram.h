// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/Endpoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wg {

inline constexpr std::uint16_t DiscoveryPort = 30718;
// Where the request goes: the limited broadcast.
inline constexpr TEndpoint BroadcastDestination{{255, 255, 255, 255}, DiscoveryPort};
inline constexpr std::size_t DiscoveryReplySize = 16;
inline constexpr std::array<std::byte, 8> DiscoveryRequest{
    std::byte{0x00}, std::byte{0x00}, std::byte{0x00}, std::byte{0x00},
    std::byte{0x57}, std::byte{0x47}, std::byte{0x00}, std::byte{0x00}};

// One answering device.
struct TDiscoveryEntry {
    std::string Host;
    std::string Version;

    friend bool operator==(const TDiscoveryEntry&, const TDiscoveryEntry&) = default;
};

// A device's version: the four numbers that bytes 8 to 11 of its reply carry.
using TVersion = std::array<std::uint8_t, 4>;

// A reply as the listener decoded it; its texts are made only where they are shown.
struct TDeviceReply {
    TAddress Host;
    TVersion Version;

    friend bool operator==(const TDeviceReply&, const TDeviceReply&) = default;
};

// A reply carrying the version. A device's reply is DiscoveryReplySize long; other sizes play
// a malformed device.
std::vector<std::byte> EncodeReply(const TVersion& version, std::size_t size = DiscoveryReplySize);

// The version as the list shows it: "WrenGate vA.B.C.D".
std::string VersionText(const TVersion& version);

// The version one received datagram carries, or nothing when it is not a reply.
std::optional<TVersion> ReplyVersion(std::span<const std::byte> payload);

// The entry of a reply with that version from that sender.
TDiscoveryEntry EntryOf(std::string_view senderAddress, const TVersion& version);
TDiscoveryEntry EntryOf(const TDeviceReply& reply);

// Turns one received datagram into an entry, or nothing when it is not a reply.
// The host is the sender's address as the socket reported it, never anything from the payload.
std::optional<TDiscoveryEntry> DecodeReply(std::span<const std::byte> payload,
                                           std::string_view senderAddress);

} // namespace wg
