// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/SocketError.h"
#include "discovery/SocketPlatform.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Checks the text wg::SocketErrorText gives for a system error code: the number, a line break and
// a description. The codes are passed by their system names while the texts spell the numbers out,
// so each platform has its own table.
struct ErrorTextCase {
    int Code;
    const char* Text;
};

// Names the case in test lists.
void PrintTo(const ErrorTextCase& errorCase, std::ostream* out) {
    *out << "code " << errorCase.Code;
}

class SocketErrorText : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(SocketErrorText, NamesCodeAndDescription) {
    EXPECT_EQ(wg::SocketErrorText(GetParam().Code), GetParam().Text);
}

// The system's own numbers: errno values here, WSAE codes on Windows.
const ErrorTextCase ErrorTexts[] = {
#ifdef _WIN32
    {WSAENETUNREACH, "Socket Error # 10051\r\nNetwork is unreachable."},
    {WSAENETDOWN, "Socket Error # 10050\r\nNetwork is down."},
    {WSAEHOSTUNREACH, "Socket Error # 10065\r\nNo route to host."},
    {WSAEACCES, "Socket Error # 10013\r\nPermission denied."},
#else
    {ENETUNREACH, "Socket Error # 101\r\nNetwork is unreachable."},
    {ENETDOWN, "Socket Error # 100\r\nNetwork is down."},
    {EHOSTUNREACH, "Socket Error # 113\r\nNo route to host."},
    {EACCES, "Socket Error # 13\r\nPermission denied."},
#endif
    {9999, "Socket Error # 9999\r\n"},
};

// The table ends with 9999, a code without a description here: its text must still name the number
// and end right after the line break.
INSTANTIATE_TEST_SUITE_P(Codes, SocketErrorText, testing::ValuesIn(ErrorTexts));

} // namespace
