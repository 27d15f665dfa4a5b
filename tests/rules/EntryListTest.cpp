// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/EntryList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wg::TEntryList;

std::vector<wg::TDeviceReply> Replies(int count, std::uint8_t first = 1) {
    std::vector<wg::TDeviceReply> replies;
    for (int n = 0; n < count; ++n)
        replies.push_back({{10, 0, 0, static_cast<std::uint8_t>(first + n)}, {1, 2, 10, 0}});
    return replies;
}

TEST(EntryList, KeepsArrivalOrderAndEveryDuplicate) {
    TEntryList list;
    const std::vector<wg::TDeviceReply> twice{Replies(1)[0], Replies(1)[0]};
    EXPECT_EQ(list.Append(Replies(2, 7)), 2u);
    EXPECT_EQ(list.Append(twice), 2u);
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list.CellText(0, TEntryList::HostColumn), "10.0.0.7");
    EXPECT_EQ(list.CellText(1, TEntryList::HostColumn), "10.0.0.8");
    // Both rows hold the same reply, so this fails if the list merges a repeated device into one
    // row.
    EXPECT_EQ(list.Entry(2), list.Entry(3));
    EXPECT_EQ(list.Entry(2), (wg::TDiscoveryEntry{"10.0.0.1", "WrenGate v1.2.10.0"}));
}

TEST(EntryList, CellsShowTheHostWithTheHouseAndTheVersionWithout) {
    TEntryList list;
    list.Append(Replies(1));
    EXPECT_EQ(list.CellText(0, TEntryList::VersionColumn), "WrenGate v1.2.10.0");
    EXPECT_EQ(TEntryList::CellPicture(TEntryList::HostColumn), TEntryList::HousePicture);
    EXPECT_EQ(TEntryList::CellPicture(TEntryList::VersionColumn), TEntryList::NoPicture);
}

// Refresh's count starts afresh: the answers the last search lost are not this one's.
TEST(EntryList, ForgetsLostAnswersWhenEmptied) {
    TEntryList list;
    list.Append(Replies(2));
    list.MarkAnswersLost();
    EXPECT_TRUE(list.AnswersLost());
    list.Clear();
    EXPECT_FALSE(list.AnswersLost());
}

TEST(EntryList, StopsAtItsCapacityUntilEmptied) {
    TEntryList list(5);
    EXPECT_EQ(list.Append(Replies(3)), 3u);
    // Two of the five places are left, so .50 and .51 go in and the rest is refused. Append
    // answers the number stored, not the number offered.
    EXPECT_EQ(list.Append(Replies(4, 50)), 2u);
    EXPECT_EQ(list.Size(), 5u);
    EXPECT_EQ(list.CellText(4, TEntryList::HostColumn), "10.0.0.51");
    EXPECT_EQ(list.Append(Replies(1, 90)), 0u);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    // The reply that was refused while the list was full now goes in.
    EXPECT_EQ(list.Append(Replies(1, 90)), 1u);
}

TEST(EntryList, HoldsEachRowInEightBytes) {
    EXPECT_EQ(sizeof(wg::TDeviceReply), 8u);
}

} // namespace
