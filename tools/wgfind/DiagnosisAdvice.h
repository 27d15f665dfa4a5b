// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include <string>

// The diagnosis's advice in the terms of the system it runs on: its commands and its settings.

// How to give `adapter` the address `address`/`prefixLength`, as a command line.
std::string AddAddressCommand(const std::string& adapter, const std::string& address,
                              unsigned prefixLength);
// Where in the system's settings a link-local address is given instead, as a sentence's end.
std::string LinkLocalSetting();
// What a firewall on this machine must let in, as a sentence.
std::string FirewallHint();
