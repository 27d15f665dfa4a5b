// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "SendHealth.h"

#include <algorithm>

std::vector<std::string> TSendHealth::Tell(const TSearchSends& search) {
    std::vector<std::string> lines;
    const auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (const std::string& name : search.Carried) {
        TAdapter& adapter = Adapters[name];
        if (!adapter.Carrying && adapter.StopTold)
            lines.push_back(name + " carries the requests again.");
        adapter = {};
    }
    for (const auto& [name, failure] : search.Failed) {
        TAdapter& adapter = Adapters[name];
        if (adapter.Carrying) {
            lines.push_back(failure);
            adapter.StopTold = true;
        }
        adapter.Carrying = false;
    }
    for (auto& [name, adapter] : Adapters) {
        // Those that failed this search are not carrying any more, and were told above.
        if (!adapter.Carrying || listed(search.Carried, name))
            continue;
        adapter.Carrying = false;
        adapter.StopTold = Answered.contains(name);
        if (adapter.StopTold)
            lines.push_back(name +
                            (listed(search.Down, name) ? " is down or has no link" : " is gone") +
                            "; the devices behind it are not searched until it is back.");
    }
    // Once an adapter has carried the requests, the lines about it tell why none goes out.
    if (!search.Carried.empty())
        NoWayOutTold = false;
    else if (search.NoWayOut && !NoWayOutTold && Adapters.empty()) {
        lines.push_back(*search.NoWayOut);
        NoWayOutTold = true;
    }
    return lines;
}
