// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "rules/Layout.h"
#include "NamedCase.h"
#include "rules/ColumnRules.h"

#include <gtest/gtest.h>

namespace {

using wg::TRect;
using wgtest::PrintTo;

TEST(Layout, AtTheDesignSizeEveryControlStandsWhereDesigned) {
    const wg::TControlPlaces places = wg::PlaceControls({434, 262});
    // A rectangle is left, top, width, height. The list takes the whole width and leaves a band of
    // 37 pixels below it: 262 - 37 = 225.
    EXPECT_EQ(places.VTS, (TRect{0, 0, 434, 225}));
    EXPECT_EQ(places.btnRefresh, (TRect{8, 232, 113, 25}));
    EXPECT_EQ(places.btnOK, (TRect{176, 232, 134, 25}));
    EXPECT_EQ(places.btnCancel, (TRect{320, 232, 110, 25}));
    // The count stands in the band between Refresh and Open in browser.., 4 pixels from each.
    EXPECT_EQ(places.CountText, (TRect{125, 232, 47, 25}));
}

TEST(Layout, ALargerWindowWidensTheListAndKeepsTheButtonsOnTheirEdges) {
    const wg::TControlPlaces places = wg::PlaceControls({800, 500});
    EXPECT_EQ(places.VTS, (TRect{0, 0, 800, 463}));
    EXPECT_EQ(places.btnRefresh, (TRect{8, 470, 113, 25}));
    // The right-hand buttons keep their distance from the right edge: 434 - 176 - 134 = 124 for
    // this one and 434 - 320 - 110 = 4 for btnCancel.
    EXPECT_EQ(places.btnOK, (TRect{800 - 124 - 134, 470, 134, 25}));
    EXPECT_EQ(places.btnCancel, (TRect{800 - 4 - 110, 470, 110, 25}));
    // The count takes whatever width the buttons leave: it starts at 8 + 113 + 4 = 125 and ends 4
    // pixels before btnOK, here 413 wide.
    EXPECT_EQ(places.CountText, (TRect{125, 470, 800 - 124 - 134 - 4 - 125, 25}));
}

TEST(Layout, At192DpiEveryLengthDoubles) {
    const wg::TControlPlaces places = wg::PlaceControls({868, 524}, 192);
    // The scale is 192 / 96 = 2, so the band is 74 pixels high and 524 - 74 = 450 remain.
    EXPECT_EQ(places.VTS, (TRect{0, 0, 868, 450}));
    EXPECT_EQ(places.btnRefresh, (TRect{16, 464, 226, 50}));
    EXPECT_EQ(places.btnCancel, (TRect{868 - 8 - 220, 464, 220, 50}));
}

TEST(Layout, AtAFractionalScaleLengthsRoundToTheNearestPixel) {
    // 25 * 144 / 96 is 37.5, and the half goes up to 38. 37 * 120 / 96 is 46.25 and goes down to
    // 46.
    EXPECT_EQ(wg::Scaled(25, 144), 38);
    EXPECT_EQ(wg::Scaled(37, 120), 46);
    EXPECT_EQ(wg::Scaled(450, 96), 450);
}

TEST(Layout, AClientAreaLowerThanTheBandLeavesTheListNoHeight) {
    // 20 - 37 would be -17, so the height is held at 0.
    EXPECT_EQ(wg::PlaceControls({434, 20}).VTS.Height, 0);
}

struct TCentreCase {
    const char* Name;
    TRect Screen;
    wg::TPoint Place;
};

class Centring : public testing::TestWithParam<TCentreCase> {};

TEST_P(Centring, UsesIntegerHalvesAndNeverLeavesTheScreenCorner) {
    EXPECT_EQ(wg::CentredOn(GetParam().Screen, wg::OuterSizeAtStart), GetParam().Place);
}

// The places follow from halves of 225 and 150 for the window: 960 - 225 = 735 and 540 - 150 =
// 390. The second screen adds its own left edge of 1920. On the smallest screen 200 - 225 is
// negative, so the window is held at the corner.
INSTANTIATE_TEST_SUITE_P(
    Screens, Centring,
    testing::Values(TCentreCase{"full_hd", {0, 0, 1920, 1080}, {735, 390}},
                    TCentreCase{"odd_size", {0, 0, 801, 601}, {175, 150}},
                    TCentreCase{"second_screen", {1920, 0, 1280, 1024}, {1920 + 415, 362}},
                    TCentreCase{"smaller_than_the_window", {0, 0, 400, 200}, {0, 0}}));

struct TColumnCase {
    const char* Name;
    int ListWidth;
    int HostWidth;
    int VersionWidth;
};

class VersionColumn : public testing::TestWithParam<TColumnCase> {};

// The version column gets the list's width less the host column's, 434 - 100 = 334. Where that
// falls below ten, as 300 - 400 does, it stays at 10.
TEST_P(VersionColumn, TakesTheRestAndNeverLessThanTen) {
    EXPECT_EQ(wg::VersionColumnWidth(GetParam().ListWidth, GetParam().HostWidth),
              GetParam().VersionWidth);
}

INSTANTIATE_TEST_SUITE_P(Widths, VersionColumn,
                         testing::Values(TColumnCase{"at_start", 434, 100, 334},
                                         TColumnCase{"wider", 800, 100, 700},
                                         TColumnCase{"exactly_ten_left", 110, 100, 10},
                                         TColumnCase{"host_wider_than_the_list", 300, 400, 10}));

// The larger of the two widths wins, so a width of 250 is kept while 40 gives way to an address
// 131 wide.
TEST(HostColumn, IsNeverNarrowerThanItsWidestAddress) {
    EXPECT_EQ(wg::HostColumnWidth(wg::HostWidthAtStart, 90), 100);
    EXPECT_EQ(wg::HostColumnWidth(wg::HostWidthAtStart, 131), 131);
    EXPECT_EQ(wg::HostColumnWidth(40, 131), 131);
    EXPECT_EQ(wg::HostColumnWidth(250, 131), 250);
}

} // namespace
