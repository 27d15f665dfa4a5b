/*
 * Guards the pending list with one mutex: Take swaps it out and clears ConsumerTold in the same
 * locked step, so the next Push returns true again and no entry waits unannounced.
 */
#include "EntryQueue.h"

namespace wg {

bool TEntryQueue::Push(TDiscoveryEntry&& entry) {
    std::lock_guard guard(Lock);
    if (Closed)
        return false;
    Pending.push_back(std::move(entry));
    if (ConsumerTold)
        return false;
    ConsumerTold = true;
    return true;
}

std::vector<TDiscoveryEntry> TEntryQueue::Take() {
    std::vector<TDiscoveryEntry> taken;
    std::lock_guard guard(Lock);
    if (Closed)
        return taken;
    taken.swap(Pending);
    ConsumerTold = false;
    return taken;
}

void TEntryQueue::Close() {
    std::lock_guard guard(Lock);
    Closed = true;
    Pending.clear();
}

} // namespace wg
