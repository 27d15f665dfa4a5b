// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

class QAbstractButton;
class QAction;

// The button keeps its own caption, follows the command's enabled state, and executes the
// command when pressed.
void BindButtonToCommand(QAbstractButton* button, QAction* command);
