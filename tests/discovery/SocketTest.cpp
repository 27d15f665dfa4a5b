// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "LoopbackPeer.h"
#include "discovery/DiscoverySocket.h"
#ifndef _WIN32
#include "NoFreeDescriptors.h"
#endif
#include "discovery/SocketError.h"
#include "discovery/SocketPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#ifndef _WIN32
#include <fcntl.h>
#endif

#include <atomic>
#include <condition_variable>

namespace {

using namespace std::chrono_literals;
using wg::TDiscoveryEntry;
using wg::TEndpoint;

constexpr auto Loopback = TLoopbackPeer::Loopback;

// Collects what the listener hands over, so the test can wait for it.
class TEntryLog {
public:
    void Add(TDiscoveryEntry&& entry) {
        std::lock_guard lock(Mutex);
        Entries.push_back(std::move(entry));
        Changed.notify_all();
    }
    std::vector<TDiscoveryEntry> WaitFor(std::size_t count,
                                         std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(Mutex);
        Changed.wait_for(lock, timeout, [&] { return Entries.size() >= count; });
        return Entries;
    }

private:
    std::mutex Mutex;
    std::condition_variable Changed;
    std::vector<TDiscoveryEntry> Entries;
};

class DiscoverySocketTest : public testing::Test {
protected:
    TEntryLog Log;
    TLoopbackPeer Peer;
    wg::TDiscoverySocket Discovery{[this](const wg::TDeviceReply& reply, const wg::TReplyArrival&) {
                                       Log.Add(wg::EntryOf(reply));
                                   },
                                   wg::TDiscoveryOptions{Peer.Endpoint()}};

    void SetUp() override {
        if (const auto reason = TLoopbackPeer::Unusable())
            GTEST_SKIP() << *reason;
        Discovery.Open();
    }

    TEndpoint ProgramOnLoopback() const { return {Loopback, Discovery.LocalEndpoint().Port}; }
};

TEST_F(DiscoverySocketTest, EverySearchSendsTheRequestFromTheListeningPort) {
    for (int search = 0; search < 2; ++search) {
        Discovery.SendRequest();
        const auto request = Peer.Receive();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->From.Port, Discovery.LocalEndpoint().Port);
        EXPECT_TRUE(TLoopbackPeer::IsRequest(*request));
    }
}

TEST_F(DiscoverySocketTest, ReplyToTheRequestBecomesAnEntryNamingTheSender) {
    Discovery.SendRequest();
    const auto request = Peer.Receive();
    ASSERT_TRUE(request);
    Peer.Send({Loopback, request->From.Port}, 16, {1, 2, 10, 0});
    EXPECT_EQ(Log.WaitFor(1), (std::vector<TDiscoveryEntry>{{"127.0.0.1", "WrenGate v1.2.10.0"}}));
}

wg::TVersion Numbered(std::size_t i) {
    return {0, static_cast<std::uint8_t>(i >> 16), static_cast<std::uint8_t>(i >> 8),
            static_cast<std::uint8_t>(i)};
}

std::size_t NumberOf(const TDiscoveryEntry& entry) {
    unsigned parts[4] = {};
    std::sscanf(entry.Version.c_str(), "WrenGate v%u.%u.%u.%u", &parts[0], &parts[1], &parts[2],
                &parts[3]);
    return (parts[1] << 16) | (parts[2] << 8) | parts[3];
}

TEST_F(DiscoverySocketTest, AsksForAReceiveQueueForTensOfThousandsOfAnswers) {
    // A process without the privilege to pass the system's cap gets the cap.
    const std::size_t cap = wg::platform::ReceiveQueueCap().value_or(wg::ReceiveQueueAsked);
    // Wine reports the size asked, not the size held, so the program tells none there.
    if (!Discovery.ReceiveQueue())
        GTEST_SKIP() << "this system does not tell the receive queue it holds";
    EXPECT_GE(*Discovery.ReceiveQueue(), std::min(wg::ReceiveQueueAsked, cap));
}

TEST_F(DiscoverySocketTest, BurstArrivesCompleteAndInOrder) {
    // Sent at once: what the receive queue cannot hold is lost before the listener sees it.
    constexpr std::size_t Count = 2000;
    std::vector<TDiscoveryEntry> expected;
    for (std::size_t i = 0; i < Count; ++i) {
        Peer.Send(ProgramOnLoopback(), 16, Numbered(i));
        expected.push_back({"127.0.0.1", wg::VersionText(Numbered(i))});
    }
    EXPECT_EQ(Log.WaitFor(Count), expected)
        << Discovery.DroppedDatagrams().value_or(0) << " dropped by the system";
}

// The listener is held up by its first reply while a burst larger than any receive queue
// arrives: every datagram is either handed over, in order, or counted as dropped.
TEST(DiscoverySocketOverflow, WhatTheQueueCannotHoldIsCounted) {
    if (const auto reason = TLoopbackPeer::Unusable())
        GTEST_SKIP() << *reason;
    TLoopbackPeer peer;
    TEntryLog log;
    std::mutex gate;
    std::unique_lock held(gate);
    wg::TDiscoverySocket discovery(
        [&](const wg::TDeviceReply& reply, const wg::TReplyArrival&) {
            std::lock_guard pass(gate);
            log.Add(wg::EntryOf(reply));
        },
        wg::TDiscoveryOptions{peer.Endpoint()});
    discovery.Open();
    if (!discovery.DroppedDatagrams())
        GTEST_SKIP() << "this system keeps no count of dropped datagrams";
    const TEndpoint program{Loopback, discovery.LocalEndpoint().Port};
    // Far more than 8 MiB of queue holds, at several hundred bytes of bookkeeping a datagram.
    constexpr std::size_t Count = 40'000;
    for (std::size_t i = 0; i < Count; ++i)
        peer.Send(program, 16, Numbered(i));
    held.unlock();
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::vector<TDiscoveryEntry> entries;
    std::uint64_t dropped = 0;
    do {
        entries = log.WaitFor(Count, 100ms);
        dropped = discovery.DroppedDatagrams().value_or(0);
    } while (entries.size() + dropped < Count && std::chrono::steady_clock::now() < deadline);
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(entries.size() + dropped, Count);
    for (std::size_t i = 1; i < entries.size(); ++i)
        ASSERT_LT(NumberOf(entries[i - 1]), NumberOf(entries[i])) << "at entry " << i;
}

