// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "RequestTimes.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using TClock = TRequestTimes::TClock;

// Checks which sent request an answer's round trip is counted from. Requests are recorded by
// interface with Sent or by device address with SentTo, and RoundTrip then picks the latest
// fitting one that is not after the answer, or gives nothing. Times are offsets from a fixed
// point, so the results are exact.
const TClock::time_point Start{};
const wg::TAddress Device{10, 77, 0, 5};

TEST(RequestTimes, FromTheLastRequestThroughTheArrivalInterfaceBeforeTheAnswer) {
    TRequestTimes times;
    times.Sent(2, Start);
    times.Sent(3, Start + 50ms);
    times.Sent(2, Start + 100ms);
    // Interface 2 sent at 0 and 100 ms. An answer at 80 ms can only belong to the first, giving
    // 80; one at 130 ms belongs to the second, giving 30.
    EXPECT_EQ(times.RoundTrip(Device, 2, Start + 80ms), TMilliseconds(80));
    EXPECT_EQ(times.RoundTrip(Device, 2, Start + 130ms), TMilliseconds(30));
    EXPECT_EQ(times.RoundTrip(Device, 3, Start + 130ms), TMilliseconds(80));
    // Nothing went out through interface 4, nor before the answer.
    EXPECT_EQ(times.RoundTrip(Device, 4, Start + 130ms), std::nullopt);
    // Interface 3 first sent at 50 ms, after this answer came.
    EXPECT_EQ(times.RoundTrip(Device, 3, Start + 10ms), std::nullopt);
}

TEST(RequestTimes, AnswersToRoutedRequestsCountFromThem) {
    TRequestTimes times;
    // Interface 0 stands for a request whose way out was left to routing, so an answer through
    // interface 2 may still count from it.
    times.Sent(0, Start);
    EXPECT_EQ(times.RoundTrip(Device, 2, Start + 300ms), TMilliseconds(300));
}

TEST(RequestTimes, AnswersToRequestsToTheDeviceCountFromThoseFirst) {
    TRequestTimes times;
    times.Sent(2, Start);
    times.SentTo(Device, Start + 100ms);
    times.SentTo({10, 77, 0, 6}, Start + 200ms);
    // The request to this device at 100 ms wins over the one through interface 2 at 0: 250 - 100 =
    // 150. The one to .6 does not count here, and .7, never asked by address, falls back to the
    // interface's.
    EXPECT_EQ(times.RoundTrip(Device, 2, Start + 250ms), TMilliseconds(150));
    EXPECT_EQ(times.RoundTrip({10, 77, 0, 7}, 2, Start + 250ms), TMilliseconds(250));
}

TEST(RequestTimes, ForgettingKeepsTheRequestsLaterAnswersBelongTo) {
    TRequestTimes times;
    for (int i = 0; i < 5; ++i)
        times.Sent(2, Start + i * 100ms);
    times.ForgetBefore(Start + 250ms);
    // Requests went out at 0, 100, 200, 300 and 400 ms. The one at 200 is older than the 250 ms
    // limit but has to stay, since this answer at 260 ms belongs to it.
    EXPECT_EQ(times.RoundTrip(Device, 2, Start + 260ms), TMilliseconds(60));
    EXPECT_EQ(times.RoundTrip(Device, 2, Start + 450ms), TMilliseconds(50));
    // The last request stays, however long ago it went out.
    times.ForgetBefore(Start + 1s);
    // Counted from the request at 400 ms, the last one sent: 1200 - 400 = 800.
    EXPECT_EQ(times.RoundTrip(Device, 2, Start + 1200ms), TMilliseconds(800));
}

} // namespace
