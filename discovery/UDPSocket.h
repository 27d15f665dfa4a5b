// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/Endpoint.h"
#include "discovery/SocketPlatform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wg {

// What one receive took at once: up to platform::MostInBatch datagrams, in arrival order.
class TReceiveBatch {
public:
    // Room for datagrams of up to `largest` bytes; a longer one is dropped whole.
    explicit TReceiveBatch(std::size_t largest);

    std::size_t Size() const { return Count; }
    // The i-th datagram's payload, or nothing when it was longer than the room for it.
    std::optional<std::span<const std::byte>> Payload(std::size_t i) const;
    TEndpoint Sender(std::size_t i) const;
    // The interface it arrived on; 0 unless the socket's EnableArrivalInterface ran.
    unsigned Interface(std::size_t i) const;
    // The local address it was sent to; 0.0.0.0 unless EnableArrivalInterface ran.
    TAddress Destination(std::size_t i) const;
    // Sent to a broadcast address; false unless EnableArrivalInterface ran.
    bool Broadcast(std::size_t i) const;

private:
    friend class TUDPSocket;

    std::size_t Largest;
    std::vector<std::byte> Slots;
    std::array<platform::TBatchDatagram, platform::MostInBatch> Taken{};
    std::size_t Count = 0;
};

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
    // A non-zero interface index sends through that interface whatever the routes say; a
    // non-zero source sends from that local address.
    void SendTo(std::span<const std::byte> payload, const TEndpoint& destination,
                unsigned throughInterface = 0, const TAddress& source = {});
    // Nothing when the receive failed or the datagram did not fit the buffer.
    std::optional<TReceived> ReceiveFrom(std::span<std::byte> buffer);
    // Takes the datagrams that are waiting into the batch, without waiting for more; none when
    // the receive failed.
    void ReceiveWaiting(TReceiveBatch& batch);
    // Asks for a receive queue of `bytes`, past the system's usual cap where the process may;
    // what the socket holds, as the system counts it, where it tells it truly.
    std::optional<std::size_t> EnlargeReceiveQueue(std::size_t bytes);
    // The datagrams the system dropped for this socket because its receive queue was full;
    // nothing where the system keeps no count.
    std::optional<std::uint64_t> DroppedDatagrams() const;
    void ShutdownSending();

    platform::NativeSocket Native() const { return Socket; }

private:
    platform::NativeSocket Socket;
};

} // namespace wg
