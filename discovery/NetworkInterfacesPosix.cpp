/*
 * Lists the machine's IPv4 addresses through getifaddrs, one entry per address, each with its
 * interface's name, index, state and, where the link broadcasts, broadcast address. InterfaceName
 * goes the other way, from an index to a name. The system's list is only read here and is freed
 * before the entries are returned.
 */
#include "NetworkInterfaces.h"

#include "SocketError.h"

#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace wg {

namespace {

std::array<std::uint8_t, 4> AddressBytes(const sockaddr* address) {
    std::array<std::uint8_t, 4> bytes{};
    std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(address)->sin_addr,
                bytes.size());
    return bytes;
}

} // namespace

std::vector<TNetworkInterface> ListIPv4Interfaces() {
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        ThrowSocketError(errno);
    std::vector<TNetworkInterface> interfaces;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        // An interface without an address has a null ifa_addr, so that test must come first.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        TNetworkInterface& found = interfaces.emplace_back();
        found.Name = entry->ifa_name;
        found.Index = ::if_nametoindex(entry->ifa_name);
        found.Address = AddressBytes(entry->ifa_addr);
        // The flag must be tested too: on a point-to-point link the same field holds the peer's
        // address.
        if ((entry->ifa_flags & IFF_BROADCAST) && entry->ifa_broadaddr) {
            found.Broadcast = AddressBytes(entry->ifa_broadaddr);
            // An address added without a broadcast address reports its own address here; the
            // subnet's broadcast address is the one its broadcasts use.
            if (*found.Broadcast == found.Address && entry->ifa_netmask) {
                const auto mask = AddressBytes(entry->ifa_netmask);
                for (std::size_t i = 0; i < mask.size(); ++i)
                    (*found.Broadcast)[i] = static_cast<std::uint8_t>(found.Address[i] | ~mask[i]);
            }
        }
        found.Up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        found.Loopback = entry->ifa_flags & IFF_LOOPBACK;
    }
    ::freeifaddrs(first);
    return interfaces;
}

// An index that no interface has, such as that of one since removed, comes back as its digits.
std::string InterfaceName(unsigned index) {
    char name[IF_NAMESIZE] = {};
    return ::if_indextoname(index, name) ? std::string(name) : std::to_string(index);
}

} // namespace wg
