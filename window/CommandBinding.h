// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

class QAbstractButton;
class QAction;
class QWidget;

// The button keeps its own caption, follows the command's enabled state, and executes the
// command when pressed. A focused button that gets disabled hands the focus to focusHome, never
// on along the tab order, where the next control may be one that ends the program.
void BindButtonToCommand(QAbstractButton* button, QAction* command, QWidget* focusHome);
