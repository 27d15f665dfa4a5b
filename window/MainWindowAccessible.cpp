// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "MainWindowAccessible.h"

#include "WrenGateDiscoveryDlg.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* MainWindowInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(TWrenGateDiscoveryDialog::staticMetaObject.className()))
        return nullptr;
    // Qt's accessibility cache owns the interface and deletes it with the window.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void InstallMainWindowAccessible() {
    QAccessible::installFactory(&MainWindowInterface);
}
