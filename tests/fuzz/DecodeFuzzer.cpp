// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Any datagram: an entry exactly when it is 16 bytes long, naming the sender and bytes 8 to 11.

#include "discovery/DiscoveryDatagram.h"

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span payload(reinterpret_cast<const std::byte*>(data), size);
    const auto entry = wg::DecodeReply(payload, "10.0.0.5");
    if (entry.has_value() != (size == wg::DiscoveryReplySize))
        std::abort();
    if (!entry)
        return 0;
    const std::string expected = "WrenGate v" + std::to_string(data[8]) + "." +
                                 std::to_string(data[9]) + "." + std::to_string(data[10]) + "." +
                                 std::to_string(data[11]);
    if (entry->Host != "10.0.0.5" || entry->Version != expected)
        std::abort();
    return 0;
}
