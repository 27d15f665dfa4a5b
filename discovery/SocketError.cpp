// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "discovery/SocketError.h"

namespace wg {

namespace {

// Each text is a string literal, so the view returned stays valid for the whole run. With no
// default label, a compiler that checks enum switches can point out a fault added without a text.
std::string_view Describe(TSocketFault fault) {
    switch (fault) {
    case TSocketFault::AccessDenied:
        return "Permission denied.";
    case TSocketFault::AddressInUse:
        return "Address already in use.";
    case TSocketFault::AddressNotAvailable:
        return "Cannot assign requested address.";
    case TSocketFault::ConnectionRefused:
        return "Connection refused.";
    case TSocketFault::ConnectionReset:
        return "Connection reset by peer.";
    case TSocketFault::HostDown:
        return "Host is down.";
    case TSocketFault::HostUnreachable:
        return "No route to host.";
    case TSocketFault::Interrupted:
        return "Interrupted system call.";
    case TSocketFault::InvalidArgument:
        return "Invalid argument.";
    case TSocketFault::MessageTooLong:
        return "Message too long.";
    case TSocketFault::NetworkDown:
        return "Network is down.";
    case TSocketFault::NetworkReset:
        return "Net dropped connection or reset.";
    case TSocketFault::NetworkUnreachable:
        return "Network is unreachable.";
    case TSocketFault::NoBufferSpace:
        return "No buffer space available.";
    case TSocketFault::NotASocket:
        return "Socket operation on non-socket.";
    case TSocketFault::NotSupported:
        return "Operation not supported.";
    case TSocketFault::TimedOut:
        return "Connection timed out.";
    case TSocketFault::TooManySockets:
        return "Too many open files.";
    case TSocketFault::WouldBlock:
        return "Operation would block.";
    case TSocketFault::Other:
        break;
    }
    // Reached for Other, and for a value that matches no enumerator; callers get an empty view,
    // not an error.
    return {};
}

} // namespace

// The platform's number is turned into a fault first, so codes that share a fault share its text.
std::string_view SocketErrorDescription(int code) {
    return Describe(ClassifySocketError(code));
}

// The view is copied into a string because + may not join the two types. A code of 110 classified
// as TimedOut gives "Socket Error # 110\r\nConnection timed out."
std::string SocketErrorText(int code) {
    return "Socket Error # " + std::to_string(code) + "\r\n" +
           std::string(SocketErrorDescription(code));
}

// The number travels beside the text, so a handler can read it from SystemCode() without parsing
// the message.
void ThrowSocketError(int code) {
    throw ESocketError(SocketErrorText(code), code);
}

} // namespace wg
