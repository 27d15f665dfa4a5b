// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/NetworkInterfaces.h"

#include "discovery/RouteReplyLinux.h"
#include "discovery/SocketError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace wg {

namespace {

TAddress AddressBytes(const sockaddr* address) {
    TAddress bytes{};
    std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(address)->sin_addr,
                bytes.size());
    return bytes;
}

unsigned PrefixLength(const TAddress& mask) {
    unsigned length = 0;
    for (const std::uint8_t byte : mask)
        length += static_cast<unsigned>(std::popcount(byte));
    return length;
}

// A descriptor closed when the scope ends.
class TDescriptor {
public:
    explicit TDescriptor(int descriptor)
        : Descriptor(descriptor) {}
    ~TDescriptor() {
        if (Descriptor >= 0)
            ::close(Descriptor);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;

    int Get() const { return Descriptor; }

private:
    int Descriptor;
};

} // namespace

TBroadcastRoute RouteOfLimitedBroadcast() {
    return RouteTo({255, 255, 255, 255});
}

TBroadcastRoute RouteTo(const TAddress& destination) {
    // Asked as `ip route get` asks: the answer follows the policy rules too, which is how
    // full-tunnel VPNs take the default route, and which the main table alone does not show.
    const TDescriptor link(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
    if (link.Get() < 0)
        return {};
    alignas(nlmsghdr) char request[NLMSG_SPACE(sizeof(rtmsg)) + RTA_SPACE(4)] = {};
    auto* header = reinterpret_cast<nlmsghdr*>(request);
    header->nlmsg_len = NLMSG_SPACE(sizeof(rtmsg)) + RTA_LENGTH(4);
    header->nlmsg_type = RTM_GETROUTE;
    header->nlmsg_flags = NLM_F_REQUEST;
    header->nlmsg_seq = 1;
    auto* route = static_cast<rtmsg*>(NLMSG_DATA(header));
    route->rtm_family = AF_INET;
    route->rtm_dst_len = 32;
    auto* asked = reinterpret_cast<rtattr*>(request + NLMSG_SPACE(sizeof(rtmsg)));
    asked->rta_type = RTA_DST;
    asked->rta_len = RTA_LENGTH(4);
    std::memcpy(RTA_DATA(asked), destination.data(), destination.size());
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(link.Get(), request, header->nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel),
                 sizeof kernel) < 0)
        return {};

    // The kernel answers at once; a query that gets no answer costs a search its route, never
    // its progress.
    const timeval patience{1, 0};
    if (::setsockopt(link.Get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience) != 0)
        return {};
    alignas(nlmsghdr) std::array<std::byte, 8192> reply;
    // Anyone may send to this socket; only the kernel's answer counts.
    for (int attempt = 0; attempt < 8; ++attempt) {
        sockaddr_nl sender{};
        socklen_t senderSize = sizeof sender;
        const ssize_t received = ::recvfrom(link.Get(), reply.data(), reply.size(), 0,
                                            reinterpret_cast<sockaddr*>(&sender), &senderSize);
        if (received < 0)
            return {};
        if (sender.nl_pid == 0)
            return ReadRouteReply(std::span(reply.data(), static_cast<std::size_t>(received)),
                                  header->nlmsg_seq);
    }
    return {};
}

std::vector<TNetworkInterface> ListIPv4Interfaces() {
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        ThrowSocketError(errno);
    std::vector<TNetworkInterface> interfaces;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET)
            continue;
        TNetworkInterface& found = interfaces.emplace_back();
        // An IPv4 address comes with its label for a name; the system finds the interface by it.
        found.Index = ::if_nametoindex(entry->ifa_name);
        found.Name = found.Index ? InterfaceName(found.Index) : entry->ifa_name;
        if (found.Name != entry->ifa_name)
            found.Label = entry->ifa_name;
        found.Address = AddressBytes(entry->ifa_addr);
        if (entry->ifa_netmask)
            found.PrefixLength = PrefixLength(AddressBytes(entry->ifa_netmask));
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
        found.NoCarrier = (entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_RUNNING);
        found.Loopback = entry->ifa_flags & IFF_LOOPBACK;
    }
    ::freeifaddrs(first);
    return interfaces;
}

std::vector<std::string> AdaptersWithoutIPv4() {
    ifaddrs* first = nullptr;
    if (::getifaddrs(&first) != 0)
        ThrowSocketError(errno);
    std::set<std::string> linked;
    // By index: an address with a label is named by the label.
    std::set<unsigned> addressed;
    for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr)
            continue;
        if (entry->ifa_addr->sa_family == AF_INET)
            addressed.insert(::if_nametoindex(entry->ifa_name));
        else if (entry->ifa_addr->sa_family == AF_PACKET && (entry->ifa_flags & IFF_UP) &&
                 (entry->ifa_flags & IFF_RUNNING) && !(entry->ifa_flags & IFF_LOOPBACK))
            linked.insert(entry->ifa_name);
    }
    ::freeifaddrs(first);
    std::vector<std::string> bare;
    for (const std::string& name : linked) {
        // A bridge's or a bond's member carries its master's addresses, not its own.
        if (!addressed.contains(::if_nametoindex(name.c_str())) && !MasterOf(name))
            bare.push_back(name);
    }
    return bare;
}

std::optional<bool> StrictReversePath(const std::string& interfaceName) {
    // The higher of the system-wide setting and the interface's own counts, as the kernel takes
    // them: 1 is strict, 2 loose, 0 off.
    const auto setting = [](const std::string& scope) -> std::optional<int> {
        std::ifstream file("/proc/sys/net/ipv4/conf/" + scope + "/rp_filter");
        int value = 0;
        if (!(file >> value))
            return std::nullopt;
        return value;
    };
    const std::optional<int> all = setting("all");
    const std::optional<int> own = setting(interfaceName);
    if (!all || !own)
        return std::nullopt;
    return std::max(*all, *own) == 1;
}

bool IsBridge(const std::string& name) {
    return ::access(("/sys/class/net/" + name + "/bridge").c_str(), F_OK) == 0;
}

std::optional<std::string> MasterOf(const std::string& name) {
    std::array<char, 4096> target{};
    const std::string link = "/sys/class/net/" + name + "/master";
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (length <= 0)
        return std::nullopt;
    const std::string path(target.data(), static_cast<std::size_t>(length));
    return path.substr(path.rfind('/') + 1);
}

std::string InterfaceName(unsigned index) {
    char name[IF_NAMESIZE] = {};
    return ::if_indextoname(index, name) ? std::string(name) : std::to_string(index);
}

} // namespace wg
