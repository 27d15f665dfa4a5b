/*
 * Reduces a list of interface addresses to the interfaces that can broadcast, or tells whether a
 * given one can.
 */
#include "NetworkInterfaces.h"

#include <algorithm>

namespace wg {

std::vector<unsigned> BroadcastInterfaces(const std::vector<TNetworkInterface>& interfaces) {
    std::vector<unsigned> indexes;
    for (const TNetworkInterface& found : interfaces)
        if (found.CanBroadcast())
            indexes.push_back(found.Index);
    // unique drops only neighbours, so an interface with two addresses needs the sort first: 3, 2,
    // 3 becomes 2, 3.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}

bool CanBroadcastThrough(const std::vector<TNetworkInterface>& interfaces, unsigned index) {
    return std::ranges::any_of(interfaces, [&](const TNetworkInterface& found) {
        return found.Index == index && found.CanBroadcast();
    });
}

} // namespace wg
