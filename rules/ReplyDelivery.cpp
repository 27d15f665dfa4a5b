// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "ReplyDelivery.h"

namespace wg {

TReplyDelivery::TReplyDelivery(std::function<void()> wake, std::size_t mostWaiting,
                               const TEndpoint& requestDestination)
    : Wake(std::move(wake))
    , Waiting(mostWaiting)
    , Discovery(
          [this](const TDeviceReply& reply, unsigned) {
              if (Waiting.Push(TDeviceReply(reply)))
                  Wake();
          },
          TDiscoveryOptions{requestDestination}) {}

void TReplyDelivery::Open() {
    Discovery.Open();
}

void TReplyDelivery::SendRequest() {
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
    if (Behind && since < Interval)
        return {{}, ceil<milliseconds>(Interval - since)};
    TTaken taken{Waiting.Take(), std::nullopt};
    if (taken.Replies.empty())
        return taken;
    LastDelivery = now;
    Behind = taken.Replies.size() > 1;
    return taken;
}

void TReplyDelivery::Shown() {
    Behind = Behind || Waiting.HasPending();
}

} // namespace wg
