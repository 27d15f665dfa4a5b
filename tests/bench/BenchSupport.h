// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

// What the benchmarks share: arrival bookkeeping and the process's resident memory.

#include "discovery/DiscoverySocket.h"

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace bench {

using Clock = std::chrono::steady_clock;

// What one receiver saw; written only by its receiving thread.
struct TArrivals {
    std::size_t Count = 0;
    Clock::time_point First;
    Clock::time_point Last;

    void Add() {
        Last = Clock::now();
        if (Count++ == 0)
            First = Last;
    }
};

inline long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace bench
