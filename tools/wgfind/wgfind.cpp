// Finds the devices on the command line: the same request and the same rule for answers as the
// window, for scripts and machines without a desktop.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "DiscoverySocket.h"
#include "FindOptions.h"
#include "Interrupts.h"
#include "NetworkInterfaces.h"
#include "ReplyPrinter.h"
#include "Terminal.h"

#include "BoundedQueue.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

namespace {

constexpr int Found = 0;
constexpr int NoneFound = 1;
constexpr int Failed = 2;
// Answers waiting for a slow output beyond this many are dropped, so memory stays bounded.
constexpr std::size_t MostWaiting = 100'000;

// Writing the answers failed.
struct EOutput : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The interfaces a request goes through, each once: 0 sends the limited broadcast where it
// reaches this machine's links.
std::vector<unsigned> RequestInterfaces(const TFindOptions& options) {
    if (!options.EachInterface && options.Interface.empty())
        return {0};
    std::vector<wg::TNetworkInterface> interfaces = wg::ListIPv4Interfaces();
    if (!options.Interface.empty())
        std::erase_if(interfaces, [&](const wg::TNetworkInterface& found) {
            return found.Name != options.Interface;
        });
    const std::vector<unsigned> indexes = wg::BroadcastInterfaces(interfaces);
    if (indexes.empty())
        throw std::runtime_error(options.Interface.empty()
                                     ? "No network interface can broadcast."
                                     : "No network interface called '" + options.Interface +
                                           "' can broadcast.");
    return indexes;
}

TOutputFormat FormatOf(const TFindOptions& options) {
    if (options.Quiet)
        return TOutputFormat::Nothing;
    return options.Json ? TOutputFormat::Json : TOutputFormat::Text;
}

using Clock = std::chrono::steady_clock;

// When the requests go out: Repeat of them, Interval apart; listening ends Timeout after the last.
class TRequestSchedule {
public:
    explicit TRequestSchedule(const TFindOptions& options)
        : Options(options)
        , Start(Clock::now()) {}

    // Sends the requests that are due; returns when something is due next, the next request or
    // the end of listening.
    Clock::time_point SendDue(const std::function<void()>& send) {
        while (Sent < Options.Repeat && Clock::now() >= Start + Options.Interval * Sent) {
            send();
            if (++Sent == Options.Repeat)
                ListenUntil = Clock::now() + Options.Timeout;
        }
        return Sent < Options.Repeat ? Start + Options.Interval * Sent : ListenUntil;
    }

    bool Over() const { return Sent == Options.Repeat && Clock::now() >= ListenUntil; }

private:
    const TFindOptions& Options;
    const Clock::time_point Start;
    unsigned Sent = 0;
    Clock::time_point ListenUntil = Clock::time_point::max();
};

// An answer with the version's numbers it carried and the interface it came in on.
struct TReply {
    wg::TDiscoveryEntry Entry;
    wg::TVersion Version;
    unsigned Interface;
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

int Find(const TFindOptions& options) {
    wg::TBoundedQueue<TReply> replies(MostWaiting);
    wg::TDiscoverySocket socket(
        [&](wg::TDiscoveryEntry&& entry, const wg::TVersion& version, unsigned arrival) {
            replies.Push({std::move(entry), version, arrival});
        },
        wg::TDiscoveryOptions{wg::BroadcastDestination, true, options.SourcePort});
    StartWithoutInterrupts([&] { socket.Open(); });

    const std::vector<unsigned> through = RequestInterfaces(options);
    TReplyPrinter printer(std::cout, FormatOf(options), options.Unique);
    TInterfaceNames interfaceNames;
    const auto enough = [&] {
        return options.Count > 0 && printer.Printed() >= options.Count;
    };

    // Prints what arrives until the schedule is over; what arrives after that is not printed, so
    // that --timeout 0 prints nothing however fast a device answers.
    TRequestSchedule schedule(options);
    while (!InterruptSignal() && !enough()) {
        const Clock::time_point next = schedule.SendDue([&] {
            for (const unsigned index : through)
                socket.SendRequest(index);
        });
        if (schedule.Over())
            break;
        // Short waits so that an interrupt ends the search at once.
        const auto until = std::min(next, Clock::now() + std::chrono::milliseconds(50));
        for (const TReply& reply : replies.TakeWaiting(until)) {
            if (enough() || InterruptSignal())
                break;
            if (!printer.Print(reply.Entry, reply.Version, interfaceNames.Of(reply.Interface)) &&
                !InterruptSignal())
                throw EOutput(std::string("cannot write the answers: ") + std::strerror(errno));
        }
    }
    socket.Close();
    if (const std::size_t dropped = replies.Dropped(); dropped > 0)
        std::cerr << "wgfind: " << dropped
                  << " answers were dropped because the output did not keep up.\n";
    if (InterruptSignal())
        return 128 + InterruptSignal();
    if (printer.Printed() > 0)
        return Found;
    // A person at a terminal gets a pointer; a script sees only the status, as ever.
    if (StandardErrorIsTerminal())
        std::cerr << "wgfind: no device answered; see wgfind --diagnose, let UDP from source port "
                     "30718 through the firewall, or try wgfind -e.\n";
    return NoneFound;
}

} // namespace

int main(int argc, char** argv) {
    TFindOptions options;
    if (const std::optional<int> status = ParseFindOptions(argc, argv, options))
        return *status;
    CatchInterrupts();
    try {
        if (options.Diagnose)
            return Diagnose(std::cout) ? Found : NoneFound;
        return Find(options);
    } catch (const std::exception& error) {
        std::cerr << "wgfind: " << wg::cli::OneLine(error.what()) << "\n";
        return Failed;
    }
}
