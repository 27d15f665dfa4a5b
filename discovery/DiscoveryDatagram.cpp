#include "DiscoveryDatagram.h"

namespace wg {

std::optional<TDiscoveryEntry> DecodeReply(std::span<const std::byte> payload,
                                           std::string_view senderAddress) {
    if (payload.size() != DiscoveryReplySize)
        return std::nullopt;
    std::string version = "WrenGate v";
    for (std::size_t offset = 8; offset < 12; ++offset) {
        if (offset > 8)
            version += '.';
        version += std::to_string(std::to_integer<unsigned>(payload[offset]));
    }
    return TDiscoveryEntry{std::string(senderAddress), std::move(version)};
}

} // namespace wg
