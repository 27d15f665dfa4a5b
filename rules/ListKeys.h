// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <optional>

namespace wg {

// What a front-end reports of a key: the keys the list acts on, and every other one.
enum class TKey { Up, Down, PageUp, PageDown, Home, End, Enter, Insert, C, Other };

// The row a key selects in a list of `rows` rows, with `current` focused (-1 for none) and
// `page` rows fitting into the list's height; nothing when the list is empty or the key moves
// no selection.
std::optional<int> KeyTarget(TKey key, int current, int rows, int page);

} // namespace wg
