// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Interrupts.h"

#include <csignal>

void CatchInterrupts() {
    for (const int signal : {SIGINT, SIGTERM, SIGBREAK})
        if (std::signal(signal, RecordInterrupt) == SIG_IGN)
            std::signal(signal, SIG_IGN);
}

// The console runs its Ctrl+C handler on a thread of its own; there is nothing to keep away.
void StartWithoutInterrupts(const std::function<void()>& start) {
    start();
}
