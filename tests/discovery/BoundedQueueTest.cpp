// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/BoundedQueue.h"
#include "discovery/DiscoveryDatagram.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace {

using wg::TDeviceReply;
using TReplyQueue = wg::TBoundedQueue<TDeviceReply>;

TDeviceReply Numbered(std::size_t n) {
    return {{10, 0, 0, 1},
            {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
             static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)}};
}

// A listener thread pushes while a consumer takes whenever it is told, as the window does.
TEST(ReplyQueue, EveryReplyCrossesOnceInOrderWithOneNoticePerBurst) {
    constexpr std::size_t Count = 100000;
    TReplyQueue queue;
    std::mutex noticeLock;
    std::condition_variable noticed;
    std::size_t notices = 0;
    std::thread listener([&] {
        for (std::size_t n = 0; n < Count; ++n) {
            if (queue.Push(Numbered(n))) {
                std::lock_guard guard(noticeLock);
                ++notices;
                noticed.notify_one();
            }
        }
    });
    std::vector<TDeviceReply> received;
    std::size_t takes = 0;
    std::size_t handled = 0;
    while (received.size() < Count) {
        std::unique_lock guard(noticeLock);
        ASSERT_TRUE(
            noticed.wait_for(guard, std::chrono::seconds(10), [&] { return notices > handled; }));
        ++handled;
        guard.unlock();
        for (const TDeviceReply& reply : queue.Take())
            received.push_back(reply);
        ++takes;
    }
    listener.join();
    ASSERT_EQ(received.size(), Count);
    for (std::size_t n = 0; n < Count; ++n)
        ASSERT_EQ(received[n], Numbered(n));
    EXPECT_EQ(notices, takes);
    std::cout << Count << " replies crossed in " << takes << " bursts\n";
}

TEST(ReplyQueue, NothingCrossesAfterClose) {
    TReplyQueue queue;
    EXPECT_TRUE(queue.Push(Numbered(1)));
    EXPECT_FALSE(queue.Push(Numbered(2)));
    queue.Close();
    EXPECT_TRUE(queue.Take().empty());
    EXPECT_FALSE(queue.Push(Numbered(3)));
    EXPECT_TRUE(queue.Take().empty());
}

// A consumer slower than the flood: what waits stays bounded, the rest is counted, and the bound
// holds again once the consumer has taken what waited.
TEST(BoundedQueue, BeyondTheBoundItemsAreDroppedAndCounted) {
    TReplyQueue queue(3);
    for (std::size_t n = 0; n < 5; ++n)
        queue.Push(Numbered(n));
    EXPECT_EQ(queue.Take(), (std::vector{Numbered(0), Numbered(1), Numbered(2)}));
    EXPECT_EQ(queue.Dropped(), 2u);
    queue.Push(Numbered(5));
    EXPECT_EQ(queue.Take(), std::vector{Numbered(5)});
    EXPECT_EQ(queue.Dropped(), 2u);
}

// A consumer that waits is woken by the first item from the listener thread, long before its
// deadline; with nothing coming it gets nothing at the deadline.
TEST(BoundedQueue, TakeWaitingWakesOnArrivalOrAtTheDeadline) {
    TReplyQueue queue;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::thread listener([&] {
        // Later than the consumer starts waiting, almost always; passing does not depend on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.Push(Numbered(1));
    });
    EXPECT_EQ(queue.TakeWaiting(deadline), std::vector{Numbered(1)});
    EXPECT_LT(std::chrono::steady_clock::now(), deadline);
    listener.join();
    EXPECT_TRUE(queue.TakeWaiting(std::chrono::steady_clock::now()).empty());
}

} // namespace
