// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/CountAnnouncer.h"

#include <utility>

namespace wg {

// Holds the list's latest count text and the one the reader last heard, and hands out a text to
// say only when they differ. Grew stores a text and sets the due time; Emptied and DueNow end in
// SayPending, which clears it.
TCountAnnouncer::TCountAnnouncer(std::string known)
    : Pending(known)
    , Said(std::move(known)) {}

std::optional<std::string> TCountAnnouncer::SayPending() {
    // Cleared even when nothing is said, or a count that returned to the heard one would stay due.
    Schedule.Said();
    if (Pending == Said)
        return std::nullopt;
    Said = Pending;
    return Said;
}

std::optional<std::string> TCountAnnouncer::Emptied(std::string text) {
    Pending = std::move(text);
    return SayPending();
}

TCountAnnouncer::TClock::time_point TCountAnnouncer::Grew(TClock::time_point now,
                                                          std::string text) {
    Pending = std::move(text);
    return Schedule.Grew(now);
}

std::optional<std::string> TCountAnnouncer::DueNow() {
    if (!Schedule.Due())
        return std::nullopt;
    return SayPending();
}

std::optional<std::string> TCountAnnouncer::ListFocused(bool rowSelected, std::string text) {
    if (rowSelected)
        return std::nullopt;
    Said = text;
    // What was due is what the reader now hears; a later arrival waits afresh.
    if (Pending == Said)
        Schedule.Said();
    return text;
}

} // namespace wg
