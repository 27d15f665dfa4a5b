// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/CommandBinding.h"

#include <QAbstractButton>
#include <QAction>

void BindButtonToCommand(QAbstractButton* button, QAction* command, QWidget* focusHome) {
    button->setEnabled(command->isEnabled());
    QObject::connect(command, &QAction::enabledChanged, button, [button, focusHome](bool enabled) {
        // Qt would move the focus on along the tab order while disabling; it must already be
        // elsewhere by then.
        if (!enabled && button->window()->focusWidget() == button)
            focusHome->setFocus(Qt::OtherFocusReason);
        button->setEnabled(enabled);
    });
    // trigger() itself does nothing while the command is disabled.
    QObject::connect(button, &QAbstractButton::clicked, command, &QAction::trigger);
}
