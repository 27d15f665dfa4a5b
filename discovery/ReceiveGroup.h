// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "discovery/SocketPlatform.h"
#include "discovery/UDPSocket.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace wg {

// How many sockets make up a receive queue of `asked` bytes where one socket holds `held`, as
// the system counts it: one where that is enough or the system does not tell, at most
// platform::MostInGroup.
std::size_t ReceiveGroupSize(std::optional<std::size_t> held, std::size_t asked);

// The sockets the answers come to, bound to one port on every address: one, or where one
// socket's receive queue cannot hold what is asked (a program without privileges, under the
// system's cap), a group over which the system spreads the answers. The group is the program's
// alone: where any other socket holds its port too, it is made again on another port.
class TReceiveGroup {
public:
    // On `port`; 0 lets the system pick one.
    TReceiveGroup(std::uint16_t port, std::size_t queueAsked);

    std::size_t Size() const { return Members.size(); }
    TUDPSocket& Member(std::size_t i) const { return *Members[i]; }
    // The requests leave from the first member, so that they carry the group's port.
    TUDPSocket& First() const { return *Members.front(); }
    std::vector<platform::NativeSocket> Natives() const;
    // The members' receive queues together, as the system counts them; nothing where it does
    // not tell.
    std::optional<std::size_t> QueueHeld() const { return Held; }
    // The members' drops together; nothing where the system keeps no count.
    std::optional<std::uint64_t> DroppedDatagrams() const;

private:
    // Whether a group of `size` on `port` was made, and is the program's alone.
    bool MakeGroup(std::uint16_t port, std::size_t size, std::size_t queueAsked);

    std::vector<std::unique_ptr<TUDPSocket>> Members;
    std::optional<std::size_t> Held;
};

} // namespace wg
