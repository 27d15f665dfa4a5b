// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "Output.h"

#include <cerrno>
#include <cstring>
#include <system_error>

namespace wg::cli {

bool WriteOutput(const std::string& program, const std::string& what, const std::string& text,
                 std::ostream& out) {
    // A text longer than the stream's buffer fails while it is written, not at the flush.
    errno = 0;
    if (out << text << std::flush)
        return true;
    std::cerr << program << ": cannot write " << what << ": "
              << (errno != 0 ? std::strerror(errno) : "the output failed") << "\n";
    return false;
}

std::string OneLine(const std::string& message) {
    std::string line;
    line.reserve(message.size());
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        // A "\r\n" pair becomes one space, at its "\n".
        if (c == '\r' && i + 1 < message.size() && message[i + 1] == '\n')
            continue;
        line += c == '\r' || c == '\n' ? ' ' : c;
    }
    return line;
}

std::string OneLine(const ESocketError& error) {
    std::string line = OneLine(std::string(error.what()));
    if (const int code = error.SystemCode(); code != 0 && SocketErrorDescription(code).empty())
        line += std::system_category().message(code) + ".";
    return line;
}

} // namespace wg::cli
