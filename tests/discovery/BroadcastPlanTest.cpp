// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/BroadcastPlan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using wg::TNetworkInterface;

// Checks how a list of adapter addresses becomes a broadcast plan, by comparing the plan as text.
// Adapter() builds each input from a short string, wg::PlanBroadcast turns the list and the
// route's interface index into sends and left-out adapters, and Lines() flattens both into strings
// that the parameterised test compares as a whole. The order of the plan is therefore checked too,
// with the sends ahead of the left-out adapters. The last test narrows a finished plan in place
// and looks at both halves of the result.
enum class TKind { Ethernet, Tunnel, Loopback };
// The three states map to two flags: Up sets only the Up flag, NoCarrier sets only the NoCarrier
// flag, and Down leaves both false.
enum class TLink { Up, Down, NoCarrier };

// An address of an adapter, up unless told; "10.0.0.2/24".
TNetworkInterface Adapter(std::string name, unsigned index, const std::string& address,
                          TKind kind = TKind::Ethernet, TLink link = TLink::Up) {
    TNetworkInterface found;
    found.Name = std::move(name);
    found.Index = index;
    const std::size_t slash = address.find('/');
    // The parsed address is taken without a check, so a case must give a well-formed one.
    found.Address = *wg::ParseAddress(address.substr(0, slash));
    found.PrefixLength = static_cast<unsigned>(std::stoul(address.substr(slash + 1)));
    // Tunnel and loopback adapters keep the field's default, which is what sets a
    // "cannot-broadcast" adapter apart from one that sends. The value is the same for every
    // prefix, so no expected line depends on it.
    if (kind == TKind::Ethernet)
        found.Broadcast = wg::TAddress{255, 255, 255, 255};
    found.Up = link == TLink::Up;
    found.NoCarrier = link == TLink::NoCarrier;
    found.Loopback = kind == TKind::Loopback;
    return found;
}

// The plan as one line a send, "SUBNET ADAPTER SOURCE", the merged adapters in brackets and the
// covered host addresses in braces, and one a left-out adapter, "-ADAPTER REASON".
std::vector<std::string> Lines(const wg::TBroadcastPlan& plan) {
    std::vector<std::string> lines;
    for (const wg::TBroadcastSend& send : plan.Sends) {
        std::string line = wg::FormatSubnet(send.Subnet) + " " + send.Adapter.Name + " " +
                           wg::FormatAddress(send.Adapter.Address);
        for (const TNetworkInterface& merged : send.Merged)
            line += " [" + merged.Name + "]";
        for (const TNetworkInterface& host : send.Covered)
            line += " {" + wg::FormatAddress(host.Address) + "}";
        lines.push_back(line);
    }
    for (const wg::TLeftOut& left : plan.LeftOut) {
        // Indexed by the number behind the reason, so the texts must keep the order of that enum.
        // A new reason needs its text here, or the index runs past the array.
        const char* why[] = {"loopback", "down", "no-carrier", "cannot-broadcast"};
        lines.push_back("-" + left.Name + " " + why[static_cast<int>(left.Reason)]);
    }
    return lines;
}

struct PlanCase {
    std::string Shape;
    std::vector<TNetworkInterface> Interfaces;
    // The index of the adapter that holds the route; 0 stands for no route.
    unsigned RouteInterface = 0;
    std::vector<std::string> Expected;
};

// GoogleTest finds this through the namespace of its argument, so it has to stay beside PlanCase.
// A failing case then shows its shape.
void PrintTo(const PlanCase& planCase, std::ostream* out) {
    *out << planCase.Shape;
}

class BroadcastPlan : public testing::TestWithParam<PlanCase> {};

TEST_P(BroadcastPlan, SendsOnceIntoEachSubnetThroughAnAdapterThatCanBroadcast) {
    // Whole lists are compared, so a surplus send or a second line for a left-out adapter fails as
    // surely as a missing one.
    EXPECT_EQ(Lines(wg::PlanBroadcast(GetParam().Interfaces, GetParam().RouteInterface)),
              GetParam().Expected);
}

