// Finds the devices on the command line: the same request and the same rule for answers as the
// window, for scripts and machines without a desktop.

#include "CommandLine.h"
#include "Diagnosis.h"
#include "DiscoverySocket.h"
#include "FindOptions.h"
#include "NetworkInterfaces.h"
#include "ReplyPrinter.h"

#include <condition_variable>
#include <csignal>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>

namespace {

volatile std::sig_atomic_t Interrupted = 0;

extern "C" void OnInterrupt(int) {
    Interrupted = 1;
}

constexpr int Found = 0;
constexpr int NoneFound = 1;
constexpr int Failed = 2;
constexpr int InterruptedStatus = 130;

// The interfaces a request goes through: 0 lets the routes choose.
std::vector<unsigned> RequestInterfaces(bool eachInterface) {
    if (!eachInterface)
        return {0};
    std::vector<unsigned> indexes;
    for (const wg::TNetworkInterface& found : wg::ListIPv4Interfaces())
        if (found.Up && found.Broadcast && !found.Loopback)
            indexes.push_back(found.Index);
    if (indexes.empty())
        throw std::runtime_error("No network interface can broadcast.");
    return indexes;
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
    wg::TDiscoverySocket socket(
        [&](wg::TDiscoveryEntry&& entry, unsigned arrival) {
            std::lock_guard guard(lock);
            replies.push_back({std::move(entry), arrival});
            arrived.notify_one();
        },
        wg::TDiscoveryOptions{wg::BroadcastDestination, true});
    socket.Open();

    const std::vector<unsigned> through = RequestInterfaces(options.EachInterface);
    TReplyPrinter printer(std::cout, options.Json, options.Unique);
    // One look-up per interface, not one per reply: a flood brings many.
    std::map<unsigned, std::string> interfaceNames{{0, "unknown"}};
    const auto nameOf = [&](unsigned index) -> const std::string& {
        auto known = interfaceNames.find(index);
        if (known == interfaceNames.end())
            known = interfaceNames.emplace(index, wg::InterfaceName(index)).first;
        return known->second;
    };
    const auto printArrived = [&](std::unique_lock<std::mutex>& guard) {
        while (!replies.empty()) {
            const TReply reply = std::move(replies.front());
            replies.pop_front();
            guard.unlock();
            printer.Print(reply.Entry, nameOf(reply.Interface));
            guard.lock();
        }
    };

    const auto start = Clock::now();
    const auto repeat = static_cast<long>(options.Repeat);
    long sent = 0;
    const auto lastRequest = start + options.Interval * (repeat - 1);
    const auto end = lastRequest + options.Timeout;
    std::unique_lock guard(lock);
    while (!Interrupted && Clock::now() < end) {
        const auto nextRequest = start + options.Interval * sent;
        if (sent < repeat && Clock::now() >= nextRequest) {
            for (const unsigned index : through)
                socket.SendRequest(index);
            ++sent;
            continue;
        }
        // Short waits so that an interrupt ends the search at once.
        auto until = std::min(end, Clock::now() + std::chrono::milliseconds(50));
        if (sent < repeat)
            until = std::min(until, nextRequest);
        arrived.wait_until(guard, until, [&] { return !replies.empty(); });
        printArrived(guard);
    }
    guard.unlock();
    socket.Close();
    guard.lock();
    printArrived(guard);
    if (Interrupted)
        return InterruptedStatus;
    return printer.Printed() > 0 ? Found : NoneFound;
}

} // namespace

int main(int argc, char** argv) {
    TFindOptions options;
    try {
        options = ParseFindOptions(argc, argv);
    } catch (const wg::cli::EUsage& usage) {
        std::cerr << "wgfind: " << usage.Message << "\n\n" << FindUsage;
        return Failed;
    }
    if (options.Help) {
        std::cout << FindUsage;
        return Found;
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    try {
        if (options.Diagnose) {
            Diagnose(std::cout);
            return Found;
        }
        return Find(options);
    } catch (const std::exception& error) {
        std::cerr << "wgfind: " << error.what() << "\n";
        return Failed;
    }
}
