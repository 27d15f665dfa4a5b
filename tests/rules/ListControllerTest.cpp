// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/ListController.h"
#include "NamedCase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using wg::TKey;
using wg::TListAction;
using wg::TMouseButton;
using wgtest::PrintTo;

// Serves both as "no row selected" and as a press that hit no row.
constexpr int None = wg::TListController::NoRow;
// The default action is what the controller answers when the caller has nothing to do.
constexpr TListAction Nothing{};
// This and the two helpers below build the expected answers, so that one comparison checks the
// kind of action and its row together.
constexpr TListAction Select(int row) {
    return {TListAction::Select, row};
}
constexpr TListAction Open(int row) {
    return {TListAction::Open, row};
}
constexpr TListAction Copy(int row) {
    return {TListAction::Copy, row};
}

// A list of twenty rows, five to a page, with `selected` chosen by a click first (None: none).
wg::TListController ListOfTwenty(int selected) {
    wg::TListController list;
    // The rows must be there before the press below, because a press on a row past the end counts
    // as one below the rows and would select nothing.
    list.Appended(20);
    list.FocusChanged(true);
    if (selected != None)
        list.Pressed(TMouseButton::Left, selected);
    return list;
}

struct TKeyCase {
    const char* Name;
    int Selected;
    TKey Key;
    unsigned Modifiers;
    TListAction Action;
};

class ListControllerKeys : public testing::TestWithParam<TKeyCase> {};

TEST_P(ListControllerKeys, ActAsTheListsRulesSay) {
    wg::TListController list = ListOfTwenty(GetParam().Selected);
    // The last argument is the number of rows to a page, which makes PageDown lead from 3 to 8 and
    // PageUp from 12 to 7.
    EXPECT_EQ(list.KeyPressed(GetParam().Key, GetParam().Modifiers, 5), GetParam().Action);
    // KeyPressed changes the controller's own selection as well as answering. Only a Select moves
    // it, to the row named in the answer. After Open, Copy or Nothing the row selected before must
    // still be selected.
    const int selectedAfter =
        GetParam().Action.Kind == TListAction::Select ? GetParam().Action.Row : GetParam().Selected;
    EXPECT_EQ(list.Selected(), selectedAfter);
}

// Modifiers must match exactly. The moving keys and Enter act only with none held, and copying
// needs Control alone: Control with Shift gives Nothing, so testing just the Control bit would not
// be enough.
INSTANTIATE_TEST_SUITE_P(
    InAListOfTwenty, ListControllerKeys,
    testing::Values(
        TKeyCase{"Down_with_none_focused_selects_the_first", None, TKey::Down, 0, Select(0)},
        TKeyCase{"Up_with_none_focused_selects_the_last", None, TKey::Up, 0, Select(19)},
        TKeyCase{"Down", 3, TKey::Down, 0, Select(4)}, TKeyCase{"Up", 3, TKey::Up, 0, Select(2)},
        TKeyCase{"PageDown_moves_one_list_height", 3, TKey::PageDown, 0, Select(8)},
        TKeyCase{"PageUp_moves_one_list_height", 12, TKey::PageUp, 0, Select(7)},
        TKeyCase{"Home", 12, TKey::Home, 0, Select(0)},
        TKeyCase{"End", 3, TKey::End, 0, Select(19)},
        TKeyCase{"Enter_opens_the_selected", 3, TKey::Enter, 0, Open(3)},
        TKeyCase{"Enter_with_none_selected_opens_nothing", None, TKey::Enter, 0, Nothing},
        TKeyCase{"Shift_Enter_opens_nothing", 3, TKey::Enter, wg::ShiftModifier, Nothing},
        TKeyCase{"Ctrl_Enter_opens_nothing", 3, TKey::Enter, wg::ControlModifier, Nothing},
        TKeyCase{"Ctrl_C_copies_the_selected", 3, TKey::C, wg::ControlModifier, Copy(3)},
        TKeyCase{"Ctrl_Insert_copies_the_selected", 3, TKey::Insert, wg::ControlModifier, Copy(3)},
        TKeyCase{"Ctrl_C_with_none_selected_copies_nothing", None, TKey::C, wg::ControlModifier,
                 Nothing},
        TKeyCase{"Ctrl_Shift_C_copies_nothing", 3, TKey::C, wg::ControlModifier | wg::ShiftModifier,
                 Nothing},
        TKeyCase{"a_plain_C_does_nothing", 3, TKey::C, 0, Nothing},
        TKeyCase{"Shift_Down_does_nothing", 3, TKey::Down, wg::ShiftModifier, Nothing},
        TKeyCase{"Ctrl_End_does_nothing", 3, TKey::End, wg::ControlModifier, Nothing},
        TKeyCase{"Alt_Down_does_nothing", 3, TKey::Down, wg::AltModifier, Nothing},
        TKeyCase{"other_keys_do_nothing", 3, TKey::Other, 0, Nothing},
        TKeyCase{"Ctrl_A_does_nothing", 3, TKey::Other, wg::ControlModifier, Nothing}));

struct TMouseCase {
    const char* Name;
    int Selected;
    TMouseButton Button;
    // The row pressed, or None for the empty area below the rows.
    int Row;
    // The answer expected from the press. The double click after it is made on the same list, so
    // its expected answer depends on the selection the press left.
    TListAction Press;
    TListAction DoubleClick;
};

