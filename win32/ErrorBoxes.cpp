// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "win32/ErrorBoxes.h"

#include "rules/Messages.h"

namespace {

void ShowBox(HWND owner, std::string_view caption, std::string_view text, UINT icon) {
    // An owner is disabled while its box is open.
    MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

} // namespace

void ShowErrorBox(HWND owner, const std::exception& error) {
    ShowBox(owner, wg::ApplicationTitle, wg::MessageWithFullStop(error.what()), MB_ICONSTOP);
}

void ShowStartupFailureBox(const std::exception& error) {
    ShowBox(nullptr, wg::Texts::StartupFailureCaption.Source,
            wg::StartupFailureText(wg::Texts::StartupFailure.Source, wg::ErrorKind(error).Source,
                                   error.what()),
            MB_ICONSTOP | MB_TASKMODAL);
}

void ShowOpenFailedBox(HWND owner) {
    ShowBox(owner, wg::Texts::OpenFailedCaption.Source, wg::Texts::OpenFailed.Source, MB_ICONERROR);
}
