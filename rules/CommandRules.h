// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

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

} // namespace wg
