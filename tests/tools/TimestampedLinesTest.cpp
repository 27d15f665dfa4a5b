// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "TimestampedLines.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

// A line written in pieces gets one time, at its start; the next line its own.
TEST(TimestampedLines, EachLineBeginsWithTheLocalTimeOnce) {
    std::ostringstream target;
    TTimestampedLines stamped(target);
    std::ostream err(&stamped);
    err << "wgfind: eth1 is down";
    err << "; the devices behind it are not searched until it is back.\n";
    err << "wgfind: eth1 carries the requests again.\n" << std::flush;
    EXPECT_TRUE(std::regex_match(
        target.str(),
        std::regex(
            R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d\t)wgfind: eth1 is down; the devices behind it are not searched until it is back\.\n)"
            R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d\t)wgfind: eth1 carries the requests again\.\n)")))
        << target.str();
}

} // namespace
