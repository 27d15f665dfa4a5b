// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestSchedule.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TClock = TRequestSchedule::TClock;

// A schedule on a made-up clock, counting the rounds it sends.
struct TScheduleRun {
    TClock::time_point Start{1h};
    TRequestSchedule Schedule;
    unsigned Rounds = 0;

    TScheduleRun(unsigned rounds, std::chrono::milliseconds gap,
                 std::chrono::milliseconds listenAfter)
        : Schedule(rounds, gap, listenAfter, Start) {}

    // Rounds sent at `at` after the start, and when the schedule says something is next due.
    std::pair<unsigned, std::chrono::milliseconds> At(std::chrono::milliseconds at) {
        const unsigned before = Rounds;
        const TClock::time_point next = Schedule.SendDue(Start + at, [&] { ++Rounds; });
        return {Rounds - before,
                std::chrono::duration_cast<std::chrono::milliseconds>(next - Start)};
    }
    bool OverAt(std::chrono::milliseconds at) const { return Schedule.Over(Start + at); }
};

TEST(RequestSchedule, RoundsAGapApartThenListeningUntilItsEnd) {
    TScheduleRun run(3, 100ms, 1000ms);
    EXPECT_EQ(run.At(0ms), std::pair(1u, 100ms));
    EXPECT_EQ(run.At(50ms), std::pair(0u, 100ms));
    // Late by less than a gap: the cadence stays.
    EXPECT_EQ(run.At(130ms), std::pair(1u, 200ms));
    EXPECT_EQ(run.At(200ms), std::pair(1u, 1200ms));
    EXPECT_EQ(run.At(700ms), std::pair(0u, 1200ms));
    EXPECT_FALSE(run.OverAt(1199ms));
    EXPECT_TRUE(run.OverAt(1200ms));
}

TEST(RequestSchedule, NeverMoreThanOneRoundAMillisecond) {
    TScheduleRun run(0, 0ms, 0ms);
    EXPECT_EQ(run.At(0ms), std::pair(1u, 1ms));
    EXPECT_EQ(run.At(0ms), std::pair(0u, 1ms));
    EXPECT_EQ(run.At(1ms), std::pair(1u, 2ms));
}

// A machine suspended for 3 s during a watch: one search when it wakes, not the ten it missed,
// and the next a gap later.
TEST(RequestSchedule, AStallGivesOneRoundAndTheNextAGapLater) {
    TScheduleRun run(0, 300ms, 300ms);
    EXPECT_EQ(run.At(0ms), std::pair(1u, 300ms));
    EXPECT_EQ(run.At(300ms), std::pair(1u, 600ms));
    EXPECT_EQ(run.At(3300ms), std::pair(1u, 3600ms));
    EXPECT_EQ(run.At(3301ms), std::pair(0u, 3600ms));
    EXPECT_EQ(run.At(3600ms), std::pair(1u, 3900ms));
    EXPECT_FALSE(run.OverAt(3h));
}

TEST(RequestSchedule, TimeoutZeroIsOverOnceTheRequestIsOut) {
    TScheduleRun run(1, 1000ms, 0ms);
    EXPECT_FALSE(run.OverAt(0ms));
    EXPECT_EQ(run.At(0ms), std::pair(1u, 0ms));
    EXPECT_TRUE(run.OverAt(0ms));
}

} // namespace
