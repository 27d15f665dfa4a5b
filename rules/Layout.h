// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

namespace wg {

struct TSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
};

// The window's outer size at start, which is also the least it can be made; in pixels at 96 dpi.
inline constexpr TSize OuterSizeAtStart{450, 300};
// The dots per inch the layout's figures are given at.
inline constexpr int DesignDpi = 96;

// A length at 96 dpi, at `dpi`.
int Scaled(int length, int dpi);

// Where the controls stand in a client area of `client`, at `dpi`. The list fills the window
// above a band for the buttons; each button keeps its size and its distance from one edge,
// Refresh from the left, the others from the right, and stands a margin above the bottom.
struct TControlPlaces {
    TRect VTS;
    TRect btnRefresh;
    TRect btnOK;
    TRect btnCancel;
    // In the band between Refresh and Open in browser.., as high as the buttons.
    TRect CountText;
};
TControlPlaces PlaceControls(TSize client, int dpi = DesignDpi);

// Where a window of `outer` size stands centred on a screen: (screen - window) / 2 on each axis,
// never left of or above the screen's corner.
struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
TPoint CentredOn(const TRect& screen, TSize outer);

} // namespace wg
