// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <optional>

namespace wg {

// The keys that move the host list's selection; every other key leaves it where it is.
enum class TListKey { Up, Down, PageUp, PageDown, Home, End };

// The row a key selects in a list of `rows` rows, with `current` focused (-1 for none) and
// `page` rows fitting into the list's height; nothing when the list is empty.
std::optional<int> KeyTarget(TListKey key, int current, int rows, int page);

} // namespace wg
