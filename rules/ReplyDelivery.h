// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/BoundedQueue.h"
#include "discovery/DiscoverySocket.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace wg {

// What the UI thread gives the delivery: where the replies go, and a timer that brings it back.
class TDeliveryTarget {
public:
    // Appends the replies; `answersLost` when this search lost answers before they came here.
    virtual void EntrySink(std::span<const TDeviceReply> replies, bool answersLost) = 0;
    // Deliver is to run again after `wait`, on the UI thread.
    virtual void TakeAgainIn(std::chrono::milliseconds wait) = 0;

protected:
    ~TDeliveryTarget() = default;
};

// The window's discovery socket and the hand-off of its replies to the UI thread. The listener
// wakes the UI thread once per burst; the UI thread then takes what arrived, all of it in one go.
class TReplyDelivery {
public:
    using TClock = std::chrono::steady_clock;
    // Once entries come faster than the UI takes them, deliveries are a display frame apart: a
    // flood delivered as fast as it comes would keep the UI thread busy all the time, taking the
    // processor the listener needs to keep up.
    static constexpr std::chrono::milliseconds Interval{16};

    // What the UI thread gets when it takes: the replies in arrival order, or, when the last
    // delivery was too recent, how long to wait before taking again.
    struct TTaken {
        std::vector<TDeviceReply> Replies;
        std::optional<std::chrono::milliseconds> TakeAgainIn;
        // Answers to the last request were dropped before they could be taken: by the system,
        // whose receive queue was full, or because too many waited.
        bool AnswersLost = false;
    };

    // `wake` runs on the listener thread and must only post to the UI thread. At most
    // `mostWaiting` replies wait for the UI; those beyond are dropped.
    TReplyDelivery(std::function<void()> wake, std::size_t mostWaiting,
                   const TEndpoint& requestDestination = BroadcastDestination);

    void Open();
    // Along this machine's search plan; only a request that went nowhere is an error.
    void SendRequest();
    // Nothing is delivered after Close, also not what was still queued.
    void Close();

    // On the UI thread, when woken or when the target's timer is due: takes what waits and hands
    // it to the target, or asks to be run again once the last delivery is a frame old.
    void Deliver(TDeliveryTarget& target, TClock::time_point now = TClock::now());

    TTaken Take(TClock::time_point now = TClock::now());
    // The UI thread has shown what it took; what arrived meanwhile shows it is behind.
    void Shown();

    const TBoundedQueue<TDeviceReply>& Queue() const { return Waiting; }

private:
    std::uint64_t Lost() const;

    std::function<void()> Wake;
    // Declared before the socket, whose listener fills it: it outlives the listener.
    TBoundedQueue<TDeviceReply> Waiting;
    TDiscoverySocket Discovery;
    // What was lost before the last request, which its answers do not count.
    std::uint64_t LostBeforeRequest = 0;
    TClock::time_point LastDelivery;
    // The last delivery carried several entries, or more came while the UI handled it.
    bool Behind = false;
};

} // namespace wg
