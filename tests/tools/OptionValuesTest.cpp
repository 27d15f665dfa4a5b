// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using wg::cli::TBareUnit;

// Checks how command-line text becomes a duration or a whole number. A row pairs a text, and the
// unit a bare number takes, with the duration expected or with nothing when the text must be
// refused. One parameterised test feeds the rows through ParseWait, which builds a new parser per
// call and turns a refusal into an empty optional, so that accepted and refused texts share one
// comparison. Whole numbers need no parser and are checked by direct calls.
struct ValueCase {
    std::string Text;
    // Counts only for a number without a suffix: "2s" is 2 s even when this says Milliseconds.
    TBareUnit Bare;
    // Empty: refused.
    std::optional<std::chrono::milliseconds> Duration;
};

// GoogleTest finds this by the argument's type when it shows a row. The quotes keep an empty text
// or an inner space visible.
void PrintTo(const ValueCase& valueCase, std::ostream* out) {
    *out << "'" << valueCase.Text << "' "
         << (valueCase.Bare == TBareUnit::Seconds ? "in seconds" : "in milliseconds");
}

// Parses `--wait TEXT` with the range 0 to 1 hour; the duration, or nothing when refused.
std::optional<std::chrono::milliseconds> ParseWait(const ValueCase& valueCase) {
    CLI::App app;
    // Outside the accepted range, so a parse that stored nothing would return -1 ms and match no
    // row.
    std::chrono::milliseconds wait{-1};
    wg::cli::AddDuration(app, "-w,--wait", wait, valueCase.Bare, 0ms, 1h, "");
    // CLI11 takes a vector of arguments from the back, so the option's name comes after its value.
    std::vector<std::string> arguments{valueCase.Text, "--wait"};
    try {
        app.parse(arguments);
    } catch (const CLI::ValidationError& error) {
        // The refusal has to quote the text as it was typed. A mismatch is recorded without
        // leaving the function, so the row's duration is still compared.
        EXPECT_NE(std::string(error.what()).find("not '" + valueCase.Text + "'"),
                  std::string::npos);
        return std::nullopt;
    }
    return wait;
}

class DurationOption : public testing::TestWithParam<ValueCase> {};

TEST_P(DurationOption, TakesUnitsAndRefusesTheRest) {
    EXPECT_EQ(ParseWait(GetParam()), GetParam().Duration);
}

// Sub-millisecond values are rounded, not cut off: 0.0004 s is 0.4 ms and gives 0, while 0.0006 s
// is 0.6 ms and gives 1 ms. The upper bound itself is accepted, as "60m" and "1h" show, but
// 3600.001 s is refused for being one millisecond over.
INSTANTIATE_TEST_SUITE_P(
    Values, DurationOption,
    testing::Values(
        ValueCase{"2", TBareUnit::Seconds, 2s}, ValueCase{"2", TBareUnit::Milliseconds, 2ms},
        ValueCase{"0.5", TBareUnit::Seconds, 500ms}, ValueCase{"0.0004", TBareUnit::Seconds, 0ms},
        ValueCase{"0.0006", TBareUnit::Seconds, 1ms}, ValueCase{"500ms", TBareUnit::Seconds, 500ms},
        ValueCase{"2s", TBareUnit::Milliseconds, 2s}, ValueCase{"1.5m", TBareUnit::Seconds, 90s},
        ValueCase{"60m", TBareUnit::Seconds, 1h}, ValueCase{"1h", TBareUnit::Seconds, 1h},
        ValueCase{"0.5h", TBareUnit::Milliseconds, 30min},
        ValueCase{"3600.001", TBareUnit::Seconds, std::nullopt},
        ValueCase{"61m", TBareUnit::Seconds, std::nullopt},
        ValueCase{"99999999999999999999", TBareUnit::Seconds, std::nullopt},
        ValueCase{"", TBareUnit::Seconds, std::nullopt},
        ValueCase{"nan", TBareUnit::Seconds, std::nullopt},
        ValueCase{"inf", TBareUnit::Seconds, std::nullopt},
        ValueCase{"0x10", TBareUnit::Seconds, std::nullopt},
        ValueCase{"1e3", TBareUnit::Seconds, std::nullopt},
        ValueCase{"-1", TBareUnit::Seconds, std::nullopt},
        ValueCase{"+1", TBareUnit::Seconds, std::nullopt},
        ValueCase{".5", TBareUnit::Seconds, std::nullopt},
        ValueCase{"5.", TBareUnit::Seconds, std::nullopt},
        ValueCase{"5 s", TBareUnit::Seconds, std::nullopt},
        ValueCase{"5S", TBareUnit::Seconds, std::nullopt},
        ValueCase{"2h", TBareUnit::Seconds, std::nullopt}));

TEST(WholeNumber, DigitsInRangeOnly) {
    EXPECT_EQ(wg::cli::ParseWholeNumber("7", 1, 10), 7u);
    // A leading zero does not mean octal: that reading would give 8, which is also in range and
    // would go unnoticed without the exact value.
    EXPECT_EQ(wg::cli::ParseWholeNumber("010", 1, 10), 10u);
    // "0" and "11" lie just outside the range; the long last number does not fit in 64 bits and
    // must be refused, not wrapped.
    for (const char* refused :
         {"0", "11", "", "0x5", "5e0", "-1", "+1", " 5", "1.0", "99999999999999999999999"})
        EXPECT_EQ(wg::cli::ParseWholeNumber(refused, 1, 10), std::nullopt) << "'" << refused << "'";
}

} // namespace
