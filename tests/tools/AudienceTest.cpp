// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Audience.h"

#include "NamedCase.h"
#include "discovery/SocketError.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using wg::TAddress;

// A host with two adapters, each in a subnet of its own, and a second address on the first.
std::vector<wg::TNetworkInterface> Host() {
    // The first two entries share the name eth0 and the number 2, which makes them one adapter
    // with two addresses, while eth1 has 3. The Arrival values in the table below are these
    // numbers, so renumbering an entry here changes what the cases mean.
    std::vector<wg::TNetworkInterface> interfaces(3);
    interfaces[0] = {"eth0", 2, {10, 0, 0, 2}, TAddress{10, 0, 0, 255}, 24, true, false};
    interfaces[1] = {"eth0", 2, {192, 168, 1, 2}, TAddress{192, 168, 1, 255}, 24, true, false};
    interfaces[2] = {"eth1", 3, {10, 0, 1, 2}, TAddress{10, 0, 1, 255}, 24, true, false};
    return interfaces;
}

struct AudienceCase {
    const char* Name;
    TAddress Bound;
    TAddress Destination;
    // Number of the interface the datagram came in through, 2 for eth0 or 3 for eth1 as in Host().
    unsigned Arrival;
    bool Hears;
};

using wgtest::PrintTo;

class DeviceAudience : public testing::TestWithParam<AudienceCase> {};

TEST_P(DeviceAudience, HearsItsOwnAddressAndItsInterfacesBroadcastsOnly) {
    // The audience is built from the bound address and the whole host, so it has to work out for
    // itself which of the three entries the address belongs to.
    const TAudience audience(GetParam().Bound, Host());
    EXPECT_EQ(audience.Hears(GetParam().Destination, GetParam().Arrival), GetParam().Hears);
}

constexpr TAddress Eth0{10, 0, 0, 2};
constexpr TAddress Unbound{};

INSTANTIATE_TEST_SUITE_P(
    Requests, DeviceAudience,
    testing::Values(
        AudienceCase{"its own address", Eth0, Eth0, 2, true},
        AudienceCase{"its own address, come in through the other adapter", Eth0, Eth0, 3, true},
        AudienceCase{"the other adapter's address", Eth0, {10, 0, 1, 2}, 3, false},
        AudienceCase{"its adapter's other address", Eth0, {192, 168, 1, 2}, 2, false},
        AudienceCase{"the limited broadcast on its adapter", Eth0, {255, 255, 255, 255}, 2, true},
        AudienceCase{
            "the limited broadcast on the other adapter", Eth0, {255, 255, 255, 255}, 3, false},
        AudienceCase{"its subnet's broadcast", Eth0, {10, 0, 0, 255}, 2, true},
        AudienceCase{"the other subnet's broadcast", Eth0, {10, 0, 1, 255}, 3, false},
        AudienceCase{"unbound: any address", Unbound, {10, 0, 1, 2}, 3, true},
        AudienceCase{"unbound: any broadcast", Unbound, {255, 255, 255, 255}, 3, true}));

TEST(DeviceAudience, AnAddressNoAdapterHasIsAnError) {
    EXPECT_THROW(TAudience({10, 9, 9, 9}, Host()), wg::ESocketError);
}

} // namespace
