// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "ReplyPrinter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// build goes into both the text and the last part of the version, so the two agree. std::to_string
// takes the std::uint8_t as an int, so 7 gives "7" and not a control character.
TAnswer AnswerOf(const std::string& host, std::uint8_t build) {
    return {{host, "WrenGate v1.0.0." + std::to_string(build)}, {1, 0, 0, build}, "eth0", {}};
}

TEST(ReplyPrinter, UniqueRemembersAtMostItsBoundAndCountsTheRest) {
    std::ostringstream out;
    TReplyPrinter printer(out, TOutputFormat::Text, true, false, 2);
    for (const TAnswer& answer :
         {AnswerOf("10.0.0.1", 1), AnswerOf("10.0.0.1", 1), AnswerOf("10.0.0.2", 1),
          AnswerOf("10.0.0.2", 2), AnswerOf("10.0.0.3", 1), AnswerOf("10.0.0.1", 1)})
        EXPECT_TRUE(printer.Print(answer));
    EXPECT_EQ(out.str(), "10.0.0.1\tWrenGate v1.0.0.1\teth0\n"
                         "10.0.0.2\tWrenGate v1.0.0.1\teth0\n");
    EXPECT_EQ(printer.Printed(), 2u);
    EXPECT_EQ(printer.NotRemembered(), 2u);
}

// Line is only the beginning of the expected output, as far as the host in text and the time in
// JSON.
struct ChangeCase {
    TChange Change;
    TOutputFormat Format;
    std::string Line;
};

// Names the case in test lists.
void PrintTo(const ChangeCase& changeCase, std::ostream* out) {
    *out << changeCase.Line;
}

class ChangeLine : public testing::TestWithParam<ChangeCase> {};

// A watch's reader tells the changes apart by the sign or the event name alone.
TEST_P(ChangeLine, NamesItsChange) {
    std::ostringstream out;
    TReplyPrinter printer(out, GetParam().Format, false, false, 1);
    EXPECT_TRUE(printer.PrintChange(GetParam().Change, "12:00:00", AnswerOf("10.0.0.1", 7)));
    // Comparing just the first Line.size() characters leaves the rest of the line free to change
    // without breaking these cases.
    EXPECT_EQ(out.str().substr(0, GetParam().Line.size()), GetParam().Line);
}

// Each of the three changes appears in both formats, so a sign or event name mixed up in one
// format fails its own case.
INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeLine,
    testing::Values(ChangeCase{TChange::New, TOutputFormat::Text, "+\t12:00:00\t10.0.0.1\t"},
                    ChangeCase{TChange::Gone, TOutputFormat::Text, "-\t12:00:00\t10.0.0.1\t"},
                    ChangeCase{TChange::Changed, TOutputFormat::Text, "~\t12:00:00\t10.0.0.1\t"},
                    ChangeCase{TChange::New, TOutputFormat::Json,
                               R"({"kind": "event", "event": "new", "time": "12:00:00", )"},
                    ChangeCase{TChange::Gone, TOutputFormat::Json,
                               R"({"kind": "event", "event": "gone", "time": "12:00:00", )"},
                    ChangeCase{TChange::Changed, TOutputFormat::Json,
                               R"({"kind": "event", "event": "changed", "time": "12:00:00", )"}));

} // namespace
