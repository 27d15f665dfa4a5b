// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/DiscoveryDatagram.h"
#include "discovery/Endpoint.h"
#include "discovery/LimitedBroadcast.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wg {

// The receive queue the socket asks for: room for tens of thousands of answers that arrive at
// once, where the system's usual queue holds a few hundred and drops the rest.
inline constexpr std::size_t ReceiveQueueAsked = 4 << 20;

struct TDiscoveryOptions {
    // The limited broadcast; tests point it elsewhere.
    TEndpoint RequestDestination = BroadcastDestination;
    // Tells the handler which local interface each reply arrived on.
    bool ReportArrivalInterface = false;
    // 0 lets the system pick a free port.
    std::uint16_t LocalPort = 0;
};

// The discovery exchange's socket: the request leaves from it and the replies come back to it,
// where a listener thread decodes them, all that wait at each wake-up. A failed receive is
// dropped; a fault of the reply handler is not.
class TDiscoverySocket {
public:
    // Runs on the listener thread, once per accepted reply, in receive order, with the index of
    // the interface the reply arrived on (0 unless the options ask for it).
    using TReplyHandler = std::function<void(const TDeviceReply&, unsigned arrivalInterface)>;

    explicit TDiscoverySocket(TReplyHandler onReply, const TDiscoveryOptions& options = {});
    ~TDiscoverySocket();
    TDiscoverySocket(const TDiscoverySocket&) = delete;
    TDiscoverySocket& operator=(const TDiscoverySocket&) = delete;

    void Open();
    // Sends the request along this machine's search plan; failures as SendAlongPlan's.
    std::vector<TSendFailure> SendRequest();
    // Sends the request along the given plan, to the limited broadcast; where the options point
    // the request elsewhere, plainly there.
    std::vector<TSendFailure> SendRequest(const TBroadcastPlan& plan);
    // Sends the request to one device, where the routes lead, for devices past the broadcast's
    // reach.
    void SendRequestTo(const TAddress& device);
    // After Close returns the handler is never called again.
    void Close();
    TEndpoint LocalEndpoint() const { return Local; }
    // The receive queue the system granted, as it counts it.
    std::size_t ReceiveQueue() const { return Queue; }
    // The datagrams the system dropped since Open because the receive queue was full; nothing
    // where the system keeps no count, or once closed.
    std::optional<std::uint64_t> DroppedDatagrams() const;

private:
    // The socket, its waiter and the listener thread: the platform's parts, which only the
    // core's sources see.
    struct TListener;

    void Listen();
    // The socket, which only an open one has.
    TUDPSocket& OpenSocket() const;
    // The request goes to the limited broadcast, not to a destination a test chose.
    bool Broadcasts() const;

    TReplyHandler OnReply;
    TDiscoveryOptions Options;
    TEndpoint Local;
    std::size_t Queue = 0;
    std::unique_ptr<TListener> Parts;
};

} // namespace wg
