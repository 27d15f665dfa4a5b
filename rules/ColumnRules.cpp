// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/ColumnRules.h"

#include "rules/Layout.h"

#include <algorithm>

namespace wg {

// Works out the list's column widths in pixels, where Version gets what Host leaves and neither
// falls below the minimum.
int HostColumnWidth(int asked, int widestAddress) {
    return std::max({asked, widestAddress, MinimumColumnWidth});
}

int HostCellWidth(int textWidth, int dpi, int ownPadding) {
    // Only the fixed measures are scaled, summed first to round once: 42 at 96 dpi.
    return Scaled(ListCellMargin + ListPictureSize + ListPictureGap + ListCellMargin, dpi) +
           textWidth + ownPadding;
}

int VersionColumnWidth(int listWidth, int hostWidth) {
    return std::max(MinimumColumnWidth, listWidth - hostWidth);
}

} // namespace wg
