// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#pragma once

#include "win32/Scoped.h"
#include "win32/Win32.h"

#include <string_view>

struct IAccPropServices;

// What a screen reader learns of a control beyond what the control itself tells: its name and a
// description. Where the system has no way for it, the control stays as it is. COM must be
// started on the thread.
class TAccessibleText {
public:
    explicit TAccessibleText(HWND control);
    ~TAccessibleText();
    TAccessibleText(const TAccessibleText&) = delete;
    TAccessibleText& operator=(const TAccessibleText&) = delete;

    void SetName(std::string_view name);
    // The description a reader speaks with the control when it gets the focus.
    void SetDescription(std::string_view description);

private:
    HWND Control;
    TComPtr<IAccPropServices> Properties;
};
