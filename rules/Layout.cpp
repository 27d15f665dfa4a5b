// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/Layout.h"

#include <algorithm>

namespace wg {

namespace {

// Computes pixel positions from sizes given at 96 dpi. PlaceControls scales each length on its own
// and measures from the client area's edges, so the count text and the list take up what the
// buttons leave.
constexpr int ButtonBand = 37;
constexpr int ButtonHeight = 25;
constexpr int ButtonBottomMargin = 5;

struct TButtonPlace {
    int FromEdge;
    int Width;
};
constexpr TButtonPlace RefreshPlace{8, 113};
constexpr TButtonPlace OKPlace{124, 134};
constexpr TButtonPlace CancelPlace{4, 110};
constexpr int CountTextGap = 4;

} // namespace

// For example, 5 at 144 dpi is (720 + 48) / 96 = 8, where plain division would give 7.
int Scaled(int length, int dpi) {
    // Rounded to the nearest pixel, as the system scales its own metrics.
    return (length * dpi + DesignDpi / 2) / DesignDpi;
}

TControlPlaces PlaceControls(TSize client, int dpi) {
    const int height = Scaled(ButtonHeight, dpi);
    const int top = client.Height - Scaled(ButtonBottomMargin, dpi) - height;
    const auto fromLeft = [&](const TButtonPlace& place) {
        return TRect{Scaled(place.FromEdge, dpi), top, Scaled(place.Width, dpi), height};
    };
    const auto fromRight = [&](const TButtonPlace& place) {
        const int width = Scaled(place.Width, dpi);
        return TRect{client.Width - Scaled(place.FromEdge, dpi) - width, top, width, height};
    };
    const TRect refresh = fromLeft(RefreshPlace);
    const TRect ok = fromRight(OKPlace);
    const int countLeft = refresh.X + refresh.Width + Scaled(CountTextGap, dpi);
    // At 96 dpi a client 450 wide leaves 192 - 4 - 125 = 63; below 387 the width stays 0 instead
    // of going negative.
    const TRect count{countLeft, top, std::max(0, ok.X - Scaled(CountTextGap, dpi) - countLeft),
                      height};
    // The order must follow the fields of TControlPlaces, as swapped rectangles would still
    // compile.
    return {TRect{0, 0, client.Width, std::max(0, client.Height - Scaled(ButtonBand, dpi))},
            refresh, ok, fromRight(CancelPlace), count};
}

// A window 900 wide on a screen of 800 gets offset 0, not -50.
TPoint CentredOn(const TRect& screen, TSize outer) {
    return {screen.X + std::max(0, (screen.Width - outer.Width) / 2),
            screen.Y + std::max(0, (screen.Height - outer.Height) / 2)};
}

} // namespace wg
