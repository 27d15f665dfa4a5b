// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "win32/LiveTextProvider.h"
#include "win32/Scoped.h"
#include "win32/Win32.h"

#include <string_view>

struct IAccPropServices;

// A static text that screen readers hear when the program says so, whichever control has the
// focus: a polite live region to UI Automation, through a provider of its own, and to the older
// accessibility interface, through the system's annotation of the control.
class TLiveRegion {
public:
    explicit TLiveRegion(HWND control);
    ~TLiveRegion();
    TLiveRegion(const TLiveRegion&) = delete;
    TLiveRegion& operator=(const TLiveRegion&) = delete;

    // Shows `text`, which readers hear only when it is said.
    void Show(std::string_view text);
    void Say(std::string_view text);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self);

    HWND Control;
    TComPtr<TLiveTextProvider> Provider;
    TComPtr<IAccPropServices> Properties;
};
