// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "NamedCase.h"
#include "discovery/Endpoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct AddressCase {
    const char* Name;
    const char* Text;
    wg::TAddress Address;
};

using wgtest::PrintTo;

class AddressText : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressText, IsTakenAndReadsBackFromTheTextShownForIt) {
    EXPECT_EQ(wg::ParseAddress(GetParam().Text), GetParam().Address);
    EXPECT_EQ(wg::ParseAddress(wg::FormatAddress(GetParam().Address)), GetParam().Address);
}

// Leading zeros are decimal, as the program shows addresses, never octal as inet_aton reads them.
INSTANTIATE_TEST_SUITE_P(
    Texts, AddressText,
    testing::Values(AddressCase{"plain", "192.168.1.20", {192, 168, 1, 20}},
                    AddressCase{"edges", "0.0.0.0", {0, 0, 0, 0}},
                    AddressCase{"broadcast", "255.255.255.255", {255, 255, 255, 255}},
                    AddressCase{"leading zeros", "010.001.000.009", {10, 1, 0, 9}}));

class NotAnAddress : public testing::TestWithParam<const char*> {};

TEST_P(NotAnAddress, IsRefused) {
    EXPECT_EQ(wg::ParseAddress(GetParam()), std::nullopt);
}

// A part above 255 (also one that overflows 32 bits), no text, an empty part, three or five
// parts, a trailing dot, spaces before, inside and after, signs, hexadecimal and a port.
constexpr const char* NotAddresses[] = {"10.0.0.256", "10.0.0.4294967297", "",          "10..0.1",
                                        "10.0.1",     "10.0.0.1.5",        "10.0.0.1.", " 10.0.0.1",
                                        "10.0. 0.1",  "10.0.0.1 ",         "+10.0.0.1", "10.-0.0.1",
                                        "0x0a.0.0.1", "10.0.0.1:80"};
INSTANTIATE_TEST_SUITE_P(Texts, NotAnAddress, testing::ValuesIn(NotAddresses));

} // namespace
