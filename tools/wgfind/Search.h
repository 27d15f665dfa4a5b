// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "AnswerTaker.h"
#include "FindOptions.h"
#include "RequestSender.h"
#include "RequestTimes.h"
#include "SearchContext.h"
#include "discovery/BoundedQueue.h"
#include "discovery/DiscoverySocket.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

// One run of wgfind's search: the sender and the taker the options ask for, chosen once, the
// socket between them, and the rules that hold whatever they are (answers from addresses not
// asked, answers the system dropped, a bounded wait for a slow output).
class TSearch {
public:
    using TClock = std::chrono::steady_clock;

    // Answers waiting for a slow output beyond this many are dropped, and a watch follows, and
    // --unique remembers, at most this many devices, so memory stays bounded.
    static constexpr std::size_t MostWaiting = 100'000;

    // Opens the socket; its failure is thrown.
    TSearch(const TFindOptions& options, TSearchSetup setup);

    // Searches until the requests are over, enough answers came or a signal came; the status.
    int Run();

    // The steps of Run. Sends what is due; when something is due next.
    TClock::time_point SendDue();
    bool Over() const;
    // Takes the answers that arrive until `next` or for a moment, whichever is sooner; how many
    // came, those not asked for too.
    std::size_t TakeArrived(TClock::time_point next);
    // Closes the socket and tells what is left to tell; the status.
    int Finish();

private:
    // An answer as the listener hands it over: with the interface it came in on and when.
    struct TReply {
        wg::TAddress Sender;
        wg::TDiscoveryEntry Entry;
        wg::TVersion Version;
        wg::TReplyArrival Through;
        TClock::time_point Arrival;
    };

    const std::optional<std::string>& InterfaceName(unsigned index);
    void TellDropped();
    void TellOtherSubnets();
    void TellUnasked(const wg::TAddress& sender);

    TSearchSetup Setup;
    wg::TBoundedQueue<TReply> Replies{MostWaiting};
    wg::TDiscoverySocket Socket;
    TRequestTimes RequestTimes;
    TSearchContext Context{Socket, RequestTimes, Setup.Err, Setup.Now};
    std::unique_ptr<TRequestSender> Sender;
    std::unique_ptr<TAnswerTaker> Taker;
    // One look-up per interface, not one per answer, for a flood brings many.
    std::map<unsigned, std::optional<std::string>> InterfaceNames{{0, std::nullopt}};
    std::uint64_t DroppedBefore = 0;
    std::uint64_t OtherSubnetsBefore = 0;
    std::uint64_t UnaskedCount = 0;
    std::set<wg::TAddress> UnaskedTold;
};
