// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestSender.h"

#include "Output.h"
#include "RequestPlan.h"
#include "RequestSchedule.h"
#include "SendHealth.h"
#include "Targets.h"
#include "UnicastSweep.h"
#include "discovery/SocketError.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TClock = TRequestSender::TClock;

// How a failed send is told: "send through eth0 from 10.0.0.2 to" the broadcast destination, or
// without the adapter for the send that follows the routes.
std::string SendAction(const wg::TBroadcastSend* send) {
    std::string action = "send ";
    if (send)
        action += "through " + send->Adapter.Name + " from " +
                  wg::FormatAddress(send->Adapter.Address) + " ";
    return action + "to " + wg::FormatEndpoint(wg::BroadcastDestination);
}

// Each request's own time, taken as it goes out, for the round trips of its answers.
wg::TDiscoverySocket::TSendObserver Stamp(TSearchContext& search) {
    return [&search](const wg::TBroadcastSend& send) {
        search.RequestTimes.Sent(send.Adapter.Index, send.Adapter.Address, search.Now());
    };
}

// A search that is not a watch's: every send tried, the failures told, and when none went out
// the first one's error thrown.
void SendSearch(const TFindOptions& options, TSearchContext& search) {
    // Asked anew each search, so that repeated requests follow adapters that come and go.
    const wg::TBroadcastPlan plan = RequestPlan(options);
    try {
        for (const wg::TSendFailure& failure : search.Socket.SendRequest(plan, Stamp(search)))
            search.Err << "wgfind: " << SendAction(&failure.Send) << ": "
                       << wg::cli::OneLine(failure.Error) << "\n";
    } catch (const wg::ESocketError& error) {
        throw std::runtime_error(SendAction(plan.Sends.empty() ? nullptr : &plan.Sends.front()) +
                                 ": " + wg::cli::OneLine(error));
    }
}

