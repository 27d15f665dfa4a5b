// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "discovery/ReceiveGroup.h"

#include "discovery/SocketError.h"

#include <algorithm>

namespace wg {

namespace {

// Another program of this user may hold a port the system hands out again; a few tries find
// one of the program's own.
constexpr int GroupAttempts = 16;

std::optional<std::size_t> Sum(std::optional<std::size_t> total, std::optional<std::size_t> one) {
    if (!total || !one)
        return std::nullopt;
    return *total + *one;
}

} // namespace

std::size_t ReceiveGroupSize(std::optional<std::size_t> held, std::size_t asked) {
    if (!held || *held == 0)
        return 1;
    const std::size_t needed = asked * platform::QueueCountedPerByteGranted;
    return std::clamp<std::size_t>((needed + *held - 1) / *held, 1, platform::MostInGroup);
}

TReceiveGroup::TReceiveGroup(std::uint16_t port, std::size_t queueAsked) {
    const std::size_t size =
        ReceiveGroupSize(TUDPSocket().EnlargeReceiveQueue(queueAsked), queueAsked);
    // A port asked for is tried once: elsewhere is no answer.
    const int attempts = port == 0 ? GroupAttempts : 1;
    for (int attempt = 0; size > 1 && attempt < attempts; ++attempt)
        if (MakeGroup(port, size, queueAsked))
            return;
    Members.clear();
    Members.push_back(std::make_unique<TUDPSocket>());
    Held = First().EnlargeReceiveQueue(queueAsked);
    First().Bind({{0, 0, 0, 0}, port});
}

bool TReceiveGroup::MakeGroup(std::uint16_t port, std::size_t size, std::size_t queueAsked) {
    Members.clear();
    Held = 0;
    try {
        while (Members.size() < size) {
            auto member = std::make_unique<TUDPSocket>();
            Held = Sum(Held, member->EnlargeReceiveQueue(queueAsked));
            if (!platform::JoinPortGroup(member->Native()))
                return false;
            member->Bind({{0, 0, 0, 0}, Members.empty() ? port : First().LocalEndpoint().Port});
            Members.push_back(std::move(member));
        }
    } catch (const ESocketError&) {
        // Out of sockets, or the port is another's: one socket as always, or its error.
        return false;
    }
    return platform::SpreadOverGroup(First().Native(), size) &&
           platform::HeldOnlyBy(First().LocalEndpoint().Port, Natives()) == true;
}

std::vector<platform::NativeSocket> TReceiveGroup::Natives() const {
    std::vector<platform::NativeSocket> natives;
    for (const auto& member : Members)
        natives.push_back(member->Native());
    return natives;
}

std::optional<std::uint64_t> TReceiveGroup::DroppedDatagrams() const {
    std::uint64_t total = 0;
    for (const auto& member : Members) {
        const std::optional<std::uint64_t> dropped = member->DroppedDatagrams();
        if (!dropped)
            return std::nullopt;
        total += *dropped;
    }
    return total;
}

} // namespace wg