// Has no broadcast address either, yet the cases expect "loopback" as its reason and not
// "cannot-broadcast". It is defined ahead of the cases so that it is initialised before they copy
// it.
const TNetworkInterface Lo = Adapter("lo", 1, "127.0.0.1/8", TKind::Loopback);

INSTANTIATE_TEST_SUITE_P(
    Shapes, BroadcastPlan,
    testing::Values(
        PlanCase{"one adapter",
                 {Lo, Adapter("eth0", 2, "10.0.0.2/24")},
                 2,
                 {"10.0.0.0/24 eth0 10.0.0.2", "-lo loopback"}},
        PlanCase{"two subnets on two adapters, the route on the second",
                 {Adapter("wlan0", 3, "10.0.0.7/24"), Adapter("eth0", 2, "10.1.0.2/16")},
                 3,
                 {"10.1.0.0/16 eth0 10.1.0.2", "10.0.0.0/24 wlan0 10.0.0.7"}},
        PlanCase{"one subnet on two adapters, no route: the lower index sends",
                 {Adapter("wlan0", 3, "10.77.0.5/24"), Adapter("eth0", 2, "10.77.0.9/24")},
                 0,
                 {"10.77.0.0/24 eth0 10.77.0.9 [wlan0]"}},
        PlanCase{"one subnet on two adapters: the route's sends",
                 {Adapter("eth0", 2, "10.77.0.9/24"), Adapter("wlan0", 3, "10.77.0.5/24")},
                 3,
                 {"10.77.0.0/24 wlan0 10.77.0.5 [eth0]"}},
        PlanCase{"one subnet on two adapters, a tunnel holds the route",
                 {Adapter("eth0", 2, "10.77.0.9/24"), Adapter("wlan0", 3, "10.77.0.5/24"),
                  Adapter("tun0", 4, "10.8.0.2/32", TKind::Tunnel)},
                 4,
                 {"10.77.0.0/24 eth0 10.77.0.9 [wlan0]", "-tun0 cannot-broadcast"}},
        PlanCase{"an alias subnet on one adapter: a send from each address",
                 {Adapter("eth0", 2, "10.0.0.2/24"), Adapter("eth0", 2, "192.168.1.2/24")},
                 2,
                 {"10.0.0.0/24 eth0 10.0.0.2", "192.168.1.0/24 eth0 192.168.1.2"}},
        PlanCase{"two addresses of one subnet on one adapter: from the first",
                 {Adapter("eth0", 2, "10.0.0.2/24"), Adapter("eth0", 2, "10.0.0.3/24")},
                 2,
                 {"10.0.0.0/24 eth0 10.0.0.2"}},
        PlanCase{"equal addresses with other prefixes are other subnets",
                 {Adapter("eth0", 2, "10.0.0.2/24"), Adapter("eth1", 3, "10.0.0.2/16")},
                 2,
                 {"10.0.0.0/24 eth0 10.0.0.2", "10.0.0.0/16 eth1 10.0.0.2"}},
        PlanCase{"a tap VPN holding the route sends like the LAN",
                 {Adapter("eth0", 2, "10.0.0.2/24"), Adapter("tap0", 5, "10.240.0.2/24")},
                 5,
                 {"10.0.0.0/24 eth0 10.0.0.2", "10.240.0.0/24 tap0 10.240.0.2"}},
        PlanCase{
            "a tun VPN holding the route is left out",
            {Adapter("eth0", 2, "10.0.0.2/24"), Adapter("tun0", 4, "10.239.0.2/32", TKind::Tunnel)},
            4,
            {"10.0.0.0/24 eth0 10.0.0.2", "-tun0 cannot-broadcast"}},
        PlanCase{"virtual host addresses inside the adapter's subnet are covered by its send",
                 {Adapter("eth0", 2, "192.168.1.20/24"), Adapter("eth0", 2, "192.168.1.100/32"),
                  Adapter("eth0", 2, "192.168.1.101/32")},
                 2,
                 {"192.168.1.0/24 eth0 192.168.1.20 {192.168.1.100} {192.168.1.101}"}},
        PlanCase{"a host address listed before the subnet that holds it is covered too",
                 {Adapter("eth0", 2, "192.168.1.100/32"), Adapter("eth0", 2, "192.168.1.20/24")},
                 2,
                 {"192.168.1.0/24 eth0 192.168.1.20 {192.168.1.100}"}},
        PlanCase{"a narrower subnet with room for devices keeps its own send",
                 {Adapter("eth0", 2, "10.1.0.2/16"), Adapter("eth0", 2, "10.1.5.2/24")},
                 2,
                 {"10.1.0.0/16 eth0 10.1.0.2", "10.1.5.0/24 eth0 10.1.5.2"}},
        PlanCase{"link-local beside a LAN subnet on one adapter: a send each",
                 {Adapter("eth0", 2, "192.168.70.1/24"), Adapter("eth0", 2, "169.254.7.7/16")},
                 2,
                 {"192.168.70.0/24 eth0 192.168.70.1", "169.254.0.0/16 eth0 169.254.7.7"}},
        PlanCase{"a host address in another adapter's subnet keeps its own send",
                 {Adapter("eth0", 2, "192.168.1.20/24"), Adapter("eth1", 3, "192.168.1.100/32")},
                 2,
                 {"192.168.1.0/24 eth0 192.168.1.20", "192.168.1.100/32 eth1 192.168.1.100"}},
        PlanCase{"loopback only", {Lo}, 0, {"-lo loopback"}},
        PlanCase{"an adapter that is down, with two addresses, is left out once",
                 {Adapter("eth0", 2, "10.0.0.2/24"),
                  Adapter("eth1", 3, "10.1.0.2/24", TKind::Ethernet, TLink::Down),
                  Adapter("eth1", 3, "10.2.0.2/24", TKind::Ethernet, TLink::Down)},
                 2,
                 {"10.0.0.0/24 eth0 10.0.0.2", "-eth1 down"}},
        PlanCase{"a cable pulled out: up without carrier is left out as such",
                 {Adapter("eth0", 2, "10.0.0.2/24"),
                  Adapter("eth1", 3, "10.1.0.2/24", TKind::Ethernet, TLink::NoCarrier)},
                 2,
                 {"10.0.0.0/24 eth0 10.0.0.2", "-eth1 no-carrier"}},
        PlanCase{"no adapters", {}, 0, {}}));

