// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "discovery/SocketError.h"

#include <iostream>
#include <string>
#include <string_view>

namespace wg::cli {

// Exit status for a command line that cannot be understood, and for output that cannot be
// written, as for any other error.
inline constexpr int UsageStatus = 2;

// Bytes written as two hex digits each, in the tools' output.
inline constexpr std::string_view HexDigits = "0123456789abcdef";

// Writes the text to the output (standard output unless a test gives its own) at once. False,
// after saying on standard error what could not be written and why, when that failed.
bool WriteOutput(const std::string& program, const std::string& what, const std::string& text,
                 std::ostream& out = std::cout);

// A message as one line for the terminal: its line breaks become spaces.
std::string OneLine(const std::string& message);

// A socket error as one line; where the project's table has no description for the system's
// code, the system's own text stands in, so that no error ends in an empty line.
std::string OneLine(const ESocketError& error);

} // namespace wg::cli
