#include "Interrupts.h"

#include <csignal>

void CatchInterrupts() {
    std::signal(SIGINT, RecordInterrupt);
    std::signal(SIGTERM, RecordInterrupt);
    std::signal(SIGBREAK, RecordInterrupt);
}

// The console runs its Ctrl+C handler on a thread of its own; there is nothing to keep away.
void StartWithoutInterrupts(const std::function<void()>& start) {
    start();
}
