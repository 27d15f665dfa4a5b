// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <string>
#include <string_view>

namespace wg {

// The application's title: the window's caption, the task bar's name and the error box's caption.
inline constexpr std::string_view ApplicationTitle = "WrenGate Discovery";
inline constexpr std::string_view StartupFailureCaption = "Application Error";
inline constexpr std::string_view OpenFailedCaption = "Error";
inline constexpr std::string_view OpenFailedMessage = "Unable to open the web interface";

// A full stop is added unless the message is empty or already ends in a character whose code is
// at most that of "." (so ".", " ", a line break, "!", ")", "," and "-" end it as it is).
std::string MessageWithFullStop(std::string_view message);

// The start-up failure box's text: the kind of error, then its message.
std::string StartupFailureText(std::string_view kind, std::string_view message);

// The address of a device's web interface: "http://%s/" with the device's address.
std::string BrowserAddress(std::string_view host);

} // namespace wg
