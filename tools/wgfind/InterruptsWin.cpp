#include "Interrupts.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t Caught = 0;

extern "C" void OnInterrupt(int signal) {
    Caught = signal;
}

} // namespace

void CatchInterrupts() {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::signal(SIGBREAK, OnInterrupt);
}

int InterruptSignal() {
    return Caught;
}

// The console runs its Ctrl+C handler on a thread of its own; there is nothing to keep away.
void StartWithoutInterrupts(const std::function<void()>& start) {
    start();
}
