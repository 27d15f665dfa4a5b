// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/NetworkInterfaces.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace wg {

// The route that the kernel's answer to the route query with that sequence number names: the
// answer's messages are walked, messages of other queries and messages too short for what they
// claim to be are passed over, and an answer that names no interface is Unknown. The bytes must
// be aligned as a netlink message header is.
TBroadcastRoute ReadRouteReply(std::span<const std::byte> reply, std::uint32_t sequence);

} // namespace wg
