// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Presence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how TPresence turns the answers of repeated searches into news of devices. Answered
// reports a device as new or changed, or nothing when there is no news, and EndSearch closes a
// search and returns the devices that have now missed too many in a row. The tests therefore call
// Answered for those that replied and then EndSearch, once per search. The constructor takes the
// number of misses first and the number of devices followed second.
TAnswer AnswerOf(const std::string& host, std::uint8_t build) {
    return {{host, "WrenGate v1.0.0." + std::to_string(build)}, {1, 0, 0, build}, "eth0", {}};
}

std::vector<std::string> Hosts(const std::vector<TAnswer>& answers) {
    std::vector<std::string> hosts;
    for (const TAnswer& answer : answers)
        hosts.push_back(answer.Entry.Host);
    return hosts;
}

TEST(Presence, NewOnceThenChangedOnlyForAnotherVersion) {
    TPresence presence(3, 10);
    EXPECT_FALSE(presence.EverSeen());
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.1", 1)), TChange::New);
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.1", 1)), std::nullopt);
    // The host is the same and only the build differs, so this is a change and not a second
    // device.
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.1", 2)), TChange::Changed);
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.1", 2)), std::nullopt);
    EXPECT_TRUE(presence.EverSeen());
}

TEST(Presence, GoneAfterTheMissesInARowOnly) {
    TPresence presence(2, 10);
    presence.Answered(AnswerOf("10.0.0.1", 1));
    presence.Answered(AnswerOf("10.0.0.2", 1));
    EXPECT_TRUE(presence.EndSearch().empty()); // both answered the first search
    presence.Answered(AnswerOf("10.0.0.2", 1));
    EXPECT_TRUE(presence.EndSearch().empty()); // .1 missed one
    presence.Answered(AnswerOf("10.0.0.1", 1));
    EXPECT_TRUE(presence.EndSearch().empty()); // .2 missed one; .1 starts again from none
    // Nobody answered this fourth search. It is the second miss in a row for .2, which reaches the
    // limit of 2, but only the first for .1, whose count went back to zero when it answered the
    // third. The next empty search takes .1 to the limit as well.
    const std::vector<TAnswer> gone = presence.EndSearch();
    EXPECT_EQ(Hosts(gone), std::vector<std::string>{"10.0.0.2"});
    EXPECT_EQ(gone.front().Entry.Version, "WrenGate v1.0.0.1");
    EXPECT_EQ(Hosts(presence.EndSearch()), std::vector<std::string>{"10.0.0.1"});
    // Gone devices that come back are new again.
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.2", 1)), TChange::New);
}

TEST(Presence, FollowsAtMostItsBoundAndCountsTheRest) {
    // With room for two devices, .1 and .2 fill it; .3 and .4 are not announced and only raise the
    // dropped count to 2.
    TPresence presence(1, 2);
    presence.Answered(AnswerOf("10.0.0.1", 1));
    presence.Answered(AnswerOf("10.0.0.2", 1));
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.3", 1)), std::nullopt);
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.4", 1)), std::nullopt);
    EXPECT_EQ(presence.Dropped(), 2u);
    // A known device still changes at the bound.
    EXPECT_EQ(presence.Answered(AnswerOf("10.0.0.2", 9)), TChange::Changed);
}

} // namespace