// A failed receive costs only its datagram; a fault of the code that takes the replies is not
// hidden.
TEST(DiscoverySocketFaultDeathTest, AFaultOfTheReplyHandlerEndsTheProgram) {
    if (const auto reason = TLoopbackPeer::Unusable())
        GTEST_SKIP() << *reason;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            TLoopbackPeer peer;
            wg::TDiscoverySocket discovery(
                [](const wg::TDeviceReply&, const wg::TReplyArrival&) {
                    throw std::runtime_error("handler fault");
                },
                wg::TDiscoveryOptions{peer.Endpoint()});
            discovery.Open();
            peer.Send({Loopback, discovery.LocalEndpoint().Port}, 16);
            std::this_thread::sleep_for(30s);
        },
        "handler fault");
}

// Each odd datagram is followed by a valid reply: only the reply may appear, and it must.
class OddDatagram : public DiscoverySocketTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(OddDatagram, IsDroppedAndTheListenerGoesOn) {
    Peer.Send(ProgramOnLoopback(), GetParam(), {9, 9, 9, 9});
    Peer.Send(ProgramOnLoopback(), 16, {4, 3, 2, 1});
    // Receive order is kept, so a wrongly accepted odd datagram would be the first entry.
    EXPECT_EQ(Log.WaitFor(1), (std::vector<TDiscoveryEntry>{{"127.0.0.1", "WrenGate v4.3.2.1"}}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, OddDatagram,
                         testing::Values(0u, 8u, 15u, 17u, 8192u, 8193u, 9000u));

TEST_F(DiscoverySocketTest, CloseWhileIdleIsPrompt) {
    const auto started = std::chrono::steady_clock::now();
    Discovery.Close();
    const auto took = std::chrono::steady_clock::now() - started;
    // A closed socket sends nothing.
    EXPECT_THROW(Discovery.SendRequestTo({127, 0, 0, 1}), std::logic_error);
    EXPECT_LT(took, 900ms);
    std::cout << "close while idle took " << std::chrono::duration<double, std::milli>(took).count()
              << " ms\n";
}

TEST_F(DiscoverySocketTest, CloseIsPromptAndNothingArrivesAfterIt) {
    std::atomic<bool> closed = false;
    std::atomic<bool> lateEntry = false;
    wg::TDiscoverySocket flooded(
        [&](const wg::TDeviceReply&, const wg::TReplyArrival&) { lateEntry = lateEntry || closed; },
        wg::TDiscoveryOptions{Peer.Endpoint()});
    flooded.Open();
    const TEndpoint target{Loopback, flooded.LocalEndpoint().Port};
    std::atomic<bool> flooding = true;
    std::thread flood([&] {
        while (flooding)
            Peer.Send(target, 16);
    });
    const auto started = std::chrono::steady_clock::now();
    flooded.Close();
    const auto took = std::chrono::steady_clock::now() - started;
    closed = true;
    flooding = false;
    flood.join();
    EXPECT_FALSE(lateEntry);
    EXPECT_LT(took, 900ms);
    std::cout << "close during a flood took "
              << std::chrono::duration<double, std::milli>(took).count() << " ms\n";
}

// A browser started from the window must not keep the program's port after it ends.
TEST(UDPSocket, IsNotInheritedByStartedPrograms) {
    const wg::TUDPSocket socket;
#ifdef _WIN32
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(reinterpret_cast<HANDLE>(socket.Native()), &flags));
    EXPECT_FALSE(flags & HANDLE_FLAG_INHERIT);
#else
    EXPECT_TRUE(fcntl(socket.Native(), F_GETFD) & FD_CLOEXEC);
#endif
}

#ifndef _WIN32
TEST(DiscoverySocketOpen, NoFreeDescriptorGivesCannotAllocate) {
    wg::TDiscoverySocket discovery([](const wg::TDeviceReply&, const wg::TReplyArrival&) {});
    // The error is looked at only once descriptors are free again: the sanitizers' runtime
    // needs some of its own to inspect objects.
    std::exception_ptr failure;
    // The sanitizers check an object's type the first time with descriptors of their own, and
    // remember it; so the error's type is met once before none are left.
    EXPECT_EQ(wg::ESocketError("", 0).SystemCode(), 0);
    {
        const TNoFreeDescriptors exhausted(64);
        try {
            discovery.Open();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    ASSERT_TRUE(failure);
    std::optional<std::string> socketError;
    try {
        std::rethrow_exception(failure);
    } catch (const wg::ESocketError& error) {
        socketError = error.what();
    } catch (...) {
    }
    EXPECT_EQ(socketError, "Cannot allocate socket.");
    EXPECT_THROW(discovery.SendRequestTo({127, 0, 0, 1}), std::logic_error);
}
#endif

} // namespace
