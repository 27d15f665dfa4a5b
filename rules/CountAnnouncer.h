// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "rules/CountAnnouncementSchedule.h"

#include <optional>
#include <string>

namespace wg {

// What a screen reader is told of the list's count, and when: an emptied list at once, for the
// user who asked for it; arrivals once the count has settled; never the same count twice in a
// row, also not one the reader has just heard with the list as it got the focus.
class TCountAnnouncer {
public:
    using TClock = TCountAnnouncementSchedule::TClock;

    // `known` is what the reader learns with the window itself, and so is not said.
    explicit TCountAnnouncer(std::string known);

    // The list was emptied: the text to say now, if the reader does not have it already.
    std::optional<std::string> Emptied(std::string text);
    // The list grew and now counts `text`: when DueNow is to be asked.
    TClock::time_point Grew(TClock::time_point now, std::string text);
    // The due time has come: the text to say, if the reader does not have it already.
    std::optional<std::string> DueNow();
    // The list got the focus, counting `text`: the description to give it so that the reader
    // hears the count with the list, which then is not said again; nothing when a row is
    // selected, since the reader then reads the row.
    std::optional<std::string> ListFocused(bool rowSelected, std::string text);

    std::optional<TClock::time_point> Due() const { return Schedule.Due(); }
    const std::string& Known() const { return Said; }

private:
    std::optional<std::string> SayPending();

    TCountAnnouncementSchedule Schedule;
    std::string Pending;
    std::string Said;
};

} // namespace wg
