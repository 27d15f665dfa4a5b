// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "Win32.h"

#include <string_view>

// What a screen reader learns of a control beyond what the control itself tells: its name, and a
// description that the reader is told of when it changes. Where the system has no way for it,
// the control stays as it is.
class TAccessibleText {
public:
    explicit TAccessibleText(HWND control);
    ~TAccessibleText();
    TAccessibleText(const TAccessibleText&) = delete;
    TAccessibleText& operator=(const TAccessibleText&) = delete;

    void SetName(std::string_view name);
    // Sets the description and announces it, as UI Automation's notification where the system
    // has it, so that a reader speaks it whichever control has the focus.
    void Announce(std::string_view description);

private:
    HWND Control;
    struct IAccPropServices* Properties = nullptr;
    bool ComStarted = false;
};
