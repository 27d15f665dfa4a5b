// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Endpoint.h"
#include "SocketPlatform.h"

#include <cstddef>
#include <optional>
#include <span>

namespace wg {

// One IPv4 datagram socket. Failures are thrown as ESocketError with the user-facing text.
class TUDPSocket {
public:
    struct TReceived {
        std::size_t Size = 0;
        TEndpoint Sender;
        // Index of the interface the datagram arrived on, and the address it was sent to; 0
        // unless EnableArrivalInterface ran.
        unsigned Interface = 0;
        TAddress Destination{};
    };

    TUDPSocket();
    ~TUDPSocket();
    TUDPSocket(const TUDPSocket&) = delete;
    TUDPSocket& operator=(const TUDPSocket&) = delete;

    void Bind(const TEndpoint& local);
    TEndpoint LocalEndpoint() const;
    void EnableBroadcast();
    // Lets other sockets bind the same port; a broadcast reaches each of them.
    void EnableAddressReuse();
    void EnableArrivalInterface();
    // Fixes the destination without sending anything, so that LocalEndpoint tells which local
    // address the routes pick for it.
    void Connect(const TEndpoint& destination);
    // A non-zero interface index sends through that interface whatever the routes say; a
    // non-zero source sends from that local address.
    void SendTo(std::span<const std::byte> payload, const TEndpoint& destination,
                unsigned throughInterface = 0, const TAddress& source = {});
    // Nothing when the receive failed or the datagram did not fit the buffer.
    std::optional<TReceived> ReceiveFrom(std::span<std::byte> buffer);
    void ShutdownSending();

    platform::NativeSocket Native() const { return Socket; }

private:
    platform::NativeSocket Socket;
};

} // namespace wg
