// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "discovery/DiscoveryDatagram.h"
#include "rules/Texts.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace wg {

// The application's title: the window's caption, the task bar's name and the error box's caption.
inline constexpr std::string_view ApplicationTitle = Texts::ApplicationTitle.Source;

// A full stop is added unless the message is empty or already ends in a character whose code is
// at most that of "." (so ".", " ", a line break, "!", ")", "," and "-" end it as it is).
std::string MessageWithFullStop(std::string_view message);

// The start-up failure box's text: the kind of error, then its message, in `form` ("%1: %2" in
// English) with the kind given.
std::string StartupFailureText(std::string_view form, std::string_view kind,
                               std::string_view message);
// The kind of error the start-up failure box names.
const TText& ErrorKind(const std::exception& error);

// The address of a device's web interface: "http://%s/" with the device's address.
std::string BrowserAddress(std::string_view host);
// What Connect opens: the selected device's web interface, or nothing without a selection.
std::optional<std::string> AddressToOpen(const std::optional<TDiscoveryEntry>& selected);

} // namespace wg