// A watch's search: every send tried and each failure kept, so that every adapter's fate is known,
// and nothing that goes wrong ends the watch.
TSearchSends SendWatched(const TFindOptions& options, TSearchContext& search) {
    TSearchSends sends;
    wg::TBroadcastPlan plan;
    try {
        plan = RequestPlan(options);
    } catch (const std::runtime_error& error) {
        sends.NoWayOut = error.what();
        return sends;
    }
    for (const wg::TLeftOut& left : plan.LeftOut)
        if (left.Reason == wg::TLeftOut::TReason::Down ||
            left.Reason == wg::TLeftOut::TReason::NoCarrier)
            sends.Down.push_back(left.Name);
    if (plan.Sends.empty()) {
        try {
            search.Socket.SendRequest(plan, Stamp(search));
        } catch (const wg::ESocketError& error) {
            sends.NoWayOut = SendAction(nullptr) + ": " + wg::cli::OneLine(error);
        }
        return sends;
    }
    const auto listed = [](const auto& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const std::vector<wg::TSendFailure> failures = search.Socket.SendEach(plan, Stamp(search));
    for (const wg::TBroadcastSend& send : plan.Sends) {
        const std::string& name = send.Adapter.Name;
        const auto failed = std::find_if(failures.begin(), failures.end(), [&](const auto& f) {
            return f.Send.Adapter.Index == send.Adapter.Index && f.Send.Subnet == send.Subnet;
        });
        if (failed == failures.end()) {
            if (!listed(sends.Carried, name))
                sends.Carried.push_back(name);
        } else if (std::none_of(sends.Failed.begin(), sends.Failed.end(),
                                [&name](const auto& told) { return told.first == name; })) {
            sends.Failed.emplace_back(name,
                                      SendAction(&send) + ": " + wg::cli::OneLine(failed->Error));
        }
    }
    // An adapter that carried one of its requests carries the requests, whatever its other
    // subnets met.
    std::erase_if(sends.Failed,
                  [&](const auto& failed) { return listed(sends.Carried, failed.first); });
    return sends;
}

// The schedule the options ask for: a watch listens until its next search.
TRequestSchedule ScheduleFor(const TFindOptions& options, TClock::time_point start) {
    return TRequestSchedule(options.Repeat, options.Interval,
                            options.Watch ? options.Interval : options.Timeout, start);
}

// The broadcast along the search plan, each round at once.
class TBroadcastSender final : public TRequestSender {
public:
    TBroadcastSender(const TFindOptions& options, TClock::time_point start)
        : Options(options)
        , Schedule(ScheduleFor(options, start)) {}

    TClock::time_point SendDue(TClock::time_point now, TSearchContext& search,
                               const std::function<void()>& searchStarts) override {
        return Schedule.SendDue(now, [&] {
            searchStarts();
            if (!Options.Watch) {
                SendSearch(Options, search);
                return;
            }
            for (const std::string& line : Health.Tell(SendWatched(Options, search)))
                search.Err << "wgfind: " << line << "\n";
        });
    }

    bool Over(TClock::time_point now) const override { return Schedule.Over(now); }

    void Heard(const TAnswer& answer) override {
        if (answer.Interface)
            Health.AnswerCameThrough(*answer.Interface);
    }

private:
    const TFindOptions Options;
    TRequestSchedule Schedule;
    TSendHealth Health;
};

// A request to each target in turn, paced; a round lasts until its last request.
class TSweepSender final : public TRequestSender {
public:
    TSweepSender(const TFindOptions& options, TClock::time_point start, std::ostream& err)
        : Watch(options.Watch)
        , Schedule(ScheduleFor(options, start))
        , Sweep(TargetAddresses(options.Targets, err), options.Rate) {}

    TClock::time_point SendDue(TClock::time_point now, TSearchContext& search,
                               const std::function<void()>& searchStarts) override {
        if (!Sweep.Sending()) {
            const TClock::time_point next = Schedule.SendDue(now, [&] {
                searchStarts();
                Sweep.Start(now);
            });
            if (!Sweep.Sending())
                return next;
        }
        const TClock::time_point next =
            Sweep.SendDue(now, [&](const wg::TAddress& device) -> std::optional<std::string> {
                search.RequestTimes.SentTo(device, now);
                try {
                    search.Socket.SendRequestTo(device);
                    return std::nullopt;
                } catch (const wg::ESocketError& error) {
                    return "send to " + wg::FormatEndpoint({device, wg::DiscoveryPort}) + ": " +
                           wg::cli::OneLine(error);
                }
            });
        if (Sweep.Sending())
            return next;
        Schedule.RoundLasted(now);
        Ended(search.Err);
        return now;
    }

    bool Over(TClock::time_point now) const override {
        return !Sweep.Sending() && Schedule.Over(now);
    }

    bool Asks(const wg::TAddress& address) const override { return Sweep.Asks(address); }

private:
    // A search of the targets that could not ask them all says so once, however large the block;
    // a watch says it again only when the failure changes, and when the requests go out again.
    void Ended(std::ostream& err) {
        const std::optional<std::string>& first = Sweep.FirstFailure();
        if (first && !Watch && Sweep.Failures() == Sweep.Size())
            throw std::runtime_error(*first);
        if (first && (!Watch || first != FailureTold))
            err << "wgfind: " << Sweep.Failures() << " of " << Sweep.Size()
                << " requests could not be sent; the first: " << *first << "\n";
        else if (!first && FailureTold)
            err << "wgfind: the requests to the targets go out again.\n";
        FailureTold = first;
    }

    const bool Watch;
    TRequestSchedule Schedule;
    TUnicastSweep Sweep;
    std::optional<std::string> FailureTold;
};

} // namespace

std::unique_ptr<TRequestSender> RequestSenderFor(const TFindOptions& options,
                                                 TClock::time_point start, std::ostream& err) {
    if (options.Targets.empty())
        return std::make_unique<TBroadcastSender>(options, start);
    return std::make_unique<TSweepSender>(options, start, err);
}