// Where the system sends from an adapter's first address, its later subnets are not asked, and the
// other adapters keep theirs.
TEST(AskFirstSubnetsOnly, KeepsEachAdaptersFirstSubnet) {
    wg::TBroadcastPlan plan =
        wg::PlanBroadcast({Adapter("eth0", 2, "10.180.1.1/24"), Adapter("eth0", 2, "10.180.3.1/24"),
                           Adapter("eth1", 3, "10.180.2.1/24")},
                          2);
    wg::AskFirstSubnetsOnly(plan);
    // Leaves out the source address, and serves Sends and NotAsked alike because both hold the
    // same type.
    const auto subnets = [](const std::vector<wg::TBroadcastSend>& sends) {
        std::vector<std::string> listed;
        for (const wg::TBroadcastSend& send : sends)
            listed.push_back(wg::FormatSubnet(send.Subnet) + " " + send.Adapter.Name);
        return listed;
    };
    EXPECT_EQ(subnets(plan.Sends),
              (std::vector<std::string>{"10.180.1.0/24 eth0", "10.180.2.0/24 eth1"}));
    // Shows that the send set aside is moved and not lost, so it can still be reported.
    EXPECT_EQ(subnets(plan.NotAsked), (std::vector<std::string>{"10.180.3.0/24 eth0"}));
}

} // namespace
