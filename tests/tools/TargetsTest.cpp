// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Targets.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using wgtest::PrintTo;

// Checks how the words a user names as targets are read and turned into addresses. ParseTarget
// gives either a block of addresses or a host name, or throws std::invalid_argument with the
// reason; a table of words covers both outcomes. AddressesOf then lists one block's host
// addresses, and TargetAddresses joins the lists of several blocks without repeats.
struct TargetCase {
    const char* Name;
    const char* Text;
    // Nothing: refused with a reason that contains Refusal.
    std::optional<TTarget> Target;
    const char* Refusal = "";
};

class TargetWords : public testing::TestWithParam<TargetCase> {};

TEST_P(TargetWords, NameAddressesOrAreRefused) {
    const TargetCase& word = GetParam();
    if (word.Target) {
        EXPECT_EQ(ParseTarget(word.Text), *word.Target);
        // The rest of the test is for words that must be refused.
        return;
    }
    try {
        ParseTarget(word.Text);
        // Reached only if ParseTarget returned. An exception of another type is not caught below
        // and fails the test as well.
        ADD_FAILURE() << "'" << word.Text << "' was taken";
    } catch (const std::invalid_argument& refusal) {
        EXPECT_NE(std::string(refusal.what()).find(word.Refusal), std::string::npos)
            << refusal.what();
    }
}

const TargetCase TargetRows[] = {
    {"an address", "10.77.0.11", TAddressBlock{{10, 77, 0, 11}, 32}},
    {"a /28", "10.77.0.0/28", TAddressBlock{{10, 77, 0, 0}, 28}},
    {"a block by an address inside it", "10.77.0.9/28", TAddressBlock{{10, 77, 0, 0}, 28}},
    {"the widest block", "10.77.3.4/16", TAddressBlock{{10, 77, 0, 0}, 16}},
    {"a /32", "10.77.0.11/32", TAddressBlock{{10, 77, 0, 11}, 32}},
    {"a host name", "lobby-panel.example", TTarget{std::string("lobby-panel.example")}},
    {"a single label", "wrengate1", TTarget{std::string("wrengate1")}},
    {"wider than a /16", "10.0.0.0/15", std::nullopt, "wider than a /16"},
    {"a /8", "10.0.0.0/8", std::nullopt, "wider than a /16"},
    {"a prefix beyond 32", "10.77.0.0/33", std::nullopt, "from 16 to 32"},
    {"no prefix", "10.77.0.0/", std::nullopt, "from 16 to 32"},
    {"a signed prefix", "10.77.0.0/+24", std::nullopt, "from 16 to 32"},
    {"a bad block address", "10.77.0.256/24", std::nullopt, "from 16 to 32"},
    {"a number out of range", "10.77.0.256", std::nullopt, "not an IPv4 address"},
    {"a short address the resolver would take", "10.1", std::nullopt, "not an IPv4 address"},
    {"an empty word", "", std::nullopt, "not an IPv4 address"},
    {"spaces", "10.77.0.1 ", std::nullopt, "not an IPv4 address"},
    {"an option's look", "-x", std::nullopt, "not an IPv4 address"},
    {"garbage", "lobby;reboot", std::nullopt, "not an IPv4 address"},
};

INSTANTIATE_TEST_SUITE_P(Words, TargetWords, testing::ValuesIn(TargetRows));

TEST(TargetAddresses, ABlockLeavesOutItsNetworkAndBroadcastAddresses) {
    const std::vector<wg::TAddress> addresses = AddressesOf({{10, 77, 0, 0}, 28});
    // A /28 holds 16 addresses; without .0 and .15 there remain .1 to .14. ASSERT stops here on a
    // wrong size, because front and back must not be called on an empty list.
    ASSERT_EQ(addresses.size(), 14u);
    EXPECT_EQ(addresses.front(), (wg::TAddress{10, 77, 0, 1}));
    EXPECT_EQ(addresses.back(), (wg::TAddress{10, 77, 0, 14}));
    // 65,536 addresses less the same two.
    EXPECT_EQ(AddressesOf({{10, 77, 0, 0}, 16}).size(), 65'534u);
    // A point-to-point /31 has both its addresses for hosts.
    EXPECT_EQ(AddressesOf({{10, 77, 0, 6}, 31}).size(), 2u);
}

std::ostringstream Err;

TEST(TargetAddresses, EachAddressOnceInTheOrderNamed) {
    const std::vector<wg::TAddress> addresses =
        TargetAddresses({TAddressBlock{{10, 77, 0, 5}, 32}, TAddressBlock{{10, 77, 0, 4}, 30},
                         TAddressBlock{{10, 77, 0, 5}, 32}},
                        Err);
    EXPECT_EQ(addresses, (std::vector<wg::TAddress>{{10, 77, 0, 5}, {10, 77, 0, 6}}));
}

} // namespace
