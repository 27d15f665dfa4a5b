// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QString>

#include <exception>

class QWidget;

// The box for an error that escaped a window handler; the program carries on after it.
void ShowErrorBox(const std::exception& error);

// The box for an error that ends start-up.
void ShowStartupFailureBox(const std::exception& error);

// The box for a failed hand-off to the browser.
void ShowOpenFailedBox();
