// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <ostream>

namespace wgtest {

// A table's row shows as its Name in test lists. A test file's rows find this through
// `using wgtest::PrintTo;` in their own namespace.
template <typename TRow>
requires requires(const TRow& row, std::ostream& out) {
    out << row.Name;
}
void PrintTo(const TRow& row, std::ostream* out) {
    *out << row.Name;
}

} // namespace wgtest
