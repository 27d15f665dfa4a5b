// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "CommandBinding.h"

#include <QAbstractButton>
#include <QAction>

void BindButtonToCommand(QAbstractButton* button, QAction* command) {
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::enabledChanged, button, &QAbstractButton::setEnabled);
    // trigger() itself does nothing while the command is disabled.
    QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
}
