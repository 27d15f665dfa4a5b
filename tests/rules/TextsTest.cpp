// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/Texts.h"
#include "rules/CountAnnouncementSchedule.h"

#include <gtest/gtest.h>

namespace {

TEST(Texts, FillInTheirArgumentsOnceEach) {
    EXPECT_EQ(wg::Filled("%1; some answers were lost", "3 devices"),
              "3 devices; some answers were lost");
    // The "%1" that arrives inside the second argument stays as it is: text already filled in is
    // not searched again.
    EXPECT_EQ(wg::Filled("%1: %2", "Error", "a %1 b"), "Error: a %1 b");
    // A percent sign without a number after it is plain text, and an argument with no place is
    // dropped.
    EXPECT_EQ(wg::Filled("100% sure", "x"), "100% sure");
}

TEST(Texts, CountInEnglishFromTheTranslatorsSource) {
    EXPECT_EQ(wg::EnglishCount(wg::Texts::DeviceCount, 1), "1 device");
    // Only 1 takes the singular; 0 counts as plural.
    EXPECT_EQ(wg::EnglishCount(wg::Texts::DeviceCount, 0), "0 devices");
    EXPECT_EQ(wg::EnglishCount(wg::Texts::DeviceCount, 2097), "2097 devices");
}

} // namespace
