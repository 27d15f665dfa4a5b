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

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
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

int Find(const TFindOptions& options) {
    using Clock = std::chrono::steady_clock;
    struct TReply {
        wg::TDiscoveryEntry Entry;
        unsigned Interface;
    };
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<TReply> replies;
    std::size_t dropped = 0;
    wg::TDiscoverySocket socket(
        [&](wg::TDiscoveryEntry&& entry, unsigned arrival) {
            std::lock_guard guard(lock);
            if (replies.size() >= MostWaiting) {
                ++dropped;
                return;
            }
            replies.push_back({std::move(entry), arrival});
            arrived.notify_one();
        },
        wg::TDiscoveryOptions{wg::BroadcastDestination, true, options.SourcePort});
    StartWithoutInterrupts([&] { socket.Open(); });

    const std::vector<unsigned> through = RequestInterfaces(options);
    TReplyPrinter printer(std::cout, FormatOf(options), options.Unique);
    // One look-up per interface, not one per reply: a flood brings many.
    std::map<unsigned, std::optional<std::string>> interfaceNames{{0, std::nullopt}};
    const auto nameOf = [&](unsigned index) -> const std::optional<std::string>& {
        auto known = interfaceNames.find(index);
        if (known == interfaceNames.end())
            known = interfaceNames.emplace(index, wg::InterfaceName(index)).first;
        return known->second;
    };
    const auto enough = [&] {
        return options.Count > 0 && printer.Printed() >= options.Count;
    };
    const auto printArrived = [&](std::unique_lock<std::mutex>& guard) {
        while (!replies.empty() && !enough() && !InterruptSignal()) {
            const TReply reply = std::move(replies.front());
            replies.pop_front();
            guard.unlock();
            const bool written = printer.Print(reply.Entry, nameOf(reply.Interface));
            const int writeError = errno;
            guard.lock();
            if (!written && !InterruptSignal())
                throw EOutput(std::string("cannot write the answers: ") +
                              std::strerror(writeError));
        }
    };

    // Every request goes out; then it listens for the timeout after the last one.
    const auto start = Clock::now();
    unsigned sent = 0;
    auto listenUntil = Clock::time_point::max();
    std::unique_lock guard(lock);
    while (!InterruptSignal() && !enough()) {
        const auto now = Clock::now();
        if (sent == options.Repeat && now >= listenUntil)
            break;
        const auto nextRequest = start + options.Interval * sent;
        if (sent < options.Repeat && now >= nextRequest) {
            for (const unsigned index : through)
                socket.SendRequest(index);
            if (++sent == options.Repeat)
                listenUntil = Clock::now() + options.Timeout;
            continue;
        }
        // Short waits so that an interrupt ends the search at once.
        const auto until = std::min(sent < options.Repeat ? nextRequest : listenUntil,
                                    now + std::chrono::milliseconds(50));
        arrived.wait_until(guard, until, [&] { return !replies.empty(); });
        printArrived(guard);
    }
    // What arrives once the listening time is over is not printed, so that --timeout 0 prints
    // nothing however fast a device answers. After Close no answer is added any more.
    guard.unlock();
    socket.Close();
    if (dropped > 0)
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
