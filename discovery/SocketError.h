// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace wg {

// What a system socket error code means, independent of the platform's numbering.
enum class TSocketFault {
    Other,
    AccessDenied,
    AddressInUse,
    AddressNotAvailable,
    ConnectionRefused,
    ConnectionReset,
    HostDown,
    HostUnreachable,
    Interrupted,
    InvalidArgument,
    MessageTooLong,
    NetworkDown,
    NetworkReset,
    NetworkUnreachable,
    NoBufferSpace,
    NotASocket,
    NotSupported,
    TimedOut,
    TooManySockets,
    WouldBlock,
};

// Every failure of the discovery socket that reaches the user.
class ESocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ESocketError(const std::string& text, int code)
        : std::runtime_error(text)
        , Code(code) {}

    // The system's error code; 0 for the failures that have none.
    int SystemCode() const { return Code; }

private:
    int Code = 0;
};

// Implemented by the platform layer.
TSocketFault ClassifySocketError(int code);

// "Socket Error # <code>\r\n<description>"; an unknown code gives an empty second line.
std::string SocketErrorText(int code);

// The short description of SocketErrorText; empty for a code the table does not know.
std::string_view SocketErrorDescription(int code);

// Throws ESocketError with the code's text.
[[noreturn]] void ThrowSocketError(int code);

} // namespace wg
