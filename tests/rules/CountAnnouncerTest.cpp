// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/CountAnnouncer.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TClock = wg::TCountAnnouncer::TClock;
using wg::TCountAnnouncementSchedule;

const TClock::time_point Start{};

TEST(CountAnnouncer, SaysAnEmptiedListAtOnceButNotTheCountTheReaderAlreadyHas) {
    wg::TCountAnnouncer announcer("No devices");
    // The first search empties a list that was empty when the window came.
    EXPECT_EQ(announcer.Emptied("No devices"), std::nullopt);
    announcer.Grew(Start, "2 devices");
    EXPECT_EQ(announcer.DueNow(), "2 devices");
    // Refresh empties it: said at once, and nothing stays due.
    announcer.Grew(Start + 2s, "3 devices");
    EXPECT_EQ(announcer.Emptied("No devices"), "No devices");
    EXPECT_EQ(announcer.Due(), std::nullopt);
    EXPECT_EQ(announcer.DueNow(), std::nullopt);
}

TEST(CountAnnouncer, SaysArrivalsOnceTheCountSettlesAndNeverTheSameCountTwice) {
    wg::TCountAnnouncer announcer("No devices");
    EXPECT_EQ(announcer.Grew(Start, "1 device"), Start + TCountAnnouncementSchedule::Settle);
    EXPECT_EQ(announcer.Grew(Start + 100ms, "2 devices"),
              Start + 100ms + TCountAnnouncementSchedule::Settle);
    EXPECT_EQ(announcer.DueNow(), "2 devices");
    EXPECT_EQ(announcer.DueNow(), std::nullopt);
    // A list that grew but reads the same (answers beyond the capacity) is not said again.
    announcer.Grew(Start + 1s, "2 devices");
    EXPECT_EQ(announcer.DueNow(), std::nullopt);
}

TEST(CountAnnouncer, ACountHeardWithTheFocusedListIsNotSaidAgain) {
    wg::TCountAnnouncer announcer("No devices");
    announcer.Grew(Start, "4 devices");
    EXPECT_EQ(announcer.ListFocused(false, "4 devices"), "4 devices");
    // Heard: nothing is due any more, and a later arrival waits afresh.
    EXPECT_EQ(announcer.Due(), std::nullopt);
    EXPECT_EQ(announcer.DueNow(), std::nullopt);
    EXPECT_EQ(announcer.Grew(Start + 3s, "5 devices"),
              Start + 3s + TCountAnnouncementSchedule::Settle);
    EXPECT_EQ(announcer.DueNow(), "5 devices");
}

TEST(CountAnnouncer, AFocusedListWithASelectedRowGetsNoCountTheReaderReadsTheRow) {
    wg::TCountAnnouncer announcer("No devices");
    announcer.Grew(Start, "4 devices");
    EXPECT_EQ(announcer.ListFocused(true, "4 devices"), std::nullopt);
    EXPECT_EQ(announcer.DueNow(), "4 devices");
}

} // namespace
