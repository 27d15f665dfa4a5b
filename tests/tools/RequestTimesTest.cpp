// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestTimes.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TClock = TRequestTimes::TClock;

const TClock::time_point Start{};
const wg::TAddress Device{10, 77, 0, 5};
// The request's source, and the answer's destination where the system tells it.
const wg::TAddress Source0{};
const wg::TAddress Source2{10, 77, 0, 1};
const wg::TAddress Source3{10, 78, 0, 1};
const wg::TAddress Unknown{};

TEST(RequestTimes, FromTheLastRequestThroughTheArrivalInterfaceBeforeTheAnswer) {
    TRequestTimes times;
    times.Sent(2, Source2, Start);
    times.Sent(3, Source3, Start + 50ms);
    times.Sent(2, Source2, Start + 100ms);
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 80ms), TMilliseconds(80));
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 130ms), TMilliseconds(30));
    EXPECT_EQ(times.RoundTrip(Device, 3, Unknown, Start + 130ms), TMilliseconds(80));
    // Nothing went out through interface 4, nor before the answer.
    EXPECT_EQ(times.RoundTrip(Device, 4, Unknown, Start + 130ms), std::nullopt);
    EXPECT_EQ(times.RoundTrip(Device, 3, Unknown, Start + 10ms), std::nullopt);
}

TEST(RequestTimes, AnswersToRoutedRequestsCountFromThem) {
    TRequestTimes times;
    times.Sent(0, Source0, Start);
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 300ms), TMilliseconds(300));
}

TEST(RequestTimes, AnswersToRequestsToTheDeviceCountFromThoseFirst) {
    TRequestTimes times;
    times.Sent(2, Source2, Start);
    times.SentTo(Device, Start + 100ms);
    times.SentTo({10, 77, 0, 6}, Start + 200ms);
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 250ms), TMilliseconds(150));
    EXPECT_EQ(times.RoundTrip({10, 77, 0, 7}, 2, Unknown, Start + 250ms), TMilliseconds(250));
}

TEST(RequestTimes, ForgettingKeepsTheRequestsLaterAnswersBelongTo) {
    TRequestTimes times;
    for (int i = 0; i < 5; ++i)
        times.Sent(2, Source2, Start + i * 100ms);
    times.ForgetBefore(Start + 250ms);
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 260ms), TMilliseconds(60));
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 450ms), TMilliseconds(50));
    // The last request stays, however long ago it went out.
    times.ForgetBefore(Start + 1s);
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 1200ms), TMilliseconds(800));
}

// Several subnets on one adapter, each asked from its own address a moment after the one before:
// an answer counts from the request it answers, which its destination names.
TEST(RequestTimes, AnswersCountFromTheRequestSentFromTheAddressTheyCameTo) {
    TRequestTimes times;
    const wg::TAddress second{10, 79, 0, 1};
    times.Sent(2, Source2, Start);
    times.Sent(2, second, Start + 20ms);
    EXPECT_EQ(times.RoundTrip(Device, 2, Source2, Start + 21ms), TMilliseconds(21));
    EXPECT_EQ(times.RoundTrip(Device, 2, second, Start + 21ms), TMilliseconds(1));
    // Without the destination, the last request through the interface.
    EXPECT_EQ(times.RoundTrip(Device, 2, Unknown, Start + 21ms), TMilliseconds(1));
}

} // namespace
