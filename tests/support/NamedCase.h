// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <ostream>
#include <type_traits>

namespace wgtest {

// A table's row shows as its Name in test lists. A test file's rows find this through
// `using wgtest::PrintTo;` in their own namespace.
// Constrained, so that it is chosen over GoogleTest's own template.
template <typename TRow>
concept NamedRow = std::is_member_object_pointer_v<decltype(&TRow::Name)>;

template <NamedRow TRow> void PrintTo(const TRow& row, std::ostream* out) {
    *out << row.Name;
}

} // namespace wgtest
