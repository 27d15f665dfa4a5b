// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/DiscoveryDatagram.h"

namespace wg {

namespace {

// Translates between the raw bytes of a reply and the version, and makes the texts shown for it.
// DecodeReply and the TDeviceReply form of EntryOf end in the same EntryOf, so both paths give
// equal texts for equal replies.
constexpr std::size_t VersionOffset = 8;
constexpr std::string_view VersionPrefix = "WrenGate v";

} // namespace

std::vector<std::byte> EncodeReply(const TVersion& version, std::size_t size) {
    std::vector<std::byte> reply(size);
    // A short size cuts the version off: size 10 holds its first two numbers, size 8 none. Bytes
    // not written stay zero.
    for (std::size_t i = 0; i < version.size() && VersionOffset + i < size; ++i)
        reply[VersionOffset + i] = std::byte{version[i]};
    return reply;
}

std::string VersionText(const TVersion& version) {
    return std::string(VersionPrefix) + FormatAddress(version);
}

std::optional<TVersion> ReplyVersion(std::span<const std::byte> payload) {
    // This exact match also keeps the reads of bytes 8 to 11 inside the payload; no other content
    // is checked.
    if (payload.size() != DiscoveryReplySize)
        return std::nullopt;
    TVersion version{};
    for (std::size_t i = 0; i < version.size(); ++i)
        version[i] = std::to_integer<std::uint8_t>(payload[VersionOffset + i]);
    return version;
}

std::optional<TDiscoveryEntry> DecodeReply(std::span<const std::byte> payload,
                                           std::string_view senderAddress) {
    const std::optional<TVersion> version = ReplyVersion(payload);
    if (!version)
        return std::nullopt;
    return EntryOf(senderAddress, *version);
}

TDiscoveryEntry EntryOf(std::string_view senderAddress, const TVersion& version) {
    return {std::string(senderAddress), VersionText(version)};
}

TDiscoveryEntry EntryOf(const TDeviceReply& reply) {
    return EntryOf(FormatAddress(reply.Host), reply.Version);
}

} // namespace wg
