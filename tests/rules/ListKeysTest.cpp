// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/ListKeys.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

namespace {

using TListKey = wg::TKey;
using wgtest::PrintTo;

// Current is the row the key starts from, -1 for none. Selected is the row expected, and would be
// empty for a key that selects nothing.
struct TKeyCase {
    const char* Name;
    TListKey Key;
    int Current;
    std::optional<int> Selected;
};

// Twenty rows, five to a page.
class ListKeys : public testing::TestWithParam<TKeyCase> {};

TEST_P(ListKeys, SelectTheRowTheyLeadTo) {
    EXPECT_EQ(wg::KeyTarget(GetParam().Key, GetParam().Current, 20, 5), GetParam().Selected);
}

// Targets are held within rows 0 to 19: 17 + 5 stops at 19 and 2 - 5 at 0. With no current row,
// Down leads to row 0 but PageDown to row 5, as if it started from row 0 and not from -1.
INSTANTIATE_TEST_SUITE_P(
    InAListOfTwenty, ListKeys,
    testing::Values(TKeyCase{"Down_with_none_focused", TListKey::Down, -1, 0},
                    TKeyCase{"Up_with_none_focused", TListKey::Up, -1, 19},
                    TKeyCase{"Down", TListKey::Down, 3, 4}, TKeyCase{"Up", TListKey::Up, 3, 2},
                    TKeyCase{"Up_at_the_top_stays", TListKey::Up, 0, 0},
                    TKeyCase{"Down_at_the_bottom_stays", TListKey::Down, 19, 19},
                    TKeyCase{"PageDown", TListKey::PageDown, 0, 5},
                    TKeyCase{"PageDown_near_the_end_stops_at_the_last", TListKey::PageDown, 17, 19},
                    TKeyCase{"PageDown_with_none_focused", TListKey::PageDown, -1, 5},
                    TKeyCase{"PageUp", TListKey::PageUp, 12, 7},
                    TKeyCase{"PageUp_near_the_top_stops_at_the_first", TListKey::PageUp, 2, 0},
                    TKeyCase{"Home", TListKey::Home, 12, 0},
                    TKeyCase{"End", TListKey::End, 3, 19}));

// Without rows there is no first or last row to stop at, so even Home and End must give no row
// rather than 0 or -1.
TEST(ListKeysInAnEmptyList, SelectNothing) {
    for (TListKey key : {TListKey::Up, TListKey::Down, TListKey::PageUp, TListKey::PageDown,
                         TListKey::Home, TListKey::End})
        EXPECT_EQ(wg::KeyTarget(key, -1, 0, 5), std::nullopt);
}

// Row 3 of twenty is a valid start, so the key alone is the reason for the empty answer. That
// differs from a key that stays put: Up at row 0 answers 0.
TEST(ListKeysThatMoveNothing, SelectNothing) {
    for (TListKey key : {TListKey::Enter, TListKey::Insert, TListKey::C, TListKey::Other})
        EXPECT_EQ(wg::KeyTarget(key, 3, 20, 5), std::nullopt);
}

// A page of 0 rows counts as one, 3 + 1 = 4. Otherwise the key would never leave its row.
TEST(ListKeysInAListLowerThanARow, MoveAPageByOneRow) {
    EXPECT_EQ(wg::KeyTarget(TListKey::PageDown, 3, 20, 0), 4);
}

} // namespace
