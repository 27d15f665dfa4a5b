#pragma once

#include "Endpoint.h"

#include <cstddef>
#include <span>

namespace wg {

class TUDPSocket;

// Sends a datagram to the limited broadcast so that it reaches the links this machine is on.
// It follows the routes when they lead to an adapter that can broadcast: one datagram, as any
// send. Where they lead nowhere, or into an adapter that cannot broadcast (a VPN's tunnel, an
// adapter that is down), it goes once through each adapter that can, and counts as sent when
// one of them took it. Only when none can carry it is the system's error thrown.
void SendLimitedBroadcast(TUDPSocket& socket, std::span<const std::byte> payload,
                          const TEndpoint& destination);

} // namespace wg
