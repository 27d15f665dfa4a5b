// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
// Finds the devices on the command line: the same request and the same rule for answers as the
// window, for scripts and machines without a desktop.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "DiscoveryDatagram.h"
#include "DiscoverySocket.h"
#include "DroppedAnswers.h"
#include "FindOptions.h"
#include "Interrupts.h"
#include "LocalTime.h"
#include "MonitoringCheck.h"
#include "NetworkInterfaces.h"
#include "Presence.h"
#include "ReplyPrinter.h"
#include "RequestPlan.h"
#include "RequestSchedule.h"
#include "RequestTimes.h"
#include "SendHealth.h"
#include "SocketError.h"
#include "StandardStreams.h"
#include "Targets.h"
#include "Terminal.h"
#include "UnicastSweep.h"

#include "BoundedQueue.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr int Found = 0;
constexpr int NoneFound = 1;
constexpr int Failed = 2;
// Answers waiting for a slow output beyond this many are dropped, and a watch follows, and
// --unique remembers, at most this many devices, so memory stays bounded.
constexpr std::size_t MostWaiting = 100'000;
// Addresses outside the targets told on standard error; the rest are only counted.
constexpr std::size_t MostUnaskedTold = 10;

// Writing the answers failed.
struct EOutput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TOutputFormat FormatOf(const TFindOptions& options) {
    if (options.Quiet || options.Check)
        return TOutputFormat::Nothing;
    return options.Json ? TOutputFormat::Json : TOutputFormat::Text;
}

// An answer as the listener hands it over: with the interface it came in on and when.
struct TReply {
    wg::TAddress Sender;
    wg::TDiscoveryEntry Entry;
    wg::TVersion Version;
    unsigned Interface;
    TClock::time_point Arrival;
};

// The names of the interfaces answers come in on: one look-up per interface, not one per answer,
// for a flood brings many.
class TInterfaceNames {
public:
    const std::optional<std::string>& Of(unsigned index) {
        auto known = Names.find(index);
        if (known == Names.end())
            known = Names.emplace(index, wg::InterfaceName(index)).first;
        return known->second;
    }

private:
    std::map<unsigned, std::optional<std::string>> Names{{0, std::nullopt}};
};

// Runs a socket operation; its error is told as "ACTION ADDRESS:PORT: REASON".
template <typename TOperation> void Doing(const std::string& action, TOperation&& operation) {
    try {
        operation();
    } catch (const wg::ESocketError& error) {
        throw std::runtime_error(action + ": " + wg::cli::OneLine(error));
    }
}

// How a failed send is told: "send through eth0 from 10.0.0.2 to" the broadcast destination, or
// without the adapter for the send that follows the routes.
std::string SendAction(const wg::TBroadcastSend* send) {
    std::string action = "send ";
    if (send)
        action += "through " + send->Adapter.Name + " from " +
                  wg::FormatAddress(send->Adapter.Address) + " ";
    return action + "to " + wg::FormatEndpoint(wg::BroadcastDestination);
}

// A watch's search: each send on its own, so that every adapter's fate is known, and nothing that
// goes wrong ends the watch.
TSearchSends SendWatched(wg::TDiscoverySocket& socket, const TFindOptions& options,
                         TRequestTimes& requestTimes) {
    TSearchSends search;
    wg::TBroadcastPlan plan;
    try {
        plan = RequestPlan(options);
    } catch (const std::runtime_error& error) {
        search.NoWayOut = error.what();
        return search;
    }
    for (const wg::TLeftOut& left : plan.LeftOut)
        if (left.Reason == wg::TLeftOut::TReason::Down ||
            left.Reason == wg::TLeftOut::TReason::NoCarrier)
            search.Down.push_back(left.Name);
    if (plan.Sends.empty()) {
        requestTimes.Sent(0, TClock::now());
        try {
            socket.SendRequest(plan);
        } catch (const wg::ESocketError& error) {
            search.NoWayOut = SendAction(nullptr) + ": " + wg::cli::OneLine(error);
        }
        return search;
    }
    const auto listed = [](const auto& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const wg::TBroadcastSend& send : plan.Sends) {
        const std::string& name = send.Adapter.Name;
        requestTimes.Sent(send.Adapter.Index, TClock::now());
        try {
            socket.SendRequest(wg::TBroadcastPlan{{send}, {}});
            if (!listed(search.Carried, name))
                search.Carried.push_back(name);
        } catch (const wg::ESocketError& error) {
            if (std::none_of(search.Failed.begin(), search.Failed.end(),
                             [&name](const auto& failed) { return failed.first == name; }))
                search.Failed.emplace_back(name,
                                           SendAction(&send) + ": " + wg::cli::OneLine(error));
        }
    }
    // An adapter that carried one of its requests carries the requests, whatever its other
    // subnets met.
    std::erase_if(search.Failed,
                  [&](const auto& failed) { return listed(search.Carried, failed.first); });
    return search;
}

