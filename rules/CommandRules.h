// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <cstdint>

namespace wg {

// Connect has something to open only while a row is selected.
constexpr bool ConnectEnabled(int selectedCount) {
    return selectedCount > 0;
}

// The idle-time update of the commands runs only while the window is shown and takes input, so
// not while a modal box is open.
constexpr bool IdleUpdateRuns(bool windowVisible, bool windowEnabled, bool modalBoxOpen) {
    return windowVisible && windowEnabled && !modalBoxOpen;
}

// The desktop shell's open call failed: its result, taken as an unsigned number, is 32 or less.
constexpr bool HandOffFailed(std::uintptr_t shellResult) {
    return shellResult <= 32;
}

} // namespace wg
