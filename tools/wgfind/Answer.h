// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/DiscoveryDatagram.h"

#include <chrono>
#include <optional>
#include <string>

using TMilliseconds = std::chrono::duration<double, std::milli>;

// An answer as wgfind prints it.
struct TAnswer {
    wg::TDiscoveryEntry Entry;
    wg::TVersion Version;
    // Unknown on systems that do not tell it.
    std::optional<std::string> Interface;
    // From the request it answers to its arrival; unknown when no request went out before it.
    std::optional<TMilliseconds> RoundTrip;
};
