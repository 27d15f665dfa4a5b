// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Any datagram that reaches the discovery socket: the listener goes on, and an entry appears
// exactly for a 16-byte datagram, naming its sender. Each input is followed by a reply from a
// second sender, whose entry shows that the listener has handled the input.

#include "discovery/DiscoverySocket.h"
#include "discovery/UDPSocket.h"

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr wg::TAddress Loopback{127, 0, 0, 1};
constexpr wg::TAddress MarkerLoopback{127, 0, 0, 2};
constexpr std::array<std::byte, wg::DiscoveryReplySize> Marker{};

struct TRig {
    std::mutex Lock;
    std::condition_variable Arrived;
    std::vector<wg::TDiscoveryEntry> Entries;
    wg::TDiscoverySocket Socket{[this](const wg::TDeviceReply& reply, const wg::TReplyArrival&) {
                                    std::lock_guard guard(Lock);
                                    Entries.push_back(wg::EntryOf(reply));
                                    Arrived.notify_all();
                                },
                                wg::TDiscoveryOptions{{Loopback, 9}}};
    wg::TUDPSocket Sender;
    wg::TUDPSocket MarkerSender;
    wg::TEndpoint Target;

    TRig() {
        Socket.Open();
        Sender.Bind({Loopback, 0});
        MarkerSender.Bind({MarkerLoopback, 0});
        Target = {Loopback, Socket.LocalEndpoint().Port};
    }
};

TRig& Rig() {
    static TRig rig;
    return rig;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TRig& rig = Rig();
    std::unique_lock guard(rig.Lock);
    rig.Entries.clear();
    guard.unlock();
    rig.Sender.SendTo(std::span(reinterpret_cast<const std::byte*>(data), size), rig.Target);
    rig.MarkerSender.SendTo(Marker, rig.Target);
    guard.lock();
    const bool handled = rig.Arrived.wait_for(guard, std::chrono::seconds(5), [&] {
        return !rig.Entries.empty() && rig.Entries.back().Host == "127.0.0.2";
    });
    if (!handled)
        std::abort();
    const bool reply = size == wg::DiscoveryReplySize;
    if (rig.Entries.size() != (reply ? 2u : 1u) || (reply && rig.Entries[0].Host != "127.0.0.1"))
        std::abort();
    return 0;
}
