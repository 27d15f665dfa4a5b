// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QString>

#include <exception>

class QWidget;

// A full stop is added unless the message is empty or already ends in a character whose code
// is at most that of "." (so ".", " ", a line break, "!", ")", "," and "-" end it as it is).
QString MessageWithFullStop(const QString& message);

// The box for an error that escaped a window handler; the program carries on after it.
void ShowErrorBox(const std::exception& error);

// The box for an error that ends start-up.
void ShowStartupFailureBox(const std::exception& error);

// The box for a failed hand-off to the browser.
void ShowOpenFailedBox();
