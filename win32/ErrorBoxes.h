// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "win32/Win32.h"

#include <exception>

// The box for an error that escaped a window handler; the program carries on after it.
void ShowErrorBox(HWND owner, const std::exception& error);

// The box for an error that ends start-up.
void ShowStartupFailureBox(const std::exception& error);

// The box for a failed hand-off to the browser.
void ShowOpenFailedBox(HWND owner);
