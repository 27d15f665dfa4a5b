// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/RouteReplyLinux.h"

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

namespace wg {

namespace {

// The interface of a route message, or 0 when it names none.
unsigned OutputInterface(const nlmsghdr* message) {
    const auto* route = static_cast<const rtmsg*>(NLMSG_DATA(message));
    int left = static_cast<int>(RTM_PAYLOAD(message));
    for (const rtattr* attribute = RTM_RTA(route); RTA_OK(attribute, left);
         attribute = RTA_NEXT(attribute, left)) {
        if (attribute->rta_type == RTA_OIF && RTA_PAYLOAD(attribute) >= sizeof(int)) {
            int index = 0;
            std::memcpy(&index, RTA_DATA(attribute), sizeof index);
            return static_cast<unsigned>(index);
        }
    }
    return 0;
}

} // namespace

TBroadcastRoute ReadRouteReply(std::span<const std::byte> reply, std::uint32_t sequence) {
    // Signed, as the last message's padding may take it below zero, which ends the walk, and
    // wider than the messages' length fields, which it is compared with.
    auto left = static_cast<long long>(reply.size());
    for (const auto* message = reinterpret_cast<const nlmsghdr*>(reply.data());
         NLMSG_OK(message, left); message = NLMSG_NEXT(message, left)) {
        if (message->nlmsg_seq != sequence)
            continue;
        if (message->nlmsg_type == NLMSG_ERROR &&
            message->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr))) {
            const int code = -static_cast<const nlmsgerr*>(NLMSG_DATA(message))->error;
            if (code == ENETUNREACH || code == EHOSTUNREACH)
                return {TBroadcastRoute::TState::NoRoute};
            return {};
        }
        if (message->nlmsg_type == RTM_NEWROUTE &&
            message->nlmsg_len >= NLMSG_LENGTH(sizeof(rtmsg))) {
            const unsigned index = OutputInterface(message);
            if (index == 0)
                return {};
            return {TBroadcastRoute::TState::Routed, index};
        }
    }
    return {};
}

} // namespace wg
