// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/FocusFrame.h"

#include "window/ColourContrast.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <algorithm>

namespace FocusFrame {

// Chooses a frame colour by testing its contrast ratio against each neighbouring colour, and
// paints the frame as a clipped fill.
bool StandsOut(const QColor& line, std::initializer_list<QColor> around) {
    return std::ranges::all_of(
        around, [&](const QColor& colour) { return ContrastRatio(line, colour) >= Contrast; });
}

QColor Colour(const QColor& highlight, const QColor& fallback,
              std::initializer_list<QColor> around) {
    return StandsOut(highlight, around) ? highlight : fallback;
}

void Paint(QWidget* widget, const QRect& area, const QColor& colour) {
    QPainter painter(widget);
    // The clip leaves only a ring Width (2) pixels thick along the inner edge, so the fill never
    // covers what is drawn inside it.
    painter.setClipRegion(QRegion(area).subtracted(area.adjusted(Width, Width, -Width, -Width)));
    painter.fillRect(area, colour);
}

} // namespace FocusFrame
