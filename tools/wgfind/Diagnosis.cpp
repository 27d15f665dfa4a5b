// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Diagnosis.h"

#include "DiagnosisAdvice.h"

#include "discovery/BroadcastPlan.h"
#include "discovery/DiscoveryDatagram.h"
#include "discovery/DiscoverySocket.h"
#include "discovery/NetworkInterfaces.h"
#include "discovery/ReceiveGroup.h"
#include "discovery/SocketPlatform.h"
#include "discovery/UDPSocket.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using wg::TBroadcastRoute;
using wg::TNetworkInterface;

// Explains to a person how discovery requests would leave this machine and what could keep the
// answers from coming back. Diagnose reads the interfaces, the adapters without an IPv4 address,
// the default route and the broadcast plan once, then hands the same values to the helpers, so the
// sections agree with one another. The helpers write their part to `out` in a fixed order, facts
// first and hints after them. Those for the receive queue and for dropped subnets also ask the
// system themselves.
void ListInterfaces(std::ostream& out, const std::vector<TNetworkInterface>& interfaces,
                    const std::vector<std::string>& bare) {
    out << "IPv4 interfaces:\n";
    for (const TNetworkInterface& found : interfaces) {
        out << "  " << found.Name << "  " << wg::FormatAddress(found.Address) << "/"
            << found.PrefixLength;
        if (!found.Label.empty())
            out << "  label " << found.Label;
        // On a point-to-point /31 or /32 the system's "broadcast" is the other end.
        if (found.Broadcast && found.PrefixLength < 31)
            out << "  broadcast " << wg::FormatAddress(*found.Broadcast);
        // The carrier is looked at only for an interface that is not up, so each one gets exactly
        // one of the three states.
        out << (found.Up          ? "  up"
                : found.NoCarrier ? "  no carrier"
                                  : "  down")
            << (found.Loopback ? "  loopback" : "") << "\n";
    }
    // These have no entry in `interfaces`, which holds IPv4 addresses, and are listed by name
    // alone.
    for (const std::string& name : bare)
        out << "  " << name << "  no IPv4 address  up\n";
}

// "eth1" or "eth1 and eth2" or "eth1, eth2 and eth3".
std::string Names(const std::vector<std::string>& names) {
    std::string joined;
    // The separator goes before each name but the first. With three names, i = 1 gives ", " and i
    // = 2, where i + 1 equals the size, gives " and "; with two names, i = 1 is already the last.
    // An empty list gives an empty string.
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return joined;
}

// "eth0 (10.0.0.2)".
std::string Describe(const TNetworkInterface& found) {
    return found.Name + " (" + wg::FormatAddress(found.Address) + ")";
}

// Why an adapter sends nothing, as in "eth1, which is down or has no link".
std::string Why(const wg::TLeftOut& left) {
    // Each text continues "NAME, which ...", so it starts with a verb and has no full stop; both
    // ListPlan and DescribeRoute build their sentences on that.
    switch (left.Reason) {
    case wg::TLeftOut::TReason::Loopback:
        return "is the loopback adapter";
    case wg::TLeftOut::TReason::Down:
        return "is down or has no link";
    case wg::TLeftOut::TReason::NoCarrier:
        return wg::IsBridge(left.Name) ? "is a bridge that is up but has no carrier: none of its "
                                         "ports is up"
                                       : "is up but has no carrier: no cable, or nothing at the "
                                         "other end";
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case wg::TLeftOut::TReason::CannotBroadcast:
        break;
    }
    return "cannot broadcast (a tunnel or point-to-point link, such as a VPN's)";
}

