// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 WrenGate Discovery developers
#include "AccessibleText.h"

#include <initguid.h>
#include <objbase.h>
#include <oleacc.h>

namespace {

// UI Automation's notification (Windows 10 1709 and later), looked up so that the program still
// starts where it is missing.
using THostProvider = HRESULT(WINAPI*)(HWND, IUnknown**);
using TRaiseNotification = HRESULT(WINAPI*)(IUnknown*, int kind, int processing, BSTR text,
                                            BSTR activity);
constexpr int NotificationKindActionCompleted = 2;
constexpr int NotificationProcessingMostRecent = 3;

// Prefers the library already loaded in the process and otherwise loads it from the system
// directory only. Each step that fails ends the function quietly, so the caller needs no check for
// older systems.
void RaiseNotification(HWND control, const std::wstring& text) {
    HMODULE automation = GetModuleHandleW(L"uiautomationcore.dll");
    if (!automation)
        automation = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!automation)
        return;
    const auto hostProvider = reinterpret_cast<THostProvider>(
        reinterpret_cast<void*>(GetProcAddress(automation, "UiaHostProviderFromHwnd")));
    const auto raise = reinterpret_cast<TRaiseNotification>(
        reinterpret_cast<void*>(GetProcAddress(automation, "UiaRaiseNotificationEvent")));
    IUnknown* provider = nullptr;
    // On success the provider is a reference this function owns; it is released at the end, after
    // the last use.
    if (!hostProvider || !raise || FAILED(hostProvider(control, &provider)) || !provider)
        return;
    BSTR said = SysAllocString(text.c_str());
    BSTR activity = SysAllocString(L"DeviceCount");
    raise(provider, NotificationKindActionCompleted, NotificationProcessingMostRecent, said,
          activity);
    // The strings stay the caller's after the call, so both are freed here.
    SysFreeString(activity);
    SysFreeString(said);
    provider->Release();
}

} // namespace

TAccessibleText::TAccessibleText(HWND control)
    : Control(control) {
    // S_FALSE, for a thread already initialised, counts as success and needs its own
    // CoUninitialize. A failure, as when the thread has another apartment model, must not be
    // balanced, which is why the outcome is kept.
    ComStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    void* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &services)))
        Properties = static_cast<IAccPropServices*>(services);
}

TAccessibleText::~TAccessibleText() {
    if (Properties) {
        const MSAAPROPID set[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        Properties->ClearHwndProps(Control, OBJID_CLIENT, CHILDID_SELF, set, 2);
        // The interface has to go before CoUninitialize, which may unload the server behind it.
        Properties->Release();
    }
    if (ComStarted)
        CoUninitialize();
}

void TAccessibleText::SetName(std::string_view name) {
    if (Properties)
        Properties->SetHwndPropStr(Control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                                   Wide(name).c_str());
}

void TAccessibleText::Announce(std::string_view description) {
    const std::wstring text = Wide(description);
    if (Properties)
        Properties->SetHwndPropStr(Control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                   text.c_str());
    // The event comes after the property is set, as a reader that reacts to it asks for the
    // description at once. It is raised even when Properties is null.
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Control, OBJID_CLIENT, CHILDID_SELF);
    RaiseNotification(Control, text);
}
