// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "AccessibleRoles.h"

#include "CountAnnouncement.h"
#include "WrenGateDiscoveryDlg.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* RoleInterface(const QString& className, QObject* object) {
    const auto is = [&className](const QMetaObject& type) {
        return className == QLatin1String(type.className());
    };
    const QAccessible::Role role =
        is(TWrenGateDiscoveryDialog::staticMetaObject) ? QAccessible::Window
        : is(TCountAnnouncement::staticMetaObject)     ? QAccessible::Notification
                                                       : QAccessible::NoRole;
    if (role == QAccessible::NoRole)
        return nullptr;
    // Qt's accessibility cache owns the interface and deletes it with the widget.
    return new QAccessibleWidget(static_cast<QWidget*>(object), role);
}

} // namespace

void InstallAccessibleRoles() {
    QAccessible::installFactory(&RoleInterface);
}
