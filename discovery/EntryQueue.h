#pragma once

#include "DiscoveryDatagram.h"

#include <mutex>
#include <vector>

namespace wg {

// Hands entries from the listener thread to the thread that shows them, a burst at a time, so
// that the consumer is told once per burst rather than once per entry.
class TEntryQueue {
public:
    // Listener side. True when the consumer has to be told: the first entry since its last Take.
    bool Push(TDiscoveryEntry&& entry);
    // Consumer side: everything queued so far, in order.
    std::vector<TDiscoveryEntry> Take();
    // Drops what is queued; from now on nothing is queued or taken.
    void Close();

private:
    std::mutex Lock;
    std::vector<TDiscoveryEntry> Pending;
    bool ConsumerTold = false;
    bool Closed = false;
};

} // namespace wg
