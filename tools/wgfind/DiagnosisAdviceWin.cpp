// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "DiagnosisAdvice.h"

#include "discovery/DiscoveryDatagram.h"

#include <cstdint>

namespace {

// "255.255.255.0": netsh takes the mask, not the prefix length.
std::string Mask(unsigned prefixLength) {
    // Shifting a 32-bit value by 32 is undefined, so prefix 0 is answered apart; a prefix above 32
    // would make the subtraction wrap. For 20, the ones move left by 12, which gives 0xFFFFF000.
    const std::uint32_t mask = prefixLength == 0 ? 0 : ~std::uint32_t{0} << (32 - prefixLength);
    std::string text;
    // Takes the octets from the highest down, with a dot after each but the last: 0xFFFFF000 gives
    // 255.255.240.0.
    for (int shift = 24; shift >= 0; shift -= 8)
        text += std::to_string((mask >> shift) & 0xFF) + (shift > 0 ? "." : "");
    return text;
}

} // namespace

std::string AddAddressCommand(const std::string& adapter, const std::string& address,
                              unsigned prefixLength) {
    // The quotes keep an adapter name with spaces, such as Ethernet 2, one argument.
    return "netsh interface ipv4 add address \"" + adapter + "\" " + address + " " +
           Mask(prefixLength);
}

std::string LinkLocalSetting() {
    return "add it in the adapter's settings (Network Connections, the adapter's Properties,\n"
           "Internet Protocol Version 4 (TCP/IPv4), Properties, Advanced, IP addresses)";
}

std::string FirewallHint() {
    return "Windows Defender Firewall must let the answers in: allow wgfind.exe on private "
           "networks,\nor UDP from source port " +
           std::to_string(wg::DiscoveryPort) +
           " (Windows Security, Firewall & network protection).";
}
