// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "ErrorBoxes.h"

#include "Messages.h"
#include "SocketError.h"

namespace {

// Turns failures into message boxes: the three outer functions choose caption, text and icon, and
// ShowBox converts the UTF-8 strings and shows them with a single OK button. The call returns only
// when the box is closed.
void ShowBox(HWND owner, std::string_view caption, const std::string& text, UINT icon) {
    // An owner is disabled while its box is open.
    MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

} // namespace

void ShowErrorBox(HWND owner, const std::exception& error) {
    ShowBox(owner, wg::ApplicationTitle, wg::MessageWithFullStop(error.what()), MB_ICONSTOP);
}

void ShowStartupFailureBox(const std::exception& error) {
    // The pointer form of dynamic_cast gives null for another type instead of throwing.
    const bool socket = dynamic_cast<const wg::ESocketError*>(&error) != nullptr;
    ShowBox(nullptr, wg::StartupFailureCaption,
            wg::StartupFailureText(socket ? "Socket error" : "Error", error.what()),
            MB_ICONSTOP | MB_TASKMODAL);
}

void ShowOpenFailedBox(HWND owner) {
    ShowBox(owner, wg::OpenFailedCaption, std::string(wg::OpenFailedMessage), MB_ICONERROR);
}