// Prints a monitoring check's line; its status, or UNKNOWN when the line could not be written.
int Told(const TCheckVerdict& verdict) {
    return wg::cli::WriteStandardOutput("wgfind", "the status", verdict.Output + "\n")
               ? verdict.Status
               : TCheckVerdict::Unknown;
}

// A search that is not a watch's: every send tried, the failures told, and when none went out
// the first one's error thrown.
void SendSearch(wg::TDiscoverySocket& socket, const TFindOptions& options,
                TRequestTimes& requestTimes) {
    // Asked anew each search, so that repeated requests follow adapters that come and go.
    const wg::TBroadcastPlan plan = RequestPlan(options);
    if (plan.Sends.empty())
        requestTimes.Sent(0, TClock::now());
    for (const wg::TBroadcastSend& send : plan.Sends)
        requestTimes.Sent(send.Adapter.Index, TClock::now());
    Doing(SendAction(plan.Sends.empty() ? nullptr : &plan.Sends.front()), [&] {
        for (const wg::TSendFailure& failure : socket.SendRequest(plan))
            std::cerr << "wgfind: " << SendAction(&failure.Send) << ": "
                      << wg::cli::OneLine(failure.Error) << "\n";
    });
}

// The search's findings as the status: the answers printed, or a monitoring check's verdict.
int Find(const TFindOptions& options) {
    wg::TBoundedQueue<TReply> replies(MostWaiting);
    wg::TDiscoverySocket socket(
        [&](const wg::TDeviceReply& reply, unsigned arrival) {
            replies.Push({reply.Host, wg::EntryOf(reply), reply.Version, arrival, TClock::now()});
        },
        wg::TDiscoveryOptions{wg::BroadcastDestination, true, options.SourcePort});
    Doing("listen on " + wg::FormatEndpoint({{0, 0, 0, 0}, options.SourcePort}),
          [&] { StartWithoutInterrupts([&] { socket.Open(); }); });

    TInterfaceNames interfaceNames;
    TReplyPrinter printer(std::cout, FormatOf(options), options.Unique, options.Rtt, MostWaiting);
    TRequestTimes requestTimes;
    std::optional<TPresence> presence;
    std::optional<TMonitoringCheck> check;
    TSendHealth sendHealth;
    if (options.Watch)
        presence.emplace(options.GoneAfter, MostWaiting);
    if (options.Check)
        check.emplace(options.Thresholds, MostWaiting);
    const auto written = [](bool printed) {
        if (!printed && !InterruptSignal())
            throw EOutput(std::string("cannot write the answers: ") + std::strerror(errno));
    };
    const auto enough = [&] {
        return options.Count > 0 && printer.Printed() >= options.Count;
    };
    std::optional<TUnicastSweep> sweep;
    if (!options.Targets.empty())
        sweep.emplace(TargetAddresses(options.Targets), options.Rate);
    const auto sweeping = [&] {
        return sweep && sweep->Sending();
    };
    const auto sendTo = [&](const wg::TAddress& device) -> std::optional<std::string> {
        requestTimes.SentTo(device, TClock::now());
        try {
            socket.SendRequestTo(device);
            return std::nullopt;
        } catch (const wg::ESocketError& error) {
            return "send to " + wg::FormatEndpoint({device, wg::DiscoveryPort}) + ": " +
                   wg::cli::OneLine(error);
        }
    };
    // A search of the targets that could not ask them all says so once, however large the block;
    // a watch says it again only when the failure changes, and when the requests go out again.
    std::optional<std::string> sweepFailureTold;
    const auto sweepEnded = [&] {
        const std::optional<std::string>& first = sweep->FirstFailure();
        if (first && !presence && sweep->Failures() == sweep->Size())
            throw std::runtime_error(*first);
        if (first && (!presence || first != sweepFailureTold))
            std::cerr << "wgfind: " << sweep->Failures() << " of " << sweep->Size()
                      << " requests could not be sent; the first: " << *first << "\n";
        else if (!first && sweepFailureTold)
            std::cerr << "wgfind: the requests to the targets go out again.\n";
        sweepFailureTold = first;
    };
    // Answers the system dropped before the listener could take them, told once a search is over:
    // then its devices are more than it printed.
    std::uint64_t droppedBefore = 0;
    const auto tellDropped = [&] {
        const std::optional<std::uint64_t> dropped = socket.DroppedDatagrams();
        if (!dropped)
            return;
        const std::uint64_t lost = *dropped - droppedBefore;
        droppedBefore = *dropped;
        if (check) {
            check->Dropped(lost);
        } else if (lost > 0) {
            std::cerr << "wgfind: " << DroppedAnswersText(lost) << ".\n";
            written(printer.PrintUnlisted("dropped_answers", lost));
        }
    };
    // Answers from addresses outside the targets: a device with several addresses answers from
    // the one its routes pick, so the user learns where it is. Each address is told once, the
    // first few only, for anyone may send.
    std::uint64_t unasked = 0;
    std::set<wg::TAddress> unaskedTold;
    const auto tellUnasked = [&](const wg::TAddress& sender) {
        ++unasked;
        if (unaskedTold.size() >= MostUnaskedTold || !unaskedTold.insert(sender).second)
            return;
        std::cerr << "wgfind: " << wg::FormatAddress(sender)
                  << " answered, which was not asked; a device with several addresses answers "
                     "from the one its routes pick.\n";
    };
    const auto sendRound = [&] {
        // A watch's searches are each told; any other search is one, however many requests.
        if (presence) {
            tellDropped();
            for (TAnswer& gone : presence->EndSearch()) {
                gone.RoundTrip.reset();
                written(printer.PrintChange(
                    TChange::Gone, LocalTimestamp(std::chrono::system_clock::now()), gone));
            }
        }
        if (sweep)
            sweep->Start(TClock::now());
        else if (presence)
            for (const std::string& line :
                 sendHealth.Tell(SendWatched(socket, options, requestTimes)))
                std::cerr << "wgfind: " << line << "\n";
        else
            SendSearch(socket, options, requestTimes);
    };

    // Prints what arrives until the schedule is over; what arrives after that is not printed, so
    // that --timeout 0 prints nothing however fast a device answers.
    TRequestSchedule schedule(options.Repeat, options.Interval,
                              options.Watch ? options.Interval : options.Timeout, TClock::now());
    while (!InterruptSignal() && !enough()) {
        TClock::time_point next = TClock::now();
        if (!sweeping()) {
            next = schedule.SendDue(TClock::now(), sendRound);
            if (!sweeping() && schedule.Over(TClock::now()))
                break;
        }
        if (sweeping()) {
            next = sweep->SendDue(TClock::now(), sendTo);
            if (!sweeping()) {
                schedule.RoundLasted(TClock::now());
                sweepEnded();
                next = TClock::now();
            }
        }
        // Short waits so that an interrupt ends the search at once.
        const auto until = std::min(next, TClock::now() + 50ms);
        requestTimes.ForgetBefore(TClock::now() - 1s);
        for (TReply& reply : replies.TakeWaiting(until)) {
            if (enough() || InterruptSignal())
                break;
            if (sweep && !sweep->Asks(reply.Sender)) {
                tellUnasked(reply.Sender);
                continue;
            }
            const TAnswer answer{
                std::move(reply.Entry), reply.Version, interfaceNames.Of(reply.Interface),
                requestTimes.RoundTrip(reply.Sender, reply.Interface, reply.Arrival)};
            if (check) {
                check->Answered(answer);
                continue;
            }
            if (!presence) {
                written(printer.Print(answer));
                continue;
            }
            if (answer.Interface)
                sendHealth.AnswerCameThrough(*answer.Interface);
            if (const std::optional<TChange> change = presence->Answered(answer))
                written(printer.PrintChange(
                    *change, LocalTimestamp(std::chrono::system_clock::now()), answer));
        }
    }
    tellDropped();
    if (unasked > 0)
        written(printer.PrintUnlisted("unasked_answers", unasked));
    socket.Close();
    if (const std::size_t dropped = replies.Dropped(); dropped > 0)
        std::cerr << "wgfind: " << dropped
                  << " answers were dropped because the output did not keep up.\n";
    if (const std::size_t beyond = presence ? presence->Dropped() : printer.NotRemembered();
        beyond > 0)
        std::cerr << "wgfind: " << beyond << " answers of devices beyond the first " << MostWaiting
                  << (presence ? " were not followed.\n" : " were not printed.\n");
    if (InterruptSignal())
        return 128 + InterruptSignal();
    if (check)
        return Told(check->Verdict());
    if (presence ? presence->EverSeen() : printer.Printed() > 0)
        return Found;
    // A person at a terminal gets a pointer; a script sees only the status, which is its contract.
    if (StandardErrorIsTerminal())
        std::cerr << "wgfind: no device answered; see wgfind --diagnose, or let UDP from "
                  << "source port " << wg::DiscoveryPort << " through the firewall.\n";
    return NoneFound;
}

} // namespace

int main(int argc, char** argv) {
    wg::cli::OpenStandardStreams();
    TFindOptions options;
    if (const std::optional<int> status = ParseFindOptions(argc, argv, options))
        return *status;
    CatchInterrupts();
    try {
        if (options.Diagnose) {
            std::ostringstream diagnosis;
            const bool wayOut = Diagnose(diagnosis);
            if (!wg::cli::WriteStandardOutput("wgfind", "the diagnosis", diagnosis.str()))
                return Failed;
            return wayOut ? Found : NoneFound;
        }
        return Find(options);
    } catch (const std::exception& error) {
        if (options.Check)
            return Told(TMonitoringCheck::Unknown(wg::cli::OneLine(error.what())));
        std::cerr << "wgfind: " << wg::cli::OneLine(error.what()) << "\n";
        return Failed;
    }
}
