// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <functional>

// Ctrl+C and a request to terminate end the search, also while writing the output is blocked;
// unless they were ignored when the program started, and stay so.
void CatchInterrupts();

// The signal that asked the program to end, or 0.
int InterruptSignal();

// The handler the platform's CatchInterrupts installs: it only records the signal.
extern "C" void RecordInterrupt(int signal);

// Runs `start` so that the threads it starts leave the interrupts to the calling thread, which
// is the one that may be blocked writing the output.
void StartWithoutInterrupts(const std::function<void()>& start);
