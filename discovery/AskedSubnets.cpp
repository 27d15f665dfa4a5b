// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "discovery/AskedSubnets.h"

namespace wg {

// Keeps, per subnet, the source address and adapter of its latest broadcast, and judges answers by
// them. Requests are recorded first, failed ones withdrawn, and answers weighed after that.
void TAskedSubnets::Asked(const TBroadcastSend& send) {
    Requests[send.Subnet] = {send.Adapter.Address, send.Adapter.Index};
}

void TAskedSubnets::Failed(const TBroadcastSend& send) {
    const auto asked = Requests.find(send.Subnet);
    // The source must still match, so a failure cannot erase a request since recorded from another
    // address.
    if (asked != Requests.end() && asked->second.Source == send.Adapter.Address)
        Requests.erase(asked);
}

bool TAskedSubnets::AnswersAnother(const TAddress& sender, const TAddress& destination) const {
    if (destination == TAddress{})
        return false;
    // The sender's own subnet is the narrowest asked one that holds it.
    const TRequest* own = nullptr;
    unsigned ownPrefix = 0;
    const TRequest* answered = nullptr;
    for (const auto& [subnet, request] : Requests) {
        if (InSubnet(sender, subnet) && (!own || subnet.PrefixLength > ownPrefix)) {
            own = &request;
            ownPrefix = subnet.PrefixLength;
        }
        if (request.Source == destination)
            answered = &request;
    }
    return own && answered && own->Source != destination && own->Adapter == answered->Adapter;
}

} // namespace wg
