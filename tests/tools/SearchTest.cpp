// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Search.h"
#include "ExitStatus.h"
#include "LoopbackPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TClock = TSearch::TClock;
// Runs TSearch against loopback sockets that play the devices, with its output, error text and
// clock held by the fixture. A test usually lets SendDue send the request, has a peer receive it
// and reply to the port it came from, takes the replies in with TakeArrived, and reads the status
// from Finish. The search's time moves only when a test sets it, so round trips, timeouts and
// missed searches do not depend on the machine's speed. Tests that tell several devices apart need
// further 127.x.x.x addresses and are skipped where the system does not keep them.
constexpr auto Loopback = TLoopbackPeer::Loopback;

// The search's clock, moved by the test alone; the listener thread reads it too.
class TTestClock {
public:
    TClock::time_point Now() const { return TClock::time_point(TClock::duration(Ticks.load())); }
    // Counts from the fixed start, not from the current time: Set(1s) and then Set(2s) leaves the
    // clock at 2 s.
    void Set(TClock::duration sinceStart) { Ticks = (Start + sinceStart).count(); }

private:
    // Far from the system's clock, so that a time read from it instead would show.
    static constexpr TClock::duration Start = 1000h;
    // Atomic because the test thread writes it while the listener thread may be reading.
    std::atomic<TClock::rep> Ticks{Start.count()};
};

class SearchTest : public testing::Test {
protected:
    // A skip here keeps the test's body from running at all.
    void SetUp() override {
        if (const auto reason = TLoopbackPeer::Unusable())
            GTEST_SKIP() << *reason;
    }

    // The lambda reads the fixture's clock through `this`, and the output goes to the fixture's
    // streams, so a search must not outlive the fixture; the tests keep theirs as a local.
    TSearchSetup SearchSetup(const wg::TEndpoint& destination) {
        return {Out, Err, [this] { return Clock.Now(); }, destination};
    }

    // Takes what arrives until `answers` came, or gives up after a while.
    bool Take(TSearch& search, std::size_t answers) {
        // Measured on the real clock, because the search's own stands still during the loop and
        // would never reach a deadline.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        for (std::size_t taken = 0; taken < answers;) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // One call may take in several answers, or none, so the loop adds up what it is told.
            taken += search.TakeArrived(Clock.Now() + 1s);
        }
        return true;
    }

    // The program's port, from the request the peer got.
    static std::uint16_t RequestFrom(TLoopbackPeer& peer) {
        const auto request = peer.Receive();
        // Throwing ends the test at once; without a request there is no port to reply to.
        if (!request || !TLoopbackPeer::IsRequest(*request))
            throw std::runtime_error("no request came");
        return request->From.Port;
    }

    // The request the peer got, answered `answers` times.
    static void Answer(TLoopbackPeer& peer, int answers = 1) {
        // This takes one request off the peer's socket, so calling Answer again needs another
        // request to have been sent.
        const std::uint16_t program = RequestFrom(peer);
        for (int i = 0; i < answers; ++i)
            peer.Send({Loopback, program}, 16, {1, 2, 3, 4});
    }

    // Whether a datagram from elsewhere on 127.0.0.0/8 arrives from there; under Wine every
    // sender on loopback shows as 127.0.0.1.
    static bool LoopbackKeepsSenders() {
        // Port 0 lets the system choose a free port; only the sender's address matters here.
        TLoopbackPeer from({{127, 31, 7, 9}, 0});
        TLoopbackPeer to;
        from.Send(to.Endpoint(), 16);
        const auto received = to.Receive();
        return received && received->From.Address == wg::TAddress{127, 31, 7, 9};
    }

    // Counts line ends, so a last line without one would not be included.
    std::size_t Lines() const {
        const std::string out = Out.str();
        return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
    }

    std::ostringstream Out;
    std::ostringstream Err;
    TTestClock Clock;
    TLoopbackPeer Device;
};

