// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include <string_view>

namespace wg {

// The host list's two columns: "Host" as the user drags it, never narrower than its widest
// address with the picture, and "Version" in all the width that leaves.
inline constexpr int HostWidthAtStart = 100;
inline constexpr int MinimumColumnWidth = 10;

// The host list's measures at 96 dots per inch: a header of its own height whatever the font,
// and rows that hold their picture with a margin above and below.
inline constexpr int ListHeaderHeight = 17;
inline constexpr int ListCellMargin = 4;
inline constexpr int ListPictureSize = 32;
inline constexpr int ListRowHeight = ListCellMargin + ListPictureSize + ListCellMargin;
// Between the picture of a "Host" cell and its text.
inline constexpr int ListPictureGap = 2;

// The widest IPv4 address, which "Host" always has room for.
inline constexpr std::string_view WidestAddress = "255.255.255.255";
// The width of a "Host" cell that shows text `textWidth` pixels wide uncut, with its picture and
// margins scaled to `dpi`; `ownPadding` is what the toolkit's list itself adds around the text.
int HostCellWidth(int textWidth, int dpi, int ownPadding = 0);

// The width "Host" takes when asked for `asked`, given the width of the widest address's cell.
int HostColumnWidth(int asked, int widestAddress);
// The width of "Version" in a list whose rows are `listWidth` wide.
int VersionColumnWidth(int listWidth, int hostWidth);

} // namespace wg
