// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/CommandRules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// What the shell's open call returns: an error code of 32 or less, or a larger value on success.
TEST(HandOff, FailsForEveryResultUpTo32) {
    for (std::uintptr_t failed : {0U, 2U, 5U, 31U, 32U})
        EXPECT_TRUE(wg::HandOffFailed(failed)) << failed;
    for (std::uintptr_t opened : {33U, 42U, 0x10000U})
        EXPECT_FALSE(wg::HandOffFailed(opened)) << opened;
}

} // namespace
