// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>
#include <vector>

namespace wg {

// Hands items from the listener thread to the thread that uses them, a burst at a time: the
// consumer is either told once per burst (Push's result) or waits for one (TakeWaiting). At most
// `most` items wait; those beyond are dropped and counted, so a flood cannot exhaust memory.
template <typename TItem> class TBoundedQueue {
public:
    explicit TBoundedQueue(std::size_t most = std::numeric_limits<std::size_t>::max())
        : Most(most) {}

    // Listener side. True when the consumer has to be told: the first item since its last Take.
    bool Push(TItem&& item) {
        std::lock_guard guard(Lock);
        if (Closed)
            return false;
        if (Pending.size() >= Most) {
            ++DroppedCount;
            return false;
        }
        Pending.push_back(std::move(item));
        Arrived.notify_one();
        if (ConsumerTold)
            return false;
        ConsumerTold = true;
        return true;
    }

    // Consumer side: everything queued so far, in order.
    std::vector<TItem> Take() {
        std::lock_guard guard(Lock);
        return TakeLocked();
    }

    // Consumer side: as Take, once something is queued or `until` has come.
    std::vector<TItem> TakeWaiting(std::chrono::steady_clock::time_point until) {
        std::unique_lock guard(Lock);
        Arrived.wait_until(guard, until, [&] { return !Pending.empty() || Closed; });
        return TakeLocked();
    }

    // Consumer side: whether anything is queued for the next Take.
    bool HasPending() const {
        std::lock_guard guard(Lock);
        return !Pending.empty();
    }

    // How many items were dropped because `most` were waiting.
    std::size_t Dropped() const {
        std::lock_guard guard(Lock);
        return DroppedCount;
    }

    // Drops what is queued; from now on nothing is queued or taken.
    void Close() {
        std::lock_guard guard(Lock);
        Closed = true;
        Pending.clear();
        Arrived.notify_all();
    }

private:
    std::vector<TItem> TakeLocked() {
        std::vector<TItem> taken;
        if (Closed)
            return taken;
        taken.swap(Pending);
        ConsumerTold = false;
        return taken;
    }

    const std::size_t Most;
    mutable std::mutex Lock;
    std::condition_variable Arrived;
    std::vector<TItem> Pending;
    std::size_t DroppedCount = 0;
    bool ConsumerTold = false;
    bool Closed = false;
};

} // namespace wg
