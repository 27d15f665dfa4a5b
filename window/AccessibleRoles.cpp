// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/AccessibleRoles.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// Qt takes a plain function as a factory, so the roles live here; only the UI thread asks.
std::vector<std::pair<const QMetaObject*, QAccessible::Role>>& GivenRoles() {
    static std::vector<std::pair<const QMetaObject*, QAccessible::Role>> roles;
    return roles;
}

QAccessibleInterface* RoleInterface(const QString& className, QObject* object) {
    for (const auto& [type, role] : GivenRoles())
        if (className == QLatin1String(type->className()))
            // Qt's accessibility cache owns the interface and deletes it with the widget.
            return new QAccessibleWidget(static_cast<QWidget*>(object), role);
    return nullptr;
}

} // namespace

void GiveAccessibleRole(const QMetaObject& type, QAccessible::Role role) {
    auto& roles = GivenRoles();
    if (roles.empty())
        QAccessible::installFactory(&RoleInterface);
    for (const auto& given : roles)
        if (given.first == &type)
            return;
    roles.emplace_back(&type, role);
}
