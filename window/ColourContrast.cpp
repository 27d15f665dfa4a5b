// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "window/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB curve on each channel before weighting, so black gives 0 and white 1; alpha is
// ignored.
double RelativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

double ContrastRatio(const QColor& one, const QColor& other) {
    const double first = RelativeLuminance(one);
    const double second = RelativeLuminance(other);
    // The lighter colour is divided by the darker, so argument order does not matter; luminances 1
    // and 0.2 give 1.05 / 0.25 = 4.2.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}
