// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/NetworkInterfaces.h"

#include "discovery/SocketError.h"
#include "discovery/SocketPlatform.h"

#include <iphlpapi.h>

#include <algorithm>
#include <cstring>

namespace wg {

namespace {

std::string Narrow(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// The adapters with IPv4 on, in the list the system hands out; the first lies at the start.
std::vector<std::byte> IPv4Adapters() {
    ULONG size = 16 * 1024;
    std::vector<std::byte> buffer;
    ULONG result = ERROR_BUFFER_OVERFLOW;
    while (result == ERROR_BUFFER_OVERFLOW) {
        buffer.resize(size);
        result =
            GetAdaptersAddresses(AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST, nullptr,
                                 reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    if (result != NO_ERROR)
        ThrowSocketError(static_cast<int>(result));
    return buffer;
}

const IP_ADAPTER_ADDRESSES* FirstAdapter(const std::vector<std::byte>& adapters) {
    return reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(adapters.data());
}

} // namespace

std::vector<TNetworkInterface> ListIPv4Interfaces() {
    const std::vector<std::byte> adapters = IPv4Adapters();
    std::vector<TNetworkInterface> interfaces;
    for (const auto* adapter = FirstAdapter(adapters); adapter; adapter = adapter->Next) {
        for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
            TNetworkInterface& found = interfaces.emplace_back();
            found.Name = Narrow(adapter->FriendlyName);
            found.Index = adapter->IfIndex;
            std::memcpy(found.Address.data(),
                        &reinterpret_cast<sockaddr_in*>(unicast->Address.lpSockaddr)->sin_addr, 4);
            found.Up = adapter->OperStatus == IfOperStatusUp;
            found.Loopback = adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK;
            found.PrefixLength = std::min<unsigned>(unicast->OnLinkPrefixLength, 32);
            // A dial-up link or a tunnel, such as a VPN's, has no link to broadcast on; nor has
            // an adapter without a hardware address, as a VPN's virtual adapter (WireGuard's
            // Wintun, or a Linux tun under Wine) reports itself with another type.
            const bool pointToPoint = adapter->IfType == IF_TYPE_PPP ||
                                      adapter->IfType == IF_TYPE_TUNNEL ||
                                      adapter->PhysicalAddressLength == 0;
            if (!found.Loopback && !pointToPoint) {
                const unsigned prefix = found.PrefixLength;
                const std::uint32_t host = prefix >= 32 ? 0 : 0xFFFFFFFFu >> prefix;
                TAddress broadcast = found.Address;
                for (int i = 0; i < 4; ++i)
                    broadcast[i] |= static_cast<std::uint8_t>(host >> (24 - 8 * i));
                found.Broadcast = broadcast;
            }
        }
    }
    return interfaces;
}

std::vector<std::string> AdaptersWithoutIPv4() {
    const std::vector<std::byte> adapters = IPv4Adapters();
    std::vector<std::string> bare;
    for (const auto* adapter = FirstAdapter(adapters); adapter; adapter = adapter->Next)
        if (adapter->OperStatus == IfOperStatusUp && !adapter->FirstUnicastAddress &&
            adapter->IfType != IF_TYPE_SOFTWARE_LOOPBACK)
            bare.push_back(Narrow(adapter->FriendlyName));
    return bare;
}

TBroadcastRoute RouteOfLimitedBroadcast() {
    // Windows gives the limited broadcast an on-link route on every adapter, so the routes'
    // choice is left to the system.
    return {};
}

TBroadcastRoute RouteTo(const TAddress&) {
    return {};
}

std::optional<bool> StrictReversePath(const std::string&) {
    // Windows has no such filter: a weak host takes what reaches any of its addresses.
    return std::nullopt;
}

bool IsBridge(const std::string&) {
    return false;
}

std::optional<std::string> MasterOf(const std::string&) {
    return std::nullopt;
}

std::string InterfaceName(unsigned index) {
    for (const TNetworkInterface& found : ListIPv4Interfaces())
        if (found.Index == index)
            return found.Name;
    return std::to_string(index);
}

} // namespace wg
