// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "discovery/AskedSubnets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

wg::TBroadcastSend Send(unsigned adapter, const wg::TAddress& source, unsigned prefixLength) {
    wg::TNetworkInterface address;
    address.Index = adapter;
    address.Address = source;
    address.PrefixLength = prefixLength;
    return {address, wg::SubnetOf(address), {}, {}};
}

struct TAnswerCase {
    std::string What;
    wg::TAddress Sender;
    wg::TAddress Destination;
    bool LeftOut;
};

class AskedSubnets : public testing::TestWithParam<TAnswerCase> {};

// eth0 (2) asks 10.1.0.0/24 and 10.2.0.0/24 and a /16 around the first; eth1 (3) asks
// 10.3.0.0/24.
TEST_P(AskedSubnets, AnAnswerToAnotherSubnetsRequestOfTheSameAdapterIsLeftOut) {
    wg::TAskedSubnets asked;
    asked.Asked(Send(2, {10, 1, 0, 1}, 24));
    asked.Asked(Send(2, {10, 2, 0, 1}, 24));
    asked.Asked(Send(2, {10, 1, 9, 1}, 16));
    asked.Asked(Send(3, {10, 3, 0, 1}, 24));
    EXPECT_EQ(asked.AnswersAnother(GetParam().Sender, GetParam().Destination), GetParam().LeftOut)
        << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AskedSubnets,
    testing::Values(
        TAnswerCase{"its own subnet's request", {10, 1, 0, 7}, {10, 1, 0, 1}, false},
        TAnswerCase{"another subnet's request on its wire", {10, 1, 0, 7}, {10, 2, 0, 1}, true},
        TAnswerCase{"the wider subnet's request, where a narrower one holds it",
                    {10, 1, 0, 7},
                    {10, 1, 9, 1},
                    true},
        TAnswerCase{"the wider subnet's own device", {10, 1, 5, 7}, {10, 1, 9, 1}, false},
        TAnswerCase{"another adapter's request, which its wire may carry alone",
                    {10, 1, 0, 7},
                    {10, 3, 0, 1},
                    false},
        TAnswerCase{"a device in no asked subnet", {192, 168, 1, 50}, {10, 2, 0, 1}, false},
        TAnswerCase{"the destination untold", {10, 1, 0, 7}, {}, false},
        TAnswerCase{"a destination that asked nothing", {10, 1, 0, 7}, {10, 1, 0, 99}, false}));

TEST(AskedSubnetsReplaced, TheLatestRequestFromASubnetCounts) {
    wg::TAskedSubnets asked;
    asked.Asked(Send(2, {10, 1, 0, 1}, 24));
    asked.Asked(Send(2, {10, 2, 0, 1}, 24));
    // The adapter's address in 10.1.0.0/24 changed: answers to the old one are another's.
    asked.Asked(Send(2, {10, 1, 0, 2}, 24));
    EXPECT_FALSE(asked.AnswersAnother({10, 1, 0, 7}, {10, 1, 0, 2}));
    EXPECT_TRUE(asked.AnswersAnother({10, 1, 0, 7}, {10, 2, 0, 1}));
}

// A request refused on its way out: its devices answer the others' requests only, and each
// such answer is theirs.
TEST(AskedSubnetsFailed, ASubnetWhoseRequestFailedIsNotAsked) {
    wg::TAskedSubnets asked;
    asked.Asked(Send(2, {10, 1, 0, 1}, 24));
    asked.Asked(Send(2, {10, 2, 0, 1}, 24));
    asked.Failed(Send(2, {10, 2, 0, 1}, 24));
    EXPECT_FALSE(asked.AnswersAnother({10, 2, 0, 7}, {10, 1, 0, 1}));
}

} // namespace
