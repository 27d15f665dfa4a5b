// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/ListKeys.h"

#include <algorithm>

namespace wg {

std::optional<int> KeyTarget(TListKey key, int current, int rows, int page) {
    if (rows <= 0)
        return std::nullopt;
    page = std::max(1, page);
    int target = 0;
    switch (key) {
    case TListKey::Up:
        target = current < 0 ? rows - 1 : current - 1;
        break;
    case TListKey::Down:
        target = current < 0 ? 0 : current + 1;
        break;
    case TListKey::PageUp:
        target = std::max(current, 0) - page;
        break;
    case TListKey::PageDown:
        target = std::max(current, 0) + page;
        break;
    case TListKey::Home:
        target = 0;
        break;
    case TListKey::End:
        target = rows - 1;
        break;
    }
    return std::clamp(target, 0, rows - 1);
}

} // namespace wg
