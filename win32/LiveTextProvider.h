// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#pragma once

#include "win32/Win32.h"

#include <uiautomationcore.h>

#include <atomic>
#include <string>

// What UI Automation learns of a static text that screen readers are to hear when it changes:
// a text element, a polite live region, named by the text it shows. It is the control's own
// provider, answered at WM_GETOBJECT, and so the element on which its events are raised; what it
// does not say, the system's provider for the window does.
class TLiveTextProvider final : public IRawElementProviderSimple {
public:
    // Made with one reference, for a TComPtr to take; it goes with its last reference, as any
    // COM object.
    explicit TLiveTextProvider(HWND control);
    TLiveTextProvider(const TLiveTextProvider&) = delete;
    TLiveTextProvider& operator=(const TLiveTextProvider&) = delete;

    // The control is going: clients that still hold the provider learn it is no longer there.
    void Disconnect();
    // The text shown is now `text`.
    void Shows(const std::wstring& text) { Text = text; }
    // Readers hear the text, as that of a live region that changed and as a notification.
    void Announce();
    // What WM_GETOBJECT asks for when it asks for the control's own UI Automation element.
    static constexpr long RootObjectId = -25;
    // The control's answer to WM_GETOBJECT for RootObjectId.
    LRESULT Answer(WPARAM wParam, LPARAM lParam);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

private:
    ~TLiveTextProvider() = default;

    std::atomic<ULONG> References{1};
    HWND Control;
    std::wstring Text;
};
