#include "DiscoveryDatagram.h"

#include <charconv>

namespace wg {

namespace {

constexpr std::size_t VersionOffset = 8;
constexpr std::string_view VersionPrefix = "WrenGate v";

} // namespace

std::vector<std::byte> EncodeReply(const TVersion& version, std::size_t size) {
    std::vector<std::byte> reply(size);
    for (std::size_t i = 0; i < version.size() && VersionOffset + i < size; ++i)
        reply[VersionOffset + i] = std::byte{version[i]};
    return reply;
}

std::string VersionText(const TVersion& version) {
    std::string text(VersionPrefix);
    for (std::size_t i = 0; i < version.size(); ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(version[i]);
    }
    return text;
}

std::optional<TVersion> ParseVersionText(std::string_view text) {
    if (!text.starts_with(VersionPrefix))
        return std::nullopt;
    text.remove_prefix(VersionPrefix.size());
    TVersion version{};
    for (std::size_t i = 0; i < version.size(); ++i) {
        if (i > 0) {
            if (!text.starts_with('.'))
                return std::nullopt;
            text.remove_prefix(1);
        }
        unsigned number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || number > 255)
            return std::nullopt;
        version[i] = static_cast<std::uint8_t>(number);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    }
    if (!text.empty())
        return std::nullopt;
    return version;
}

std::optional<TDiscoveryEntry> DecodeReply(std::span<const std::byte> payload,
                                           std::string_view senderAddress) {
    if (payload.size() != DiscoveryReplySize)
        return std::nullopt;
    TVersion version{};
    for (std::size_t i = 0; i < version.size(); ++i)
        version[i] = std::to_integer<std::uint8_t>(payload[VersionOffset + i]);
    return TDiscoveryEntry{std::string(senderAddress), VersionText(version)};
}

} // namespace wg
