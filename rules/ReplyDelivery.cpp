// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/ReplyDelivery.h"

namespace wg {

// Carries replies from the listener thread to the UI thread through a bounded queue. The socket's
// callback pushes a copy and calls Wake only when Push returns true; Deliver then takes what
// waits, passes it to the target and calls Shown. LastDelivery and Behind link one delivery to the
// next and decide whether it must wait.
TReplyDelivery::TReplyDelivery(std::function<void()> wake, std::size_t mostWaiting,
                               const TEndpoint& requestDestination)
    : Wake(std::move(wake))
    , Waiting(mostWaiting)
    , Discovery(
          [this](const TDeviceReply& reply, const TReplyArrival&) {
              if (Waiting.Push(TDeviceReply(reply)))
                  Wake();
          },
          TDiscoveryOptions{requestDestination}) {}

void TReplyDelivery::Open() {
    Discovery.Open();
}

std::uint64_t TReplyDelivery::Lost() const {
    return Discovery.DroppedDatagrams().value_or(0) + Waiting.Dropped();
}

void TReplyDelivery::SendRequest() {
    // Taken before sending, so that a loss among the new answers already counts against this
    // search.
    LostBeforeRequest = Lost();
    // An adapter that fails while others carry the request costs only its own subnet's answers,
    // as a lost datagram would.
    Discovery.SendRequest();
}

void TReplyDelivery::Close() {
    Discovery.Close();
    Waiting.Close();
}

TReplyDelivery::TTaken TReplyDelivery::Take(TClock::time_point now) {
    using namespace std::chrono;
    const auto since = now - LastDelivery;
    // Taken 5 ms after a delivery while behind, this asks for 11 ms more; rounding up keeps the
    // timer from firing early.
    if (Behind && since < Interval)
        return {{}, ceil<milliseconds>(Interval - since)};
    TTaken taken{Waiting.Take(), std::nullopt, false};
    // An empty take leaves the pacing state as it was.
    if (taken.Replies.empty())
        return taken;
    taken.AnswersLost = Lost() > LostBeforeRequest;
    LastDelivery = now;
    Behind = taken.Replies.size() > 1;
    return taken;
}

void TReplyDelivery::Deliver(TDeliveryTarget& target, TClock::time_point now) {
    const TTaken taken = Take(now);
    if (taken.TakeAgainIn) {
        target.TakeAgainIn(*taken.TakeAgainIn);
        return;
    }
    if (taken.Replies.empty())
        return;
    target.EntrySink(taken.Replies, taken.AnswersLost);
    Shown();
}

void TReplyDelivery::Shown() {
    // Keeps what Take found and only ever adds to it.
    Behind = Behind || Waiting.HasPending();
}

} // namespace wg
