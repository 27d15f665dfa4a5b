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

// A time after the start, how many rounds go out then, and when something is due next.
struct TStep {
    std::chrono::milliseconds At;
    unsigned Sent;
    std::chrono::milliseconds Next;
};

void Walk(TScheduleRun& run, std::initializer_list<TStep> steps) {
    for (const TStep& step : steps)
        EXPECT_EQ(run.At(step.At), std::pair(step.Sent, step.Next))
            << "at " << step.At.count() << " ms";
}

// The third step is late by less than a gap: the cadence stays.
TEST(RequestSchedule, RoundsAGapApartThenListeningUntilItsEnd) {
    TScheduleRun run(3, 100ms, 1000ms);
    Walk(run, {{0ms, 1, 100ms},
               {50ms, 0, 100ms},
               {130ms, 1, 200ms},
               {200ms, 1, 1200ms},
               {700ms, 0, 1200ms}});
    EXPECT_FALSE(run.OverAt(1199ms));
    EXPECT_TRUE(run.OverAt(1200ms));
}

TEST(RequestSchedule, NeverMoreThanOneRoundAMillisecond) {
    TScheduleRun run(0, 0ms, 0ms);
    Walk(run, {{0ms, 1, 1ms}, {0ms, 0, 1ms}, {1ms, 1, 2ms}});
}

// A machine suspended for 3 s during a watch: one search when it wakes, not the ten it missed,
// and the next a gap later.
TEST(RequestSchedule, AStallGivesOneRoundAndTheNextAGapLater) {
    TScheduleRun run(0, 300ms, 300ms);
    Walk(run, {{0ms, 1, 300ms}, {3300ms, 1, 3600ms}, {3301ms, 0, 3600ms}, {3600ms, 1, 3900ms}});
    EXPECT_FALSE(run.OverAt(3h));
}

// A round of paced requests to targets that lasts longer than the gap: the next round waits for
// its end, and listening ends the timeout after the last round's end.
TEST(RequestSchedule, ARoundThatLastsDelaysTheNextAndTheEnd) {
    TScheduleRun run(2, 100ms, 1000ms);
    Walk(run, {{0ms, 1, 100ms}});
    run.Schedule.RoundLasted(run.Start + 250ms);
    Walk(run, {{150ms, 0, 250ms}, {250ms, 1, 1250ms}});
    run.Schedule.RoundLasted(run.Start + 400ms);
    EXPECT_FALSE(run.OverAt(1399ms));
    EXPECT_TRUE(run.OverAt(1400ms));
}

TEST(RequestSchedule, TimeoutZeroIsOverOnceTheRequestIsOut) {
    TScheduleRun run(1, 1000ms, 0ms);
    EXPECT_FALSE(run.OverAt(0ms));
    Walk(run, {{0ms, 1, 0ms}});
    EXPECT_TRUE(run.OverAt(0ms));
}

} // namespace
