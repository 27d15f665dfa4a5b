// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/AskedSubnets.h"
#include "discovery/DiscoveryDatagram.h"
#include "discovery/Endpoint.h"
#include "discovery/LimitedBroadcast.h"

#include <atomic>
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
    // 0 lets the system pick a free port.
    std::uint16_t LocalPort = 0;
};

// Where a reply came in: the interface, and the local address it was sent to, which is the
// source of the request it answers; each 0 where the system does not tell.
struct TReplyArrival {
    unsigned Interface = 0;
    TAddress Destination{};
};

// The discovery exchange's socket: the request leaves from it and the replies come back to it,
// or to the group of sockets on its port, where a listener thread decodes them, all that wait at
// each wake-up. A failed receive is
// dropped; a fault of the reply handler is not. Where the plan asked several subnets of one
// adapter, a device's answers to the other subnets' requests are left out and counted.
class TReceiveBatch;

class TDiscoverySocket {
public:
    // Runs on the listener thread, once per accepted reply, in receive order.
    using TReplyHandler = std::function<void(const TDeviceReply&, const TReplyArrival&)>;
    // Runs before each request goes out; one that follows the routes is a send of no adapter.
    using TSendObserver = std::function<void(const TBroadcastSend&)>;

    explicit TDiscoverySocket(TReplyHandler onReply, const TDiscoveryOptions& options = {});
    ~TDiscoverySocket();
    TDiscoverySocket(const TDiscoverySocket&) = delete;
    TDiscoverySocket& operator=(const TDiscoverySocket&) = delete;

    void Open();
    // Sends the request along this machine's search plan, as SendRequest(plan).
    std::vector<TSendFailure> SendRequest();
    // Sends the request along the given plan, to the limited broadcast (where the options point
    // the request elsewhere, plainly there): the sends that failed while others went out; when
    // none went out, the first one's error is thrown.
    std::vector<TSendFailure> SendRequest(const TBroadcastPlan& plan,
                                          const TSendObserver& sending = {});
    // As SendRequest, but every send's failure is returned, none thrown but that of a send where
    // the routes lead: for a caller that tells each adapter's fate.
    std::vector<TSendFailure> SendEach(const TBroadcastPlan& plan, const TSendObserver& sending);
    // Sends the request to one device, where the routes lead, for devices past the broadcast's
    // reach.
    void SendRequestTo(const TAddress& device);
    // After Close returns the handler is never called again.
    void Close();
    TEndpoint LocalEndpoint() const { return Local; }
    // The receive queue the system granted, as it counts it, all sockets together; nothing where
    // the system does not tell it truly.
    std::optional<std::size_t> ReceiveQueue() const { return Queue; }
    // How many sockets the answers come to: more than one where one socket's queue is capped
    // below what is asked.
    std::size_t ReceiveSockets() const { return Sockets; }
    // The datagrams the system dropped since Open because a receive queue was full; nothing
    // where the system keeps no count, or once closed.
    std::optional<std::uint64_t> DroppedDatagrams() const;
    // The answers since Open that a device gave to another subnet's request than its own.
    std::uint64_t OtherSubnetAnswers() const { return OtherSubnetCount; }

private:
    // The socket, its waiter and the listener thread: the platform's parts, which only the
    // core's sources see.
    struct TListener;

    void Listen();
    // Hands on the batch's replies from the group's `member`.
    void Weigh(const TReceiveBatch& batch, std::size_t member);
    // The socket the requests leave from, which only an open one has.
    TUDPSocket& OpenSocket() const;
    // The request goes to the limited broadcast, not to a destination a test chose.
    bool Broadcasts() const;

    TReplyHandler OnReply;
    TDiscoveryOptions Options;
    TEndpoint Local;
    std::optional<std::size_t> Queue;
    std::size_t Sockets = 0;
    std::atomic<std::uint64_t> OtherSubnetCount = 0;
    std::unique_ptr<TListener> Parts;
};

} // namespace wg
