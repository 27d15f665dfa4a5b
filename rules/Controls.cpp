// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "rules/Controls.h"

#include <algorithm>
#include <cctype>

namespace wg {

// Looks controls up in the fixed Controls and TabOrder tables and works out which one a key leads
// to, keeping no state. AcceleratorTarget finds each button's caption through Describe, translates
// it and compares its Accelerator letter. Each TControl needs an entry in Controls, because
// Describe dereferences its find unchecked.
const TControlDescription& Describe(TControl control) {
    return *std::find_if(Controls.begin(), Controls.end(),
                         [control](const TControlDescription& d) { return d.Control == control; });
}

std::optional<TControl> ControlWithId(int id) {
    const auto found = std::find_if(Controls.begin(), Controls.end(),
                                    [id](const TControlDescription& d) { return d.Id == id; });
    return found == Controls.end() ? std::nullopt : std::optional(found->Control);
}

std::optional<TControl> NextInTabOrder(std::optional<TControl> from, bool backwards,
                                       const std::function<bool(TControl)>& canTakeFocus) {
    const auto count = static_cast<int>(TabOrder.size());
    const auto at = from ? std::find(TabOrder.begin(), TabOrder.end(), *from) : TabOrder.end();
    // Outside the tab order, the start is chosen so that the first step lands on the first entry,
    // or backwards on the last.
    int index =
        at == TabOrder.end() ? (backwards ? 0 : -1) : static_cast<int>(at - TabOrder.begin());
    // The last of the steps comes back to the starting control, which can thus keep the focus.
    for (int step = 0; step < count; ++step) {
        // Adding count - 1 steps back without going negative: from 0 of 4, (0 + 3) % 4 is 3.
        index = (index + (backwards ? count - 1 : 1)) % count;
        if (canTakeFocus(TabOrder[static_cast<std::size_t>(index)]))
            return TabOrder[static_cast<std::size_t>(index)];
    }
    return std::nullopt;
}

char Accelerator(std::string_view text) {
    const std::size_t at = text.find('&');
    if (at == std::string_view::npos || at + 1 >= text.size())
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
}

std::optional<TControl> AcceleratorTarget(char letter, bool alt, bool listHasFocus,
                                          const TTranslator& translate) {
    if (!alt && listHasFocus)
        return std::nullopt;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    // A caption without an accelerator gives 0, so a letter of 0 must match nothing.
    for (TControl button : {TControl::btnRefresh, TControl::btnOK, TControl::btnCancel})
        if (upper != 0 && Accelerator(translate(Describe(button).Caption, -1)) == upper)
            return button;
    return std::nullopt;
}

} // namespace wg
