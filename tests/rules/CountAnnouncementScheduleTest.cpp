// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/CountAnnouncementSchedule.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TSchedule = wg::TCountAnnouncementSchedule;

TEST(CountText, SaysNoDevicesOneDeviceOrTheNumber) {
    EXPECT_EQ(wg::CountText(0, false), "No devices");
    EXPECT_EQ(wg::CountText(1, false), "1 device");
    EXPECT_EQ(wg::CountText(3, false), "3 devices");
    EXPECT_EQ(wg::CountText(1'000'000, false), "1000000 devices");
    // Rows fewer than the devices are told as such.
    EXPECT_EQ(wg::CountText(2341, true), "2341 devices; some answers were lost");
    EXPECT_EQ(wg::CountText(0, true), "No devices; some answers were lost");
}

TEST(CountAnnouncementSchedule, AnArrivalIsSaidOnceTheCountHasSettled) {
    TSchedule schedule;
    const TSchedule::TClock::time_point start{};
    EXPECT_EQ(schedule.Grew(start), start + TSchedule::Settle);
    // A second arrival within the settling time moves the announcement on.
    EXPECT_EQ(schedule.Grew(start + 100ms), start + 100ms + TSchedule::Settle);
}

TEST(CountAnnouncementSchedule, ACountThatKeepsChangingIsSaidAtMostASecondAfterItFirstChanged) {
    TSchedule schedule;
    const TSchedule::TClock::time_point start{};
    schedule.Grew(start);
    for (auto at = 100ms; at < 1500ms; at += 100ms)
        EXPECT_LE(schedule.Grew(start + at), start + TSchedule::MostWaiting) << at.count();
    EXPECT_EQ(*schedule.Due(), start + TSchedule::MostWaiting);
    // Once said, the next change starts a wait of its own.
    schedule.Said();
    EXPECT_EQ(schedule.Due(), std::nullopt);
    EXPECT_EQ(schedule.Grew(start + 1100ms), start + 1100ms + TSchedule::Settle);
}

TEST(CountAnnouncementSchedule, ACountSaidAtOnceCancelsWhatWasDue) {
    TSchedule schedule;
    schedule.Grew({});
    schedule.Said();
    EXPECT_EQ(schedule.Due(), std::nullopt);
    const TSchedule::TClock::time_point later = TSchedule::TClock::time_point{} + 5s;
    EXPECT_EQ(schedule.Grew(later), later + TSchedule::Settle);
}

} // namespace
