#include "Diagnosis.h"

#include "CommandLine.h"
#include "DiscoverySocket.h"
#include "NetworkInterfaces.h"
#include "SocketError.h"
#include "UDPSocket.h"

#include <optional>

bool Diagnose(std::ostream& out) {
    const std::vector<wg::TNetworkInterface> interfaces = wg::ListIPv4Interfaces();
    out << "IPv4 interfaces:\n";
    for (const wg::TNetworkInterface& found : interfaces) {
        out << "  " << found.Name << "  " << wg::FormatAddress(found.Address);
        if (found.Broadcast)
            out << "  broadcast " << wg::FormatAddress(*found.Broadcast);
        out << (found.Up ? "  up" : "  down") << (found.Loopback ? "  loopback" : "") << "\n";
    }

    // Connecting a datagram socket sends nothing; it only asks the routes which address it gets.
    std::optional<std::string> leavesThrough;
    try {
        wg::TUDPSocket probe;
        probe.EnableBroadcast();
        probe.Connect(wg::BroadcastDestination);
        const auto source = probe.LocalEndpoint().Address;
        leavesThrough = wg::FormatAddress(source);
        for (const wg::TNetworkInterface& found : interfaces)
            if (found.Address == source)
                leavesThrough = found.Name + " (" + wg::FormatAddress(source) + ")";
    } catch (const wg::ESocketError& error) {
        out << "The discovery broadcast has no route out of this machine: "
            << wg::cli::OneLine(error.what()) << "\n"
            << "Hint: connect to the devices' network, or give this machine a default route.\n";
    }
    if (leavesThrough) {
        out << "The discovery broadcast leaves through " << *leavesThrough << ".\n";
        std::size_t others = 0;
        for (const wg::TNetworkInterface& found : interfaces)
            others += found.CanBroadcast() ? 1 : 0;
        if (others > 1)
            out << "Hint: devices behind the other adapters do not hear it; "
                   "try wgfind --each-interface.\n";
    }
    out << "Hint: a firewall must let UDP answers in to the port wgfind uses.\n"
           "Hint: a VPN or a virtual adapter can take the route the broadcast follows.\n";
    return leavesThrough.has_value();
}
