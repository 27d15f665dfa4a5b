#include "LimitedBroadcast.h"

#include "NetworkInterfaces.h"
#include "SocketError.h"
#include "UDPSocket.h"

namespace wg {

namespace {

// How many adapters took the datagram.
unsigned SendThroughEachAdapter(TUDPSocket& socket, std::span<const std::byte> payload,
                                const TEndpoint& destination,
                                const std::vector<TNetworkInterface>& interfaces) {
    unsigned took = 0;
    for (const unsigned index : BroadcastInterfaces(interfaces)) {
        try {
            socket.SendTo(payload, destination, index);
            ++took;
        } catch (const ESocketError&) {
            // One adapter that fails must not keep the request from the others.
        }
    }
    return took;
}

} // namespace

void SendLimitedBroadcast(TUDPSocket& socket, std::span<const std::byte> payload,
                          const TEndpoint& destination) {
    const TBroadcastRoute route = RouteOfLimitedBroadcast();
    if (route.State == TBroadcastRoute::TState::Unknown) {
        socket.SendTo(payload, destination);
        return;
    }
    const std::vector<TNetworkInterface> interfaces = ListIPv4Interfaces();
    if (route.State == TBroadcastRoute::TState::Routed &&
        CanBroadcastThrough(interfaces, route.Interface)) {
        try {
            socket.SendTo(payload, destination);
            return;
        } catch (const ENoRouteError&) {
            // The route went away since it was asked for.
        }
    }
    if (SendThroughEachAdapter(socket, payload, destination, interfaces) > 0)
        return;
    // No adapter can carry it: the routes' own send tells the user why.
    socket.SendTo(payload, destination);
}

} // namespace wg
