// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/DiscoveryDatagram.h"
#include "discovery/UDPSocket.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A device on loopback: takes the program's request and answers with what the test asks for.
class TLoopbackPeer {
public:
    static constexpr wg::TAddress Loopback{127, 0, 0, 1};

    // Anywhere on loopback, or where a test needs a device: 127.0.0.0/8 is all loopback.
    explicit TLoopbackPeer(const wg::TEndpoint& at = {Loopback, 0}) { Socket.Bind(at); }

    // Why 127.0.0.1 cannot carry the tests' datagrams on this machine (a build in a network
    // namespace whose loopback is down), or nothing where it can.
    static std::optional<std::string> Unusable() {
        try {
            TLoopbackPeer probe;
            probe.Send(probe.Endpoint(), wg::DiscoveryReplySize);
        } catch (const std::exception& error) {
            return std::string("127.0.0.1 cannot be used here, so this test cannot run: ") +
                   error.what();
        }
        return std::nullopt;
    }

    wg::TEndpoint Endpoint() const { return Socket.LocalEndpoint(); }

    struct TRequest {
        wg::TEndpoint From;
        std::vector<std::byte> Payload;
    };

    // The next datagram that reaches the peer, or nothing within the timeout.
    std::optional<TRequest> Receive(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const wg::platform::NativeSocket native = Socket.Native();
        wg::platform::TSocketWaiter waiter({&native, 1});
        if (waiter.Wait(timeout) != wg::platform::TSocketWaiter::TResult::Readable)
            return std::nullopt;
        std::vector<std::byte> buffer(65536);
        const auto received = Socket.ReceiveFrom(buffer);
        if (!received)
            return std::nullopt;
        buffer.resize(received->Size);
        return TRequest{received->Sender, std::move(buffer)};
    }

    void Send(const wg::TEndpoint& to, std::size_t size, const wg::TVersion& version = {}) {
        Socket.SendTo(wg::EncodeReply(version, size), to);
    }

    static bool IsRequest(const TRequest& request) {
        return request.Payload ==
               std::vector<std::byte>(wg::DiscoveryRequest.begin(), wg::DiscoveryRequest.end());
    }

private:
    wg::TUDPSocket Socket;
};
