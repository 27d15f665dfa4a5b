// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "rules/ListKeys.h"

namespace wg {
// Modifiers held with a key; a front-end leaves out the keypad's, which changes no rule.
enum TKeyModifier : unsigned {
    NoModifier = 0,
    ShiftModifier = 1,
    ControlModifier = 2,
    AltModifier = 4
};
enum class TMouseButton { Left, Right, Middle };

// What the front-end does after an event: select and focus a row and scroll it fully into view,
// open the device of a row, copy a row's address, or nothing.
struct TListAction {
    enum TKind { Nothing, Select, Open, Copy };
    TKind Kind = Nothing;
    int Row = -1;
    friend bool operator==(const TListAction&, const TListAction&) = default;
};

// What a front-end's list does for the controller.
class TListActionTarget {
public:
    virtual void SelectRow(int row) = 0;
    virtual void OpenRow(int row) = 0;
    virtual void CopyAddress(int row) = 0;

protected:
    ~TListActionTarget() = default;
};

// Has `list` carry out `action`.
void CarryOut(const TListAction& action, TListActionTarget& list);

// Every mouse and keyboard rule of the host list, whatever toolkit draws it. The list's rows
// are its entries, in arrival order; at most one is selected, and the selected row is the
// focused one. A front-end translates its toolkit's events, carries out the action that comes
// back, and asks here which row is selected.
class TListController {
public:
    static constexpr int NoRow = -1;

    // The entry list was emptied: no row is left, none selected.
    void Emptied();
    // Rows were appended; the list now holds `rows`. None of them is selected.
    void Appended(int rows);

    // A key pressed while the list has the focus, with `rowsPerPage` rows fitting its height.
    TListAction KeyPressed(TKey key, unsigned modifiers, int rowsPerPage);
    // A button pressed on row `row`, or below the last row (NoRow). Every press also gives the
    // list the keyboard focus.
    TListAction Pressed(TMouseButton button, int row);
    // A double-click on row `row`, or below the last row (NoRow); its first click was Pressed.
    TListAction DoubleClicked(TMouseButton button, int row) const;
    // The control's selection changed without the controller asking: a screen reader's select
    // command, or UI Automation's.
    TListAction SelectedFromOutside(int row);
    void FocusChanged(bool focused) { Focused = focused; }

    int Rows() const { return RowCount; }
    int Selected() const { return SelectedRow; }
    int SelectedCount() const { return SelectedRow == NoRow ? 0 : 1; }
    bool HasFocus() const { return Focused; }
    // With the focus and no row selected, nothing else would show where the focus is.
    bool ShowsFocusFrame() const { return Focused && SelectedRow == NoRow; }

private:
    TListAction Select(int row);

    int RowCount = 0;
    int SelectedRow = NoRow;
    bool Focused = false;
};

} // namespace wg