TEST_F(SearchTest, AnAnswerIsListedWithItsRoundTripOnTheSearchClock) {
    if (!LoopbackKeepsSenders())
        GTEST_SKIP() << "loopback does not keep the senders' addresses here";
    // Asked on its own, so that the round trip is the device's whatever this machine's adapters.
    TLoopbackPeer target({{127, 31, 7, 3}, wg::DiscoveryPort});
    TFindOptions options;
    options.Rtt = true;
    options.Targets = {ParseTarget("127.31.7.3")};
    TSearch search(options, SearchSetup(wg::BroadcastDestination));
    search.SendDue();
    // Set after the request and before the answer, as the listener may read the clock the moment
    // the answer arrives. That makes the round trip exactly 25 ms, printed as 25.000.
    Clock.Set(25ms);
    Answer(target);
    ASSERT_TRUE(Take(search, 1));
    EXPECT_EQ(Out.str().substr(0, Out.str().find('\t')), "127.31.7.3");
    EXPECT_NE(Out.str().find("WrenGate v1.2.3.4"), std::string::npos) << Out.str();
    EXPECT_NE(Out.str().find("\t25.000\n"), std::string::npos) << Out.str();
    EXPECT_FALSE(search.Over());
    // Just past the timeout, counted from the start because the request went out at 0.
    Clock.Set(options.Timeout + 1ms);
    EXPECT_TRUE(search.Over());
    EXPECT_EQ(search.Finish(), Found);
}

// A request that follows the routes, as where the system cannot choose the adapter, has its
// time too.
TEST_F(SearchTest, AnAnswerToARequestThatFollowedTheRoutesHasItsRoundTrip) {
    TFindOptions options;
    options.Rtt = true;
    TSearch search(options, SearchSetup(Device.Endpoint()));
    search.SendDue();
    Clock.Set(40ms);
    Answer(Device);
    ASSERT_TRUE(Take(search, 1));
    EXPECT_NE(Out.str().find("\t40.000\n"), std::string::npos) << Out.str();
    EXPECT_EQ(search.Finish(), Found);
}

// --unique remembers a bounded number of devices, so that a flood of made-up ones cannot exhaust
// memory; what it could not remember is said.
TEST_F(SearchTest, DevicesBeyondTheMostRememberedAreToldAsNotPrinted) {
    TFindOptions options;
    options.Unique = true;
    options.Quiet = true;
    TSearch search(options, SearchSetup(Device.Endpoint()));
    search.SendDue();
    const std::uint16_t program = RequestFrom(Device);
    constexpr std::uint32_t devices = TSearch::MostWaiting + 3;
    // In rounds that even the usual 208 KiB receive queue holds, each version a device of its
    // own.
    for (std::uint32_t sent = 0; sent < devices;) {
        const std::uint32_t round = std::min<std::uint32_t>(100, devices - sent);
        for (std::uint32_t i = sent; i < sent + round; ++i)
            Device.Send({Loopback, program}, 16,
                        {static_cast<std::uint8_t>(i >> 24), static_cast<std::uint8_t>(i >> 16),
                         static_cast<std::uint8_t>(i >> 8), static_cast<std::uint8_t>(i)});
        ASSERT_TRUE(Take(search, round)) << "after " << sent;
        sent += round;
    }
    EXPECT_EQ(search.Finish(), Found);
    EXPECT_EQ(Err.str(),
              "wgfind: 3 answers of devices beyond the first 100000 were not printed.\n");
}

TEST_F(SearchTest, ListingStopsAtTheCountWhileAnswersKeepComing) {
    TFindOptions options;
    options.Count = 2;
    options.Timeout = 10s;
    TSearch search(options, SearchSetup(Device.Endpoint()));
    // Run does not return until the search ends, so the device has to answer from another thread.
    // It sends five answers, of which only two may be listed.
    std::thread device([this] { Answer(Device, 5); });
    // The clock stands still: only the count can end the search.
    const int status = search.Run();
    device.join();
    EXPECT_EQ(status, Found);
    EXPECT_EQ(Lines(), 2U) << Out.str();
}

