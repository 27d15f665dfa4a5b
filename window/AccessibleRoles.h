// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QAccessible>

struct QMetaObject;

// Gives the widgets of one class a role of their own for screen readers, where Qt's own
// interface would give them a role that misleads (a plain top-level widget is an unnamed
// filler, not a frame named by its caption).
void GiveAccessibleRole(const QMetaObject& type, QAccessible::Role role);