// Accounts for the adapters one group at a time: those that send, with the addresses that share or
// lie inside their subnet, then subnets that are not asked, then adapters left out with the
// reason. The last two groups are told even when nothing can be sent.
void ListPlan(std::ostream& out, const wg::TBroadcastPlan& plan,
              const std::vector<std::string>& bare) {
    if (plan.Sends.empty()) {
        out << "No adapter can carry the discovery request.\n";
        // An adapter that is up and lacks only an address is the nearest remedy, so it is named;
        // without one, all that is left to advise is a connection.
        if (bare.empty())
            out << "Hint: connect to the devices' network.\n";
        else
            out << "Hint: give " << Names(bare) << " an IPv4 address in the devices' subnet.\n";
    } else {
        out << "Each search sends one request into each subnet:\n";
        for (const wg::TBroadcastSend& send : plan.Sends) {
            out << "  " << wg::FormatSubnet(send.Subnet) << " through " << send.Adapter.Name
                << " from " << wg::FormatAddress(send.Adapter.Address);
            // Merged and covered addresses continue the line of the send that serves them, which
            // is why the line break comes only after both loops.
            for (const TNetworkInterface& merged : send.Merged)
                out << "; " << Describe(merged) << " is on it too and sends nothing there";
            for (const TNetworkInterface& host : send.Covered)
                out << "; " << wg::FormatAddress(host.Address) << "/32 on " << host.Name
                    << " lies inside it and needs no request of its own";
            out << "\n";
        }
    }
    for (const wg::TBroadcastSend& send : plan.NotAsked)
        out << "Not asked: " << wg::FormatSubnet(send.Subnet) << " on " << send.Adapter.Name << " ("
            << wg::FormatAddress(send.Adapter.Address)
            << "): this system sends each of an adapter's requests from its first address, which "
               "that subnet's devices cannot answer.\n";
    for (const wg::TLeftOut& left : plan.LeftOut)
        out << "Left out: " << left.Name << ", which " << Why(left) << ".\n";
    // The plan is made from interfaces that have an address, so it cannot list these as left out;
    // they are added here.
    for (const std::string& name : bare)
        out << "Left out: " << name
            << ", which is up but has no IPv4 address; its DHCP client or the network settings "
               "give it one.\n";
}

// Where the default route leads: only what the user knows as the usual adapter.
void DescribeRoute(std::ostream& out, const std::vector<TNetworkInterface>& interfaces,
                   const TBroadcastRoute& route, const wg::TBroadcastPlan& plan) {
    // An unknown route says nothing at all, as against NoRoute, which is a finding and is told.
    if (route.State == TBroadcastRoute::TState::Unknown)
        return;
    if (route.State == TBroadcastRoute::TState::NoRoute) {
        out << "There is no default route; the requests need none.\n";
        return;
    }
    // Looked up by index. The route may lead into an interface that has no IPv4 address and so is
    // not in the list; then its name alone is printed.
    const auto found = std::ranges::find(interfaces, route.Interface, &TNetworkInterface::Index);
    out << "The default route leads into "
        << (found != interfaces.end() ? Describe(*found) : wg::InterfaceName(route.Interface));
    // When the default route's adapter is one the plan leaves out, as a VPN's tunnel may be, the
    // reason is added, since the user may expect the requests to go that way.
    const auto left = std::ranges::find(plan.LeftOut, route.Interface, &wg::TLeftOut::Index);
    if (left != plan.LeftOut.end())
        out << ", which " << Why(*left);
    out << ".\n";
}

// How many answers can wait for the program: when hundreds of devices answer at once, what does
// not fit the receive queues is dropped by the system.
void DescribeReceiveQueue(std::ostream& out) {
    // Set up only to read back how much the system granted for the size asked; it is released when
    // the function returns.
    const wg::TReceiveGroup probe(0, wg::ReceiveQueueAsked);
    const std::optional<std::size_t> held = probe.QueueHeld();
    if (!held)
        out << "The answers wait in a receive queue whose size the system does not tell ("
            << wg::ReceiveQueueAsked << " bytes asked for).\n";
    else if (probe.Size() == 1)
        out << "The answers wait in a receive queue of " << *held
            << " bytes, as the system counts them (" << wg::ReceiveQueueAsked << " asked for).\n";
    else
        out << "The answers wait in the receive queues of " << probe.Size()
            << " sockets on one port, " << *held << " bytes in all as the system counts them ("
            << wg::ReceiveQueueAsked << " asked for): one socket's queue is capped.\n";
    // Without a cap to tell, the hint below is skipped too, as raising the cap is what it advises.
    const std::optional<std::size_t> cap = wg::platform::ReceiveQueueCap();
    if (!cap)
        return;
    out << "The system caps each at net.core.rmem_max = " << *cap
        << " bytes for programs without the CAP_NET_ADMIN privilege.\n";
    // The size held is in the system's own count, which can be larger than the bytes asked for, so
    // the size asked is scaled before the two are compared. With a factor of 2, a request for 1000
    // bytes is met in full only at 2000 held. An unknown size gives no hint.
    if (held && *held < wg::ReceiveQueueAsked * wg::platform::QueueCountedPerByteGranted)
        out << "Hint: where thousands of devices answer at once, answers are lost; raise the cap "
               "on this\nmachine (in a container, on its host):\n  sysctl -w net.core.rmem_max="
            << wg::ReceiveQueueAsked
            << ", and keep it in /etc/sysctl.d/ (see Troubleshooting),\nor gather more with "
               "wgfind -r 3 -u.\n";
}

