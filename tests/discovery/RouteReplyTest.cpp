// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "NamedCase.h"
#include "discovery/RouteReplyLinux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace {

using TState = wg::TBroadcastRoute::TState;
// Checks how wg::ReadRouteReply reads a netlink answer to a route query, without asking a kernel.
// TAnswer appends messages to a byte buffer, can damage the last one, and hands the bytes to the
// reader together with this sequence number. A message carrying another number, such as Asked + 1,
// belongs to another query and must not decide the result. Each case then compares the state and
// the interface.
constexpr std::uint32_t Asked = 7;

// A kernel answer, message by message, in storage aligned as the socket's buffer is.
class TAnswer {
public:
    // A route message through that interface; 0 leaves the interface out.
    TAnswer& Route(std::uint32_t sequence, int interface) {
        // The fixed part is padded to the netlink alignment, because attributes start on that
        // boundary.
        std::vector<std::byte> payload(NLMSG_ALIGN(sizeof(rtmsg)));
        rtmsg route{};
        route.rtm_family = AF_INET;
        std::memcpy(payload.data(), &route, sizeof route);
        if (interface != 0) {
            // The attribute's length counts its header and data, 4 + 4 = 8 bytes, but no padding;
            // the space reserved below includes the padding.
            rtattr attribute{static_cast<unsigned short>(RTA_LENGTH(sizeof interface)), RTA_OIF};
            const std::size_t at = payload.size();
            payload.resize(at + RTA_SPACE(sizeof interface));
            std::memcpy(payload.data() + at, &attribute, sizeof attribute);
            std::memcpy(payload.data() + at + RTA_LENGTH(0), &interface, sizeof interface);
        }
        return Message(RTM_NEWROUTE, sequence, payload);
    }

    TAnswer& Error(std::uint32_t sequence, int code) {
        nlmsgerr error{};
        // Netlink carries errors as negative errno values, so cases can pass the plain constant.
        error.error = -code;
        std::vector<std::byte> payload(sizeof error);
        std::memcpy(payload.data(), &error, sizeof error);
        return Message(NLMSG_ERROR, sequence, payload);
    }

    TAnswer& Message(std::uint16_t type, std::uint32_t sequence,
                     const std::vector<std::byte>& payload) {
        nlmsghdr header{};
        // The length field leaves out the padding, while the buffer grows by the padded size so
        // that the next message starts aligned. A route with an interface has 16 + 12 + 8 = 36
        // bytes.
        header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(payload.size()));
        header.nlmsg_type = type;
        header.nlmsg_seq = sequence;
        const std::size_t at = Bytes.size();
        Bytes.resize(at + NLMSG_ALIGN(header.nlmsg_len));
        std::memcpy(Bytes.data() + at, &header, sizeof header);
        std::memcpy(Bytes.data() + at + NLMSG_HDRLEN, payload.data(), payload.size());
        return *this;
    }

    // Sets the last message's length field, as a damaged answer would have it.
    TAnswer& LastLength(std::uint32_t length) {
        // The length is the first field of the header, so it is written at the message's start.
        // The bytes behind it stay. Do this last, since LastAt() steps by these fields.
        std::memcpy(Bytes.data() + LastAt(), &length, sizeof length);
        return *this;
    }

    TAnswer& CutBy(std::size_t bytes) {
        // The length field is left alone, so a 36-byte route cut by 4 still claims 36 of the 32
        // bytes present.
        Bytes.resize(Bytes.size() - bytes);
        return *this;
    }

    wg::TBroadcastRoute Read() const {
        // Bytes has no alignment for a header, so it is copied into an array of headers. The extra
        // element covers the division's remainder; the span still ends at the true size.
        std::vector<nlmsghdr> aligned(Bytes.size() / sizeof(nlmsghdr) + 1);
        std::ranges::copy(Bytes, reinterpret_cast<std::byte*>(aligned.data()));
        return wg::ReadRouteReply(
            std::span(reinterpret_cast<const std::byte*>(aligned.data()), Bytes.size()), Asked);
    }

private:
    std::size_t LastAt() const {
        std::size_t at = 0;
        // Each length must be above 0, or the walk would stand still.
        for (std::size_t next = 0; next < Bytes.size();) {
            at = next;
            std::uint32_t length = 0;
            std::memcpy(&length, Bytes.data() + next, sizeof length);
            next += NLMSG_ALIGN(length);
        }
        return at;
    }

    std::vector<std::byte> Bytes;
};

struct RouteReplyCase {
    const char* Name;
    TAnswer Answer;
    TState State;
    // 0 wherever no interface is expected.
    unsigned Interface;
};

using wgtest::PrintTo;

class RouteReply : public testing::TestWithParam<RouteReplyCase> {};

TEST_P(RouteReply, NamesTheRouteOfTheQueryOnly) {
    const wg::TBroadcastRoute route = GetParam().Answer.Read();
    EXPECT_EQ(route.State, GetParam().State);
    EXPECT_EQ(route.Through(), GetParam().Interface);
}

// The damaged lengths fall just short: 20 bytes cannot hold the 28 of header and route, and 18
// cannot hold the 4-byte error code after the 16-byte header. Such messages count as Unknown and
// not as NoRoute.
INSTANTIATE_TEST_SUITE_P(
    Answers, RouteReply,
    testing::Values(
        RouteReplyCase{"a route through interface 3", TAnswer().Route(Asked, 3), TState::Routed, 3},
        RouteReplyCase{"no route to the network", TAnswer().Error(Asked, ENETUNREACH),
                       TState::NoRoute, 0},
        RouteReplyCase{"no route to the host", TAnswer().Error(Asked, EHOSTUNREACH),
                       TState::NoRoute, 0},
        RouteReplyCase{"another error", TAnswer().Error(Asked, EPERM), TState::Unknown, 0},
        RouteReplyCase{"another query's route only", TAnswer().Route(Asked + 1, 3), TState::Unknown,
                       0},
        RouteReplyCase{"another query's error before this one's route",
                       TAnswer().Error(Asked + 1, ENETUNREACH).Route(Asked, 4), TState::Routed, 4},
        RouteReplyCase{"a route without an interface", TAnswer().Route(Asked, 0), TState::Unknown,
                       0},
        RouteReplyCase{"a route cut short of its length", TAnswer().Route(Asked, 3).CutBy(4),
                       TState::Unknown, 0},
        RouteReplyCase{"a route too short to hold a route",
                       TAnswer().Route(Asked, 3).LastLength(NLMSG_HDRLEN + 4), TState::Unknown, 0},
        RouteReplyCase{
            "a route message shorter than a route, then a whole one: the whole one",
            TAnswer().Message(RTM_NEWROUTE, Asked, std::vector<std::byte>(4)).Route(Asked, 5),
            TState::Routed, 5},
        RouteReplyCase{"an error too short to hold its code",
                       TAnswer().Error(Asked, ENETUNREACH).LastLength(NLMSG_HDRLEN + 2),
                       TState::Unknown, 0},
        RouteReplyCase{"a length beyond the answer", TAnswer().Route(Asked, 3).LastLength(1u << 20),
                       TState::Unknown, 0},
        RouteReplyCase{"nothing", TAnswer(), TState::Unknown, 0}));

} // namespace
