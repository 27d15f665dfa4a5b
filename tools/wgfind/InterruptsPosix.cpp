// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Interrupts.h"

#include <csignal>
#include <pthread.h>

namespace {

// Blocks the interrupts in this thread while it lives.
class TInterruptsBlocked {
public:
    TInterruptsBlocked() {
        sigset_t interrupts;
        sigemptyset(&interrupts);
        sigaddset(&interrupts, SIGINT);
        sigaddset(&interrupts, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &interrupts, &Previous);
    }
    ~TInterruptsBlocked() { pthread_sigmask(SIG_SETMASK, &Previous, nullptr); }
    TInterruptsBlocked(const TInterruptsBlocked&) = delete;
    TInterruptsBlocked& operator=(const TInterruptsBlocked&) = delete;

private:
    sigset_t Previous;
};

} // namespace

void CatchInterrupts() {
    struct sigaction action = {};
    action.sa_handler = RecordInterrupt;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a write blocked on a reader that does not read returns, and the program ends.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction inherited = {};
        sigaction(signal, nullptr, &inherited);
        // A shell starts background jobs with these ignored; they are to stay out of the job's way.
        if (inherited.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

void StartWithoutInterrupts(const std::function<void()>& start) {
    // A new thread starts with the mask of the thread that starts it.
    const TInterruptsBlocked blocked;
    start();
}
