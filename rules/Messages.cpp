// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/Messages.h"

#include "discovery/SocketError.h"

namespace wg {

// Builds the texts and addresses shown or opened for the user from the values passed in, with no
// state kept between calls.
std::string MessageWithFullStop(std::string_view message) {
    std::string shown(message);
    // Where char is signed, a UTF-8 byte above 127 would compare as negative and the message would
    // get no full stop without the cast.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.')
        shown += '.';
    return shown;
}

std::string StartupFailureText(std::string_view form, std::string_view kind,
                               std::string_view message) {
    return Filled(form, kind, MessageWithFullStop(message));
}

const TText& ErrorKind(const std::exception& error) {
    // The pointer form of dynamic_cast yields null for other errors instead of throwing.
    return dynamic_cast<const ESocketError*>(&error) ? Texts::SocketErrorKind : Texts::ErrorKind;
}

std::string BrowserAddress(std::string_view host) {
    return "http://" + std::string(host) + "/";
}

std::optional<std::string> AddressToOpen(const std::optional<TDiscoveryEntry>& selected) {
    if (!selected)
        return std::nullopt;
    return BrowserAddress(selected->Host);
}

} // namespace wg
