// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2027 WrenGate Discovery developers
#include "win32/LiveTextProvider.h"

#include "win32/Scoped.h"

namespace {

// UI Automation's identifiers, as Microsoft documents them; MinGW's headers lack these, and its
// uiautomationcoreapi.h does not compile as C++.
constexpr HRESULT ElementNotAvailable = static_cast<HRESULT>(0x80040201);
constexpr PROPERTYID NameProperty = 30005;
constexpr PROPERTYID ControlTypeProperty = 30003;
constexpr PROPERTYID AutomationIdProperty = 30011;
constexpr PROPERTYID IsControlElementProperty = 30016;
constexpr PROPERTYID IsContentElementProperty = 30017;
constexpr PROPERTYID LiveSettingProperty = 30135;
constexpr LONG TextControlType = 50020;
constexpr LONG LiveSettingPolite = 1;
constexpr EVENTID LiveRegionChangedEvent = 20024;
constexpr int NotificationKindActionCompleted = 2;
constexpr int NotificationProcessingMostRecent = 3;

// UI Automation's calls, looked up so that the program starts where the system lacks them
// (the notification came with Windows 10 1709).
struct TAutomation {
    using TReturnProvider = LRESULT(WINAPI*)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
    using THostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using TRaiseEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, EVENTID);
    using TRaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int kind,
                                                int processing, BSTR text, BSTR activity);

    TReturnProvider ReturnProvider = nullptr;
    THostProvider HostProvider = nullptr;
    TRaiseEvent RaiseEvent = nullptr;
    TRaiseNotification RaiseNotification = nullptr;

    static const TAutomation& Get() {
        static const TAutomation automation = [] {
            TAutomation found;
            HMODULE library =
                LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
            if (!library)
                return found;
            const auto call = [library](const char* name) {
                return reinterpret_cast<void*>(GetProcAddress(library, name));
            };
            found.ReturnProvider =
                reinterpret_cast<TReturnProvider>(call("UiaReturnRawElementProvider"));
            found.HostProvider = reinterpret_cast<THostProvider>(call("UiaHostProviderFromHwnd"));
            found.RaiseEvent = reinterpret_cast<TRaiseEvent>(call("UiaRaiseAutomationEvent"));
            found.RaiseNotification =
                reinterpret_cast<TRaiseNotification>(call("UiaRaiseNotificationEvent"));
            return found;
        }();
        return automation;
    }
};

void SetText(VARIANT* value, const std::wstring& text) {
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(text.c_str());
}

} // namespace

TLiveTextProvider::TLiveTextProvider(HWND control)
    : Control(control) {}

void TLiveTextProvider::Disconnect() {
    // The system lets go of the providers it got for the control.
    if (Control && TAutomation::Get().ReturnProvider)
        TAutomation::Get().ReturnProvider(Control, 0, 0, nullptr);
    Control = nullptr;
}

void TLiveTextProvider::Announce() {
    const TAutomation& automation = TAutomation::Get();
    if (!Control)
        return;
    if (automation.RaiseEvent)
        automation.RaiseEvent(this, LiveRegionChangedEvent);
    if (automation.RaiseNotification) {
        const TScopedBstr said(SysAllocString(Text.c_str()));
        const TScopedBstr activity(SysAllocString(L"DeviceCount"));
        automation.RaiseNotification(this, NotificationKindActionCompleted,
                                     NotificationProcessingMostRecent, said.get(), activity.get());
    }
}

LRESULT TLiveTextProvider::Answer(WPARAM wParam, LPARAM lParam) {
    const TAutomation& automation = TAutomation::Get();
    if (!Control || !automation.ReturnProvider)
        return 0;
    return automation.ReturnProvider(Control, wParam, lParam, this);
}

HRESULT TLiveTextProvider::QueryInterface(REFIID interfaceId, void** object) {
    if (!object)
        return E_POINTER;
    if (interfaceId == __uuidof(IUnknown) || interfaceId == __uuidof(IRawElementProviderSimple)) {
        *object = static_cast<IRawElementProviderSimple*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG TLiveTextProvider::AddRef() {
    return ++References;
}

ULONG TLiveTextProvider::Release() {
    const ULONG left = --References;
    if (left == 0)
        delete this;
    return left;
}

HRESULT TLiveTextProvider::get_ProviderOptions(ProviderOptions* options) {
    if (!options)
        return E_POINTER;
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
}

HRESULT TLiveTextProvider::GetPatternProvider(PATTERNID, IUnknown** provider) {
    if (!provider)
        return E_POINTER;
    *provider = nullptr;
    return S_OK;
}

HRESULT TLiveTextProvider::GetPropertyValue(PROPERTYID property, VARIANT* value) {
    if (!value)
        return E_POINTER;
    VariantInit(value);
    if (!Control)
        return ElementNotAvailable;
    switch (property) {
    case NameProperty:
        SetText(value, Text);
        break;
    case AutomationIdProperty:
        SetText(value, L"CountText");
        break;
    case ControlTypeProperty:
        value->vt = VT_I4;
        value->lVal = TextControlType;
        break;
    case LiveSettingProperty:
        value->vt = VT_I4;
        value->lVal = LiveSettingPolite;
        break;
    case IsControlElementProperty:
    case IsContentElementProperty:
        value->vt = VT_BOOL;
        value->boolVal = VARIANT_TRUE;
        break;
    default:
        break;
    }
    return S_OK;
}

HRESULT TLiveTextProvider::get_HostRawElementProvider(IRawElementProviderSimple** host) {
    if (!host)
        return E_POINTER;
    *host = nullptr;
    const TAutomation& automation = TAutomation::Get();
    if (!Control || !automation.HostProvider)
        return S_OK;
    return automation.HostProvider(Control, host);
}
