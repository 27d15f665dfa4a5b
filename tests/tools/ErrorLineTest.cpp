// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "Output.h"
#include "discovery/SocketError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

struct ErrorLineCase {
    const char* Name;
    wg::ESocketError Error;
    std::string Line;
};

void PrintTo(const ErrorLineCase& lineCase, std::ostream* out) {
    *out << lineCase.Name;
}

class SocketErrorLine : public testing::TestWithParam<ErrorLineCase> {};

// A terminal line never ends in the empty description of a code the table lacks.
TEST_P(SocketErrorLine, IsOneLineWithADescription) {
    EXPECT_EQ(wg::cli::OneLine(GetParam().Error), GetParam().Line);
}

const ErrorLineCase ErrorLines[] = {
#ifndef _WIN32
    {"described",
     {wg::SocketErrorText(ENETUNREACH), ENETUNREACH},
     "Socket Error # 101 Network is unreachable."},
    {"undescribed", {wg::SocketErrorText(ENODEV), ENODEV}, "Socket Error # 19 No such device."},
#endif
    {"without code", wg::ESocketError("Not all bytes sent."), "Not all bytes sent."},
};

INSTANTIATE_TEST_SUITE_P(Errors, SocketErrorLine, testing::ValuesIn(ErrorLines));

} // namespace
