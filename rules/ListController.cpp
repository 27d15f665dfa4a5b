// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/ListController.h"

namespace wg {

void CarryOut(const TListAction& action, TListActionTarget& list) {
    switch (action.Kind) {
    case TListAction::Select:
        list.SelectRow(action.Row);
        break;
    case TListAction::Open:
        list.OpenRow(action.Row);
        break;
    case TListAction::Copy:
        list.CopyAddress(action.Row);
        break;
    case TListAction::Nothing:
        break;
    }
}

void TListController::Emptied() {
    RowCount = 0;
    SelectedRow = NoRow;
}

void TListController::Appended(int rows) {
    RowCount = rows;
}

TListAction TListController::Select(int row) {
    SelectedRow = row;
    return {TListAction::Select, row};
}

TListAction TListController::KeyPressed(TKey key, unsigned modifiers, int rowsPerPage) {
    // Ctrl+C and Ctrl+Insert copy the selected address, as in any list of the desktop.
    if (modifiers == ControlModifier && (key == TKey::C || key == TKey::Insert))
        return SelectedRow == NoRow ? TListAction{} : TListAction{TListAction::Copy, SelectedRow};
    // Shift, Ctrl and Alt turn every other key into one the list does not know.
    if (modifiers != NoModifier)
        return {};
    if (key == TKey::Enter)
        return SelectedRow == NoRow ? TListAction{} : TListAction{TListAction::Open, SelectedRow};
    const std::optional<int> target = KeyTarget(key, SelectedRow, RowCount, rowsPerPage);
    return target ? Select(*target) : TListAction{};
}

TListAction TListController::Pressed(TMouseButton button, int row) {
    // Shift and Ctrl make no difference, and only the left button selects.
    if (button != TMouseButton::Left || row < 0 || row >= RowCount)
        return {};
    return Select(row);
}

TListAction TListController::DoubleClicked(TMouseButton button, int row) const {
    if (button != TMouseButton::Left)
        return {};
    // Below the rows it opens what was selected before; on a row, the row its first click chose.
    const int opened = row >= 0 && row < RowCount ? row : SelectedRow;
    return opened == NoRow ? TListAction{} : TListAction{TListAction::Open, opened};
}

TListAction TListController::SelectedFromOutside(int row) {
    if (row == SelectedRow)
        return {};
    // The user cannot deselect the selected row, from outside neither.
    if (row < 0 || row >= RowCount)
        return SelectedRow == NoRow ? TListAction{} : Select(SelectedRow);
    return Select(row);
}

} // namespace wg
