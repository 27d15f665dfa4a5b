// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/ListKeys.h"

#include <algorithm>

namespace wg {

// Computes an unbounded target row for the key and clamps it once at the end; an empty list
// returns first, as std::clamp needs rows - 1 to be at least 0.
std::optional<int> KeyTarget(TKey key, int current, int rows, int page) {
    if (rows <= 0)
        return std::nullopt;
    page = std::max(1, page);
    int target = 0;
    switch (key) {
    case TKey::Up:
        target = current < 0 ? rows - 1 : current - 1;
        break;
    case TKey::Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case TKey::PageUp:
        // No focused row counts as row 0: with 30 rows and a page of 10, PageUp gives -10, clamped
        // to 0.
        target = std::max(current, 0) - page;
        break;
    case TKey::PageDown:
        target = std::max(current, 0) + page;
        break;
    case TKey::Home:
        target = 0;
        break;
    case TKey::End:
        target = rows - 1;
        break;
    case TKey::Enter:
    case TKey::Insert:
    case TKey::C:
    case TKey::Other:
        return std::nullopt;
    }
    return std::clamp(target, 0, rows - 1);
}

} // namespace wg
