#include "Diagnosis.h"

#include "CommandLine.h"
#include "DiscoverySocket.h"
#include "NetworkInterfaces.h"
#include "SocketError.h"
#include "UDPSocket.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using wg::TBroadcastRoute;
using wg::TNetworkInterface;

void ListInterfaces(std::ostream& out, const std::vector<TNetworkInterface>& interfaces) {
    out << "IPv4 interfaces:\n";
    for (const TNetworkInterface& found : interfaces) {
        out << "  " << found.Name << "  " << wg::FormatAddress(found.Address);
        if (found.Broadcast)
            out << "  broadcast " << wg::FormatAddress(*found.Broadcast);
        out << (found.Up ? "  up" : "  down") << (found.Loopback ? "  loopback" : "") << "\n";
    }
}

// "eth0 (10.0.0.2)" for the interface with that index, or its name alone when it has no IPv4
// address.
std::string Describe(const std::vector<TNetworkInterface>& interfaces, unsigned index) {
    for (const TNetworkInterface& found : interfaces)
        if (found.Index == index)
            return found.Name + " (" + wg::FormatAddress(found.Address) + ")";
    return wg::InterfaceName(index);
}

// Where the system does not tell the route's interface: the local address it picks for the
// broadcast, found by connecting a datagram socket, which sends nothing.
std::optional<std::string> SourceOfBroadcast(std::ostream& out,
                                             const std::vector<TNetworkInterface>& interfaces) {
    try {
        wg::TUDPSocket probe;
        probe.EnableBroadcast();
        probe.Connect(wg::BroadcastDestination);
        const auto source = probe.LocalEndpoint().Address;
        for (const TNetworkInterface& found : interfaces)
            if (found.Address == source)
                return found.Name + " (" + wg::FormatAddress(source) + ")";
        return wg::FormatAddress(source);
    } catch (const wg::ESocketError& error) {
        out << "The discovery broadcast has no route out of this machine: "
            << wg::cli::OneLine(error.what()) << "\n";
        return std::nullopt;
    }
}

// Why the routes give the broadcast no way out, or nothing when they do.
std::optional<std::string> RouteFault(const std::vector<TNetworkInterface>& interfaces,
                                      const TBroadcastRoute& route) {
    if (route.State == TBroadcastRoute::TState::NoRoute)
        return "The discovery broadcast has no route out of this machine.";
    if (wg::CanBroadcastThrough(interfaces, route.Interface))
        return std::nullopt;
    bool up = false;
    for (const TNetworkInterface& found : interfaces)
        up = up || (found.Index == route.Interface && found.Up);
    return "The route for the discovery broadcast leads into " +
           Describe(interfaces, route.Interface) +
           (up ? ", which cannot broadcast (a tunnel or point-to-point link, such as a VPN's)."
               : ", which is down.");
}

} // namespace

bool Diagnose(std::ostream& out) {
    const std::vector<TNetworkInterface> interfaces = wg::ListIPv4Interfaces();
    ListInterfaces(out, interfaces);
    const std::vector<unsigned> adapters = wg::BroadcastInterfaces(interfaces);

    const TBroadcastRoute route = wg::RouteOfLimitedBroadcast();
    std::optional<std::string> leavesThrough;
    if (route.State == TBroadcastRoute::TState::Unknown) {
        leavesThrough = SourceOfBroadcast(out, interfaces);
    } else if (const auto fault = RouteFault(interfaces, route)) {
        out << *fault << "\n";
        if (adapters.empty()) {
            out << "No adapter can carry it either.\n"
                   "Hint: connect to the devices' network.\n";
        } else {
            out << "WrenGate Discovery and wgfind send it through each adapter that can broadcast "
                   "instead:";
            for (const unsigned index : adapters)
                out << " " << Describe(interfaces, index);
            out << ".\nHint: if devices are still missing, try wgfind --each-interface, or give "
                   "this machine a route to the devices' network.\n";
        }
    } else {
        leavesThrough = Describe(interfaces, route.Interface);
    }

    if (leavesThrough) {
        out << "The discovery broadcast leaves through " << *leavesThrough << ".\n";
        if (adapters.size() > 1)
            out << "Hint: devices behind the other adapters do not hear it; "
                   "try wgfind --each-interface.\n";
    }
    out << "Hint: a firewall must let the answers in: allow UDP from source port 30718.\n"
           "Hint: a VPN or a virtual adapter can take the route the broadcast follows.\n";
    return leavesThrough.has_value();
}
