// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "NamedCase.h"
#include "ReplyPrinter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct JsonCase {
    const char* Name;
    std::string Text;
    std::string Json;
};

using wgtest::PrintTo;

class JsonStringOf : public testing::TestWithParam<JsonCase> {};

// Names come from interfaces and versions the system and the devices give: whatever their bytes,
// the line must stay valid JSON and valid UTF-8.
TEST_P(JsonStringOf, IsValidUtf8Json) {
    EXPECT_EQ(JsonString(GetParam().Text), GetParam().Json);
}

// Every byte of a malformed sequence is replaced on its own: E0 80 80 is overlong and gives three
// replacements, F4 90 80 80 lies above U+10FFFF and gives four. A sequence cut short at the end of
// the text is replaced too. The delete byte is escaped although JSON would allow it as it is. The
// "1" after \xff is a separate literal because a hex escape would otherwise take it in as another
// digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringOf,
    testing::Values(JsonCase{"plain", "eth0", R"("eth0")"},
                    JsonCase{"quote_and_backslash", R"(a"b\c)", R"("a\"b\\c")"},
                    JsonCase{"control_byte", "a\x01z", R"("a\u0001z")"},
                    JsonCase{"last_control_byte", "\x1f", R"("\u001f")"},
                    JsonCase{"delete_byte", "\x7f", R"("\u007f")"},
                    JsonCase{"two_byte_letter_kept", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
                    JsonCase{"four_byte_letter_kept", "\xf0\x9f\x90\xa6", "\"\xf0\x9f\x90\xa6\""},
                    JsonCase{"lone_ff",
                             "e\xff"
                             "1",
                             R"("e\ufffd1")"},
                    JsonCase{"overlong_c0", "\xc0\x80", R"("\ufffd\ufffd")"},
                    JsonCase{"overlong_c1", "\xc1\xbf", R"("\ufffd\ufffd")"},
                    JsonCase{"overlong_e0", "\xe0\x80\x80", R"("\ufffd\ufffd\ufffd")"},
                    JsonCase{"surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
                    JsonCase{"above_u10ffff", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
                    JsonCase{"bad_third_byte", "\xe2\x82\xc0", R"("\ufffd\ufffd\ufffd")"},
                    JsonCase{"cut_short", "a\xc3", R"("a\ufffd")"}));

} // namespace
