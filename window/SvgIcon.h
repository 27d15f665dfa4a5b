// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QIcon>
#include <QString>

// A picture drawn from its SVG file by Qt's SVG library, at the size and scale asked for, so
// that it is sharp at any scale and does not depend on the image plugins that a system may
// install apart (or not at all).
QIcon SvgIcon(const QString& path);
