// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "rules/Texts.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

namespace wg {

// The window's controls, each front-end building its own from this description.
enum class TControl { VTS, btnRefresh, btnOK, btnCancel, CountText };

struct TControlDescription {
    TControl Control;
    // The control's number among the window's children, where a toolkit numbers them.
    int Id;
    // The caption with its accelerator after "&", or the accessible name of a control that
    // shows no caption of its own.
    TText Caption;
};

// In the order a user sees them, left to right below the list, which is also the order in
// which a screen reader lists them.
inline constexpr std::array<TControlDescription, 5> Controls{{
    {TControl::VTS, 100, Texts::Devices},
    {TControl::btnRefresh, 101, Texts::Refresh},
    {TControl::CountText, 104, Texts::NoDevices},
    {TControl::btnOK, 102, Texts::OpenInBrowser},
    {TControl::btnCancel, 103, Texts::Cancel},
}};

const TControlDescription& Describe(TControl control);

// A front-end's own handle of each control, found by the control it is.
template <typename THandle> class TControlSet {
public:
    THandle& operator[](TControl control) { return Handles[static_cast<std::size_t>(control)]; }
    const THandle& operator[](TControl control) const {
        return Handles[static_cast<std::size_t>(control)];
    }

private:
    std::array<THandle, Controls.size()> Handles{};
};
std::optional<TControl> ControlWithId(int id);

// Tab goes through these in turn, wrapping around; Shift+Tab the other way.
inline constexpr std::array<TControl, 4> TabOrder{TControl::btnOK, TControl::btnCancel,
                                                  TControl::VTS, TControl::btnRefresh};

// Where Tab (or Shift+Tab, `backwards`) takes the focus from `from`, skipping the controls that
// cannot take it now; nothing when none can. From a control outside the tab order, the first.
std::optional<TControl> NextInTabOrder(std::optional<TControl> from, bool backwards,
                                       const std::function<bool(TControl)>& canTakeFocus);

// The letter after "&" in a caption, in upper case; 0 for none.
char Accelerator(std::string_view caption);

// The button a letter presses: with Alt anywhere in the window, alone unless the list has the
// focus, where letters are the list's. The captions are read as `translate` gives them.
std::optional<TControl> AcceleratorTarget(char letter, bool alt, bool listHasFocus,
                                          const TTranslator& translate = English);

// Where the focus goes when the button that has it is disabled: to the list, where the new rows
// come, never on to a button that ends the program.
inline constexpr TControl FocusAfterDisabling = TControl::VTS;

} // namespace wg
