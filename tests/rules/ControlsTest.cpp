// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/Controls.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using wg::TControl;
using wgtest::PrintTo;

const auto Every = [](TControl) {
    return true;
};

TEST(TabOrder, GoesOpenCancelListRefreshAndWrapsAround) {
    std::optional<TControl> at = TControl::btnRefresh;
    std::vector<TControl> visited;
    for (int step = 0; step < 5; ++step)
        visited.push_back(*(at = wg::NextInTabOrder(at, false, Every)));
    EXPECT_EQ(visited, (std::vector{TControl::btnOK, TControl::btnCancel, TControl::VTS,
                                    TControl::btnRefresh, TControl::btnOK}));
    EXPECT_EQ(wg::NextInTabOrder(TControl::btnOK, true, Every), TControl::btnRefresh);
    EXPECT_EQ(wg::NextInTabOrder(TControl::VTS, true, Every), TControl::btnCancel);
}

TEST(TabOrder, SkipsWhatCannotTakeTheFocus) {
    const auto openDisabled = [](TControl control) {
        return control != TControl::btnOK;
    };
    EXPECT_EQ(wg::NextInTabOrder(TControl::btnRefresh, false, openDisabled), TControl::btnCancel);
    EXPECT_EQ(wg::NextInTabOrder(TControl::btnCancel, true, openDisabled), TControl::btnRefresh);
    // The count text is not in the order: Tab from it starts at the first.
    EXPECT_EQ(wg::NextInTabOrder(TControl::CountText, false, openDisabled), TControl::btnCancel);
    EXPECT_EQ(wg::NextInTabOrder(std::nullopt, true, Every), TControl::btnRefresh);
    EXPECT_EQ(wg::NextInTabOrder(TControl::VTS, false, [](TControl) { return false; }),
              std::nullopt);
}

struct TAcceleratorCase {
    const char* Name;
    char Letter;
    bool Alt;
    bool ListHasFocus;
    std::optional<TControl> Pressed;
};

class Accelerators : public testing::TestWithParam<TAcceleratorCase> {};

TEST_P(Accelerators, PressTheirButtonWithAltAnywhereAndAloneOutsideTheList) {
    EXPECT_EQ(wg::AcceleratorTarget(GetParam().Letter, GetParam().Alt, GetParam().ListHasFocus),
              GetParam().Pressed);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, Accelerators,
    testing::Values(TAcceleratorCase{"Alt_O_in_the_list", 'o', true, true, TControl::btnOK},
                    TAcceleratorCase{"O_on_a_button", 'o', false, false, TControl::btnOK},
                    TAcceleratorCase{"O_in_the_list", 'o', false, true, std::nullopt},
                    TAcceleratorCase{"Alt_R", 'R', true, false, TControl::btnRefresh},
                    TAcceleratorCase{"C_on_a_button", 'c', false, false, TControl::btnCancel},
                    TAcceleratorCase{"an_unused_letter", 'x', true, false, std::nullopt}));

TEST(Accelerators, FollowTheCaptionsAsTranslated) {
    const wg::TTranslator german = [](const wg::TText& text, int) -> std::string {
        return std::string_view(text.Source) == "&Refresh" ? "&Aktualisieren" : text.Source;
    };
    EXPECT_EQ(wg::AcceleratorTarget('a', true, false, german), TControl::btnRefresh);
    EXPECT_EQ(wg::AcceleratorTarget('r', true, false, german), std::nullopt);
}

TEST(Controls, EachHasAnIdOfItsOwnAndButtonsAnAcceleratorOfTheirOwn) {
    std::set<int> ids;
    std::set<char> letters;
    for (const wg::TControlDescription& control : wg::Controls) {
        EXPECT_TRUE(ids.insert(control.Id).second) << control.Caption.Source;
        EXPECT_EQ(wg::ControlWithId(control.Id), control.Control);
    }
    for (TControl button : {TControl::btnRefresh, TControl::btnOK, TControl::btnCancel})
        EXPECT_TRUE(letters.insert(wg::Accelerator(wg::Describe(button).Caption.Source)).second);
    EXPECT_EQ(letters, (std::set{'C', 'O', 'R'}));
    EXPECT_EQ(wg::ControlWithId(1), std::nullopt);
}

} // namespace
