// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
// The discovery socket of a program without privileges under a stock Debian receive-queue cap,
// which the preloaded library models, in a network namespace of the test's own (see
// receive_group_test.sh): the answers come to a group of sockets.
#include "discovery/ReceiveGroup.h"
#include "LoopbackPeer.h"
#include "discovery/DiscoverySocket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Linux counts the cap of 212992 bytes it grants as twice that.
constexpr std::size_t DebianHeld = 425984;
constexpr wg::TAddress Loopback = TLoopbackPeer::Loopback;

// The bytes waiting in the receive queues of every socket on the port, as the system lists them.
std::size_t Waiting(std::uint16_t port) {
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);
    std::size_t waiting = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        if (std::stoul(local.substr(local.find(':') + 1), nullptr, 16) == port)
            waiting += std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    return waiting;
}

// Sets an environment variable for one test, and puts it back.
class TPrivileged {
public:
    explicit TPrivileged(bool privileged) {
        if (privileged)
            ::unsetenv("WG_UNPRIVILEGED");
    }
    ~TPrivileged() { ::setenv("WG_UNPRIVILEGED", "1", 1); }
    TPrivileged(const TPrivileged&) = delete;
    TPrivileged& operator=(const TPrivileged&) = delete;
};

TEST(ReceiveGroup, IsMadeOnlyWhereOneSocketsQueueIsShort) {
    struct TCase {
        const char* Name;
        bool Privileged;
        std::size_t Asked;
        std::size_t Sockets;
        std::size_t Held;
    };
    const TCase cases[] = {
        {"ordinary, the program's 4 MiB", false, wg::ReceiveQueueAsked, 20, 20 * DebianHeld},
        {"ordinary, within the cap", false, 200'000, 1, 400'000},
        {"privileged, past the cap", true, wg::ReceiveQueueAsked, 1, 2 * wg::ReceiveQueueAsked},
    };
    for (const TCase& c : cases) {
        if (c.Privileged && ::geteuid() != 0)
            continue;
        const TPrivileged privilege(c.Privileged);
        const wg::TReceiveGroup group(0, c.Asked);
        EXPECT_EQ(group.Size(), c.Sockets) << c.Name;
        EXPECT_EQ(group.QueueHeld(), c.Held) << c.Name;
    }
}

TEST(ReceiveGroup, AvoidsAPortAnotherGroupOfThisUserHolds) {
    // Of two ports the system may hand out, one is another program's group's; a group that does
    // not look finds itself sharing it about half the time. The range is this network's alone.
    const char* const outer = std::getenv("WG_OUTER_NETWORK");
    ASSERT_TRUE(outer != nullptr && std::filesystem::read_symlink("/proc/self/ns/net") != outer)
        << "runs only in a network namespace of its own";
    const char* const range = "/proc/sys/net/ipv4/ip_local_port_range";
    std::string usual;
    std::getline(std::ifstream(range), usual);
    std::ofstream(range) << "40000 40001";
    wg::TUDPSocket other;
    ASSERT_TRUE(wg::platform::JoinPortGroup(other.Native()));
    other.Bind({{0, 0, 0, 0}, 40000});
    // Where every try of a group drew the other's port, the answers come to one socket.
    std::size_t grouped = 0;
    for (int i = 0; i < 12; ++i) {
        const wg::TReceiveGroup group(0, wg::ReceiveQueueAsked);
        EXPECT_EQ(group.First().LocalEndpoint().Port, 40001) << "try " << i;
        grouped += group.Size() == 20 ? 1 : 0;
    }
    EXPECT_GT(grouped, 0u);
    std::ofstream(range) << usual;
}

// A discovery socket whose listener can be held up, while devices on ten loopback addresses
// answer at once.
class GroupedDiscovery : public testing::Test {
protected:
    static constexpr std::size_t Senders = 10;

    std::mutex Gate;
    std::unique_lock<std::mutex> Held{Gate};
    std::atomic<std::size_t> Taken = 0;
    wg::TDiscoverySocket Discovery{[this](const wg::TDeviceReply&, const wg::TReplyArrival&) {
        const std::lock_guard pass(Gate);
        ++Taken;
    }};
    std::vector<std::unique_ptr<TLoopbackPeer>> Devices;

    void SetUp() override {
        Discovery.Open();
        for (std::size_t i = 0; i < Senders; ++i)
            Devices.push_back(std::make_unique<TLoopbackPeer>(
                wg::TEndpoint{{127, 0, 0, static_cast<std::uint8_t>(2 + i)}, 0}));
    }

    wg::TEndpoint Program() const { return {Loopback, Discovery.LocalEndpoint().Port}; }

    // Each device answers `each` times while the listener is held, then it goes on: until every
    // answer is taken or counted as dropped. How many were dropped.
    std::uint64_t Burst(std::size_t each) {
        for (std::size_t n = 0; n < each; ++n)
            for (const auto& device : Devices)
                device->Send(Program(), wg::DiscoveryReplySize);
        Held.unlock();
        const std::size_t sent = each * Senders;
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        std::uint64_t dropped = 0;
        while (Taken + (dropped = Discovery.DroppedDatagrams().value_or(0)) < sent &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        return dropped;
    }
};

TEST_F(GroupedDiscovery, TakesEveryAnswerThatTheGroupHolds) {
    ASSERT_EQ(Discovery.ReceiveSockets(), 20u);
    EXPECT_EQ(Discovery.ReceiveQueue(), 20 * DebianHeld);
    // 6,000 answers: more than one socket's queue holds (about 500), and more from each device
    // than one socket holds, so only a group over which they are spread holds them all.
    const std::uint64_t dropped = Burst(600);
    EXPECT_EQ(Taken, 6000u) << dropped << " dropped";
    EXPECT_EQ(dropped, 0u);
}

TEST_F(GroupedDiscovery, CountsTheDropsOfEverySocket) {
    const std::uint64_t dropped = Burst(4000);
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(Taken + dropped, 40'000u) << Taken << " taken";
}

TEST(GroupedDiscoveryExchange, TheRequestLeavesFromTheGroupsPortAndTheAnswerComesBack) {
    TLoopbackPeer device;
    std::atomic<std::size_t> taken = 0;
    wg::TDiscoverySocket discovery(
        [&](const wg::TDeviceReply&, const wg::TReplyArrival&) { ++taken; },
        wg::TDiscoveryOptions{device.Endpoint()});
    discovery.Open();
    ASSERT_EQ(discovery.ReceiveSockets(), 20u);
    discovery.SendRequest();
    const auto request = device.Receive();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->From.Port, discovery.LocalEndpoint().Port);
    device.Send({Loopback, request->From.Port}, wg::DiscoveryReplySize);
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (taken == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(taken, 1u);
}

TEST_F(GroupedDiscovery, ABroadcastAnswerReachesEverySocketAndIsTakenOnce) {
    Held.unlock();
    wg::TUDPSocket device;
    device.EnableBroadcast();
    device.SendTo(wg::EncodeReply({1, 0, 0, 0}), {{127, 255, 255, 255}, Program().Port});
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((Taken == 0 || Waiting(Program().Port) > 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // Once closed, every datagram taken from a queue has been handed on.
    Discovery.Close();
    EXPECT_EQ(Taken, 1u);
}

} // namespace