// An address in the send's subnet that is not this machine's, to ask the routes about.
wg::TAddress NeighbourIn(const wg::TBroadcastSend& send) {
    wg::TAddress neighbour = send.Subnet.Network;
    neighbour[3] = static_cast<std::uint8_t>(neighbour[3] + 1);
    if (neighbour == send.Adapter.Address)
        neighbour[3] = static_cast<std::uint8_t>(neighbour[3] + 1);
    return neighbour;
}

// A subnet whose routes do not lead through the adapter that asks into it (an address added
// with noprefixroute has none), where strict reverse-path filtering is on: its devices answer
// and the system drops every answer on arrival.
void DescribeDroppedSubnets(std::ostream& out, const wg::TBroadcastPlan& plan) {
    for (const wg::TBroadcastSend& send : plan.Sends) {
        // A /31 or /32 has no room for the neighbour that NeighbourIn works out.
        if (send.Subnet.PrefixLength > 30)
            continue;
        const TBroadcastRoute back = wg::RouteTo(NeighbourIn(send));
        // The hint needs all three: a known answer about the route, a way back that is not the
        // asking adapter, and strict filtering known to be on. Comparing with optional(true) makes
        // an unknown filter setting count as not strict, so no change is advised on a guess.
        if (back.State == TBroadcastRoute::TState::Unknown ||
            back.Through() == send.Adapter.Index ||
            wg::StrictReversePath(send.Adapter.Name) != std::optional(true))
            continue;
        const std::string subnet = wg::FormatSubnet(send.Subnet);
        out << "Hint: " << subnet << " has no route through " << send.Adapter.Name
            << ", which asks into it, and strict reverse-path filtering (rp_filter=1) is on, so\n"
               "the system drops its devices' answers (an address added with noprefixroute "
               "brings no route). Add one,\n  ip route add "
            << subnet << " dev " << send.Adapter.Name
            << "\nor make the filtering loose: sysctl -w net.ipv4.conf." << send.Adapter.Name
            << ".rp_filter=2\n";
    }
}

// Devices that took a link-local address (169.254.x.y) for want of DHCP hear the request, and
// answer only an address in their own subnet.
void DescribeLinkLocal(std::ostream& out, const std::vector<TNetworkInterface>& interfaces,
                       const wg::TBroadcastPlan& plan) {
    // One interface already in this subnet is enough to drop the hint, as link-local devices then
    // have an address they can answer.
    const wg::TSubnet linkLocal{{169, 254, 0, 0}, 16};
    if (std::ranges::any_of(interfaces, [&](const TNetworkInterface& found) {
            return wg::SubnetOf(found) == linkLocal;
        }))
        return;
    // The first sending adapter makes the command fit this machine; "eth0" is only an example name
    // for when nothing sends.
    const std::string adapter = plan.Sends.empty() ? "eth0" : plan.Sends.front().Adapter.Name;
    out << "Hint: a device with only a link-local address (169.254.x.y, which it takes without "
           "DHCP)\nanswers only from there; give an adapter a link-local address too, e.g.\n  "
        << AddAddressCommand(adapter, "169.254.1.2", 16) << "\nor " << LinkLocalSetting() << ".\n";
}

} // namespace

// Returns whether the plan has at least one request to send, which the caller can use as the
// outcome; the hints do not affect it.
bool Diagnose(std::ostream& out) {
    const std::vector<TNetworkInterface> interfaces = wg::ListIPv4Interfaces();
    const std::vector<std::string> bare = wg::AdaptersWithoutIPv4();
    const TBroadcastRoute route = wg::RouteOfLimitedBroadcast();
    // The plan is given the route's interface, so the route has to be read first.
    const wg::TBroadcastPlan plan = wg::PlanForThisSystem(interfaces, route.Through());
    ListInterfaces(out, interfaces, bare);
    // The plan is listed only where requests are sent adapter by adapter. Elsewhere it would not
    // describe what happens, though the hints and the result below still draw on it.
    if (wg::platform::SendsThroughAdapter())
        ListPlan(out, plan, bare);
    else
        out << "This system sends each request once, where its routes lead.\n";
    DescribeRoute(out, interfaces, route, plan);
    DescribeDroppedSubnets(out, plan);
    DescribeReceiveQueue(out);
    const std::string adapter = plan.Sends.empty() ? "eth0" : plan.Sends.front().Adapter.Name;
    out << "Hint: " << FirewallHint() << "\n"
        << "Hint: a device on a subnet this machine has no address in cannot answer; give an\n"
           "adapter an address there, e.g. "
        << AddAddressCommand(adapter, "192.168.1.2", 24) << ".\n";
    DescribeLinkLocal(out, interfaces, plan);
    return !plan.Sends.empty();
}
