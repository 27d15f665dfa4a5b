// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/DiscoverySocket.h"

#include "discovery/ReceiveGroup.h"
#include "discovery/SocketError.h"
#include "discovery/SocketPlatform.h"
#include "discovery/UDPSocket.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace wg {

namespace {

constexpr std::chrono::milliseconds ListenerWait{1000};

} // namespace

struct TDiscoverySocket::TListener {
    std::optional<TReceiveGroup> Group;
    std::optional<platform::TSocketWaiter> Waiter;
    std::mutex Lock;
    // Written by the sends, read by the listener, under Lock.
    TAskedSubnets Asked;
    bool StopRequested = false;
    std::thread Thread;
};

TDiscoverySocket::TDiscoverySocket(TReplyHandler onReply, const TDiscoveryOptions& options)
    : OnReply(std::move(onReply))
    , Options(options)
    , Parts(std::make_unique<TListener>()) {}

TDiscoverySocket::~TDiscoverySocket() {
    Close();
}

void TDiscoverySocket::Open() {
    TListener& parts = *Parts;
    try {
        parts.Group.emplace(Options.LocalPort, ReceiveQueueAsked);
        Queue = parts.Group->QueueHeld();
        Sockets = parts.Group->Size();
        Local = parts.Group->First().LocalEndpoint();
        parts.Group->First().EnableBroadcast();
        for (std::size_t i = 0; i < parts.Group->Size(); ++i)
            parts.Group->Member(i).EnableArrivalInterface();
        parts.Waiter.emplace(parts.Group->Natives());
        parts.StopRequested = false;
        parts.Thread = std::thread(&TDiscoverySocket::Listen, this);
    } catch (...) {
        Close();
        throw;
    }
}

bool TDiscoverySocket::Broadcasts() const {
    return Options.RequestDestination.Address == BroadcastDestination.Address;
}

std::vector<TSendFailure> TDiscoverySocket::SendRequest() {
    // Only the broadcast needs a plan; for another destination the overload ignores it, so the
    // adapters are not listed.
    return SendRequest(Broadcasts() ? SearchPlan() : TBroadcastPlan{});
}

TUDPSocket& TDiscoverySocket::OpenSocket() const {
    if (!Parts->Group)
        throw std::logic_error("The discovery socket is not open.");
    return Parts->Group->First();
}

std::vector<TSendFailure> TDiscoverySocket::SendRequest(const TBroadcastPlan& plan,
                                                        const TSendObserver& sending) {
    std::vector<TSendFailure> failures = SendEach(plan, sending);
    if (!failures.empty() && failures.size() == plan.Sends.size())
        throw failures.front().Error;
    return failures;
}

std::vector<TSendFailure> TDiscoverySocket::SendEach(const TBroadcastPlan& plan,
                                                     const TSendObserver& sending) {
    if (!Broadcasts()) {
        if (sending)
            sending(TBroadcastSend{});
        OpenSocket().SendTo(DiscoveryRequest, Options.RequestDestination);
        return {};
    }
    // The listener weighs no answer until the whole plan's fate is known: a device answers the
    // first request before the next goes out, and one whose own request failed is not asked.
    std::lock_guard guard(Parts->Lock);
    for (const TBroadcastSend& send : plan.Sends)
        Parts->Asked.Asked(send);
    std::vector<TSendFailure> failures =
        SendAlongPlan(OpenSocket(), DiscoveryRequest, Options.RequestDestination, plan, sending);
    for (const TSendFailure& failure : failures)
        Parts->Asked.Failed(failure.Send);
    return failures;
}

void TDiscoverySocket::SendRequestTo(const TAddress& device) {
    // Goes to DiscoveryPort even where RequestDestination names another port.
    OpenSocket().SendTo(DiscoveryRequest, {device, DiscoveryPort});
}

std::optional<std::uint64_t> TDiscoverySocket::DroppedDatagrams() const {
    if (!Parts->Group)
        return std::nullopt;
    return Parts->Group->DroppedDatagrams();
}

void TDiscoverySocket::Close() {
    TListener& parts = *Parts;
    {
        std::lock_guard guard(parts.Lock);
        parts.StopRequested = true;
    }
    // The descriptor is closed only after the listener has ended, so it can never read from a
    // descriptor that the system has meanwhile handed to someone else.
    if (parts.Waiter)
        parts.Waiter->Wake();
    if (parts.Thread.joinable())
        parts.Thread.join();
    parts.Waiter.reset();
    if (parts.Group) {
        parts.Group->First().ShutdownSending();
        parts.Group.reset();
    }
}

void TDiscoverySocket::Listen() {
    TListener& parts = *Parts;
    // Only a datagram of a reply's size can be one; a longer one is dropped whole.
    TReceiveBatch batch(DiscoveryReplySize);
    for (;;) {
        const auto woke = parts.Waiter->Wait(ListenerWait);
        std::lock_guard guard(parts.Lock);
        if (parts.StopRequested)
            return;
        if (woke != platform::TSocketWaiter::TResult::Readable)
            continue;
        bool took = false;
        for (std::size_t member = 0; member < parts.Group->Size(); ++member) {
            if (!parts.Waiter->MayHold(member))
                continue;
            parts.Group->Member(member).ReceiveWaiting(batch);
            took = took || batch.Size() > 0;
            Weigh(batch, member);
        }
        parts.Waiter->Received(took);
    }
}

void TDiscoverySocket::Weigh(const TReceiveBatch& batch, std::size_t member) {
    for (std::size_t i = 0; i < batch.Size(); ++i) {
        // A broadcast reaches every member of a group; the first one's copy is the one kept.
        if (member > 0 && batch.Broadcast(i))
            continue;
        const auto payload = batch.Payload(i);
        if (!payload)
            continue;
        const std::optional<TVersion> version = ReplyVersion(*payload);
        if (!version)
            continue;
        const TReplyArrival arrival{batch.Interface(i), batch.Destination(i)};
        if (Parts->Asked.AnswersAnother(batch.Sender(i).Address, arrival.Destination))
            ++OtherSubnetCount;
        else
            OnReply({batch.Sender(i).Address, *version}, arrival);
    }
}

} // namespace wg