class ListControllerMouse : public testing::TestWithParam<TMouseCase> {};

// The press comes before the double click, and both can matter: with row 1 selected, a left press
// on row 4 answers Select(4), and the double click then answers Open(4). A double click below the
// rows opens the row that is still selected.
TEST_P(ListControllerMouse, SelectsOnlyWithTheLeftButtonOnARow) {
    wg::TListController list = ListOfTwenty(GetParam().Selected);
    EXPECT_EQ(list.Pressed(GetParam().Button, GetParam().Row), GetParam().Press);
    EXPECT_EQ(list.DoubleClicked(GetParam().Button, GetParam().Row), GetParam().DoubleClick);
}

// Rows run from 0 to 19, so row 20 is the first one past the end. It is handled like None: the
// press selects nothing and the double click opens row 2, the selected one.
INSTANTIATE_TEST_SUITE_P(
    InAListOfTwenty, ListControllerMouse,
    testing::Values(
        TMouseCase{"left_on_a_row_selects_and_opens_it", 1, TMouseButton::Left, 4, Select(4),
                   Open(4)},
        TMouseCase{"left_on_the_selected_row_selects_it_again", 4, TMouseButton::Left, 4, Select(4),
                   Open(4)},
        TMouseCase{"left_below_the_rows_keeps_the_selection_and_opens_it", 2, TMouseButton::Left,
                   None, Nothing, Open(2)},
        TMouseCase{"left_below_the_rows_with_none_selected_opens_nothing", None, TMouseButton::Left,
                   None, Nothing, Nothing},
        TMouseCase{"right_on_a_row_changes_nothing", 2, TMouseButton::Right, 4, Nothing, Nothing},
        TMouseCase{"middle_on_a_row_changes_nothing", 2, TMouseButton::Middle, 4, Nothing, Nothing},
        TMouseCase{"a_row_past_the_end_counts_as_below", 2, TMouseButton::Left, 20, Nothing,
                   Open(2)}));

TEST(ListController, EmptyingLeavesNoRowSelectedAndKeysThenFindTheNewFirstRow) {
    wg::TListController list = ListOfTwenty(7);
    list.Emptied();
    EXPECT_EQ(list.Selected(), None);
    EXPECT_EQ(list.SelectedCount(), 0);
    // Emptied drops the row count together with the selection, so Down has no row to go to,
    // although the list still has the focus.
    EXPECT_EQ(list.KeyPressed(TKey::Down, 0, 5), Nothing);
    EXPECT_EQ(list.DoubleClicked(TMouseButton::Left, None), Nothing);
    list.Appended(2);
    EXPECT_EQ(list.KeyPressed(TKey::Down, 0, 5), Select(0));
    // One page down from row 0 would be row 5. With two rows it stops at the last, row 1.
    EXPECT_EQ(list.KeyPressed(TKey::PageDown, 0, 5), Select(1));
}

// The frame shows where the focus is while no row does: at start, after Refresh, after the
// window was left and came back, until a row is chosen.
TEST(ListController, ShowsItsFocusFrameOnlyWhileFocusedWithNoRowSelected) {
    wg::TListController list;
    list.Appended(3);
    // Having rows and no selection is not enough: the list has not been given the focus yet.
    EXPECT_FALSE(list.ShowsFocusFrame());
    list.FocusChanged(true);
    EXPECT_TRUE(list.ShowsFocusFrame());
    list.FocusChanged(false);
    EXPECT_FALSE(list.ShowsFocusFrame());
    list.FocusChanged(true);
    EXPECT_TRUE(list.ShowsFocusFrame());
    // Down with no row selected chooses row 0, and the selected row then takes over from the
    // frame.
    list.KeyPressed(TKey::Down, 0, 5);
    EXPECT_FALSE(list.ShowsFocusFrame());
    list.Emptied();
    // Emptied clears the selection but not the focus, so the frame returns even though no rows are
    // left.
    EXPECT_TRUE(list.ShowsFocusFrame());
}

TEST(ListController, TakesASelectionMadeFromOutsideAndKeepsOneRowSelected) {
    wg::TListController list = ListOfTwenty(None);
    EXPECT_EQ(list.SelectedFromOutside(6), Select(6));
    EXPECT_EQ(list.Selected(), 6);
    // No row is under this double click, so the row opened can only be the one taken from outside.
    EXPECT_EQ(list.DoubleClicked(TMouseButton::Left, None), Open(6));
    // What the controller itself asked for comes back as a change and is nothing new.
    EXPECT_EQ(list.SelectedFromOutside(6), Nothing);
    // The selected row cannot be deselected, nor a row be chosen that is not there.
    EXPECT_EQ(list.SelectedFromOutside(None), Select(6));
    // The list has twenty rows, so 25 is refused. The answer is not Nothing but Select(6), which
    // tells the caller which row to show as selected again.
    EXPECT_EQ(list.SelectedFromOutside(25), Select(6));
    EXPECT_EQ(list.Selected(), 6);
    list.Emptied();
    // In an empty list there is no earlier row to restore, so the same request now answers
    // Nothing.
    EXPECT_EQ(list.SelectedFromOutside(None), Nothing);
}

} // namespace
