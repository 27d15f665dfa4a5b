// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QColor>

// The contrast ratio of two colours as the accessibility guidelines define it, from 1 (the same
// lightness) to 21 (black on white).
double ContrastRatio(const QColor& one, const QColor& other);
