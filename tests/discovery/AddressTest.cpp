// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Endpoint.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct AddressCase {
    const char* Name;
    const char* Text;
    std::optional<wg::TAddress> Expected;
};

// Names the row in the test's name.
void PrintTo(const AddressCase& addressCase, std::ostream* out) {
    *out << addressCase.Name;
}

class AddressText : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressText, IsFourDecimalNumbersToTwoHundredFiftyFiveAndNothingElse) {
    const auto& expected = GetParam().Expected;
    EXPECT_EQ(wg::ParseAddress(GetParam().Text), expected) << GetParam().Text;
    // What is taken reads back from the text the program shows for it.
    if (expected) {
        EXPECT_EQ(wg::ParseAddress(wg::FormatAddress(*expected)), expected);
    }
}

// Leading zeros are decimal, as the program shows addresses, never octal as inet_aton reads them.
INSTANTIATE_TEST_SUITE_P(
    Texts, AddressText,
    testing::Values(AddressCase{"plain", "192.168.1.20", wg::TAddress{192, 168, 1, 20}},
                    AddressCase{"edges", "0.0.0.0", wg::TAddress{0, 0, 0, 0}},
                    AddressCase{"broadcast", "255.255.255.255", wg::TAddress{255, 255, 255, 255}},
                    AddressCase{"leading zeros", "010.001.000.009", wg::TAddress{10, 1, 0, 9}},
                    AddressCase{"256", "10.0.0.256", std::nullopt},
                    AddressCase{"a huge part", "10.0.0.4294967297", std::nullopt},
                    AddressCase{"empty", "", std::nullopt},
                    AddressCase{"an empty part", "10..0.1", std::nullopt},
                    AddressCase{"three parts", "10.0.1", std::nullopt},
                    AddressCase{"five parts", "10.0.0.1.5", std::nullopt},
                    AddressCase{"a trailing dot", "10.0.0.1.", std::nullopt},
                    AddressCase{"a leading space", " 10.0.0.1", std::nullopt},
                    AddressCase{"a space inside", "10.0. 0.1", std::nullopt},
                    AddressCase{"a trailing space", "10.0.0.1 ", std::nullopt},
                    AddressCase{"a plus sign", "+10.0.0.1", std::nullopt},
                    AddressCase{"a minus sign", "10.-0.0.1", std::nullopt},
                    AddressCase{"hexadecimal", "0x0a.0.0.1", std::nullopt},
                    AddressCase{"a port", "10.0.0.1:80", std::nullopt}));

} // namespace
