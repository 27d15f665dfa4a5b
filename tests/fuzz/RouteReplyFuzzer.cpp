// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Any bytes as the kernel's answer to a route query: read without reading outside them, and a
// route named only with an interface.

#include "discovery/RouteReplyLinux.h"

#include <linux/netlink.h>

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly as many bytes as were given, in storage new aligns beyond a netlink header's
    // needs, so that the address sanitizer sees any read beyond them.
    static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(nlmsghdr));
    const auto aligned = std::make_unique_for_overwrite<std::byte[]>(size);
    std::memcpy(aligned.get(), data, size);
    const auto route = wg::ReadRouteReply(std::span(aligned.get(), size), 1);
    if (route.State == wg::TBroadcastRoute::TState::Routed && route.Interface == 0)
        std::abort();
    return 0;
}