// Anyone may answer, so of many addresses only the first ten are named; all are counted.
TEST_F(SearchTest, AnswersFromAddressesNotAskedAreToldOnceAndCounted) {
    if (!LoopbackKeepsSenders())
        GTEST_SKIP() << "loopback does not keep the senders' addresses here";
    TLoopbackPeer target({{127, 31, 7, 1}, wg::DiscoveryPort});
    std::vector<std::unique_ptr<TLoopbackPeer>> others;
    for (std::uint8_t last = 2; last <= 13; ++last)
        others.push_back(std::make_unique<TLoopbackPeer>(wg::TEndpoint{{127, 31, 7, last}, 0}));
    TFindOptions options;
    options.Json = true;
    options.Targets = {ParseTarget("127.31.7.1")};
    TSearch search(options, SearchSetup(wg::BroadcastDestination));
    search.SendDue();
    const std::uint16_t program = RequestFrom(target);
    // The first unasked address answers twice.
    others.front()->Send({Loopback, program}, 16, {1, 2, 3, 4});
    for (const auto& other : others)
        other->Send({Loopback, program}, 16, {1, 2, 3, 4});
    target.Send({Loopback, program}, 16, {1, 2, 3, 4});
    ASSERT_TRUE(Take(search, 14));
    EXPECT_EQ(search.Finish(), Found);
    EXPECT_EQ(Out.str().rfind("{\"kind\": \"answer\", \"host\": \"127.31.7.1\"", 0), 0)
        << Out.str();
    EXPECT_NE(Out.str().find("{\"kind\": \"count\", \"unasked_answers\": 13}\n"), std::string::npos)
        << Out.str();
    std::string told;
    for (int last = 2; last <= 11; ++last)
        told += "wgfind: 127.31.7." + std::to_string(last) +
                " answered, which was not asked; a device with several addresses answers from "
                "the one its routes pick.\n";
    EXPECT_EQ(Err.str(), told);
}

TEST_F(SearchTest, AWatchTellsADeviceNewAndThenGoneWhenItMissedSearches) {
    TFindOptions options;
    options.Watch = true;
    options.Repeat = 0;
    options.GoneAfter = 2;
    TSearch search(options, SearchSetup(Device.Endpoint()));
    search.SendDue();
    Answer(Device);
    ASSERT_TRUE(Take(search, 1));
    EXPECT_EQ(Out.str().rfind("+\t", 0), 0) << Out.str();
    // A search counts as missed only when the next one begins. The request at 1 s closes the
    // answered search, and the one at 2 s closes the first unanswered one, which makes one miss.
    for (const auto second : {1s, 2s}) {
        Clock.Set(second);
        search.SendDue();
        // Shows that a request did go out, and takes it without answering.
        ASSERT_TRUE(Device.Receive());
    }
    EXPECT_EQ(Out.str().find("-\t"), std::string::npos) << "gone after one missed search";
    Clock.Set(3s);
    // This closes the search of 2 s, the second miss in a row, and so reaches GoneAfter.
    search.SendDue();
    EXPECT_NE(Out.str().find("-\t"), std::string::npos) << Out.str();
    EXPECT_FALSE(search.Over());
    // The device has gone, but one was found during the watch, and that decides the status.
    EXPECT_EQ(search.Finish(), Found);
}

TEST_F(SearchTest, ACheckPrintsItsVerdictWhereItIsGiven) {
    TFindOptions options;
    options.Check = true;
    // One more than will answer, so that the check has to fail.
    options.Thresholds.Devices = 2;
    TSearch search(options, SearchSetup(Device.Endpoint()));
    search.SendDue();
    Answer(Device);
    ASSERT_TRUE(Take(search, 1));
    Clock.Set(options.Timeout + 1ms);
    EXPECT_TRUE(search.Over());
    EXPECT_EQ(search.Finish(), TCheckVerdict::Critical);
    EXPECT_EQ(Out.str().rfind("WRENGATE CRITICAL - 1 device; 2 expected", 0), 0) << Out.str();
}

} // namespace
