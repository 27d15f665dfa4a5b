// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "DroppedAnswers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

// The parameter pairs a count with the words expected for it, number and noun together, since the
// noun changes with the count.
class DroppedAnswers : public testing::TestWithParam<std::pair<std::uint64_t, std::string>> {};

TEST_P(DroppedAnswers, SaysHowManyAsDigitsAloneAsEveryOutputDoes) {
    EXPECT_EQ(DroppedAnswersText(GetParam().first),
              "the system dropped " + GetParam().second +
                  ": its receive queue was full; see Troubleshooting in the README");
}

// 1 is the singular, "1 answer". 999 and 1000 stand on either side of the point where digit
// grouping would begin: 1000 must not come out as "1,000", nor 1234567 with separators.
INSTANTIATE_TEST_SUITE_P(
    Counts, DroppedAnswers,
    testing::Values(std::pair<std::uint64_t, std::string>{1, "1 answer"},
                    std::pair<std::uint64_t, std::string>{999, "999 answers"},
                    std::pair<std::uint64_t, std::string>{1000, "1000 answers"},
                    std::pair<std::uint64_t, std::string>{3412, "3412 answers"},
                    std::pair<std::uint64_t, std::string>{1234567, "1234567 answers"}));

} // namespace
