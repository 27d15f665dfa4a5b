// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Search.h"

#include "Interrupts.h"
#include "Output.h"
#include "discovery/NetworkInterfaces.h"
#include "discovery/SocketError.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Addresses outside the targets told on standard error; the rest are only counted.
constexpr std::size_t MostUnaskedTold = 10;

// Short waits, so that an interrupt ends the search at once.
constexpr auto LongestWait = 50ms;

} // namespace

TSearch::TSearch(const TFindOptions& options, TSearchSetup setup)
    : Setup(std::move(setup))
    , Socket(
          [this](const wg::TDeviceReply& reply, const wg::TReplyArrival& arrival) {
              Replies.Push({reply.Host, wg::EntryOf(reply), reply.Version, arrival, Setup.Now()});
          },
          wg::TDiscoveryOptions{Setup.RequestDestination, options.SourcePort})
    , Taker(AnswerTakerFor(options, Setup.Out, Setup.Err, MostWaiting)) {
    try {
        StartWithoutInterrupts([&] { Socket.Open(); });
    } catch (const wg::ESocketError& error) {
        throw std::runtime_error("listen on " +
                                 wg::FormatEndpoint({{0, 0, 0, 0}, options.SourcePort}) + ": " +
                                 wg::cli::OneLine(error));
    }
    Sender = RequestSenderFor(options, Setup.Now(), Setup.Err);
}

int TSearch::Run() {
    while (!InterruptSignal() && !Taker->Enough()) {
        const TClock::time_point next = SendDue();
        if (Over())
            break;
        TakeArrived(next);
    }
    return Finish();
}

TSearch::TClock::time_point TSearch::SendDue() {
    // A watch's searches are each told; any other search is one, however many requests.
    return Sender->SendDue(Setup.Now(), Context, [this] {
        if (!Taker->SearchesApart())
            return;
        TellDropped();
        TellOtherSubnets();
        Taker->SearchStarts();
    });
}

bool TSearch::Over() const {
    return Sender->Over(Setup.Now());
}

std::size_t TSearch::TakeArrived(TClock::time_point next) {
    const TClock::time_point now = Setup.Now();
    const auto wait = std::clamp<TClock::duration>(next - now, 0ms, LongestWait);
    RequestTimes.ForgetBefore(now - 1s);
    std::size_t taken = 0;
    for (TReply& reply : Replies.TakeWaiting(TClock::now() + wait)) {
        if (Taker->Enough() || InterruptSignal())
            break;
        ++taken;
        if (!Sender->Asks(reply.Sender)) {
            TellUnasked(reply.Sender);
            continue;
        }
        const TAnswer answer{std::move(reply.Entry), reply.Version,
                             InterfaceName(reply.Through.Interface),
                             RequestTimes.RoundTrip(reply.Sender, reply.Through.Interface,
                                                    reply.Through.Destination, reply.Arrival)};
        Sender->Heard(answer);
        Taker->Take(answer);
    }
    return taken;
}

int TSearch::Finish() {
    TellDropped();
    TellOtherSubnets();
    if (UnaskedCount > 0)
        Taker->Unasked(UnaskedCount);
    Socket.Close();
    if (const std::size_t dropped = Replies.Dropped(); dropped > 0)
        Setup.Err << "wgfind: " << dropped
                  << " answers were dropped because the output did not keep up.\n";
    Taker->TellBeyond(Setup.Err);
    if (InterruptSignal())
        return 128 + InterruptSignal();
    return Taker->Status();
}

const std::optional<std::string>& TSearch::InterfaceName(unsigned index) {
    auto known = InterfaceNames.find(index);
    if (known == InterfaceNames.end())
        known = InterfaceNames.emplace(index, wg::InterfaceName(index)).first;
    return known->second;
}

// Answers the system dropped before the listener could take them, told once a search is over:
// then its devices are more than it printed.
void TSearch::TellDropped() {
    const std::optional<std::uint64_t> dropped = Socket.DroppedDatagrams();
    if (!dropped)
        return;
    const std::uint64_t lost = *dropped - DroppedBefore;
    DroppedBefore = *dropped;
    Taker->Dropped(lost);
}

void TSearch::TellOtherSubnets() {
    const std::uint64_t count = Socket.OtherSubnetAnswers();
    Taker->OtherSubnets(count - OtherSubnetsBefore);
    OtherSubnetsBefore = count;
}

// A device with several addresses answers from the one its routes pick, so the user learns where
// it is. Each address is told once, the first few only, for anyone may send.
void TSearch::TellUnasked(const wg::TAddress& sender) {
    ++UnaskedCount;
    if (UnaskedTold.size() >= MostUnaskedTold || !UnaskedTold.insert(sender).second)
        return;
    Setup.Err << "wgfind: " << wg::FormatAddress(sender)
              << " answered, which was not asked; a device with several addresses answers from "
                 "the one its routes pick.\n";
}
