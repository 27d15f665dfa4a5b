// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// How one search's requests went out, adapter by adapter.
struct TSearchSends {
    // Adapters through which a request went out.
    std::vector<std::string> Carried;
    // Adapters whose every send failed, each with the line that tells the first failure.
    std::vector<std::pair<std::string, std::string>> Failed;
    // Adapters left out because they are down or have no link.
    std::vector<std::string> Down;
    // What kept every request in, when nothing could carry one.
    std::optional<std::string> NoWayOut;
};

// A watch goes on through a dropped link, a removed adapter or a firewall that refuses it, where
// a single search fails: what changed is told on one line when an adapter stops carrying the
// requests and on one when it carries them again, not at every search. An adapter is taken to
// carry them until a search shows otherwise; one that is down from the start is no news, and so
// is a link that comes and goes on an adapter no answer ever came through (a container host's
// bridge, which every container start takes down and up). A refused send is always told.
class TSendHealth {
public:
    // The lines to tell after a search.
    std::vector<std::string> Tell(const TSearchSends& search);
    // A device's answer came in through the adapter.
    void AnswerCameThrough(const std::string& adapter) { Answered.insert(adapter); }

private:
    struct TAdapter {
        bool Carrying = true;
        // That it stopped was told, so that it carries again is news too.
        bool StopTold = false;
    };
    // Every adapter seen carrying the requests.
    std::map<std::string, TAdapter> Adapters;
    std::set<std::string> Answered;
    bool NoWayOutTold = false;
};
