// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Interrupts.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t Caught = 0;

} // namespace

extern "C" void RecordInterrupt(int signal) {
    Caught = signal;
}

int InterruptSignal() {
    return Caught;
}
