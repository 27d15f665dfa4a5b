// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "DiagnosisAdvice.h"

#include "discovery/DiscoveryDatagram.h"

// Words the diagnosis's advice with the `ip` command and the desktop's settings as plain text, and
// runs nothing: address and prefix length go into the command as given, and the firewall sentence
// takes its port from wg::DiscoveryPort.
std::string AddAddressCommand(const std::string& adapter, const std::string& address,
                              unsigned prefixLength) {
    return "ip addr add " + address + "/" + std::to_string(prefixLength) + " dev " + adapter;
}

std::string LinkLocalSetting() {
    return "set the connection to \"Link-Local Only\" in the desktop's network settings";
}

std::string FirewallHint() {
    return "a firewall must let the answers in: allow UDP from source port " +
           std::to_string(wg::DiscoveryPort) + ".";
}
