// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <QColor>
#include <QRect>

#include <initializer_list>

class QWidget;

// A focus frame the user can see in every colour scheme: a style's own is faint, shows only once
// the keyboard has moved the focus, and some dark schemes pick a highlight too close to their
// background to mark anything by a thin line.
namespace FocusFrame {

inline constexpr int Width = 2;
// What a line must have against its surroundings to be seen, as the accessibility guidelines ask
// of the parts of a control.
inline constexpr double Contrast = 3.0;

// Whether a line of this colour stands out from each of the colours around it.
bool StandsOut(const QColor& line, std::initializer_list<QColor> around);

// The scheme's highlight where it stands out from everything the frame borders, else `fallback`
// (the scheme's text colour there).
QColor Colour(const QColor& highlight, const QColor& fallback,
              std::initializer_list<QColor> around);

// Paints the frame just inside `area` of the widget.
void Paint(QWidget* widget, const QRect& area, const QColor& colour);

} // namespace FocusFrame
