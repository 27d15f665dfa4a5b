// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "SendHealth.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks what TSendHealth tells the user as adapters stop and resume carrying a watch's requests.
// Small functions build the outcome of one search, and a row strings several of them together with
// the text expected after each. The test first reports the adapters that answers came through,
// then passes the outcomes to Tell in order on one object, since what is news depends on the
// searches before. The two error texts here are expected back word for word.
const std::string Refused =
    "send through eth1 from 10.0.1.2 to 255.255.255.255:30718: Socket Error # 1 Permission denied.";
const std::string Unreachable =
    "send to 255.255.255.255:30718: Socket Error # 101 Network is unreachable.";

// The fields in order: adapters the request went out through, adapters that refused it with their
// error, adapters that are down, and the error of a send not tied to an adapter.
TSearchSends Both() {
    return {{"eth0", "eth1"}, {}, {}, std::nullopt};
}
TSearchSends Eth1Refused() {
    return {{"eth0"}, {{"eth1", Refused}}, {}, std::nullopt};
}
TSearchSends Eth1Down() {
    return {{"eth0"}, {}, {"eth1"}, std::nullopt};
}
// An adapter that has been removed appears in none of the lists, which sets it apart from one that
// is down.
TSearchSends Eth1Gone() {
    return {{"eth0"}, {}, {}, std::nullopt};
}
// Carries both the adapters that are down and the general error, so the rows can show which of the
// two is told.
TSearchSends NothingOut() {
    return {{}, {}, {"eth0", "eth1"}, Unreachable};
}

struct HealthCase {
    const char* Name;
    std::vector<TSearchSends> Searches;
    // What is told after each search, joined by " | ".
    std::vector<std::string> Told;
    // The adapters answers came in through, before the first search.
    std::vector<std::string> Answered = {"eth0", "eth1"};
};

using wgtest::PrintTo;

class SearchesInAWatch : public testing::TestWithParam<HealthCase> {};

TEST_P(SearchesInAWatch, TellEachChangeOnce) {
    TSendHealth health;
    // Has to come before the searches: a lost link is news only for an adapter that answers came
    // through.
    for (const std::string& adapter : GetParam().Answered)
        health.AnswerCameThrough(adapter);
    std::vector<std::string> told;
    for (const TSearchSends& search : GetParam().Searches) {
        std::string lines;
        // The separator goes in only between lines, so a search with nothing to tell gives an
        // empty string and still takes its place in the list.
        for (const std::string& line : health.Tell(search))
            lines += (lines.empty() ? "" : " | ") + line;
        told.push_back(lines);
    }
    EXPECT_EQ(told, GetParam().Told);
}

const std::string Eth1Stopped = "eth1 is down or has no link; the devices behind it are not "
                                "searched until it is back.";
const std::string Eth1Again = "eth1 carries the requests again.";

// Losing a link is told only after the adapter has carried a request, so "down from the start"
// stays silent although eth1 is listed as answered. A refused send is told in either case. When
// all links drop after a good search, the adapters are named and the general error is left out;
// with no good search before, there is no adapter to name, so the general error is told, once, and
// the later recovery is not news. Rows that list only eth0 as answered replace the default of both
// adapters.
INSTANTIATE_TEST_SUITE_P(
    Changes, SearchesInAWatch,
    testing::Values(
        HealthCase{"all well", {Both(), Both()}, {"", ""}},
        HealthCase{"a send refused, once, and then let through",
                   {Both(), Eth1Refused(), Eth1Refused(), Both()},
                   {"", Refused, "", Eth1Again}},
        HealthCase{"refused from the first search", {Eth1Refused(), Both()}, {Refused, Eth1Again}},
        HealthCase{"a link that drops and comes back",
                   {Both(), Eth1Down(), Eth1Down(), Both()},
                   {"", Eth1Stopped, "", Eth1Again}},
        HealthCase{"down from the start is no news", {Eth1Down(), Eth1Down()}, {"", ""}},
        HealthCase{"an adapter removed and plugged in again",
                   {Both(), Eth1Gone(), Both()},
                   {"", "eth1 is gone; the devices behind it are not searched until it is back.",
                    Eth1Again}},
        HealthCase{"every link down: each adapter told, not the system's error too",
                   {Both(), NothingOut(), NothingOut(), Both()},
                   {"",
                    "eth0 is down or has no link; the devices behind it are not searched until "
                    "it is back. | " +
                        Eth1Stopped,
                    "", "eth0 carries the requests again. | " + Eth1Again}},
        HealthCase{"a bridge no answer came through, its link going and coming, is no news",
                   {Both(), Eth1Down(), Both(), Eth1Gone(), Both()},
                   {"", "", "", "", ""},
                   {"eth0"}},
        HealthCase{"a refused send is told where no answer came through too",
                   {Both(), Eth1Refused(), Both()},
                   {"", Refused, Eth1Again},
                   {"eth0"}},
        HealthCase{"no way out from the start, told once",
                   {NothingOut(), NothingOut(), Both()},
                   {Unreachable, "", ""}}));

} // namespace
