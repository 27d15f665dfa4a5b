// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/ReplyDelivery.h"
#include "LoopbackPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TClock = wg::TReplyDelivery::TClock;

// The window's delivery against a device on loopback, with the UI thread's clock in the test's
// hands.
class ReplyDeliveryTest : public testing::Test {
protected:
    void SetUp() override {
        if (auto reason = TLoopbackPeer::Unusable())
            GTEST_SKIP() << *reason;
        Delivery.Open();
        Delivery.SendRequest();
        const auto request = Device.Receive();
        ASSERT_TRUE(request);
        Program = request->From;
    }

    void Answer(int count) {
        for (int n = 0; n < count; ++n)
            Device.Send(Program, wg::DiscoveryReplySize, {static_cast<std::uint8_t>(Sent++)});
    }

    void WaitForWake(int wakes) {
        const auto deadline = TClock::now() + 10s;
        while (Wakes < wakes && TClock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        ASSERT_GE(Wakes, wakes);
    }

    TLoopbackPeer Device;
    std::atomic<int> Wakes = 0;
    wg::TReplyDelivery Delivery{[this] { ++Wakes; }, 1000, Device.Endpoint()};
    wg::TEndpoint Program;
    int Sent = 0;
};

TEST_F(ReplyDeliveryTest, RepliesComeInArrivalOrderWithOneWakeABurst) {
    Answer(20);
    std::vector<wg::TDeviceReply> taken;
    TClock::time_point now{};
    int takes = 0;
    const auto deadline = TClock::now() + 10s;
    while (taken.size() < 20 && TClock::now() < deadline) {
        WaitForWake(takes + 1);
        // A second apart on the UI's clock, so that pacing never holds a take back.
        now += 1s;
        const wg::TReplyDelivery::TTaken got = Delivery.Take(now);
        ASSERT_FALSE(got.TakeAgainIn);
        taken.insert(taken.end(), got.Replies.begin(), got.Replies.end());
        ++takes;
    }
    ASSERT_EQ(taken.size(), 20u);
    for (std::size_t n = 0; n < taken.size(); ++n)
        EXPECT_EQ(taken[n].Version[0], n);
    // The listener woke the UI only for what it had not taken yet.
    EXPECT_LE(Wakes, takes + 1);
}

TEST_F(ReplyDeliveryTest, OnceBehindDeliveriesAreADisplayFrameApart) {
    TClock::time_point now{};
    std::size_t several = 0;
    const auto deadline = TClock::now() + 10s;
    while (several < 2 && TClock::now() < deadline) {
        const int woken = Wakes;
        Answer(50);
        WaitForWake(woken + 1);
        std::this_thread::sleep_for(50ms);
        now += 1s;
        several = Delivery.Take(now).Replies.size();
    }
    ASSERT_GE(several, 2u) << "no burst arrived in one piece";
    Answer(1);
    const auto soon = Delivery.Take(now + 4ms);
    EXPECT_TRUE(soon.Replies.empty());
    EXPECT_EQ(soon.TakeAgainIn, wg::TReplyDelivery::Interval - 4ms);
    // A frame later the delivery comes, whatever has arrived by then.
    EXPECT_FALSE(Delivery.Take(now + wg::TReplyDelivery::Interval).TakeAgainIn);
}

// Two replies in one take already show the UI is behind: the next take waits for a frame.
TEST_F(ReplyDeliveryTest, ATakeOfTwoHoldsTheNextForAFrame) {
    TClock::time_point now{};
    std::size_t taken = 0;
    const auto deadline = TClock::now() + 10s;
    // The two may come to the UI apart; then they are tried again.
    while (taken != 2 && TClock::now() < deadline) {
        const int woken = Wakes;
        Answer(2);
        WaitForWake(woken + 1);
        std::this_thread::sleep_for(20ms);
        now += 1s;
        taken = Delivery.Take(now).Replies.size();
        Delivery.Shown();
    }
    ASSERT_EQ(taken, 2u) << "no two replies arrived in one take";
    Answer(1);
    const auto soon = Delivery.Take(now + 1ms);
    EXPECT_TRUE(soon.Replies.empty());
    EXPECT_EQ(soon.TakeAgainIn, wg::TReplyDelivery::Interval - 1ms);
}

TEST_F(ReplyDeliveryTest, ASingleReplyAfterAQuietDeliveryComesAtOnce) {
    Answer(1);
    WaitForWake(1);
    const TClock::time_point now{1s};
    ASSERT_EQ(Delivery.Take(now).Replies.size(), 1u);
    Answer(1);
    WaitForWake(2);
    const auto next = Delivery.Take(now + 1ms);
    EXPECT_FALSE(next.TakeAgainIn);
    EXPECT_EQ(next.Replies.size(), 1u);
}

// A delivery of one with more already waiting when it has been shown: the UI is behind, and the
// next delivery waits for the next display frame.
TEST_F(ReplyDeliveryTest, MoreWaitingAfterADeliveryOfOneHoldsTheNextForAFrame) {
    Answer(1);
    WaitForWake(1);
    const TClock::time_point now{1s};
    ASSERT_EQ(Delivery.Take(now).Replies.size(), 1u);
    Answer(1);
    const auto deadline = TClock::now() + 10s;
    while (!Delivery.Queue().HasPending() && TClock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    Delivery.Shown();
    const auto soon = Delivery.Take(now + 1ms);
    EXPECT_TRUE(soon.Replies.empty());
    EXPECT_EQ(soon.TakeAgainIn, wg::TReplyDelivery::Interval - 1ms);
}

// What the window gets from Deliver: each batch with its loss mark, and the timers it is asked
// for.
struct TRecordingTarget : wg::TDeliveryTarget {
    void EntrySink(std::span<const wg::TDeviceReply> replies, bool answersLost) override {
        Batches.emplace_back(replies.begin(), replies.end());
        Lost = Lost || answersLost;
        if (WhileShowing)
            WhileShowing();
    }
    void TakeAgainIn(std::chrono::milliseconds wait) override { Waits.push_back(wait); }

    std::vector<std::vector<wg::TDeviceReply>> Batches;
    std::vector<std::chrono::milliseconds> Waits;
    bool Lost = false;
    std::function<void()> WhileShowing;
};

// Deliver hands a batch to the window and then tells itself it was shown: a reply that came
// while the window showed the batch holds the next delivery for a display frame.
TEST_F(ReplyDeliveryTest, DeliverHandsOverABatchAndThenCountsItShown) {
    TRecordingTarget window;
    Answer(1);
    WaitForWake(1);
    window.WhileShowing = [&] {
        Answer(1);
        const auto deadline = TClock::now() + 10s;
        while (!Delivery.Queue().HasPending() && TClock::now() < deadline)
            std::this_thread::sleep_for(5ms);
    };
    const TClock::time_point now{1s};
    Delivery.Deliver(window, now);
    ASSERT_EQ(window.Batches.size(), 1u);
    EXPECT_EQ(window.Batches[0].size(), 1u);
    EXPECT_FALSE(window.Lost);
    window.WhileShowing = nullptr;
    Delivery.Deliver(window, now + 3ms);
    EXPECT_EQ(window.Batches.size(), 1u);
    EXPECT_EQ(window.Waits, (std::vector{wg::TReplyDelivery::Interval - 3ms}));
    Delivery.Deliver(window, now + wg::TReplyDelivery::Interval);
    ASSERT_EQ(window.Batches.size(), 2u);
    EXPECT_EQ(window.Batches[1].size(), 1u);
}

TEST_F(ReplyDeliveryTest, NothingIsDeliveredAfterCloseNotEvenWhatWaited) {
    Answer(3);
    WaitForWake(1);
    Delivery.Close();
    const auto taken = Delivery.Take(TClock::time_point{1s});
    EXPECT_TRUE(taken.Replies.empty());
    EXPECT_FALSE(taken.TakeAgainIn);
}

// Answers that never reach the UI, here because more waited than it lets wait, are told with the
// replies of the same search, and no longer once a new search starts.
TEST(ReplyDeliveryLoss, IsToldUntilTheNextRequest) {
    if (auto reason = TLoopbackPeer::Unusable())
        GTEST_SKIP() << *reason;
    TLoopbackPeer device;
    std::atomic<int> wakes = 0;
    wg::TReplyDelivery delivery([&] { ++wakes; }, 3, device.Endpoint());
    delivery.Open();
    delivery.SendRequest();
    const auto request = device.Receive();
    ASSERT_TRUE(request);
    for (int n = 0; n < 10; ++n)
        device.Send(request->From, wg::DiscoveryReplySize);
    const auto deadline = TClock::now() + 10s;
    while (delivery.Queue().Dropped() < 7 && TClock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    const auto flooded = delivery.Take(TClock::time_point{1s});
    EXPECT_EQ(flooded.Replies.size(), 3u);
    EXPECT_TRUE(flooded.AnswersLost);
    delivery.SendRequest();
    ASSERT_TRUE(device.Receive());
    device.Send(request->From, wg::DiscoveryReplySize);
    wg::TReplyDelivery::TTaken next;
    while (next.Replies.empty() && TClock::now() < deadline)
        next = delivery.Take(TClock::time_point{2s});
    EXPECT_EQ(next.Replies.size(), 1u);
    EXPECT_FALSE(next.AnswersLost);
}

} // namespace
