// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QFont>

// The font of the window and its boxes. They keep it when a desktop theme changes the
// application's font later.
QFont ApplicationFont();
