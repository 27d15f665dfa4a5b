/*
 * Chooses the interface indexes for a request. With neither a name nor EachInterface the answer is
 * 0 alone, and no interfaces are listed; otherwise the IPv4 interfaces are listed, narrowed to the
 * name if there is one, and passed through wg::BroadcastInterfaces. The result is never empty:
 * that case throws.
 */
#include "RequestInterfaces.h"

#include "NetworkInterfaces.h"

#include <algorithm>
#include <stdexcept>

std::vector<unsigned> RequestInterfaces(const TFindOptions& options) {
    if (!options.EachInterface && options.Interface.empty())
        return {0};
    std::vector<wg::TNetworkInterface> interfaces = wg::ListIPv4Interfaces();
    if (!options.Interface.empty()) {
        std::erase_if(interfaces, [&](const wg::TNetworkInterface& found) {
            return found.Name != options.Interface;
        });
        const std::string named = "the network interface '" + options.Interface + "'";
        if (interfaces.empty())
            throw std::runtime_error("there is no network interface called '" + options.Interface +
                                     "' with an IPv4 address; see wgfind --diagnose");
        // Tested before broadcasting, so that a downed interface is reported as down.
        if (std::none_of(interfaces.begin(), interfaces.end(),
                         [](const wg::TNetworkInterface& found) { return found.Up; }))
            throw std::runtime_error(named + " is down or has no link");
        if (wg::BroadcastInterfaces(interfaces).empty())
            throw std::runtime_error(named + " cannot broadcast");
    }
    const std::vector<unsigned> indexes = wg::BroadcastInterfaces(interfaces);
    // Reached only without a name, since a named interface that cannot broadcast has thrown above.
    if (indexes.empty())
        throw std::runtime_error("no network interface can broadcast; see wgfind --diagnose");
    return indexes;
}
