#pragma once

// What the benchmarks share: a flood sender, arrival bookkeeping, the bare receive loop that
// stands for the most this machine can take, and the process's resident memory.

#include "DiscoverySocket.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace bench {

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

inline void Flood(const wg::TEndpoint& target, std::size_t count) {
    wg::TUdpSocket sender;
    sender.Bind({Loopback, 0});
    const std::array<std::byte, wg::DiscoveryReplySize> reply{};
    for (std::size_t n = 0; n < count; ++n)
        sender.SendTo(reply, target);
}

// Gives the receiver time to drain what the system still holds.
inline void Drain() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

inline TArrivals ThroughBareLoop(std::size_t count) {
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

inline long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace bench
