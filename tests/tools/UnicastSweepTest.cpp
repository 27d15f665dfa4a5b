// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "UnicastSweep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = TUnicastSweep::TClock;

std::vector<wg::TAddress> Hosts(std::uint8_t count) {
    std::vector<wg::TAddress> hosts;
    for (std::uint8_t i = 1; i <= count; ++i)
        hosts.push_back({10, 77, 0, i});
    return hosts;
}

// A sweep on a made-up clock, recording what went out when.
struct TSweepRun {
    TClock::time_point Start{1h};
    TUnicastSweep Sweep;
    std::vector<std::pair<std::chrono::milliseconds, wg::TAddress>> Sent;

    TSweepRun(std::uint8_t hosts, unsigned rate)
        : Sweep(Hosts(hosts), rate) {
        Sweep.Start(Start);
    }
    // The requests sent at `at`, and when the next is due, after the start.
    std::pair<std::size_t, std::chrono::milliseconds> At(std::chrono::milliseconds at) {
        const std::size_t before = Sent.size();
        const TClock::time_point next = Sweep.SendDue(Start + at, [&](const wg::TAddress& host) {
            Sent.emplace_back(at, host);
            return std::optional<std::string>();
        });
        return {Sent.size() - before,
                std::chrono::duration_cast<std::chrono::milliseconds>(next - Start)};
    }
};

TEST(UnicastSweep, PacedAtTheRateInTheOrderGiven) {
    TSweepRun run(5, 100);
    EXPECT_EQ(run.At(0ms), std::pair(std::size_t{1}, 10ms));
    EXPECT_EQ(run.At(5ms), std::pair(std::size_t{0}, 10ms));
    // A wake-up a little late catches up, still in order.
    EXPECT_EQ(run.At(20ms), std::pair(std::size_t{2}, 30ms));
    EXPECT_EQ(run.At(30ms), std::pair(std::size_t{1}, 40ms));
    EXPECT_TRUE(run.Sweep.Sending());
    EXPECT_EQ(run.At(40ms).first, 1u);
    EXPECT_FALSE(run.Sweep.Sending());
    ASSERT_EQ(run.Sent.size(), 5u);
    for (std::uint8_t i = 0; i < 5; ++i)
        EXPECT_EQ(run.Sent[i].second, (wg::TAddress{10, 77, 0, static_cast<std::uint8_t>(i + 1)}));
}

// A machine suspended for 3 s in the middle of a block: one request when it wakes, not the
// hundreds it missed, and the pace from there.
TEST(UnicastSweep, AStallSendsNoBurst) {
    TSweepRun run(20, 100);
    run.At(0ms);
    EXPECT_EQ(run.At(3000ms), std::pair(std::size_t{1}, 3010ms));
    EXPECT_EQ(run.At(3010ms), std::pair(std::size_t{1}, 3020ms));
}

TEST(UnicastSweep, CountsTheFailuresAndKeepsTheFirst) {
    TUnicastSweep sweep(Hosts(3), 10'000);
    sweep.Start(TClock::time_point{});
    int calls = 0;
    sweep.SendDue(TClock::time_point{} + 1ms, [&](const wg::TAddress& host) {
        return ++calls == 1 ? std::optional<std::string>()
                            : std::optional<std::string>("failed " + wg::FormatAddress(host));
    });
    EXPECT_FALSE(sweep.Sending());
    EXPECT_EQ(sweep.Failures(), 2u);
    EXPECT_EQ(sweep.FirstFailure(), "failed 10.77.0.2");
    // A new search starts with a clean count.
    sweep.Start(TClock::time_point{} + 1s);
    EXPECT_EQ(sweep.Failures(), 0u);
    EXPECT_EQ(sweep.FirstFailure(), std::nullopt);
}

} // namespace
