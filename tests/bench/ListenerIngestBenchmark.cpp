// How many replies per second the discovery listener takes from a flood, against a bare receive
// loop on the same loopback link in the same run. The sender floods as fast as it can, so the
// system drops what a receiver cannot take; the rate is what arrived over the time it took.
// Prints figures; asserts nothing.
//
//   listener_ingest_benchmark [--replies N] [--runs N]

#include "BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using namespace bench;

TArrivals ThroughListener(std::size_t count) {
    TArrivals arrivals;
    wg::TDiscoverySocket socket([&](wg::TDiscoveryEntry&&, unsigned) { arrivals.Add(); },
                                wg::TDiscoveryOptions{{Loopback, 9}});
    socket.Open();
    Flood({Loopback, socket.LocalEndpoint().Port}, count);
    Drain();
    socket.Close();
    return arrivals;
}

struct TFigures {
    double MedianRate = 0;
    double MedianShare = 0;
};

TFigures Measure(const std::function<TArrivals(std::size_t)>& receiver, std::size_t count,
                 int runs) {
    std::vector<double> rates;
    std::vector<double> shares;
    for (int run = 0; run < runs; ++run) {
        const TArrivals arrivals = receiver(count);
        rates.push_back(arrivals.PerSecond());
        shares.push_back(static_cast<double>(arrivals.Count) / count);
    }
    std::sort(rates.begin(), rates.end());
    std::sort(shares.begin(), shares.end());
    return {rates[rates.size() / 2], shares[shares.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 200000;
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--replies") == 0)
            count = std::stoul(argv[i + 1]);
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::stoi(argv[i + 1]));
    }
    const TFigures bare = Measure(ThroughBareLoop, count, runs);
    const TFigures listener = Measure(ThroughListener, count, runs);
    std::printf("flood                     %zu replies of 16 bytes on loopback, median of %d\n",
                count, runs);
    std::printf("bare receive loop         %.0f replies/s (%.0f %% arrived)\n", bare.MedianRate,
                bare.MedianShare * 100);
    std::printf("discovery listener        %.0f replies/s (%.0f %% arrived)\n", listener.MedianRate,
                listener.MedianShare * 100);
    std::printf("listener / bare loop      %.2f\n",
                bare.MedianRate > 0 ? listener.MedianRate / bare.MedianRate : 0.0);
    return 0;
}
