// How many replies per second the discovery listener takes from a flood, against a bare receive
// loop on the same loopback link in the same run. The sender floods as fast as it can, so the
// system drops what a receiver cannot take; the rate is what arrived over the time it took.
// Prints figures; asserts nothing.
//
//   listener_ingest_benchmark [--replies N] [--runs N]

#include "DiscoverySocket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::array<std::uint8_t, 4> Loopback{127, 0, 0, 1};

// What one receiver saw; written only by its receiving thread.
struct TArrivals {
    std::size_t Count = 0;
    Clock::time_point First;
    Clock::time_point Last;

    void Add() {
        Last = Clock::now();
        if (Count++ == 0)
            First = Last;
    }
    double PerSecond() const {
        const double seconds = std::chrono::duration<double>(Last - First).count();
        return Count > 1 && seconds > 0 ? (Count - 1) / seconds : 0;
    }
};

void Flood(const wg::TEndpoint& target, std::size_t count) {
    wg::TUdpSocket sender;
    sender.Bind({Loopback, 0});
    const std::array<std::byte, wg::DiscoveryReplySize> reply{};
    for (std::size_t n = 0; n < count; ++n)
        sender.SendTo(reply, target);
}

// Gives the receiver time to drain what the system still holds.
void Drain() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

TArrivals ThroughListener(std::size_t count) {
    TArrivals arrivals;
    wg::TDiscoverySocket socket([&](wg::TDiscoveryEntry&&, unsigned) { arrivals.Add(); },
                                wg::TDiscoveryOptions{{Loopback, 9}});
    socket.Open();
    Flood({Loopback, socket.LocalEndpoint().Port}, count);
    Drain();
    socket.Close();
    return arrivals;
}

TArrivals ThroughBareLoop(std::size_t count) {
    TArrivals arrivals;
    bool stop = false;
    std::mutex stopLock;
    wg::TUdpSocket socket;
    socket.Bind({Loopback, 0});
    wg::platform::TSocketWaiter waiter(socket.Native());
    std::thread loop([&] {
        std::array<std::byte, 8192> buffer{};
        for (;;) {
            const auto woke = waiter.Wait(std::chrono::milliseconds(1000));
            std::lock_guard guard(stopLock);
            if (stop)
                return;
            if (woke == wg::platform::TSocketWaiter::TResult::Readable &&
                socket.ReceiveFrom(buffer))
                arrivals.Add();
        }
    });
    Flood({Loopback, socket.LocalEndpoint().Port}, count);
    Drain();
    {
        std::lock_guard guard(stopLock);
        stop = true;
    }
    waiter.Wake();
    loop.join();
    return arrivals;
}

struct TFigures {
    double MedianRate = 0;
    double MedianShare = 0;
};

TFigures Measure(const std::function<TArrivals(std::size_t)>& receiver, std::size_t count,
                 int runs) {
    std::vector<double> rates;
    std::vector<double> shares;
    for (int run = 0; run < runs; ++run) {
        const TArrivals arrivals = receiver(count);
        rates.push_back(arrivals.PerSecond());
        shares.push_back(static_cast<double>(arrivals.Count) / count);
    }
    std::sort(rates.begin(), rates.end());
    std::sort(shares.begin(), shares.end());
    return {rates[rates.size() / 2], shares[shares.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 200000;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--replies") == 0)
            count = std::stoul(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::stoi(argv[i + 1]));
    }
    const TFigures bare = Measure(ThroughBareLoop, count, runs);
    const TFigures listener = Measure(ThroughListener, count, runs);
    std::printf("flood                     %zu replies of 16 bytes on loopback, median of %d\n",
                count, runs);
    std::printf("bare receive loop         %.0f replies/s (%.0f %% arrived)\n", bare.MedianRate,
                bare.MedianShare * 100);
    std::printf("discovery listener        %.0f replies/s (%.0f %% arrived)\n", listener.MedianRate,
                listener.MedianShare * 100);
    std::printf("listener / bare loop      %.2f\n",
                bare.MedianRate > 0 ? listener.MedianRate / bare.MedianRate : 0.0);
    return 0;
}
